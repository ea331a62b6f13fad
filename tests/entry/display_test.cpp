// One display of an equipment dialog from the host's call to its return: what the person sees, and what
// the host gets back after OK, Cancel, Esc, Enter and the close box.
#include "support/controls.h"
#include "support/librarytest.h"

#include "binding/protocol.h"
#include "core/state.h"
#include "forms/control.h"
#include "forms/platform.h"
#include "host/application.h"

#include <QApplication>
#include <QDialog>
#include <QJsonObject>
#include <QLineEdit>

using namespace librarytest;
using automation::Variant;

namespace {

// A pump as the host hands it over: writable and read-only fields, a number, an item without a control,
// two nozzles and two linked documents.
host::VariablesPtr pump()
{
    // Names carry their own marks. A leading # makes an item read-only, so "#Eserv" feeds the box
    // Eserv but leaves it locked. A bar splits the kind of nested list from its key, so
    // "NOZKEY|N1" and "NOZKEY|N2" become two rows of the nozzle list. Eopp is a number rather than
    // text, so the tests can see that its value survives OK.
    return dataList({
        {"Tag_no", "P-101"},
        {"Proj_stat", "NEW"},
        {"Edesc", "Feed pump"},
        {"#Eserv", "Water"},
        {"Eopp", Variant(12.5)},
        {"KEYTAG", "K000101"},
        {"Remarks", "no control shows this"},
        {"NOZKEY|N1", nested({{"Noztag", "N1"}, {"Ltag", "L-100"}, {"Psz", "4"}})},
        {"NOZKEY|N2", nested({{"Noztag", "N2"}, {"Ltag", "L-200"}, {"Psz", "6"}})},
        {"DOC_ID|D-1", nested({{"Doc_name", "PID-001"}, {"Doc_desc", "Feed section"}, {"DOC_ID", "D-1"}})},
        {"DOC_ID|D-2", nested({{"Doc_name", "PID-002"}, {"Doc_desc", "Pump details"}, {"DOC_ID", "D-2"}})},
    });
}

QString textOf(forms::Form &form, const char *name) { return form.at(QString::fromLatin1(name)).text(); }
QString captionOf(forms::Form &form, const char *name) { return form.at(QString::fromLatin1(name)).caption(); }
QStringList rowsOf(forms::Form &form, const char *name)
{
    return testsupport::entriesOf(form.at(QString::fromLatin1(name)));
}

using DisplayTest = LibraryTest;

// The checks inside the Person function run while editByName is showing the dialog, so nothing in
// it is tested until that call near the end. The function finishes by leaving the dialog itself,
// and Cancel is what makes the call return false.
TEST_F(DisplayTest, ShowsTheDataListWithReadOnlyFieldsGreyed)
{
    auto list = pump();
    Person person({[](forms::Form &form) {
        EXPECT_EQ(form.name(), QStringLiteral("Qm_EqPmp"));
        EXPECT_EQ(textOf(form, "Tag_no"), QStringLiteral("P-101"));
        EXPECT_EQ(textOf(form, "Edesc"), QStringLiteral("Feed pump"));
        EXPECT_EQ(textOf(form, "Eopp"), QStringLiteral("12.5"));
        // A read-only item is shown, but greyed and locked; a field no item fed is empty and greyed.
        for (const char *name : {"Eserv", "Eopt"}) {
            // The two boxes are locked for different reasons: Eserv has a read-only item, while
            // Eopt has no item in pump() at all.
            forms::Control &box = form.at(QString::fromLatin1(name));
            EXPECT_FALSE(box.enabled()) << name;
            EXPECT_EQ(box.backColor(), forms::SysButtonFace) << name;
        }
        EXPECT_EQ(textOf(form, "Eserv"), QStringLiteral("Water"));
        EXPECT_TRUE(form.at(QStringLiteral("Edesc")).enabled());
        EXPECT_EQ(form.at(QStringLiteral("MainTab")).tab(), 0);

        // Nested lists: one row per entry, the first entry current and shown in the value labels.
        EXPECT_EQ(rowsOf(form, "Noztag"), (QStringList{"N1", "N2"}));
        // Rows count from 0, so this is nozzle N1, and the label check that follows expects the
        // Ltag of N1, L-100.
        EXPECT_TRUE(form.at(QStringLiteral("Noztag")).selected(0));
        EXPECT_EQ(captionOf(form, "Ltag"), QStringLiteral("L-100"));
        EXPECT_EQ(rowsOf(form, "Doc_name"), (QStringList{"PID-001", "PID-002"}));
        EXPECT_EQ(captionOf(form, "Doc_desc"), QStringLiteral("Feed section"));

        // Choosing another nozzle shows its fields.
        chooseRow(form, QStringLiteral("Noztag"), 1);
        // Row 1 is N2, whose nested list holds Ltag L-200 and Psz 6. Both labels have to follow
        // the row, or the person would read a mixture of two nozzles.
        EXPECT_EQ(captionOf(form, "Ltag"), QStringLiteral("L-200"));
        EXPECT_EQ(captionOf(form, "Psz"), QStringLiteral("6"));
        chooseRow(form, QStringLiteral("Doc_name"), 1);
        EXPECT_EQ(captionOf(form, "Doc_desc"), QStringLiteral("Pump details"));
        click(form, QStringLiteral("btnCancel"));
    }});
    EXPECT_FALSE(editByName(QStringLiteral("QM_EQPMP"), list));
}

TEST_F(DisplayTest, OkWritesWhatWasTypedAndNothingElse)
{
    auto list = pump();
    const QStringList before = namesOf(*list);
    // Fetched before the call so that the nested list can be compared with the item after OK and
    // also opened to look at its own fields.
    const Variant firstNozzle = valueOf(*list, QStringLiteral("NOZKEY|N1"));
    Person person({[](forms::Form &form) {
        typeInto(form, QStringLiteral("Edesc"), QStringLiteral("Boiler feed pump"));
        // The box is locked, so these keystrokes must have no effect: after OK the item #Eserv
        // still holds "Water".
        typeInto(form, QStringLiteral("Eserv"), QStringLiteral("typed into a locked box"));
        click(form, QStringLiteral("btnOk"));
    }});
    EXPECT_TRUE(editByName(QStringLiteral("QM_EQPMP"), list));

    EXPECT_EQ(namesOf(*list), before) << "OK adds or removes no item";
    EXPECT_EQ(valueOf(*list, QStringLiteral("Edesc")), Variant("Boiler feed pump"));
    EXPECT_EQ(valueOf(*list, QStringLiteral("#Eserv")), Variant("Water"));
    EXPECT_EQ(valueOf(*list, QStringLiteral("Eopp")), Variant(12.5)) << "an untouched number comes back as it was";
    EXPECT_EQ(valueOf(*list, QStringLiteral("Tag_no")), Variant("P-101"));
    // No control shows Remarks, so a save that rebuilt the list from the controls alone would lose
    // it.
    EXPECT_EQ(valueOf(*list, QStringLiteral("Remarks")), Variant("no control shows this"));
    EXPECT_EQ(valueOf(*list, QStringLiteral("NOZKEY|N1")), firstNozzle) << "the nested list object is kept";
    EXPECT_EQ(valueOf(*firstNozzle.as<host::Variables>(), QStringLiteral("Ltag")), Variant("L-100"));
}

// Declared ahead of the struct so that PrintTo is known early. GoogleTest finds it through the
// argument's namespace and prints the case by its name instead of dumping the raw bytes of the
// struct.
struct LeaveCase;
void PrintTo(const LeaveCase &c, std::ostream *os);
struct LeaveCase {
    const char *how;
    std::function<void(forms::Form &)> leave;
    // What editByName must return, which also decides what the data list must hold afterwards.
    bool result;
};
void PrintTo(const LeaveCase &c, std::ostream *os) { *os << c.how; }

class LeavingTest : public LibraryTest, public ::testing::WithParamInterface<LeaveCase> {};

// The same text is typed before each way of leaving. One edit therefore proves both halves: OK and
// Enter write it to the list, and the other ways drop it together with the rest of the list.
TEST_P(LeavingTest, ResultAndDataList)
{
    auto list = pump();
    const int count = list->count();
    Person person({[](forms::Form &form) {
        typeInto(form, QStringLiteral("Edesc"), QStringLiteral("changed"));
        // GetParam() is a static member, so the lambda can call it without capturing the fixture.
        GetParam().leave(form);
    }});
    // Written in lower case here and in upper case in the other tests, so the lookup of a dialog
    // has to ignore case.
    const bool result = editByName(QStringLiteral("qm_eqpmp"), list);
    EXPECT_EQ(result, GetParam().result);
    if (result) {
        EXPECT_EQ(list->count(), count);
        EXPECT_EQ(valueOf(*list, QStringLiteral("Edesc")), Variant("changed"));
    } else {
        EXPECT_EQ(list->count(), 0) << "the host gets an empty data list back";
    }
    // This state is global and outlives the call, so it is checked after OK and after Cancel
    // alike. A pointer left here would still name the finished display when the next one starts.
    EXPECT_EQ(ZodeUtil::state().load.ListSelections, nullptr) << "selections are released";
    EXPECT_EQ(ZodeUtil::state().dispatch.CurrentDialog, nullptr);
}

// Enter in a text box must count as OK, and Esc as Cancel, even when the focus is on a list rather
// than a text box. The last lambda turns the case name into part of the test name, so names must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTest,
    ::testing::Values(LeaveCase{"OkButton", [](forms::Form &f) { click(f, QStringLiteral("btnOk")); }, true},
                      LeaveCase{"EnterInATextBox",
                                [](forms::Form &f) { pressKey(f, QStringLiteral("Model"), Qt::Key_Return); }, true},
                      LeaveCase{"CancelButton", [](forms::Form &f) { click(f, QStringLiteral("btnCancel")); }, false},
                      LeaveCase{"EscInATextBox",
                                [](forms::Form &f) { pressKey(f, QStringLiteral("Edesc"), Qt::Key_Escape); }, false},
                      LeaveCase{"EscOnTheNozzleList",
                                [](forms::Form &f) { pressKey(f, QStringLiteral("Noztag"), Qt::Key_Escape); }, false},
                      LeaveCase{"CloseBox", [](forms::Form &f) { f.window()->close(); }, false}),
    [](const auto &test) { return std::string(test.param.how); });

// The part after the bar names the control to focus, again without regard to case: "doc_name"
// reaches Doc_name. Of the two error items only the first one added is shown.
TEST_F(DisplayTest, ErrorItemIsShownFirstAndFocusesItsControlOnAnotherTab)
{
    auto list = pump();
    list->add(QStringLiteral("ERRORMESSAGE|doc_name"), Variant("Link the data sheet"));
    list->add(QStringLiteral("ERRORMESSAGE"), Variant("a second error is not shown"));
    Person person({[this](forms::Form &form) {
        EXPECT_EQ(messages(), QStringList{QStringLiteral("48|Error Message|Link the data sheet")})
            << "the message comes before the dialog";
        // Doc_name sits on the third tab, index 2. The tab has to come forward along with the
        // focus, since a control on a hidden page cannot be used.
        EXPECT_EQ(form.at(QStringLiteral("MainTab")).tab(), 2);
        EXPECT_EQ(form.window()->focusWidget(), form.at(QStringLiteral("Doc_name")).widget());
        click(form, QStringLiteral("btnCancel"));
    }});
    editByName(QStringLiteral("QM_EQPMP"), list);
}

// Two displays of one dialog, the first full and closed with OK, the second nearly empty. Whatever
// the first leaves behind, such as tab, texts, rows or the OK flag, would show up in the second.
TEST_F(DisplayTest, SecondDisplayStartsAfresh)
{
    forms::Form *first = nullptr;
    auto withError = pump();
    withError->add(QStringLiteral("ERRORMESSAGE|Noztag"), Variant("Check the nozzles"));
    auto plain = dataList({{"Tag_no", "P-102"}});
    // One function per display, used in order: the first serves the call with withError, the
    // second the call with plain.
    Person person({
        [&](forms::Form &form) {
            first = &form;
            EXPECT_EQ(form.at(QStringLiteral("MainTab")).tab(), 1);
            // Leaving with OK matters here, because the check in the second display that
            // ClosedWithOK is false would prove little after a Cancel.
            click(form, QStringLiteral("btnOk"));
        },
        [&](forms::Form &form) {
            EXPECT_EQ(&form, first) << "one dialog object for the life of the library";
            auto &protocol = ZodeUtil::protocolOf(form);
            EXPECT_FALSE(protocol.ClosedWithOK) << "reset for the new display";
            EXPECT_EQ(form.at(QStringLiteral("MainTab")).tab(), 0) << "the first paint brings the first tab forward";
            EXPECT_EQ(textOf(form, "Tag_no"), QStringLiteral("P-102"));
            EXPECT_EQ(textOf(form, "Edesc"), QString()) << "nothing left from the previous display";
            EXPECT_TRUE(rowsOf(form, "Noztag").isEmpty());
            EXPECT_EQ(captionOf(form, "Doc_desc"), QString());
            click(form, QStringLiteral("btnCancel"));
        },
    });
    EXPECT_TRUE(editByName(QStringLiteral("QM_EQPMP"), withError));
    EXPECT_FALSE(editByName(QStringLiteral("QM_EQPMP"), plain));
    EXPECT_EQ(ZodeUtil::state().dialogs.byClass.size(), 1);
    // The pointer is still good after both calls because the dialog object stays in the library's
    // table; only its window has been unloaded.
    EXPECT_FALSE(first->isLoaded()) << "the window goes after every call";
}

TEST_F(DisplayTest, CaptionMarksAreAddedOnceAndGoWithTheNextLoad)
{
    // Both items name the same label in different case. The caption must become "Description **"
    // and not carry the mark twice.
    auto marked = dataList({{"lblEdesc", "**"}, {"LBLEDESC", "**"}, {"Edesc", "x"}});
    auto plain = dataList({{"Edesc", "x"}});
    Person person({
        [](forms::Form &form) {
            EXPECT_EQ(captionOf(form, "lblEdesc"), QStringLiteral("Description **"));
            click(form, QStringLiteral("btnCancel"));
        },
        [](forms::Form &form) {
            // The second list has no item for the label, so the caption must return to its own
            // text instead of keeping the mark from the display before.
            EXPECT_EQ(captionOf(form, "lblEdesc"), QStringLiteral("Description"));
            click(form, QStringLiteral("btnCancel"));
        },
    });
    editByName(QStringLiteral("QM_EQVES"), marked);
    editByName(QStringLiteral("QM_EQVES"), plain);
}

TEST_F(DisplayTest, HelpOpensTheHelpFileAtTheDialogTopic)
{
    auto list = pump();
    QString networkPath;
    Person person({[&](forms::Form &form) {
        networkPath = ZodeUtil::state().help.HelpApp ? QString() : QStringLiteral("(created on first need)");
        click(form, QStringLiteral("btnHelp"));
        ASSERT_NE(ZodeUtil::state().help.HelpApp, nullptr);
        // Read from the help object itself, so the path expected below does not depend on where
        // the library is installed.
        networkPath = ZodeUtil::state().help.HelpApp->NetworkPath();
        click(form, QStringLiteral("btnCancel"));
    }});
    editByName(QStringLiteral("QM_EQDRV"), list);

    QList<QJsonObject> help;
    // The log of calls holds other kinds too, so only those marked "help" are collected. Exactly
    // one must remain, which also makes the index 0 below valid.
    for (const auto &call : answers().calls())
        if (call.what == QLatin1String("help")) help << call.data;
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(help[0].value(QLatin1String("path")).toString(), networkPath + QStringLiteral("Help\\dovcom.chm"));
    EXPECT_EQ(help[0].value(QLatin1String("command")).toInt(), 15);
    EXPECT_EQ(help[0].value(QLatin1String("context")).toInt(), 1016);
}

// Paint comes many times; only the first paint of a display chooses the tab and the focus.
TEST_F(DisplayTest, LaterPaintsLeaveTabAndFocusAlone)
{
    Person person({[](forms::Form &form) {
        forms::Control &tabs = form.at(QStringLiteral("MainTab"));
        // Moves away from tab 0, the one a first paint would choose. If the repaint ran that
        // choice again, the tab would jump back to 0.
        tabs.setTab(1);
        form.window()->repaint();
        // repaint() paints at once, while processEvents() also delivers paints that are still
        // queued, so both kinds are covered before the tab is checked.
        QApplication::processEvents();
        EXPECT_EQ(tabs.tab(), 1);
        click(form, QStringLiteral("btnCancel"));
    }});
    editByName(QStringLiteral("QM_EQTWR"), pump());
}

// A save that fails part-way is no OK: the person is told, the dialog stays, and leaving it afterwards
// hands the host an empty data list rather than a half-saved one reported as saved.
TEST_F(DisplayTest, FailedSaveKeepsTheDialogOpenAndIsNoOk)
{
    // Without a project the tag code cannot reach the tag register.
    auto list = dataList({{"Tag_no", "P-101"}, {"KEYTAG", "K1"}, {"TAG_CODE", "P"}, {"Edesc", "Feed pump"}});
    Person person({[this](forms::Form &form) {
        click(form, QStringLiteral("btnOk"));
        // The message is recorded as number, title and text joined by bars. The title is filled in
        // for %1, and the reason for the failure follows on a line of its own.
        EXPECT_EQ(messages(), QStringList{QStringLiteral("48|%1|The changes were not saved; the project is as it was.\n"
                                                         "Object variable not set")
                                              .arg(forms::defaultTitle())});
        EXPECT_TRUE(form.isVisible());
        // The flag must stay false after a failed save, since the close box used next would
        // otherwise leave the dialog looking as if it had been confirmed.
        EXPECT_FALSE(ZodeUtil::protocolOf(form).ClosedWithOK);
        form.window()->close();
    }});
    EXPECT_FALSE(editByName(QStringLiteral("QM_EQPMP"), list));
    EXPECT_EQ(list->count(), 0);
}

} // namespace
