// Operations a kind does not support, index errors, run-time controls, colours, text selection,
// lookups by name.
#include "testform.h"

#include "automation/error.h"
#include "forms/kinds/registry.h"
#include "forms/platform.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace formstest;
using automation::AutomationError;

namespace {

class FormsControls : public ::testing::Test {
public:
    void SetUp() override
    {
        form.load();
        for (const char *item : {"alpha", "beta"}) {
            form.at("lbItems").addItem(item);
            form.at("cmbChoice").addItem(item);
        }
    }
    Control &c(const char *name) { return form.at(name); }
    TestForm form;
};

struct OperationCase {
    const char *name;
    std::function<void(FormsControls &)> op;
    int error;
};

TEST_F(FormsControls, UnsupportedOperationsAndBadIndexesRaise)
{
    using F = FormsControls;
    // The cases share one form and run in order. 438 stands for an operation the kind lacks, 5 for
    // a bad index or focus on a disabled control, 383 for text outside a choice list and 380 for a
    // negative width. AddItem accepts a position equal to the count: with two entries 2 appends,
    // while 3 raises.
    const OperationCase cases[] = {
        {"SelStart of a label", [](F &f) { f.c("lblName").selStart(); }, 438},
        {"SelStart of a list box", [](F &f) { f.c("lbItems").setSelStart(0); }, 438},
        {"SelLength of a choice list", [](F &f) { f.c("cmbChoice").setSelLength(0); }, 438},
        {"Caption of a text box", [](F &f) { f.c("Name").caption(); }, 438},
        {"Text of a label", [](F &f) { f.c("lblName").setText("x"); }, 438},
        {"ListIndex of a button", [](F &f) { f.c("btnOk").listIndex(); }, 438},
        {"Selected of a combo box", [](F &f) { f.c("cmbChoice").selected(0); }, 438},
        {"Tab of a frame", [](F &f) { f.c("fraTag").tab(); }, 438},
        {"AutoSize of a text box", [](F &f) { f.c("Name").setAutoSize(true); }, 438},
        {"SetFocus of a label", [](F &f) { f.c("lblName").setFocus(); }, 438},
        {"tab stop of a combo box", [](F &f) { f.c("cmbKind").setTabStop(24); }, 438},
        {"grid rows of a list", [](F &f) { f.c("lbItems").rows(); }, 438},
        {"List past the end", [](F &f) { f.c("lbItems").list(2); }, 5},
        {"ListIndex past the end", [](F &f) { f.c("lbItems").setListIndex(2); }, 5},
        {"ListIndex below -1", [](F &f) { f.c("cmbChoice").setListIndex(-2); }, 5},
        {"RemoveItem -1", [](F &f) { f.c("lbItems").removeItem(-1); }, 5},
        {"Selected past the end", [](F &f) { f.c("lbItems").setSelected(5, true); }, 5},
        {"AddItem past the end", [](F &f) { f.c("cmbChoice").addItem("x", 3); }, 5},
        {"Tab past the last", [](F &f) { f.c("MainTab").setTab(3); }, 5},
        {"SetFocus while disabled",
         [](F &f) {
             // Not undone afterwards, so Name is still disabled in the cases that follow.
             f.c("Name").setEnabled(false);
             f.c("Name").setFocus();
         },
         5},
        {"text not in a choice list", [](F &f) { f.c("cmbChoice").setText("zeta"); }, 383},
        {"negative width", [](F &f) { f.c("Name").setWidth(-1); }, 380},
        {"ListIndex -1 is fine", [](F &f) { f.c("lbItems").setListIndex(-1); }, 0},
        {"AddItem at the end is fine", [](F &f) { f.c("cmbChoice").addItem("x", 2); }, 0},
    };
    for (const OperationCase &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(errorOf([&] { test.op(*this); }), test.error);
    }
}

// Which of the kind-specific operations each kind has; every other one raises 438. The letters: t Text,
// c Caption, l ListCount, C Clear, s SelStart, a AutoSize, b tab, r grid Rows, e the record grid's error,
// p a status panel, T ToolTipText, B BackColor, f SetFocus.
TEST_F(FormsControls, EveryKindHasItsNameAndAnswersWhatItHasAndRaisesForTheRest)
{
    const struct {
        Kind kind;
        const char *name;
        const char *has;
    } kinds[] = {
        {Kind::TextBox, "TextBox", "tsTBf"},
        {Kind::Label, "Label", "caTB"},
        {Kind::ComboBox, "ComboBox", "tlCsTBf"},
        {Kind::ListBox, "ListBox", "tlCTBf"},
        {Kind::CommandButton, "CommandButton", "cTBf"},
        {Kind::Frame, "Frame", "cTB"},
        {Kind::Line, "Line", ""},
        {Kind::TabControl, "SSTab", "cbTBf"},
        {Kind::DocGrid, "MSFlexGrid", "CrTBf"},
        {Kind::DataGrid, "VSFlexGrid", "reTBf"},
        {Kind::StatusBar, "StatusBar", "pT"},
    };
    const std::pair<char, std::function<void(Control &)>> operations[] = {
        {'t', [](Control &c) { c.text(); }},        {'c', [](Control &c) { c.caption(); }},
        {'l', [](Control &c) { c.listCount(); }},   {'C', [](Control &c) { c.clear(); }},
        {'s', [](Control &c) { c.selStart(); }},    {'a', [](Control &c) { c.autoSize(); }},
        {'b', [](Control &c) { c.tab(); }},         {'r', [](Control &c) { c.rows(); }},
        {'e', [](Control &c) { c.errorText(); }},   {'p', [](Control &c) { c.panelText(1); }},
        {'T', [](Control &c) { c.toolTipText(); }}, {'B', [](Control &c) { c.backColor(); }},
        {'f', [](Control &c) { c.setFocus(); }},
    };
    ASSERT_EQ(std::size(kinds), std::size_t(Kind::StatusBar) + 1);
    form.show();
    int added = 0;
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        ControlDef def = controlRow(kind.kind, QStringLiteral("added%1").arg(++added), "", -1, 120, 5200, 900, 315);
        def.caption = "One|Two";
        Control *control = form.addControl(def);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->kindName(), kind.name);
        const KindEntry *entry = kindEntry(QString::fromLatin1(kind.name));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, kind.kind);
        for (const auto &entryOperation : operations) {
            const char letter = entryOperation.first;
            const auto &operation = entryOperation.second;
            SCOPED_TRACE(letter);
            EXPECT_EQ(errorOf([&] { operation(*control); }), std::strchr(kind.has, letter) ? 0 : 438);
        }
    }
    EXPECT_EQ(kindEntry(u"Shape"), nullptr);
}

TEST_F(FormsControls, LookupByNameIgnoresCaseAndReportsWhatThereIs)
{
    // Compares pointers: both spellings must lead to the same control object.
    EXPECT_EQ(form.control("TAG_NO"), form.control("Tag_no"));
    EXPECT_EQ(form.control("nothing"), nullptr);
    try {
        form.at("nothing");
        // Without this the test would pass when at() returns normally, since the checks sit in the
        // handler.
        FAIL() << "no error";
    } catch (const AutomationError &error) {
        EXPECT_TRUE(error.description().contains("nothing"));
        EXPECT_TRUE(error.description().contains("Tag_no"));
        EXPECT_TRUE(error.description().contains("btnHelp"));
    }
    // controls() has to follow the order of the table, name for name.
    QStringList names;
    for (Control *control : form.controls()) names << control->name();
    QStringList tableNames;
    for (const ControlDef &def : form.table()) tableNames << def.name;
    EXPECT_EQ(names, tableNames);
    EXPECT_EQ(form.at("MainTab").kindName(), "SSTab");
    EXPECT_EQ(form.at("Tag_no").kindName(), "TextBox");
}

TEST_F(FormsControls, RunTimeControlGoesOnTheFormInFrontAndLastInOrder)
{
    ControlDef def;
    def.kind = Kind::CommandButton;
    def.name = "ctrlbtn";
    def.caption = "...";
    // The sums put the button at 3592, 400, on top of the frame, so that the check for the topmost
    // widget below means something. The container stays unset, which makes the form's window the
    // parent.
    def.left = 3192 + 400;
    def.top = 300 + 100;
    def.width = 300;
    def.height = 315;
    // Shown before the control is added: isVisible() needs a visible window, and a child added to
    // one that is already up does not appear by itself in Qt.
    form.show();
    Control *button = form.addControl(def);
    ASSERT_NE(button, nullptr);
    button->bringToFront();
    EXPECT_EQ(button->widget()->parentWidget(), form.window());
    EXPECT_EQ(button->container(), nullptr);
    EXPECT_TRUE(button->widget()->isVisible());
    EXPECT_EQ(form.controls().last(), button);
    EXPECT_EQ(form.control("CTRLBTN"), button);
    // In front of the frame it overlaps: the topmost widget at that place is the button.
    const QPoint inside = button->widget()->geometry().center();
    // geometry() is relative to the parent, which is the window itself, so the point can go to
    // childAt() without mapping.
    EXPECT_EQ(form.window()->childAt(inside), button->widget());
    // Run-time controls do not come back with the next load.
    QPointer<Control> ref = button;
    // The plain pointer dangles after this; the QPointer turns null when the control is destroyed,
    // and no events are processed in between, so unload has to destroy it at once.
    form.unload();
    EXPECT_TRUE(ref.isNull());
    form.load();
    EXPECT_EQ(form.control("ctrlbtn"), nullptr);
}

TEST_F(FormsControls, BackColorKeepsTheValueAndPaintsWithTheMatchingColour)
{
    Control &name = c("Name");
    EXPECT_EQ(name.backColor(), SysWindowBackground);
    name.setEnabled(false);
    name.setBackColor(SysButtonFace);
    EXPECT_EQ(name.backColor(), SysButtonFace);
    EXPECT_FALSE(name.enabled());
    const QPalette palette = name.widget()->palette();
    // The box is disabled, so Qt paints it from the Disabled group; a colour set for the active
    // group alone would not show.
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Base), QApplication::palette().color(QPalette::Button));
    // The low byte is red: 0x000000FF comes out as QColor(255, 0, 0).
    name.setBackColor(0x000000FF);
    EXPECT_EQ(name.widget()->palette().color(QPalette::Base), QColor(255, 0, 0));
    // A disabled box that keeps the window colour stays white.
    Control &tag = c("Tag_no");
    tag.setEnabled(false);
    EXPECT_EQ(tag.widget()->palette().color(QPalette::Disabled, QPalette::Base),
              QApplication::palette().color(QPalette::Active, QPalette::Base));
}

TEST_F(FormsControls, TextSelectionOfTextAndComboBoxes)
{
    for (const char *name : {"Name", "Notes", "cmbKind"}) {
        SCOPED_TRACE(name);
        Control &box = c(name);
        box.setText("hello world");
        box.setSelStart(0);
        // "hello world" has 11 characters, so the selection covers the whole text.
        box.setSelLength(int(box.text().size()));
        EXPECT_EQ(box.selStart(), 0);
        EXPECT_EQ(box.selLength(), 11);
        // Moving the start collapses the selection, so the length drops from 11 to 0 and has to be
        // set again.
        box.setSelStart(6);
        EXPECT_EQ(box.selLength(), 0);
        box.setSelLength(5);
        // Characters 6 to 10, "world", are selected here; the replacement leaves "hello " in
        // place.
        box.setSelText("there");
        EXPECT_EQ(box.text(), "hello there");
        box.setSelLength(0);
        EXPECT_EQ(box.selLength(), 0);
    }
}

// A tip shows its text as it is, also when it looks like markup (a value from the project).
TEST_F(FormsControls, ATipThatLooksLikeMarkupIsShownAsText)
{
    Control &label = c("lblName");
    for (const QString &tip : {QStringLiteral("<b>P-101</b> & <i>spare</i>"), QStringLiteral("plain tip")}) {
        label.setToolTipText(tip);
        EXPECT_EQ(label.toolTipText(), tip);
        // The widget's own tip may differ from the stored one. Qt shows a tip as rich text when it
        // looks like markup, so the test makes the same decision and compares what a reader would
        // see. Passed on unchanged, the first tip would read "P-101 & spare".
        const QString shown = label.widget()->toolTip();
        QTextDocument rendered;
        if (Qt::mightBeRichText(shown))
            rendered.setHtml(shown);
        else
            rendered.setPlainText(shown);
        EXPECT_EQ(rendered.toPlainText(), tip);
    }
}

TEST_F(FormsControls, PropertiesOfTheCommonSet)
{
    Control &label = c("lblName");
    label.setTag("x");
    label.setToolTipText("tip");
    label.setVisible(false);
    EXPECT_EQ(label.tag(), "x");
    EXPECT_EQ(label.toolTipText(), "tip");
    EXPECT_FALSE(label.visible());
    EXPECT_EQ(label.caption(), "Name:");
    // Visible is the control's own setting, also on a tab that is not in front.
    EXPECT_TRUE(c("lbItems").visible());
    // The ampersand that marks the access key stays part of the caption.
    EXPECT_EQ(c("btnHelp").caption(), "&Help");
}

TEST_F(FormsControls, SendKeysTabMovesTheFocusToTheNextControl)
{
    form.show();
    // Qt reports no focus widget while no window of the application is active, so the checks below
    // depend on this.
    ASSERT_TRUE(activate(form.window()));
    c("Name").setFocus();
    ASSERT_EQ(QApplication::focusWidget(), c("Name").widget());
    // No events are processed before the next check, so the keys must have taken effect when
    // SendKeys returns.
    SendKeys("{TAB}");
    EXPECT_EQ(QApplication::focusWidget(), c("Notes").widget());
    SendKeys("ab");
    EXPECT_EQ(c("Notes").text(), "ab");
    form.hide();
}

} // namespace

TEST_F(FormsControls, ALongValueSetByCodeShowsFromItsStart)
{
    form.show();
    auto &name = form.at("Name");
    // QLineEdit's own setText leaves the cursor at the end, which would scroll a long value to its
    // tail; the control has to bring it back to 0.
    name.setText(QStringLiteral("Northfield Harbour Fabricators and Sons"));
    auto *edit = qobject_cast<QLineEdit *>(name.widget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_EQ(name.selStart(), 0);
    form.hide();
}
