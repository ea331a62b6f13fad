// Click and Change as the dialogs rely on them: also from code, never from Clear; tab changes;
// first paint once per show; mouse movement; the left-button hook.
#include "testform.h"

#include "automation/error.h"
#include "forms/answerer.h"
#include "forms/platform.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

using namespace formstest;

namespace {

// Events are counted in form.events under "control.Event" keys. Three lists start with three
// entries each, and the counts are cleared after the filling, so a test sees what it causes
// itself.
class FormsEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.load();
        for (const char *name : {"lbItems", "cmbKind", "cmbChoice"})
            for (const char *item : {"alpha", "beta", "gamma"}) form.at(name).addItem(item);
        form.events.clear();
    }
    // value() gives 0 for a key that never fired and does not insert it.
    int count(const QString &key) const { return form.events.value(key); }
    TestForm form;
};

// clicks is the total for the whole act, steps that must stay silent included.
struct SelectionCase {
    const char *name;
    const char *control;
    std::function<void(Control &)> act;
    int clicks;
};

TEST_F(FormsEvents, SelectionByCodeFiresClickButClearAndAddDoNot)
{
    // Choosing an entry by code counts as one click; going to -1, clearing, removing and adding
    // count as none. So "list index then none" expects 1: setListIndex(0) clicks and
    // setListIndex(-1) does not.
    const SelectionCase cases[] = {
        {"list index", "lbItems", [](Control &c) { c.setListIndex(1); }, 1},
        {"list selected", "lbItems", [](Control &c) { c.setSelected(2, true); }, 1},
        {"list index then none", "lbItems",
         [](Control &c) {
             c.setListIndex(0);
             c.setListIndex(-1);
         },
         1},
        {"list clear", "lbItems",
         [](Control &c) {
             c.setListIndex(0);
             c.clear();
         },
         1},
        {"list remove selected", "lbItems",
         [](Control &c) {
             c.setListIndex(0);
             c.removeItem(0);
         },
         1},
        {"list add", "lbItems",
         [](Control &c) {
             c.addItem("delta");
             c.addItem("first", 0);
         },
         0},
        {"combo index", "cmbKind", [](Control &c) { c.setListIndex(2); }, 1},
        {"combo clear", "cmbKind",
         [](Control &c) {
             c.setListIndex(2);
             c.clear();
         },
         1},
        {"choice index", "cmbChoice", [](Control &c) { c.setListIndex(1); }, 1},
        {"choice by text", "cmbChoice", [](Control &c) { c.setText("gamma"); }, 1},
        {"choice cleared and refilled", "cmbChoice",
         [](Control &c) {
             c.clear();
             c.addItem("one");
         },
         0},
        {"list add in one go", "lbItems",
         [](Control &c) {
             c.addItems({"delta", "epsilon"});
         },
         0},
        {"choice refilled in one go", "cmbChoice",
         [](Control &c) {
             c.clear();
             c.addItems({"one", "two"});
         },
         0},
        {"combo refilled in one go", "cmbKind",
         [](Control &c) {
             c.clear();
             c.addItems({"one", "two"});
         },
         0},
    };
    for (const SelectionCase &test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh load gives each case empty lists and no choice, whatever the case before it did.
        // Only the control under test is filled again.
        form.unload();
        form.load();
        for (const char *item : {"alpha", "beta", "gamma"}) form.at(test.control).addItem(item);
        // After the filling and before the act, so that only the act is counted.
        form.events.clear();
        test.act(form.at(test.control));
        EXPECT_EQ(count(QString(test.control) + ".Click"), test.clicks);
    }
}

// Adding entries in one go leaves each kind of list as adding them one by one does: the same rows, the same
// choice and edit text, no Change; a control without entries refuses it.
TEST_F(FormsEvents, EntriesAddedInOneGoEndAsAddedOneByOne)
{
    // Each case runs four times: with a few and with many entries, each added one by one and then
    // in one go. All start from alpha, beta and gamma before the case's own preparation.
    const struct {
        const char *name;
        const char *control;
        std::function<void(Control &)> before; // the state the adds start from
    } cases[] = {
        {"empty list", "lbItems", [](Control &c) { c.clear(); }},
        {"list with a choice", "lbItems", [](Control &c) { c.setListIndex(1); }},
        {"empty combo keeping its typed text", "cmbKind",
         [](Control &c) {
             // Cleared first, so the typed text stands in the edit with no entry behind it; the
             // adds must not replace it.
             c.clear();
             c.setText("typed");
         }},
        {"combo with a choice", "cmbKind", [](Control &c) { c.setListIndex(2); }},
        {"empty choice list", "cmbChoice", [](Control &c) { c.clear(); }},
        {"document list", "Doc_name", [](Control &) {}},
    };
    // A few entries, and a lookup's worth that combo boxes hold as plain texts.
    const QStringList few{"one", "", "three\twith a tab", "one"};
    QStringList many;
    // 100 rounds of 4 entries make 400.
    for (int i = 0; i < 100; ++i) many << few;
    // Reads everything back through the control's own interface. The text is compared for combo
    // boxes only; other kinds put an empty string in its place.
    auto state = [](Control &c) {
        QStringList rows;
        for (int i = 0; i < c.listCount(); ++i) rows << c.list(i);
        return std::make_tuple(rows, c.listIndex(), c.kind() == Kind::ComboBox ? c.text() : QString());
    };
    for (const auto &test : cases)
        for (const QStringList &added : {few, many}) {
            SCOPED_TRACE(std::string(test.name) + ", " + std::to_string(added.size()) + " entries");
            // Lives outside the inner loop because the first pass, one by one, stores the result
            // that the second pass is compared with. Turning the order of false and true round
            // would compare with an empty tuple.
            std::tuple<QStringList, int, QString> oneByOne;
            for (bool inOneGo : {false, true}) {
                form.unload();
                form.load();
                Control &c = form.at(test.control);
                for (const char *item : {"alpha", "beta", "gamma"}) c.addItem(item);
                test.before(c);
                // The preparation may raise Click or Change itself, as setListIndex and setText
                // do, so counting starts after it.
                form.events.clear();
                if (inOneGo)
                    c.addItems(added);
                else
                    for (const QString &item : added) c.addItem(item);
                // One more entry after them goes in the same way whatever holds the entries now.
                c.addItem("last");
                if (inOneGo)
                    EXPECT_EQ(state(c), oneByOne);
                else
                    oneByOne = state(c);
                EXPECT_EQ(count(QString(test.control) + ".Change"), 0);
                EXPECT_EQ(count(QString(test.control) + ".Click"), 0);
            }
        }
    EXPECT_THROW(form.at("Name").addItems({"x"}), automation::AutomationError);
    // Refused even with nothing to add: what counts is the kind of control, not the entries.
    EXPECT_THROW(form.at("lblName").addItems({}), automation::AutomationError);
}

TEST_F(FormsEvents, ListStateFollowsCodeSelection)
{
    Control &list = form.at("lbItems");
    EXPECT_EQ(list.listIndex(), -1);
    // Selecting a row also makes it the list index, and deselecting that row below takes the index
    // back to -1.
    list.setSelected(1, true);
    EXPECT_EQ(list.listIndex(), 1);
    EXPECT_TRUE(list.selected(1));
    EXPECT_EQ(list.text(), "beta");
    list.setSelected(1, false);
    EXPECT_FALSE(list.selected(1));
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(list.listCount(), 3);
    EXPECT_EQ(list.list(2), "gamma");

    // Removing the chosen entry leaves none chosen; removing one before it keeps the choice.
    list.setListIndex(1);
    // Leaves alpha and gamma, so index 1 means gamma from here on.
    list.removeItem(1);
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(list.text(), "");
    list.setListIndex(1);
    // gamma moves from index 1 to 0 and the choice moves with it; an index kept at 1 would point
    // past the end.
    list.removeItem(0);
    EXPECT_EQ(list.listIndex(), 0);
    EXPECT_EQ(list.text(), "gamma");
    // One click from setSelected(1, true) and one from each of the two setListIndex(1) calls;
    // setSelected(1, false) adds none.
    EXPECT_EQ(count("lbItems.Click"), 3); // the three choices by code; removals click nothing
}

// The Click of a row chosen by code runs before the choice returns; its handler may change the list.
TEST_F(FormsEvents, ARowChosenByCodeMayBeGoneWhenItsClickHandlerReturns)
{
    const struct {
        const char *what;
        std::function<void(Control &)> handler;
        QStringList left;
    } cases[] = {
        {"emptied", [](Control &c) { c.clear(); }, {}},
        {"row removed", [](Control &c) { c.removeItem(2); }, {"alpha", "beta"}},
        {"refilled shorter",
         [](Control &c) {
             c.clear();
             c.addItem("delta");
         },
         {"delta"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestForm changing;
        changing.load();
        Control &list = changing.at("lbItems");
        for (const char *item : {"alpha", "beta", "gamma"}) list.addItem(item);
        bool inHandler = false;
        changing.on("lbItems", Event::Click, [&](Control &l) {
            if (inHandler) return;
            inHandler = true;
            c.handler(l);
            inHandler = false;
        });
        list.setSelected(2, true);
        QStringList rows;
        for (int i = 0; i < list.listCount(); ++i) rows << list.list(i);
        EXPECT_EQ(rows, c.left);
        EXPECT_EQ(changing.events.value("lbItems.Click"), 1);
    }
}

TEST_F(FormsEvents, FirstEntryOfAComboIsNotChosenByItself)
{
    Control &kind = form.at("cmbKind");
    kind.clear();
    kind.setText("typed");
    form.events.clear();
    // QComboBox makes the first entry added to an empty box current on its own. The control has to
    // prevent that, or the typed text would be lost and the dialog would see a choice nobody made.
    kind.addItem("first");
    EXPECT_EQ(kind.listIndex(), -1);
    EXPECT_EQ(kind.text(), "typed");
    EXPECT_EQ(count("cmbKind.Click"), 0);
    EXPECT_EQ(count("cmbKind.Change"), 0);
    Control &choice = form.at("cmbChoice");
    choice.clear();
    choice.addItem("only");
    // A choice list has no typed text to keep, so with no entry chosen its text is empty.
    EXPECT_EQ(choice.listIndex(), -1);
    EXPECT_EQ(choice.text(), "");
}

TEST_F(FormsEvents, EveryUserClickOnAListRowIsAClickTheCurrentRowIncluded)
{
    // A click on the row that is already current changes no selection, so a control that listened
    // for selection changes alone would miss it. The cases cover that for a plain and a
    // multi-column list.
    struct Case {
        const char *name;
        int tab;
        const char *control;
        int startRow;           // set by code first; -1 for none
        QList<int> clickedRows; // clicked with the mouse, in order
        int clicks;
        int finalRow;
    } cases[] = {
        {"another row", 1, "lbItems", 0, {2}, 1, 2},
        {"the current row", 1, "lbItems", 1, {1}, 1, 1},
        {"the same row twice", 1, "lbItems", -1, {2, 2}, 2, 2},
        {"the current row of a multi-column list", 2, "Doc_name", 0, {0, 0}, 2, 0},
    };
    form.show();
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // The list must be on the tab in front, or it could not be clicked at a laid-out position.
        form.at("MainTab").setTab(test.tab);
        Control &list = form.at(test.control);
        // SetUp fills lbItems but not Doc_name, and entries stay from case to case, so only an
        // empty list is filled.
        if (list.listCount() == 0)
            for (const char *item : {"alpha", "beta", "gamma"}) list.addItem(item);
        // Setting the start row can raise a click of its own, which the clear below drops.
        list.setListIndex(test.startRow);
        form.events.clear();
        auto *view = static_cast<QListWidget *>(list.widget());
        for (int row : test.clickedRows)
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(row)).center());
        EXPECT_EQ(count(QString(test.control) + ".Click"), test.clicks);
        EXPECT_EQ(list.listIndex(), test.finalRow);
    }
    // Code setting the index the list already has raises nothing.
    Control &list = form.at("lbItems");
    // The list still stands on row 2 from the third case, so this call is a real change; the
    // second one, after the clear, is not.
    list.setListIndex(1);
    form.events.clear();
    list.setListIndex(1);
    EXPECT_EQ(count("lbItems.Click"), 0);
    form.hide();
}

TEST_F(FormsEvents, ChangeFiresWhenTextChangesAlsoFromCode)
{
    form.at("Name").setText("one");
    form.at("Name").setText("one"); // the same text is no change
    form.at("Notes").setText("line 1\nline 2");
    form.at("cmbKind").setText("typed");
    EXPECT_EQ(count("Name.Change"), 1);
    EXPECT_EQ(count("Notes.Change"), 1);
    EXPECT_EQ(count("cmbKind.Change"), 1);
    EXPECT_EQ(form.at("Notes").text(), "line 1\nline 2");

    form.show();
    form.at("Name").setFocus();
    QTest::keyClicks(form.at("Name").widget(), "ab");
    // One Change from the first setText and one for each of the two keys typed.
    EXPECT_EQ(count("Name.Change"), 3);
    EXPECT_EQ(form.at("Name").text(), "abone"); // a text set by code leaves the caret at its start
    form.hide();
}

TEST_F(FormsEvents, TabChangeCallsTheFormAndTheTabClickOncePerChange)
{
    Control &tab = form.at("MainTab");
    tab.setTab(2);
    // Repeats the current tab and must count for nothing, neither in tabChanges nor as a Click.
    tab.setTab(2);
    EXPECT_EQ(form.tabChanges, 1);
    EXPECT_EQ(count("MainTab.Click"), 1);
    form.show();
    auto *bar = static_cast<QWidget *>(tab.widget()->findChild<QTabBar *>());
    ASSERT_NE(bar, nullptr);
    // Takes the user's way to a tab, through the tab bar itself, where the calls above came from
    // code. Both must report the same two things once.
    QTest::mouseClick(bar, Qt::LeftButton, {}, static_cast<QTabBar *>(bar)->tabRect(1).center());
    EXPECT_EQ(tab.tab(), 1);
    EXPECT_EQ(form.tabChanges, 2);
    EXPECT_EQ(count("MainTab.Click"), 2);
    form.hide();
}

TEST_F(FormsEvents, FirstPaintIsReportedOncePerShow)
{
    form.show();
    // Painting happens in the event loop some time after show(), so the test waits for it instead
    // of checking at once.
    ASSERT_TRUE(processUntil([&] { return form.paints == 1; }));
    // repaint() paints straight away and update() asks for a paint later, which the flush
    // delivers; neither may count as a first paint again.
    form.window()->repaint();
    form.window()->update();
    flushEvents();
    EXPECT_EQ(form.paints, 1);
    form.hide();
    flushEvents();
    form.show();
    ASSERT_TRUE(processUntil([&] { return form.paints == 2; }));
    // Gives a surplus report the chance to arrive after the count has reached 2.
    flushEvents();
    EXPECT_EQ(form.paints, 2);
    form.hide();
}

TEST_F(FormsEvents, MouseMoveReportsTheControlUnderThePointerOrTheSurface)
{
    int surface = 0;
    QStringList moved;
    // The form's own name stands for its bare surface. The handlers are registered once and have
    // to serve both loads.
    form.on("TestForm", Event::MouseMove, [&] { ++surface; });
    for (const char *name : {"btnOk", "lblStatus", "fraTag"})
        form.on(name, Event::MouseMove, [&](Control &c) { moved << c.name(); });
    for (bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "loaded again before the old window was gone" : "first load");
        if (reloaded) {
            // The window unloaded goes only when deferred deletions come round, after the new one is up.
            form.unload();
            form.load();
            // Runs the old window's deferred deletion while the new window is in use. Its end must
            // not take away the mouse reports of the new one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        moved.clear();
        surface = 0;
        form.show();
        QTest::mouseMove(form.at("btnOk").widget(), QPoint(5, 5));
        QTest::mouseMove(form.at("lblStatus").widget(), QPoint(3, 3));
        // A point on the window outside the three controls that have handlers, so it must count
        // for the surface.
        QTest::mouseMove(form.window(), QPoint(2, 340));
        // The exact list also shows that fraTag, which has a handler too, reported nothing.
        EXPECT_EQ(moved, QStringList({"btnOk", "lblStatus"}));
        EXPECT_EQ(surface, 1);
        form.hide();
    }
}

TEST_F(FormsEvents, LeftButtonHookRunsBeforeTheButtonAndNotForTheKeyboard)
{
    QStringList order;
    Control &help = form.at("btnHelp");
    installLeftButtonFilter(help, [&] { order << "down"; });
    form.on("btnHelp", Event::Click, [&] { order << "click"; });
    form.show();
    // The hook runs on the press and Click follows on the release, hence "down" before "click".
    QTest::mouseClick(help.widget(), Qt::LeftButton);
    EXPECT_EQ(order, QStringList({"down", "click"}));
    order.clear();
    help.setFocus();
    // Space presses the focused button without a mouse press, so Click comes alone and the hook
    // stays out of it.
    QTest::keyClick(help.widget(), Qt::Key_Space);
    EXPECT_EQ(order, QStringList({"click"}));
    QTest::mouseClick(help.widget(), Qt::RightButton);
    // order is not cleared after the key press: the one "click" is still from the space bar, and
    // the right button adds nothing.
    EXPECT_EQ(order, QStringList({"click"}));
    form.hide();
}

TEST_F(FormsEvents, TheLeftButtonHookIgnoresItsAutomationErrorsAndShowsAnyOther)
{
    // An AutomationError from the hook is dropped without a word, while another exception is shown
    // in a message box. In both cases the press still reaches the button.
    struct Case {
        const char *what;
        std::function<void()> hook;
        const char *shown; // the text of the message box shown, or nullptr for none
    };
    const Case cases[] = {
        {"automation error", [] { throw automation::AutomationError(91, "Object variable not set"); }, nullptr},
        {"other error", [] { throw std::runtime_error("hook broke"); }, "hook broke"},
    };
    int clicks = 0;
    form.on("btnHelp", Event::Click, [&] { ++clicks; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Takes the place of real message boxes and records each request. A new one per case
        // starts with no calls, so the size check below counts that case alone.
        auto scripted = std::make_shared<ScriptedAnswerer>();
        setAnswerer(scripted);
        Control &help = form.at("btnHelp");
        installLeftButtonFilter(help, c.hook);
        clicks = 0;
        form.show();
        QTest::mouseClick(help.widget(), Qt::LeftButton);
        EXPECT_EQ(clicks, 1) << "the button still gets its press";
        if (c.shown) {
            // Asserted, because first() on an empty list is not allowed.
            ASSERT_EQ(scripted->calls().size(), 1);
            EXPECT_TRUE(scripted->calls().first().data.value("text").toString().contains(QLatin1String(c.shown)));
        } else {
            EXPECT_TRUE(scripted->calls().isEmpty());
        }
        // The load builds a new button, so the next case does not meet this case's hook as well.
        form.unload();
        form.load();
    }
    // The answerer is shared by the whole program; left in place, this one would carry its
    // recorded calls on into later tests.
    setAnswerer(std::make_shared<ScriptedAnswerer>());
}

TEST_F(FormsEvents, KeysSentFromTheLeftButtonHookArriveAfterTheButtonTookTheFocus)
{
    // The tag-number button's pattern: the hook sends Tab, and the focus must end after the button,
    // not on it.
    Control &help = form.at("btnHelp");
    // The hook runs before the button handles its press. Keys delivered right there would move the
    // focus from Name to Notes, and the press would then pull it to the button. Delivered
    // afterwards, Tab starts from the button and ends on Tag_no.
    installLeftButtonFilter(help, [] { SendKeys("{TAB}"); });
    form.show();
    ASSERT_TRUE(activate(form.window()));
    form.at("Name").setFocus();
    QTest::mouseClick(help.widget(), Qt::LeftButton);
    // Lets keys that are still waiting arrive before the focus is checked.
    flushEvents();
    EXPECT_EQ(QApplication::focusWidget(), form.at("Tag_no").widget());
    form.hide();
}

TEST_F(FormsEvents, HandlersAreWiredByNameWithoutRegardToCaseAtEveryLoad)
{
    int clicks = 0;
    // Registered once and in another case than the table's name; it has to reach the button of the
    // first load and that of the second.
    form.on("BTNHELP", Event::Click, [&] { ++clicks; });
    static_cast<QPushButton *>(form.at("btnHelp").widget())->click();
    form.unload();
    form.load();
    // Looked up again because the unload destroyed the first button.
    static_cast<QPushButton *>(form.at("btnHelp").widget())->click();
    EXPECT_EQ(clicks, 2);
    // One load from SetUp and one from this test.
    EXPECT_EQ(form.loads, 2);
}

TEST_F(FormsEvents, AccessKeyWithAltPressesTheButton)
{
    form.show();
    ASSERT_TRUE(activate(form.window()));
    form.at("Name").setFocus();
    // Sent to the window and not to the button: Alt+H has to find it through the & in "&Help".
    QTest::keyClick(form.window(), Qt::Key_H, Qt::AltModifier);
    // The button shows itself pressed at once and clicks when it comes up again.
    for (int i = 0; i < 100 && !count("btnHelp.Click"); ++i) QTest::qWait(10);
    EXPECT_EQ(count("btnHelp.Click"), 1);
    // The access key must not set off the default or the cancel button.
    EXPECT_EQ(count("btnOk.Click") + count("btnCancel.Click"), 0);
    form.hide();
}

TEST_F(FormsEvents, AnErrorEscapingAHandlerIsShownAndTheDialogCarriesOn)
{
    auto scripted = std::make_shared<ScriptedAnswerer>();
    setAnswerer(scripted);
    // Added next to the handler that does the counting, so two handlers run for this one event.
    form.on("lbItems", Event::Click, [] { throw automation::AutomationError(91, "Object variable not set"); });
    // The exception must not come out of this call; if it did, the test would end here.
    form.at("lbItems").setListIndex(0);
    EXPECT_EQ(count("lbItems.Click"), 1); // the handler before it still ran
    ASSERT_EQ(scripted->calls().size(), 1);
    // Compared as a whole, so the box has the critical style and no other flag added to it.
    EXPECT_EQ(scripted->calls().first().data.value("style").toInt(), vbCritical);
    EXPECT_TRUE(scripted->calls().first().data.value("text").toString().contains("Object variable not set"));
    EXPECT_TRUE(form.isLoaded());
    setAnswerer(std::make_shared<ScriptedAnswerer>());
}

} // namespace
