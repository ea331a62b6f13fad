// Item names and small text helpers.
#include "fixture.h"

#include "automation/error.h"

namespace bindingtest {
namespace {

// Checks the helpers that turn item names into field names and controls, and those that tell
// nested entries and component dialogs from other values and forms. The text helpers run on tables
// of input and expected output, while the later cases need a form, a data list or the fixture's
// dialog.
TEST(FieldNameOf, TakesTheTextBeforeTheFirstBarAndDropsOneReadOnlyMark)
{
    const struct {
        const char *name;
        const char *field;
    } cases[] = {
        {"#TAG_NO", "TAG_NO"},
        {"DOC_ID|D-0001", "DOC_ID"},
        {"#ETAG|2", "ETAG"},
        {"##X", "#X"},
        {"A|#B", "A"},
        {"Plain", "Plain"},
        {"", ""},
        {"|suffix", ""},
        {"#", ""},
        {"RUN_ID|1|2", "RUN_ID"},
    };
    // An empty field name is a valid result: "|suffix" has nothing before its bar and "#" nothing
    // after its mark.
    for (const auto &c : cases) EXPECT_EQ(ZodeUtil::FieldNameOf(c.name), QString(c.field)) << c.name;
}

TEST(ProperCase, UpperFirstLowerRest)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {{"FROM", "From"}, {"to", "To"}, {"", ""}, {"x", "X"}, {"mIxEd CaSe", "Mixed case"}};
    // The text is treated as one word, so "mIxEd CaSe" gives "Mixed case" with a small second c.
    for (const auto &c : cases) EXPECT_EQ(ZodeUtil::ProperCase(c.in), QString(c.out)) << c.in;
}

TEST(ProtocolOf, AFormThatIsNoComponentDialogIsNotSupported)
{
    forms::Form plain(QStringLiteral("Plain"), forms::FormDef{QStringLiteral("Plain"), 3000, 2000}, {});
    try {
        ZodeUtil::protocolOf(plain);
        FAIL() << "expected an error";
    } catch (const automation::AutomationError &e) {
        EXPECT_EQ(e.number(), automation::ErrNotSupported);
    }
    TestDialog dialog;
    // Comparing addresses shows that the protocol is the dialog itself, not a separate object.
    EXPECT_EQ(&ZodeUtil::protocolOf(dialog), &dialog);
}

class NestedEntryTest : public BindingFixture {};

TEST_F(NestedEntryTest, OnlyADataListValueMakesANestedEntry)
{
    auto list = dataList({{"A", "text"},
                          {"B", 5},
                          {"C", dataList({})},
                          {"D", automation::Variant::nothing()},
                          {"E", automation::Variant::null()}});
    // This list counts from 0, unlike item(), so items[2] is C.
    const QList<host::ItemPtr> items = list->items();
    EXPECT_FALSE(ZodeUtil::IsNestedEntry(items[0]));
    EXPECT_FALSE(ZodeUtil::IsNestedEntry(items[1]));
    // The kind of value decides, so a data list without items is still a nested entry.
    EXPECT_TRUE(ZodeUtil::IsNestedEntry(items[2]));
    EXPECT_FALSE(ZodeUtil::IsNestedEntry(items[3]));
    EXPECT_FALSE(ZodeUtil::IsNestedEntry(items[4]));
    // NestedListOf throws for a plain value, so callers ask IsNestedEntry first or handle the
    // error.
    EXPECT_THROW(ZodeUtil::NestedListOf(items[0]), automation::AutomationError);
}

TEST_F(NestedEntryTest, ControlOfFieldIsTheFirstControlOfThatNameInAnyCase)
{
    EXPECT_EQ(ZodeUtil::ControlOfField(*dialog, "TAG_NO"), &ctl("Tag_no"));
    EXPECT_EQ(ZodeUtil::ControlOfField(*dialog, "remarks"), &ctl("Remarks", 0));
    EXPECT_EQ(ZodeUtil::ControlOfField(*dialog, "Nothing_here"), nullptr);
}

} // namespace
} // namespace bindingtest
