// Every dialog as a screen reader reads it through Qt's accessibility interface: each box a person types
// into or chooses in is named by the caption a sighted person reads beside it (not by its value), with the
// role of its kind; each button by its caption or, for a "...", by what it does; each value can be
// reached as read-only text.
#include "support/dialognames.h"
#include "support/sampleedit.h"

#include "driver/snapshot.h"
#include "forms/control.h"
#include "forms/form.h"

#include <QAccessible>
#include <QDialog>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

using namespace librarytest;

namespace {

// What a screen reader announces as the name: the caption that labels the control, else its own name.
// (On Linux a combo box's own name is its value; its caption reaches the reader as its label.)
QString nameOf(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    if (!iface) return QString();
    const auto labels = iface->relations(QAccessible::Label);
    if (!labels.isEmpty() && labels.first().first)
        return labels.first().first->text(QAccessible::Name).remove(QLatin1Char('&')).trimmed();
    return iface->text(QAccessible::Name);
}

QAccessible::Role roleOf(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->role() : QAccessible::NoRole;
}

// The captions a person reads in the dialog: caption labels and frame captions, without a closing colon.
QSet<QString> captionsOf(forms::Form &form)
{
    QSet<QString> captions;
    for (forms::Control *c : form.controls()) {
        const bool caption = (c->kind() == forms::Kind::Label && !(c->definition().flags & forms::Border))
                             || c->kind() == forms::Kind::Frame;
        if (!caption) continue;
        QString text = c->caption().trimmed();
        captions << text;
        if (text.endsWith(QLatin1Char(':'))) captions << text.chopped(1).trimmed();
    }
    return captions;
}

class ScreenReader : public SampleEditTest {};

TEST_P(ScreenReader, NamesEveryBoxByItsCaptionAndEveryButtonByWhatItDoes)
{
    openSample([](forms::Form &form) {
        QSet<QString> captions = captionsOf(form);
        forms::Control *tabs = form.control(QStringLiteral("MainTab"));
        ASSERT_NE(tabs, nullptr);
        // A list without a caption of its own is named by its tab.
        for (int tab = 0; tab < tabs->tabs(); ++tab) captions << tabs->tabCaption(tab).trimmed();
        for (int tab = 0; tab < tabs->tabs(); ++tab) {
            tabs->setTab(tab);
            SCOPED_TRACE(tabs->tabCaption(tab).toStdString());
            for (forms::Control *c : form.controls()) {
                QWidget *w = c->widget();
                if (!w || !w->isVisible()) continue;
                const std::string where = c->name().toStdString();
                const QString name = nameOf(w);
                switch (c->kind()) {
                case forms::Kind::TextBox:
                case forms::Kind::ComboBox:
                case forms::Kind::ListBox: {
                    QString plain = name;
                    if (plain.endsWith(QLatin1Char(':'))) plain = plain.chopped(1).trimmed();
                    EXPECT_TRUE(captions.contains(plain)) << where << " is read as \"" << name.toStdString() << "\"";
                    const QAccessible::Role expected = c->kind() == forms::Kind::TextBox    ? QAccessible::EditableText
                                                       : c->kind() == forms::Kind::ComboBox ? QAccessible::ComboBox
                                                                                            : QAccessible::List;
                    EXPECT_EQ(roleOf(w), expected) << where;
                    break;
                }
                case forms::Kind::CommandButton:
                    EXPECT_EQ(roleOf(w), QAccessible::Button) << where;
                    EXPECT_TRUE(name.contains(QRegularExpression(QStringLiteral("\\w"))))
                        << where << " is read as \"" << name.toStdString() << "\"";
                    if (c->caption().contains(QRegularExpression(QStringLiteral("\\w")))) {
                        EXPECT_EQ(name, c->caption()) << where;
                    }
                    break;
                case forms::Kind::Label:
                    // A value is read-only text: reached by Tab, named by what it is, its text the value.
                    if (c->definition().flags & forms::Border) {
                        EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus) << where << " cannot be reached";
                        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
                        ASSERT_NE(iface, nullptr) << where;
                        EXPECT_EQ(iface->role(), QAccessible::EditableText) << where;
                        EXPECT_TRUE(iface->state().readOnly) << where;
                        EXPECT_FALSE(iface->state().editable) << where;
                        EXPECT_FALSE(name.isEmpty()) << where << " has no name";
                        QAccessibleTextInterface *text = iface->textInterface();
                        ASSERT_NE(text, nullptr) << where << " gives no text";
                        EXPECT_EQ(text->text(0, text->characterCount()), c->caption()) << where;
                    }
                    break;
                default: break;
                }
            }
        }
    });
}

// The snapshot of a shown dialog gives each control the name a screen reader announces.
TEST_P(ScreenReader, TheSnapshotGivesEachControlsAccessibleName)
{
    openSample([](forms::Form &form) {
        const QJsonObject shot = driver::snapshot(form);
        QHash<QString, QString> names;
        for (const QJsonValue &v : shot.value(QStringLiteral("controls")).toArray()) {
            const QJsonObject c = v.toObject();
            ASSERT_TRUE(c.contains(QStringLiteral("accessibleName")))
                << c.value(QStringLiteral("name")).toString().toStdString();
            names.insert(c.value(QStringLiteral("name")).toString(),
                         c.value(QStringLiteral("accessibleName")).toString());
        }
        for (forms::Control *c : form.controls())
            if (c->index() < 1
                && (c->kind() == forms::Kind::TextBox || c->kind() == forms::Kind::ComboBox
                    || c->kind() == forms::Kind::ListBox || c->kind() == forms::Kind::CommandButton))
                if (c->widget() && c->widget()->isVisibleTo(form.window())) {
                    EXPECT_EQ(names.value(c->name()), nameOf(c->widget())) << c->name().toStdString();
                }
        if (form.control(QStringLiteral("Proj_stat"))) {
            EXPECT_EQ(names.value(QStringLiteral("Proj_stat")), QStringLiteral("Status"));
            // The tag number has no caption of its own: its frame names it.
            EXPECT_EQ(names.value(QStringLiteral("Tag_no")), form.at(QStringLiteral("Tag_no")).container()->caption());
        }
        if (form.control(QStringLiteral("ctrlbtn"))) {
            EXPECT_EQ(names.value(QStringLiteral("ctrlbtn")), QStringLiteral("Edit Tag Number"));
        }
        EXPECT_EQ(names.value(QStringLiteral("btnOk")), QStringLiteral("OK"));
    });
}

INSTANTIATE_TEST_SUITE_P(DialogTable, ScreenReader, ::testing::ValuesIn(testsupport::shownDialogNames()),
                         [](const auto &test) { return test.param.toStdString(); });

} // namespace
