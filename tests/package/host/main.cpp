// A host of its own: it supplies the data list and the application object through the public host
// interfaces, opens the vessel dialog with a data list, reads the values the dialog shows, and closes it
// with the close box. Exits 0 when the dialog showed the data list's values and the edit reported Cancel.
#include "automation/registry.h"
#include "entry/componentdialogs.h"
#include "forms/form.h"
#include "host/application.h"
#include "host/progids.h"
#include "host/variables.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

// One named value. The name is fixed at construction; only the value can change, and since the
// list hands out shared pointers, a setValue() through one is seen by every holder of the item.
class HostItem : public host::Item {
public:
    HostItem(QString name, automation::Variant value) : name_(std::move(name)), value_(std::move(value)) {}
    void setValue(const automation::Variant &value) override { value_ = value; }
    automation::Variant value() const override { return value_; }
    QString name() const override { return name_; }

private:
    QString name_;
    automation::Variant value_;
};

// An ordered list with positions counted from 1, as the host interface's callers see them, over a
// QList counted from 0.
class HostDataList : public host::Variables {
public:
    using host::Variables::add;
    // Names aren't compared on adding, so a repeated name gives a second item and lookup by name
    // finds the first. This overload takes non-const references and can't bind temporaries; calls
    // such as those in main() rely on the base class overloads that the using declaration keeps
    // visible.
    host::ItemPtr add(QString &name, automation::Variant &value, QString &) override
    {
        items_.append(std::make_shared<HostItem>(name, value));
        return items_.last();
    }
    host::ItemPtr item(int32_t position) const override
    {
        // With two items, positions 1 and 2 are valid and map to indexes 0 and 1; 0 and 3 throw
        // error 9.
        if (position < 1 || position > items_.size())
            throw automation::AutomationError(9, QStringLiteral("Subscript out of range"));
        return items_.at(position - 1);
    }
    // Case is ignored, so "TAG_NO" finds an item added as "tag_no". A missing name throws the same
    // error 9 as a bad position; it never gives a null pointer.
    host::ItemPtr item(const QString &name) const override
    {
        for (const auto &i : items_)
            if (i->name().compare(name, Qt::CaseInsensitive) == 0) return i;
        throw automation::AutomationError(9, QStringLiteral("Subscript out of range"));
    }
    int32_t count() const override { return int32_t(items_.size()); }
    void remove(int32_t position) override { items_.removeAt(position - 1); }
    // The returned list is a copy, but its pointers lead to the same items: adding to it leaves
    // this list alone, while setting a value through it does not.
    QList<host::ItemPtr> items() const override { return items_; }

private:
    QList<host::ItemPtr> items_;
};

// Hands every text back unchanged and leaves forms as they are, so the dialog keeps the texts it
// was built with.
class HostTranslator : public host::Translator {
public:
    bool Init(const QString &) override { return true; }
    QString Qm_Msg(QString &text) override { return text; }
    void TranslateForm(forms::Form &) override {}
};

// The application object the library looks up in the registry. Its one translator is made with it
// and shared by all callers of Translate().
class HostApplication : public host::Application {
public:
    host::TranslatorPtr Translate() override { return translator_; }
    void UpdateFonts(forms::Form &form) override
    {
        // A form that is already loaded is left alone, so a repeated call doesn't load it twice.
        if (!form.isLoaded()) form.load();
    }
    QString getqmini(const QString &, const QString &) override { return QString(); }
    QString NetworkPath() override { return QDir::tempPath() + QLatin1Char('/'); }

private:
    host::TranslatorPtr translator_ = std::make_shared<HostTranslator>();
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto &registry = automation::Registry::instance();
    // Both registrations must precede the ComponentDialogs below, whose constructor throws when no
    // application is registered. Each factory call makes a new object.
    registry.add(host::progid::Application, [] { return std::make_shared<HostApplication>(); });
    registry.add(host::progid::Variables, [] { return std::make_shared<HostDataList>(); });

    auto list = std::make_shared<HostDataList>();
    list->add(QStringLiteral("tag_no"), automation::Variant(QStringLiteral("V-101")));
    list->add(QStringLiteral("Edesc"), automation::Variant(QStringLiteral("Feed drum")));
    host::VariablesPtr dataList = list;

    QString title;
    bool showedDescription = false;
    // EditByFormName() doesn't return until the dialog is closed, so the reading and closing is
    // done by a timer that fires in the dialog's own event loop. It has to be started before that
    // call.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *window = QApplication::activeModalWidget();
        // No dialog is up yet: the timer keeps running and looks again 20 ms later.
        if (!window) return;
        title = window->windowTitle();
        // The values are read before close(), while the fields still exist. The text must match
        // "Feed drum" exactly, in any line edit of the window.
        for (const QLineEdit *edit : window->findChildren<QLineEdit *>())
            if (edit->text() == QLatin1String("Feed drum")) showedDescription = true;
        // Stopped before closing, so that no later tick handles a window a second time.
        closer.stop();
        window->close();
    });
    closer.start();

    // Starts as true, so that only a false returned by the edit can count as Cancel.
    bool ok = true;
    try {
        ComponentDialogs dialogs;
        QString name = QStringLiteral("QM_EQVES");
        ok = dialogs.EditByFormName(name, dataList);
    } catch (const automation::AutomationError &e) {
        std::fprintf(stderr, "package-host: %s\n", qPrintable(e.description()));
        return 1;
    }
    std::printf("package-host: \"%s\" showed the description: %s; OK: %s\n", qPrintable(title),
                showedDescription ? "yes" : "no", ok ? "yes" : "no");
    // The conditions bind tighter than the ?:, so 0 needs all three. If no dialog was ever found,
    // title is still empty and the result is 1.
    return !title.isEmpty() && showedDescription && !ok ? 0 : 1;
}
