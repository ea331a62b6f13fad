// What the dialogs' algorithms rely on the toolkit for: list operations tell nothing, the focus
// chooses no row, a disabled control takes no mouse input.
#include "testform.h"

#include "forms/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace formstest;

namespace {

// The stream manager's arrangement: the list first in the tab order, then a text box, the two grids,
// buttons (two disabled, one of them in a frame), two combo boxes.
ControlTable toolkitTable()
{
    ControlTable t;
    // Returns the row just appended so that a caption can be set on it. Use the pointer at once,
    // as the next append may move the rows.
    auto row = [&t](Kind kind, const QString &name, const QString &container, int left, int top, int width, int height,
                    unsigned flags = NoFlags) {
        ControlDef def = controlRow(kind, name, container, -1, left, top, width, height);
        def.flags = flags;
        t.append(def);
        return &t.last();
    };
    // The order of the rows matters: the focus cases below expect Tab from txtName to reach
    // grdDocs, and Shift+Tab to reach lbStreams from there and vsGrid from btnOk.
    row(Kind::ListBox, "lbStreams", "", 120, 120, 3000, 1500);
    row(Kind::TextBox, "txtName", "", 3300, 120, 2000, 315);
    row(Kind::DocGrid, "grdDocs", "", 120, 1740, 3000, 1500);
    row(Kind::DataGrid, "vsGrid", "", 3300, 1740, 3000, 1500);
    row(Kind::CommandButton, "btnOk", "", 120, 3360, 1140, 330)->caption = "OK";
    row(Kind::CommandButton, "btnRemove", "", 1380, 3360, 1140, 330, Disabled)->caption = "&Remove";
    row(Kind::Frame, "fraRecords", "", 2640, 3300, 3000, 900)->caption = "Records";
    row(Kind::CommandButton, "cmdAddRec", "fraRecords", 120, 300, 1140, 330, Disabled)->caption = "&Add";
    row(Kind::CommandButton, "cmdOpen", "fraRecords", 1380, 300, 1140, 330)->caption = "&Open";
    row(Kind::ComboBox, "cmbEdit", "", 120, 4320, 2000, 315);
    row(Kind::ComboBox, "cmbChoice", "", 2400, 4320, 2000, 315, DropDownList);
    return t;
}

class FormsToolkit : public ::testing::Test {
public:
    FormsToolkit() : form("ToolkitForm", FormDef{"Toolkit", 6600, 5100}, toolkitTable())
    {
        // txtName is left out, so the tests can park the focus there without adding to the events.
        // Both kinds of event go into one list, which keeps their order.
        for (const char *name : {"lbStreams", "grdDocs", "vsGrid", "cmbEdit", "cmbChoice", "btnOk"}) {
            form.on(name, Event::Click, [this](Control &c) { events << c.name() + ".Click"; });
            form.on(name, Event::Change, [this](Control &c) { events << c.name() + ".Change"; });
        }
    }
    // Loads the form without showing it; the tests that need focus or mouse input show and
    // activate it themselves.
    void SetUp() override
    {
        form.load();
        records.setColumnCount(2);
        for (const char *mode : {"Normal", "Max"})
            records.appendRow({new QStandardItem(mode), new QStandardItem("1.5")});
        form.at("vsGrid").setDataSource(&records);
        form.at("grdDocs").setFormatString("|<Document|<Title");
        // The lists and the document grid get the same three entries in the same order, but list
        // positions count from 0 and grid rows from 1, row 0 being the heading.
        for (const char *entry : {"alpha", "beta", "gamma"}) {
            form.at("lbStreams").addItem(entry);
            form.at("cmbEdit").addItem(entry);
            form.at("cmbChoice").addItem(entry);
            form.at("grdDocs").addItem(QString("D-%1\tTitle %1").arg(entry));
        }
        // Nothing current anywhere, as after a load.
        form.at("vsGrid").setRow(0);
        // Must come last, as filling and resetting the controls is not what the tests count.
        events.clear();
    }
    void TearDown() override { form.hide(); }
    Control &c(const char *name) { return form.at(name); }
    // The current row of a list (from 0) or grid (from 1); -1 / 0 when none.
    int currentOf(const char *name)
    {
        Control &control = c(name);
        // Anything that is not a list box is asked for its row, so pass only list boxes and grids.
        return control.kind() == Kind::ListBox ? control.listIndex() : control.row();
    }
    Form form;
    QStandardItemModel records;
    QStringList events;
};

// Each case has two steps, choosing and then operating, because only the second must be silent.
// The index and text afterwards show that the choice follows its entry and not its position.
TEST_F(FormsToolkit, ListOperationsRaiseNeitherClickNorChange)
{
    using F = FormsToolkit;
    struct Case {
        const char *name;
        const char *control;
        std::function<void(F &)> chooseFirst; // by code, before the events are counted
        std::function<void(Control &)> op;
        int listIndex; // afterwards
        QString text;
    };
    // Captures by value, because the returned function runs long after this call has ended.
    auto choose = [](const char *name, int index) { return [=](F &f) { f.c(name).setListIndex(index); }; };
    // Sets the text by code with setText, leaving the box with a text that belongs to no chosen
    // entry.
    auto typeText = [](const char *text) { return [=](F &f) { f.c("cmbEdit").setText(text); }; };
    const Case cases[] = {
        {"list: clear the chosen", "lbStreams", choose("lbStreams", 1), [](Control &l) { l.clear(); }, -1, ""},
        {"list: remove the chosen", "lbStreams", choose("lbStreams", 1), [](Control &l) { l.removeItem(1); }, -1, ""},
        {"list: add before the chosen", "lbStreams", choose("lbStreams", 1), [](Control &l) { l.addItem("new", 0); }, 2,
         "beta"},
        {"combo: clear the chosen", "cmbEdit", choose("cmbEdit", 1), [](Control &c) { c.clear(); }, -1, ""},
        {"combo: clear a typed text", "cmbEdit", typeText("typed"), [](Control &c) { c.clear(); }, -1, ""},
        {"combo: remove the chosen keeps the text", "cmbEdit", choose("cmbEdit", 1),
         [](Control &c) { c.removeItem(1); }, -1, "beta"},
        {"combo: remove another", "cmbEdit", choose("cmbEdit", 2), [](Control &c) { c.removeItem(0); }, 1, "gamma"},
        {"combo: add into an emptied box", "cmbEdit",
         [](F &f) {
             // Discards the three entries the loop has just added, so the operation starts from an
             // empty list with a text of its own.
             f.c("cmbEdit").clear();
             f.c("cmbEdit").setText("kept");
         },
         [](Control &c) {
             // A plain QComboBox makes the first item added to an empty box current, which would
             // replace "kept" and raise a change. Here the index must stay -1 and the text must
             // stand.
             c.addItem("one");
             c.addItem("two", 0);
         },
         -1, "kept"},
        {"choice: clear the chosen", "cmbChoice", choose("cmbChoice", 0), [](Control &c) { c.clear(); }, -1, ""},
        {"choice: remove the chosen", "cmbChoice", choose("cmbChoice", 2), [](Control &c) { c.removeItem(2); }, -1, ""},
        {"choice: add before the chosen", "cmbChoice", choose("cmbChoice", 0), [](Control &c) { c.addItem("x", 0); }, 1,
         "alpha"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        Control &control = c(test.control);
        // Refills the control for each case, since earlier cases removed, added or cleared
        // entries.
        control.clear();
        for (const char *entry : {"alpha", "beta", "gamma"}) control.addItem(entry);
        test.chooseFirst(*this);
        // The choice made by code may raise events of its own; from here on only the operation is
        // counted.
        events.clear();
        test.op(control);
        EXPECT_EQ(events, QStringList());
        // With "beta" chosen at 1, adding an entry at 0 moves it to 2; with "gamma" at 2, removing
        // entry 0 moves it to 1. Removing the chosen entry itself gives -1.
        EXPECT_EQ(control.listIndex(), test.listIndex);
        // After its chosen entry is removed, the editable combo keeps "beta" as free text, while
        // the drop-down list can show only its entries and becomes empty.
        EXPECT_EQ(control.text(), test.text);
    }
    // The document grid's rows come and go quietly too.
    Control &grid = c("grdDocs");
    // Chooses the second document, so that the row added and removed at 1 shifts a chosen row each
    // time.
    grid.setRow(2);
    events.clear();
    grid.addItem("D-new\tNew", 1);
    grid.removeItem(1);
    grid.clear();
    EXPECT_EQ(events, QStringList());
    // The heading row survives clear(), so an empty grid still counts one row.
    EXPECT_EQ(grid.rows(), 1);
}

TEST_F(FormsToolkit, TheFocusNeverChoosesARow)
{
    using F = FormsToolkit;
    struct Case {
        const char *name;
        const char *control; // the control that gets the focus
        std::function<void(F &)> focus;
    };
    // Builds a step that puts the focus on one control, forgets the events of doing so and presses
    // a key there. The key goes to the application's focus widget, which exists only while the
    // window is active.
    auto key = [](const char *from, Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        return [=](F &f) {
            f.c(from).setFocus();
            f.events.clear();
            QTest::keyClick(QApplication::focusWidget(), k, mods);
        };
    };
    auto setFocus = [](const char *name) { return [=](F &f) { f.c(name).setFocus(); }; };
    const Case cases[] = {
        {"window activation", "lbStreams",
         [](F &f) {
             // The list holds the window's focus while another window is active, as the first
             // control of the tab order does when the window opens.
             QWidget other;
             other.setObjectName("other");
             other.show();
             // A failed assertion in here leaves only this lambda; the loop then goes on to its
             // own checks.
             ASSERT_TRUE(activate(&other));
             // In an inactive window this only notes which widget is to have the focus. The focus
             // arrives with the activation below, and that arrival is what must not choose a row.
             f.c("lbStreams").setFocus();
             f.events.clear();
             ASSERT_TRUE(activate(f.form.window()));
         }},
        {"Tab into the document grid", "grdDocs", key("txtName", Qt::Key_Tab)},
        {"Shift+Tab into the list", "lbStreams", key("txtName", Qt::Key_Tab, Qt::ShiftModifier)},
        {"Shift+Tab into the record grid", "vsGrid", key("btnOk", Qt::Key_Tab, Qt::ShiftModifier)},
        {"SetFocus on the list", "lbStreams", setFocus("lbStreams")},
        {"SetFocus on the document grid", "grdDocs", setFocus("grdDocs")},
        {"SetFocus on the record grid", "vsGrid", setFocus("vsGrid")},
        {"a click on the document grid's heading row", "grdDocs",
         [](F &f) {
             auto *grid = static_cast<QTableWidget *>(f.c("grdDocs").widget());
             QHeaderView *header = grid->horizontalHeader();
             // The header is a scroll area that takes mouse input on its viewport. The point lies
             // 5 pixels into the first section, at half height.
             QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                               QPoint(header->sectionPosition(0) + 5, header->height() / 2));
             // That click is the grid's Click (it enables OK), yet it chooses no document.
             EXPECT_EQ(f.events, QStringList({"grdDocs.Click"}));
             // Removes the one click just verified, so that the loop's check for an empty event
             // list also fits this case.
             f.events.removeAll("grdDocs.Click");
         }},
    };
    form.show();
    ASSERT_TRUE(activate(form.window()));
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Starts each case from a neutral control, so that the focus really moves, and with no row
        // chosen, so that any choice would show.
        c("txtName").setFocus();
        form.at("lbStreams").setListIndex(-1);
        form.at("grdDocs").setRow(0);
        form.at("vsGrid").setRow(0);
        events.clear();
        test.focus(*this);
        // Lets reactions that were only posted arrive before the checks; otherwise a late choice
        // of a row would go unnoticed.
        flushEvents();
        EXPECT_EQ(QApplication::focusWidget(), c(test.control).widget());
        // No choice reads as -1 in the list box and as 0 in the grids.
        EXPECT_EQ(currentOf(test.control), c(test.control).kind() == Kind::ListBox ? -1 : 0);
        EXPECT_EQ(events, QStringList());
    }
    // A row chosen before stays chosen through the focus change, and a person's click still chooses.
    c("lbStreams").setListIndex(2);
    c("txtName").setFocus();
    events.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(c("lbStreams").listIndex(), 2);
    auto *list = static_cast<QListWidget *>(c("lbStreams").widget());
    // The item's rectangle is in viewport coordinates, and the viewport is the widget that takes
    // the click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(c("lbStreams").listIndex(), 0);
    // The list was last cleared before Shift+Tab, so this single entry also shows that the focus
    // change raised nothing.
    EXPECT_EQ(events, QStringList({"lbStreams.Click"}));
}

TEST_F(FormsToolkit, ADisabledControlReportsNoMouseMoveItsHolderDoes)
{
    QStringList moved;
    // The form's own name registers a handler for moves that reach the form itself.
    form.on("ToolkitForm", Event::MouseMove, [&] { moved << "form"; });
    for (const char *name : {"btnOk", "btnRemove", "fraRecords", "cmdAddRec", "cmdOpen", "lbStreams"})
        form.on(name, Event::MouseMove, [&](Control &control) { moved << control.name(); });
    // The order of the cases matters, as what prepare changes stays changed. btnRemove is tested
    // disabled before it is enabled, and the frame is disabled last because the other cases in it
    // need it enabled.
    struct Case {
        const char *name;
        const char *over;
        std::function<void(Control &)> prepare;
        const char *reported;
    } cases[] = {
        {"an enabled button", "btnOk", [](Control &) {}, "btnOk"},
        {"a disabled button on the form", "btnRemove", [](Control &) {}, "form"},
        {"a disabled button in a frame", "cmdAddRec", [](Control &) {}, "fraRecords"},
        {"an enabled button in a frame", "cmdOpen", [](Control &) {}, "cmdOpen"},
        {"a button enabled by code", "btnRemove", [](Control &b) { b.setEnabled(true); }, "btnRemove"},
        {"a list box disabled by code", "lbStreams", [](Control &l) { l.setEnabled(false); }, "form"},
        {"a button in a frame disabled by code", "cmdOpen",
         [](Control &b) { b.form()->at("fraRecords").setEnabled(false); }, "form"},
    };
    form.show();
    ASSERT_TRUE(activate(form.window()));
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        Control &over = c(test.over);
        // Runs before the record is cleared, so that only the pointer movement below is counted.
        test.prepare(over);
        moved.clear();
        // A list box is covered by its viewport, so that is the widget under the pointer.
        QWidget *target =
            over.kind() == Kind::ListBox ? static_cast<QListWidget *>(over.widget())->viewport() : over.widget();
        // Real pointer movement enters through the window, which sends it to the widget under it.
        QTest::mouseMove(form.window(), target->mapTo(form.window(), QPoint(6, 6)));
        // Exactly one report is expected: an enabled button does not pass the move on to its
        // frame, and a disabled one is skipped in favour of the nearest enabled holder. With the
        // frame disabled too, that is the form.
        EXPECT_EQ(moved, QStringList({test.reported}));
    }
}

} // namespace
