// The keyboard arrangement of a dialog (Tab order, caption buddies, access keys, the names a screen reader
// reads) follows what the window shows at each display: a dialog opened again with other lookups shown or
// another caption, and a control added while the window is up, are arranged as they stand, not as an
// earlier display was.
#include "support/dialogtable.h"
#include "support/projectcopy.h"
#include "support/sampleedit.h"

#include "forms/control.h"
#include "forms/form.h"
#include "hostkit/componentstore.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTextStream>
#include <algorithm>

using namespace librarytest;

namespace {

QString readName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The caption label that names the widget as its buddy; nullptr when none does.
forms::Control *captionOf(forms::Form &form, const QWidget *box)
{
    for (forms::Control *c : form.controls())
        if (auto *label = qobject_cast<QLabel *>(c->widget()); label && label->buddy() == box) return c;
    return nullptr;
}

// Brings the tab that holds the control to the front.
void bringTabOf(forms::Form &form, const forms::Control &control)
{
    for (const forms::Control *at = &control; at && at->container(); at = at->container())
        if (at->container()->kind() == forms::Kind::TabControl) {
            form.at(at->container()->name()).setTab(at->containerTab());
            return;
        }
}

class KeyboardRefresh : public ProjectCopyTest {
protected:
    host::VariablesPtr sampleList(const QString &tagType)
    {
        QString error;
        for (const hostkit::ComponentRow &row : hostkit::listComponents(*db, &error))
            if (row.tagType == tagType) return hostkit::buildDataList(*db, row.keytag, &error);
        ADD_FAILURE() << "no sample " << tagType.toStdString() << " " << error.toStdString();
        return nullptr;
    }
    // One display of the dialog: the action runs on it once it is shown, then it is cancelled.
    void display(const QString &tagType, host::VariablesPtr list, const Person::Action &action)
    {
        ASSERT_TRUE(list);
        Person person({[&](forms::Form &form) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.window()));
            action(form);
            if (form.isVisible()) click(form, QStringLiteral("btnCancel"));
        }});
        editByName(tagType, list);
        ASSERT_EQ(person.displays(), 1);
    }
    void lookupsChoiceOnly(bool on)
    {
        QFile ini(dir.filePath(QStringLiteral("project.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream(&ini) << "[General]\nNoEditOfZodePullDownList=" << (on ? "1" : "0")
                          << "\nSpecFieldsInSyncInZode=0\n";
        ini.close();
        // The project reads its settings when it opens.
        ASSERT_TRUE(db->Init(dbFile, 0));
    }
};

// A lookup is two boxes at one place of which the settings show one: its caption leads to the one shown
// at this display, with the caption's key too, whichever was shown before.
TEST_F(KeyboardRefresh, ALookupsCaptionLeadsToTheBoxShownAtThisDisplay)
{
    const QString tagType = QStringLiteral("QM_PROCESS");
    for (bool choiceOnly : {false, true, false}) {
        SCOPED_TRACE(choiceOnly ? "choice only" : "typing");
        lookupsChoiceOnly(choiceOnly);
        display(tagType, sampleList(tagType), [&](forms::Form &form) {
            int families = 0;
            for (forms::Control *chooser : form.controls()) {
                if (chooser->kind() != forms::Kind::ComboBox || chooser->index() != 1) continue;
                forms::Control *typing = form.control(chooser->name(), 0);
                if (!typing) continue;
                SCOPED_TRACE(chooser->name().toStdString());
                ++families;
                forms::Control &shown = choiceOnly ? *chooser : *typing;
                bringTabOf(form, shown);
                ASSERT_TRUE(shown.widget()->isVisible());
                forms::Control *caption = captionOf(form, shown.widget());
                ASSERT_NE(caption, nullptr) << "no caption leads to the box shown";
                EXPECT_EQ(captionOf(form, (choiceOnly ? typing : chooser)->widget()), nullptr);
                const QChar key = accessKeyOf(qobject_cast<QLabel *>(caption->widget())->text());
                if (key.isNull() || !shown.widget()->isEnabled()) continue;
                QTest::keyClick(form.window(), key.toLower().toLatin1(), Qt::AltModifier);
                EXPECT_EQ(QApplication::focusWidget(), shown.widget()) << "Alt+" << QString(key).toStdString();
            }
            EXPECT_GT(families, 0) << "the dialog shows no lookup";
        });
    }
}

// A caption the data list marks (" **" after it) names its box with the mark at that display, and only
// at that one.
TEST_F(KeyboardRefresh, ABoxIsReadByItsCaptionAsThisDisplayShowsIt)
{
    const QString tagType = QStringLiteral("QM_EQPMP");
    QString labelName, boxName, plain;
    display(tagType, sampleList(tagType), [&](forms::Form &form) {
        for (forms::Control *c : form.controls()) {
            if (c->kind() != forms::Kind::TextBox || !c->widget()->isVisible()) continue;
            if (forms::Control *caption = captionOf(form, c->widget()); caption && !caption->name().isEmpty()) {
                labelName = caption->name();
                boxName = c->name();
                plain = caption->caption().trimmed();
                break;
            }
        }
        ASSERT_FALSE(boxName.isEmpty()) << "no captioned text box in front";
        EXPECT_EQ(readName(form.at(boxName).widget()), plain);
    });
    ASSERT_FALSE(boxName.isEmpty());
    SCOPED_TRACE(boxName.toStdString());

    for (bool marked : {true, false}) {
        host::VariablesPtr list = sampleList(tagType);
        ASSERT_TRUE(list);
        if (marked) list->add(labelName, automation::Variant(QStringLiteral("**")));
        display(tagType, list, [&](forms::Form &form) {
            const QString expected = marked ? plain + QStringLiteral(" **") : plain;
            EXPECT_EQ(form.at(labelName).caption().trimmed(), expected);
            EXPECT_EQ(readName(form.at(boxName).widget()), expected);
            EXPECT_EQ(captionOf(form, form.at(boxName).widget()), form.control(labelName));
        });
    }
}

// A box added while the window is up takes its place in the Tab order, as laid out, and is named; the
// next display, without it, is arranged as before.
TEST_F(KeyboardRefresh, ABoxAddedWhileTheWindowIsUpIsReachedWhereItStands)
{
    const QString tagType = QStringLiteral("QM_EQPMP");
    // The buttons on the window's own surface in the row of OK, the leftmost first.
    const auto buttonRow = [](forms::Form &form) {
        const forms::Control &ok = form.at(QStringLiteral("btnOk"));
        QList<forms::Control *> row;
        for (forms::Control *c : form.controls())
            if (c->kind() == forms::Kind::CommandButton && !c->container() && c->widget()->isVisible()
                && qAbs(c->top() - ok.top()) < 150)
                row << c;
        std::sort(row.begin(), row.end(), [](auto *a, auto *b) { return a->left() < b->left(); });
        return row;
    };
    const auto before = [](forms::Control &c) {
        c.setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        const forms::Control *holder = testsupport::focusHolder(*c.form(), QApplication::focusWidget());
        return holder ? holder->name() : QString();
    };
    QString beforeFirst;
    display(tagType, sampleList(tagType), [&](forms::Form &form) {
        const QList<forms::Control *> row = buttonRow(form);
        ASSERT_FALSE(row.isEmpty());
        forms::Control &first = *row.first();
        beforeFirst = before(first);
        ASSERT_GT(first.left(), 600) << "no room left of the buttons";
        forms::Control *added =
            form.addControl(forms::controlRow(forms::Kind::TextBox, QStringLiteral("txtAdded"), QString(), -1,
                                              first.left() - 600, first.top(), 500, first.height()));
        ASSERT_NE(added, nullptr);
        added->setVisible(true);
        EXPECT_EQ(readName(added->widget()), form.caption().trimmed());
        EXPECT_EQ(before(first), QStringLiteral("txtAdded"));
        added->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), first.widget())
            << "Tab does not lead on to " << first.name().toStdString();
    });
    ASSERT_FALSE(beforeFirst.isEmpty());
    EXPECT_NE(beforeFirst, QStringLiteral("txtAdded"));
    display(tagType, sampleList(tagType), [&](forms::Form &form) {
        EXPECT_EQ(form.control(QStringLiteral("txtAdded")), nullptr);
        const QList<forms::Control *> row = buttonRow(form);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(before(*row.first()), beforeFirst);
    });
}

} // namespace
