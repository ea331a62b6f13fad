// A host of its own in C++: it registers its data list and application object under the host's ProgIDs,
// edits a vessel's data list in the vessel dialog by its dialog name, and prints what OK hands back.
// Here a timer plays the person: it types a new description and presses OK.
#include <ComponentDialogs/automation/registry.h>
#include <ComponentDialogs/entry/componentdialogs.h>
#include <ComponentDialogs/forms/form.h>
#include <ComponentDialogs/host/application.h>
#include <ComponentDialogs/host/progids.h>
#include <ComponentDialogs/host/variables.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

class Item : public host::Item {
public:
    Item(QString name, automation::Variant value) : name_(std::move(name)), value_(std::move(value)) {}
    void setValue(const automation::Variant &value) override { value_ = value; }
    automation::Variant value() const override { return value_; }
    QString name() const override { return name_; }

private:
    QString name_;
    automation::Variant value_;
};

// Positions count from 1; a name is found without regard to case; a missing one raises error 9.
class DataList : public host::Variables {
public:
    using host::Variables::add;
    host::ItemPtr add(QString &name, automation::Variant &value, QString &) override
    {
        items_.append(std::make_shared<Item>(name, value));
        return items_.last();
    }
    host::ItemPtr item(int32_t position) const override
    {
        if (position < 1 || position > items_.size())
            throw automation::AutomationError(9, QStringLiteral("Subscript out of range"));
        return items_.at(position - 1);
    }
    host::ItemPtr item(const QString &name) const override
    {
        for (const auto &i : items_)
            if (i->name().compare(name, Qt::CaseInsensitive) == 0) return i;
        throw automation::AutomationError(9, QStringLiteral("Subscript out of range"));
    }
    int32_t count() const override { return int32_t(items_.size()); }
    void remove(int32_t position) override { items_.removeAt(position - 1); }
    QList<host::ItemPtr> items() const override { return items_; }

private:
    QList<host::ItemPtr> items_;
};

// No translation: every text stays as the dialogs have it.
class Translator : public host::Translator {
public:
    bool Init(const QString &) override { return true; }
    QString Qm_Msg(QString &text) override { return text; }
    void TranslateForm(forms::Form &) override {}
};

class Application : public host::Application {
public:
    host::TranslatorPtr Translate() override { return translator_; }
    void UpdateFonts(forms::Form &form) override
    {
        if (!form.isLoaded()) form.load();
    }
    QString getqmini(const QString &, const QString &) override { return QString(); }
    QString NetworkPath() override { return QDir::tempPath() + QLatin1Char('/'); }

private:
    host::TranslatorPtr translator_ = std::make_shared<Translator>();
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The library creates these by ProgID whenever it needs one.
    auto &registry = automation::Registry::instance();
    registry.add(host::progid::Application, [] { return std::make_shared<Application>(); });
    registry.add(host::progid::Variables, [] { return std::make_shared<DataList>(); });

    auto list = std::make_shared<DataList>();
    list->add(QStringLiteral("TAG_NO"), automation::Variant(QStringLiteral("V-101")));
    list->add(QStringLiteral("Edesc"), automation::Variant(QStringLiteral("Feed drum")));
    host::VariablesPtr dataList = list;

    QTimer person;
    person.setInterval(20);
    QObject::connect(&person, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        person.stop();
        if (auto *description = dialog->findChild<QLineEdit *>(QStringLiteral("Edesc")))
            description->setText(QStringLiteral("Feed drum, relined"));
        if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("btnOk")))
            ok->click();
        else
            dialog->close();
    });
    person.start();

    try {
        ComponentDialogs dialogs;
        QString form = QStringLiteral("Qm_EqVes");
        const bool ok = dialogs.EditByFormName(form, dataList);
        std::printf("OK pressed: %s\n", ok ? "yes" : "no");
        for (const host::ItemPtr &item : dataList->items())
            std::printf("%s = %s\n", qPrintable(item->name()), qPrintable(item->value().toTextOr()));
        return ok ? 0 : 1;
    } catch (const automation::AutomationError &e) {
        std::fprintf(stderr, "example-host: %s\n", qPrintable(e.description()));
        return 2;
    }
}
