// Whether the person edited a control: typing and a choice in a combo box's list count; text and choices
// set by code, a cleared or reloaded box, an emptied selection do not.
#include "testform.h"

#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace formstest;

namespace {

// GoogleTest builds a new fixture for each case, so every case starts with its own form and no
// edit carries over from the case before.
class FormsPersonEdit : public ::testing::Test {
public:
    void SetUp() override
    {
        form.show();
        // Keys are sent to controls that take the focus, which needs an active window. A failed
        // assertion here skips the test body.
        ASSERT_TRUE(activate(form.window()));
        // Filled by code before the body runs, so the first check in the test also shows that
        // adding items is no edit.
        form.at("cmbKind").addItems({QStringLiteral("A"), QStringLiteral("B")});
        form.at("cmbChoice").addItems({QStringLiteral("A"), QStringLiteral("B")});
    }
    void TearDown() override { form.hide(); }
    TestForm form;
};

struct EditCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *what;
    const char *control;
    std::function<void(Form &, Control &)> act;
    bool byPerson;
};

class FormsPersonEditCases : public FormsPersonEdit, public ::testing::WithParamInterface<EditCase> {};

TEST_P(FormsPersonEditCases, CountsOnlyWhatThePersonDid)
{
    const EditCase &c = GetParam();
    Control &control = form.at(c.control);
    // Without this check, a flag already set by the set-up would let the cases that expect true
    // pass without any edit.
    ASSERT_FALSE(control.editedByPerson());
    c.act(form, control);
    EXPECT_EQ(control.editedByPerson(), c.byPerson) << c.what;
}

// The keys go to the control's own widget, so the same lambda serves text, multi-line and combo
// boxes.
const auto typeKeys = [](Form &, Control &c) {
    c.setFocus();
    QTest::keyClicks(c.widget(), QStringLiteral("xy"));
};

INSTANTIATE_TEST_SUITE_P(
    Ways, FormsPersonEditCases,
    ::testing::Values(
        EditCase{"TypedIntoATextBox", "Name", typeKeys, true},
        EditCase{"TypedIntoAMultiLineBox", "Notes", typeKeys, true},
        EditCase{"TypedIntoAComboBox", "cmbKind", typeKeys, true},
        EditCase{"TypedAsAScriptTypes", "Name", [](Form &, Control &c) { c.typeText(QStringLiteral("x")); }, true},
        EditCase{"ChosenWithTheKeyboard", "cmbChoice",
                 [](Form &, Control &c) {
                     c.setFocus();
                     QTest::keyClick(c.widget(), Qt::Key_Down);
                 },
                 true},
        EditCase{"TextSetByCode", "Name", [](Form &, Control &c) { c.setText(QStringLiteral("x")); }, false},
        EditCase{"MultiLineTextSetByCode", "Notes", [](Form &, Control &c) { c.setText(QStringLiteral("x\ny")); },
                 false},
        EditCase{"ComboTextSetByCode", "cmbKind", [](Form &, Control &c) { c.setText(QStringLiteral("x")); }, false},
        EditCase{"ChoiceMadeByCode", "cmbChoice", [](Form &, Control &c) { c.setListIndex(1); }, false},
        EditCase{"SelectionEmptiedByCode", "cmbKind",
                 [](Form &, Control &c) {
                     // "A" is in the list. Emptying the selection and replacing it with an empty
                     // text leaves "A" standing, and none of the three calls may count as an edit.
                     c.setText(QStringLiteral("A"));
                     c.setSelLength(0);
                     c.setSelText(QString());
                 },
                 false},
        EditCase{"ClearedByCode", "cmbKind", [](Form &, Control &c) { c.clear(); }, false}),
    [](const ::testing::TestParamInfo<EditCase> &param) { return std::string(param.param.what); });

} // namespace
