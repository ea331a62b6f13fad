// What a store writes of an edit: only the changed items, refused whole when another program changed one
// of them meanwhile or when a changed tag number cannot be given.
#include "projectdb_fixture.h"

#include "hostkit/componentstore.h"
#include "hostkit/itemvalues.h"
#include "hostkit/variables.h"

#include <functional>

namespace projectdb_test {
namespace {

using automation::Variant;

host::ItemPtr itemOf(const host::VariablesPtr &list, const QString &prefix)
{
    for (const auto &item : list->items())
        if (item->name().startsWith(prefix)) return item;
    ADD_FAILURE() << "no item " << prefix.toStdString();
    return std::make_shared<hostkit::VariableItem>(prefix, Variant());
}

// A nozzle is a nested list, held as the value of a pump item whose name starts with "NOZKEY|".
// The tests edit through the returned pointer and then store the outer list, so the nested list
// has to be shared with that item and not be a copy.
host::VariablesPtr nozzleOf(const host::VariablesPtr &list)
{
    return itemOf(list, "NOZKEY|")->value().as<host::Variables>();
}

// Holds the keytags of the sample pump and its nozzle. Rows are looked up by keytag because the
// tests change tag numbers while the keytag stays the same.
class StoreChangesTest : public ProjectDbTest {
protected:
    QString pump;
    QString nozzle;
    void SetUp() override
    {
        ProjectDbTest::SetUp();
        pump = keytagOf("P-101A");
        nozzle = keytagOf("P-101A-N1");
    }
    // Reads the stored value by SQL, past the component store, so a check sees what reached the
    // table and not what the edited list holds in memory.
    QString field(const QString &keytag, const QString &name)
    {
        return scalar("SELECT VALUE FROM component_field WHERE KEYTAG = '" + keytag + "' AND NAME = '" + name + "'")
            .toString();
    }
    // Reads one column of the pump's registration. The row is found by KEYTAG, so it is still
    // found after a store has changed TAG_NO.
    QString tagReg(const QString &column)
    {
        return scalar("SELECT " + column + " FROM tag_reg WHERE KEYTAG = '" + pump + "'").toString();
    }
};

TEST_F(StoreChangesTest, AStoreWritesTheChangedItemsOrNothing)
{
    // One row of the table: open, otherProgram, edit, store, then check. A null otherProgram means
    // that nobody else writes, and refusal is a part of the expected error text, not the whole of
    // it.
    struct Case {
        const char *name;
        std::function<void()> otherProgram;                   // runs after the edit began
        std::function<void(const host::VariablesPtr &)> edit; // the user's changes
        const char *refusal;                                  // "" when the store succeeds
        std::function<void()> check;                          // what the project holds afterwards
    };
    // The returned function keeps the pointer, not the text, so pass a string literal or something
    // else that outlives the table.
    auto setDesc = [](const char *v) {
        return [v](const host::VariablesPtr &l) { itemOf(l, "Edesc")->setValue(Variant(v)); };
    };
    const Case cases[] = {
        {"another program's change to a field this edit left alone is kept",
         [&] { exec("UPDATE component_field SET VALUE = 'Water' WHERE KEYTAG = '" + pump + "' AND NAME = 'Eserv'"); },
         setDesc("Rebuilt"), "",
         [&] {
             EXPECT_EQ(field(pump, "Edesc"), "Rebuilt");
             // A store that wrote the whole list back would put the Eserv value read at open over
             // "Water".
             EXPECT_EQ(field(pump, "Eserv"), "Water");
         }},
        {"both programs changed one field alike",
         [&] { exec("UPDATE component_field SET VALUE = 'Rebuilt' WHERE KEYTAG = '" + pump + "' AND NAME = 'Edesc'"); },
         setDesc("Rebuilt"), "", [&] { EXPECT_EQ(field(pump, "Edesc"), "Rebuilt"); }},
        {"a nozzle field changed by both",
         [&] { exec("UPDATE component_field SET VALUE = 'IN' WHERE KEYTAG = '" + nozzle + "' AND NAME = 'Ndirect'"); },
         [](const host::VariablesPtr &l) {
             // Nobody else touches Edesc, so this change could be stored by itself. It goes into
             // the same edit as the clashing nozzle field, and the refusal has to hold it back
             // too.
             itemOf(l, "Edesc")->setValue(Variant("Rebuilt"));
             itemOf(nozzleOf(l), "Ndirect")->setValue(Variant("OUT2"));
         },
         "Ndirect] now reads \"IN\"",
         [&] {
             EXPECT_EQ(field(nozzle, "Ndirect"), "IN");
             EXPECT_EQ(field(pump, "Edesc"), "Feed Pump");
         }},
        {"the tag number given to another pump meanwhile",
         [&] { exec("UPDATE tag_reg SET TAG_NO = 'P-102' WHERE TAG_NO = 'P-101B'"); },
         [](const host::VariablesPtr &l) { itemOf(l, "TAG_NO")->setValue(Variant("P-102")); },
         "Tag number [P-102] is already in use.", [&] { EXPECT_EQ(tagReg("TAG_NO"), "P-101A"); }},
        {"a tag number that does not fit the format", nullptr,
         [](const host::VariablesPtr &l) { itemOf(l, "TAG_NO")->setValue(Variant("P101A")); },
         "does not fit the format {TAG_PREFIX}-{TAG_SEQ#}{TAG_SUFFIX@}",
         [&] { EXPECT_EQ(tagReg("TAG_NO"), "P-101A"); }},
        {"an empty tag number", nullptr,
         [](const host::VariablesPtr &l) { itemOf(l, "TAG_NO")->setValue(Variant::null()); }, "may not be empty",
         [&] { EXPECT_EQ(tagReg("TAG_NO"), "P-101A"); }},
        {"a new number without a new code gets the code of its parts", nullptr,
         [](const host::VariablesPtr &l) { itemOf(l, "TAG_NO")->setValue(Variant("P-205B")); }, "",
         [&] {
             // The edit sets TAG_NO alone. The format splits P-205B into prefix P, sequence 205
             // and suffix B, and the code follows as QM_EQPMP|P|205|B; the old code would still
             // say 101 and A.
             EXPECT_EQ(tagReg("TAG_NO"), "P-205B");
             EXPECT_EQ(tagReg("TAG_CODE"), "QM_EQPMP|P|205|B");
         }},
        {"one field given two values in one list", nullptr,
         [](const host::VariablesPtr &l) {
             // This changes the first Edesc item and the next line adds a second one of the same
             // name, so the list asks for both "One" and "Two" and neither may be picked.
             itemOf(l, "Edesc")->setValue(Variant("One"));
             l->add("Edesc", Variant("Two"));
         },
         "two different values", [&] { EXPECT_EQ(field(pump, "Edesc"), "Feed Pump"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // This must come before open(), so that the list starts from "Feed Pump". The first case
        // leaves "Rebuilt" behind; if the second case opened on that, its edit to "Rebuilt" would
        // change nothing and the two programs would not meet on the field.
        exec("UPDATE component_field SET VALUE = 'Feed Pump' WHERE KEYTAG = '" + pump + "' AND NAME = 'Edesc'");
        hostkit::ComponentStore store(*db);
        const auto list = store.open(pump);
        ASSERT_TRUE(list);
        // The other program has to write between open() and store(): any earlier and the list
        // would already show its value. The test for null is needed because calling an empty
        // std::function throws.
        if (c.otherProgram) c.otherProgram();
        c.edit(list);
        const hostkit::StoreResult r = store.store(pump, *list);
        // An empty refusal text has the terminating zero as its first character, which reads as
        // false and selects the success branch.
        if (*c.refusal) {
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.refusal))) << r.error.toStdString();
            // The message has to name the component by the number the project still holds, also
            // when the edit asked for another one such as P-102.
            EXPECT_TRUE(r.error.contains("P-101A")) << r.error.toStdString();
        } else {
            EXPECT_TRUE(r.ok) << r.error.toStdString();
        }
        c.check();
        // Put the sample back for the next case.
        exec("UPDATE tag_reg SET TAG_NO = 'P-101A', TAG_CODE = 'QM_EQPMP|P|101|A' WHERE KEYTAG = '" + pump + "'");
        // Matches a row only after the case that gave P-102 away. The pump is put back first, by
        // keytag, so this line can meet only the other pump.
        exec("UPDATE tag_reg SET TAG_NO = 'P-101B' WHERE TAG_NO = 'P-102'");
        exec("UPDATE component_field SET VALUE = 'OUT' WHERE KEYTAG = '" + nozzle + "' AND NAME = 'Ndirect'");
    }
}

// A changed tag number must not look like another tag's of the type: full-width letters, letter case and
// characters that show nothing do not tell numbers apart, and a number that hides a character is refused.
TEST_F(StoreChangesTest, ATagNumberThatLooksLikeAnotherTagsIsRefused)
{
    const QString spare = keytagOf("P-101B");
    // Two rules meet here. Numbers are compared by how they look: p-101 with a full-width b folds
    // to P-101B, which the spare pump holds. A new number with a hidden character is refused even
    // if nobody has it, and the message spells that character out, as in P<U+200B>-105.
    const struct {
        const char *name;
        const char *otherProgram; // the spare pump's number, given meanwhile; none when empty
        const char *number;       // the number this edit gives the pump
        const char *refusal;      // "" when the store succeeds
    } cases[] = {
        {"a full-width P", "", "\uFF30-101B", "Tag number [\uFF30-101B] is already in use."},
        {"full-width small letters", "", "p-101\uFF42", "Tag number [p-101\uFF42] is already in use."},
        {"a look-alike given meanwhile", "P\u200B-106", "P-106", "Tag number [P-106] is already in use."},
        {"a zero-width space", "", "P\u200B-105",
         "Tag number [P<U+200B>-105] holds the invisible or direction-changing character U+200B"},
        {"a right-to-left override", "", "P-1\u202E05",
         "Tag number [P-1<U+202E>05] holds the invisible or direction-changing character U+202E"},
        {"a number of its own", "", "P-105", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        hostkit::ComponentStore store(*db);
        const auto list = store.open(pump);
        ASSERT_TRUE(list);
        // When empty, the spare pump keeps P-101B, the number the two full-width cases collide
        // with. Otherwise it takes a number with a hidden character, and the pump's plain P-106
        // must still count as the same.
        if (*c.otherProgram)
            exec(QString::fromUtf8("UPDATE tag_reg SET TAG_NO = '%1' WHERE KEYTAG = '%2'")
                     .arg(QString::fromUtf8(c.otherProgram), spare));
        itemOf(list, "TAG_NO")->setValue(Variant(QString::fromUtf8(c.number)));
        const hostkit::StoreResult r = store.store(pump, *list);
        if (*c.refusal) {
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.refusal))) << r.error.toStdString();
            EXPECT_EQ(tagReg("TAG_NO"), "P-101A");
        } else {
            EXPECT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_EQ(tagReg("TAG_NO"), QString::fromUtf8(c.number));
        }
        // The code is put back along with the number, since a successful store of P-105 derives a
        // new code as well.
        exec("UPDATE tag_reg SET TAG_NO = 'P-101A', TAG_CODE = 'QM_EQPMP|P|101|A' WHERE KEYTAG = '" + pump + "'");
        // Found by keytag, because the spare pump's number may by now hold an invisible character.
        exec("UPDATE tag_reg SET TAG_NO = 'P-101B' WHERE KEYTAG = '" + spare + "'");
    }
}

TEST_F(StoreChangesTest, AReloadLaysTheRefusedEditOverTheOtherProgramsChanges)
{
    hostkit::ComponentStore store(*db);
    auto list = store.open(pump);
    ASSERT_TRUE(list);
    exec("UPDATE component_field SET VALUE = 'Theirs' WHERE KEYTAG = '" + pump + "' AND NAME = 'Edesc'");
    exec("UPDATE component_field SET VALUE = 'Their service' WHERE KEYTAG = '" + pump + "' AND NAME = 'Eserv'");
    // With this the edit covers three kinds of change: Edesc changed by both sides, Eserv by the
    // other program alone, and the nozzle's Psz by this edit alone.
    itemOf(list, "Edesc")->setValue(Variant("Mine"));
    itemOf(nozzleOf(list), "Psz")->setValue(Variant("6\""));
    const hostkit::StoreResult refused = store.store(pump, *list);
    ASSERT_TRUE(refused.conflicted()) << refused.error.toStdString();
    // Only Edesc counts as a conflict; Eserv differs from what was opened, but the edit did not
    // touch it. The size is asserted because the next lines index the first entry.
    ASSERT_EQ(refused.conflicts.size(), 1);
    EXPECT_EQ(refused.conflicts[0].field, "Edesc");
    EXPECT_EQ(refused.conflicts[0].stored, "Theirs");
    EXPECT_EQ(refused.conflicts[0].edited, "Mine");
    EXPECT_EQ(field(nozzle, "Psz"), "4\""); // nothing of the refused store was written

    // Takes the refused list and returns a new one: current project values, with the edit's own
    // changes on top. "Mine" wins for Edesc, while Eserv shows the other program's text.
    const auto merged = store.reapply(pump, *list);
    ASSERT_TRUE(merged);
    EXPECT_EQ(itemOf(merged, "Edesc")->value().toText(), "Mine");
    EXPECT_EQ(itemOf(merged, "Eserv")->value().toText(), "Their service");
    EXPECT_EQ(itemOf(nozzleOf(merged), "Psz")->value().toText(), "6\"");
    // The merged list starts from the values as they are now, so "Theirs" is no longer a surprise
    // and "Mine" may replace it. Storing the first list again would meet the same conflict.
    const hostkit::StoreResult again = store.store(pump, *merged);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(field(pump, "Edesc"), "Mine");
    EXPECT_EQ(field(pump, "Eserv"), "Their service");
    EXPECT_EQ(field(nozzle, "Psz"), "6\"");
}

} // namespace
// Several components in one transaction: all stored, or none when one is refused or the store is
// cancelled part-way; the refusal names the component.
TEST_F(StoreChangesTest, ACancelOrARefusalPartWayThroughSeveralComponentsStoresNone)
{
    const QString spare = keytagOf("P-101B");
    // Builds an edit from two lists, the values handed out and the values wanted. TAG_NO is equal
    // in both, so only Edesc is a change. The handed-out description is read when this is called,
    // so an edit built after another program's write does not clash with it.
    auto edit = [&](const QString &keytag, const QString &number, const char *description) {
        hostkit::ComponentEdit e{keytag, hostkit::newVariables(), hostkit::newVariables()};
        e.handedOut->add(QStringLiteral("TAG_NO"), Variant(number));
        e.edited->add(QStringLiteral("TAG_NO"), Variant(number));
        e.handedOut->add(QStringLiteral("Edesc"), Variant(field(keytag, "Edesc")));
        e.edited->add(QStringLiteral("Edesc"), Variant(description));
        return e;
    };
    const QString before = field(pump, "Edesc"), spareBefore = field(spare, "Edesc");

    // Cancelled after the first component: nothing is written.
    int asked = 0;
    // The callback is asked before each component and returns whether to go on. It gets done = 0
    // and says yes, then done = 1 and says no, which makes the two calls expected below.
    hostkit::StoreResult r = hostkit::storeChangesTogether(
        *db, {edit(pump, "P-101A", "First"), edit(spare, "P-101B", "Second")}, [&](qsizetype done, qsizetype total) {
            EXPECT_EQ(total, 2);
            ++asked;
            return done < 1;
        });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(r.error.contains("cancelled")) << r.error.toStdString();
    // The first component had already been handled when the cancel came, so its old text shows
    // that the work was undone.
    EXPECT_EQ(field(pump, "Edesc"), before);

    // Another program changed the second one's description: the first is not stored either.
    exec("UPDATE component_field SET VALUE = 'Theirs' WHERE KEYTAG = '" + spare + "' AND NAME = 'Edesc'");
    hostkit::ComponentEdit clash = edit(spare, "P-101B", "Second");
    // edit() has just read "Theirs" as the handed-out value, which would hide the clash. Putting
    // the earlier text back makes the edit one that began before the other program wrote.
    clash.handedOut->item(QStringLiteral("Edesc"))->setValue(Variant(spareBefore));
    r = hostkit::storeChangesTogether(*db, {edit(pump, "P-101A", "First"), clash});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.conflicted());
    EXPECT_TRUE(r.error.contains("P-101B [" + spare + "]")) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains("[Edesc] now reads \"Theirs\"")) << r.error.toStdString();
    EXPECT_EQ(field(pump, "Edesc"), before);

    // The spare pump still reads "Theirs", but this edit is built afresh and takes that as its
    // starting value, so nothing conflicts.
    r = hostkit::storeChangesTogether(*db, {edit(pump, "P-101A", "First"), edit(spare, "P-101B", "Second")});
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(field(pump, "Edesc"), "First");
    EXPECT_EQ(field(spare, "Edesc"), "Second");
}

} // namespace projectdb_test

namespace projectdb_test {
namespace {

// Several components stored together: all of them in one transaction, or none when one is refused (another
// program changed an item it changes), the refusal naming that component.
TEST_F(StoreChangesTest, SeveralComponentsAreStoredTogetherOrNotAtAll)
{
    const QString spare = keytagOf("P-101B");
    const auto handedOut = [&](const QString &keytag) { return hostkit::buildDataList(*db, keytag); };
    const host::VariablesPtr fromA = handedOut(pump), fromB = handedOut(spare);
    // The copies must be deep. If the items were shared, setting a value would change the
    // handed-out list too, and the store would find no difference to write.
    const host::VariablesPtr a = hostkit::deepCopy(*fromA), b = hostkit::deepCopy(*fromB);
    itemOf(a, "Ematl")->setValue(Variant("SS"));
    itemOf(b, "Ematl")->setValue(Variant("SS"));

    exec("UPDATE component_field SET VALUE = 'Changed elsewhere' WHERE KEYTAG = '" + spare + "' AND NAME = 'Ematl'");
    // Starts at a value that neither result uses, so the checks show that the call set it: the
    // zero-based index of the refused component, or -1 when all were stored.
    int failedAt = -2;
    // The entries hold bare pointers, so the four lists must stay alive through the call; the
    // shared pointers above see to that.
    const hostkit::StoreResult refused =
        hostkit::storeManyChanges(*db, {{pump, fromA.get(), a.get()}, {spare, fromB.get(), b.get()}}, &failedAt);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(failedAt, 1);
    EXPECT_TRUE(refused.conflicted());
    EXPECT_TRUE(refused.error.contains("Nothing of the 2 components")) << refused.error.toStdString();
    EXPECT_TRUE(refused.error.contains("P-101B")) << refused.error.toStdString();
    EXPECT_EQ(field(pump, "Ematl"), "CS");
    EXPECT_EQ(field(spare, "Ematl"), "Changed elsewhere");

    // With the value back at "CS" the same lists store without being built again: a conflict is
    // judged by comparing values, not by whether the row was written in between.
    exec("UPDATE component_field SET VALUE = 'CS' WHERE KEYTAG = '" + spare + "' AND NAME = 'Ematl'");
    const hostkit::StoreResult stored =
        hostkit::storeManyChanges(*db, {{pump, fromA.get(), a.get()}, {spare, fromB.get(), b.get()}}, &failedAt);
    EXPECT_TRUE(stored.ok) << stored.error.toStdString();
    EXPECT_EQ(failedAt, -1);
    EXPECT_EQ(field(pump, "Ematl"), "SS");
    EXPECT_EQ(field(spare, "Ematl"), "SS");
}

} // namespace
} // namespace projectdb_test
