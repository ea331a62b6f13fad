// Field state, the host's error message and the initial focus.
#include "fixture.h"

#include "automation/error.h"
#include "forms/platform.h"

#include <QDialog>

namespace bindingtest {
namespace {

using ZodeUtil::state;

class FieldStateTest : public BindingFixture {
protected:
    // A control counts as greyed only when it is both disabled and in the button-face colour. A
    // negative index looks the control up by name alone.
    bool greyed(const char *name, int index = -1)
    {
        forms::Control &c = index < 0 ? ctl(name) : ctl(name, index);
        return !c.enabled() && c.backColor() == forms::SysButtonFace;
    }
};

TEST_F(FieldStateTest, UnfedTextAndListBoxesAreGreyedTheRestIsLeftAlone)
{
    // The "#" marks a value as read-only: its text still appears in Descript, but the box is
    // greyed just like one that got no value.
    load(dataList({{"#Descript", "read only"}, {"Tag_no", "P-101"}, {"Remarks", "fed"}}));
    // Taken before the call, because the combo box Area gets no value and must keep whatever
    // colour it had.
    const uint32_t comboColour = ctl("Area").backColor();
    ZodeUtil::ApplyFieldState(*dialog);

    EXPECT_TRUE(greyed("Descript"));
    EXPECT_EQ(ctl("Descript").text(), "read only");
    EXPECT_TRUE(greyed("Noz_size"));
    EXPECT_TRUE(ctl("Noz_size").text().isEmpty());
    EXPECT_TRUE(greyed("Remarks", 1)); // only the first Remarks was fed
    EXPECT_TRUE(greyed("Noztag"));
    EXPECT_TRUE(greyed("Doc_name"));

    EXPECT_TRUE(ctl("Tag_no").enabled());
    EXPECT_NE(ctl("Tag_no").backColor(), forms::SysButtonFace);
    EXPECT_TRUE(ctl("Remarks", 0).enabled());
    EXPECT_TRUE(ctl("Area").enabled());
    EXPECT_EQ(ctl("Area").backColor(), comboColour);
    // Oper_mode and ToFromList are list boxes that got no value, yet they are exempt, whereas
    // Noztag and Doc_name above are greyed.
    EXPECT_TRUE(ctl("Oper_mode").enabled());
    EXPECT_TRUE(ctl("ToFromList").enabled());
    EXPECT_TRUE(ctl("Maker").enabled());
    EXPECT_TRUE(ctl("btnOk").enabled());
}

// Descript has a value, so ApplyFieldState has no reason to grey it, but it must not undo the
// earlier disabling either.
TEST_F(FieldStateTest, NothingIsEverEnabledHere)
{
    load(dataList({{"Descript", "fed"}}));
    ctl("Descript").setEnabled(false);
    ZodeUtil::ApplyFieldState(*dialog);
    EXPECT_FALSE(ctl("Descript").enabled());
}

// Replaces the control table before SetUp builds the dialog, so the list is called "tofromlist"
// from the start.
class OtherCaseToFromTest : public BindingFixture {
protected:
    forms::ControlTable table() const override { return testTable(QStringLiteral("tofromlist")); }
};

TEST_F(OtherCaseToFromTest, AToFromListInOtherCaseIsAnOrdinaryList)
{
    // The fixture compares the name with case, so no list was registered as the to/from list.
    EXPECT_FALSE(state().load.ToFromList);
    // The nested entry would be a to/from row, but with no registered list nothing is added, and
    // the box is greyed as an ordinary list without a value.
    load(dataList({{"NEQUIP|1", dataList({{"PDIRECT", "TO"}, {"ETAG", "P-1"}})}}));
    ZodeUtil::ApplyFieldState(*dialog);
    EXPECT_EQ(ctl("tofromlist").listCount(), 0);
    EXPECT_FALSE(ctl("tofromlist").enabled());
    EXPECT_EQ(ctl("tofromlist").backColor(), forms::SysButtonFace);
}

class ErrorMessageTest : public BindingFixture {
protected:
    // The answerer logs calls of several kinds; only the message boxes matter here.
    QList<forms::ScriptedAnswerer::Call> messages() const
    {
        QList<forms::ScriptedAnswerer::Call> shown;
        for (const auto &call : answers->calls())
            if (call.what == "message") shown << call;
        return shown;
    }
};

TEST_F(ErrorMessageTest, TheFirstErrorItemIsShownAndNamesTheControlToFocus)
{
    // Both items qualify, so the order in the list decides. The part after the bar names the
    // control to focus.
    auto list = dataList(
        {{"Tag_no", "P-101"}, {"ERRORMESSAGE|Tag_no", "Tag number already used"}, {"ERRORMESSAGE", "second message"}});
    load(list);
    ZodeUtil::ShowErrorMessage(list, *dialog);

    const auto shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].data["text"].toString(), "Tag number already used");
    EXPECT_EQ(shown[0].data["style"].toInt(), forms::vbExclamation);
    EXPECT_EQ(shown[0].data["title"].toString(), "Error Message");
    EXPECT_EQ(dialog->InitialFocus.data(), &ctl("Tag_no"));

    // ShowErrorMessage only remembers the control; FocusControl then selects its whole text, the 5
    // characters of "P-101".
    ZodeUtil::FocusControl(dialog->InitialFocus);
    EXPECT_EQ(ctl("Tag_no").selStart(), 0);
    EXPECT_EQ(ctl("Tag_no").selLength(), 5);
}

// The name must begin with ERRORMESSAGE in capitals, so "ERRORMESSAGE2" counts while the
// lower-case and "#" forms do not. Empty and Null values show nothing, and a number is shown as
// text. The control is looked up ignoring case by everything after the first bar: "Remarks|x" is
// one name, which no control has.
TEST_F(ErrorMessageTest, WhichItemsCountAsErrorItems)
{
    const struct {
        const char *name;
        automation::Variant value;
        const char *shown; // nullptr: no message
        const char *focus; // nullptr: no control to focus
    } cases[] = {
        {"ERRORMESSAGE", "", nullptr, nullptr},
        {"ERRORMESSAGE", automation::Variant::null(), nullptr, nullptr},
        {"errormessage", "lower case", nullptr, nullptr},
        {"#ERRORMESSAGE", "marked", nullptr, nullptr},
        {"ERRORMESSAGE2", "counts", "counts", nullptr},
        {"ERRORMESSAGE", 42, "42", nullptr},
        {"ERRORMESSAGE|noz_size", "size", "size", "Noz_size"},
        {"ERRORMESSAGE|No_such_control", "lost focus", "lost focus", nullptr},
        {"ERRORMESSAGE|Remarks|x", "whole rest", "whole rest", nullptr},
    };
    for (const auto &c : cases) {
        // Drops the calls logged by the previous case, so that the size check counts this case's
        // messages only.
        answers->clear();
        dialog->InitialFocus = &ctl("Descript"); // whatever it was, it is reset first
        auto list = dataList({{c.name, c.value}});
        ZodeUtil::ShowErrorMessage(list, *dialog);
        const auto shown = messages();
        if (c.shown) {
            ASSERT_EQ(shown.size(), 1) << c.name;
            EXPECT_EQ(shown[0].data["text"].toString(), QString(c.shown)) << c.name;
        } else {
            EXPECT_TRUE(shown.isEmpty()) << c.name;
        }
        EXPECT_EQ(dialog->InitialFocus.data(), c.focus ? &ctl(c.focus) : nullptr) << c.name;
    }
}

// A nested list has no message text, so it is passed over and the search goes on to the next item,
// although its name has the right beginning.
TEST_F(ErrorMessageTest, ANestedEntryIsNeverAnErrorItem)
{
    auto list = dataList({{"ERRORMESSAGE|1", dataList({{"x", "y"}})}, {"ERRORMESSAGE", "the real one"}});
    ZodeUtil::ShowErrorMessage(list, *dialog);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].data["text"].toString(), "the real one");
}

// A plain Form is not a DialogProtocol, the type that has InitialFocus. The error must come before
// the message, so that nothing is shown.
TEST_F(ErrorMessageTest, AFormWithoutTheDialogProtocolIsRefused)
{
    forms::Form plain(QStringLiteral("Plain"), forms::FormDef{QStringLiteral("Plain"), 3000, 2000}, {});
    EXPECT_THROW(ZodeUtil::ShowErrorMessage(dataList({{"ERRORMESSAGE", "x"}}), plain), automation::AutomationError);
    EXPECT_TRUE(messages().isEmpty());
}

class FocusTest : public BindingFixture {};

TEST_F(FocusTest, AControlOnAHiddenTabBringsItsTabToTheFront)
{
    auto list = dataList({{"Noz_size", "DN50"}, {"ERRORMESSAGE|Noz_size", "Size missing"}});
    load(list);
    ctl("MainTab").setTab(0);
    // A control on a tab that is not in front has a negative left position; this makes sure
    // Noz_size really starts out hidden.
    ASSERT_LT(ctl("Noz_size").left(), 0);
    ZodeUtil::ShowErrorMessage(list, *dialog);

    dialog->show();
    ZodeUtil::FocusControl(dialog->InitialFocus);
    // Noz_size sits on tab 1, so the tab must be switched as well as the focus set; the selection
    // then covers the 4 characters of "DN50".
    EXPECT_EQ(ctl("MainTab").tab(), 1);
    EXPECT_GT(ctl("Noz_size").left(), 0);
    EXPECT_EQ(dialog->window()->focusWidget(), ctl("Noz_size").widget());
    EXPECT_EQ(ctl("Noz_size").selStart(), 0);
    EXPECT_EQ(ctl("Noz_size").selLength(), 4);
}

// Each missing ability is skipped by itself: the label Doc_id takes no focus, yet its tab, number
// 2, still comes to the front. A null control is accepted and does nothing.
TEST_F(FocusTest, WhatAControlCannotDoIsSkipped)
{
    ctl("MainTab").setTab(0);
    EXPECT_NO_THROW(ZodeUtil::FocusControl(&ctl("Doc_id"))); // a label takes neither focus nor selection
    EXPECT_EQ(ctl("MainTab").tab(), 2);
    EXPECT_NO_THROW(ZodeUtil::FocusControl(&ctl("Doc_name")));
    EXPECT_NO_THROW(ZodeUtil::FocusControl(nullptr));
}

// Descript is on tab 0, which is already in front, so only the selection changes.
TEST_F(FocusTest, AControlInFrontStaysOnItsTab)
{
    ctl("MainTab").setTab(0);
    ctl("Descript").setText("abc");
    ZodeUtil::FocusControl(&ctl("Descript"));
    EXPECT_EQ(ctl("MainTab").tab(), 0);
    EXPECT_EQ(ctl("Descript").selLength(), 3);
}

} // namespace
} // namespace bindingtest
