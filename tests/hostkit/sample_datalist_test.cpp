// The data lists the host builds from the sample's records, and writing an edited one back.
#include "projectdb_fixture.h"

#include "hostkit/componentstore.h"
#include "hostkit/variables.h"
#include "support/datalists.h"

#include <QSqlQuery>
#include <functional>

namespace projectdb_test {
namespace {

using automation::Variant;

// Runs components of the sample project through a round trip: build a data list, compare its names
// and values, change it, store it, then build it again to see what was kept. A list is a sequence
// of named items, and an item named with a prefix and a bar, such as NOZKEY|, holds a nested list
// of its own. Tests find components by tag number through keytagOf, since the store works by
// keytag. A list has to be built by the fixture's store before that same store accepts it back, so
// build comes before stored for one component.
QStringList namesOf(const host::VariablesPtr &list) { return testsupport::namesOf(*list); }

// A missing item is a test failure; an empty stand-in lets the test carry on to its other checks.
host::ItemPtr itemNamed(const host::VariablesPtr &list, const QString &name)
{
    host::ItemPtr item = testsupport::itemNamed(*list, name);
    return item ? item : std::make_shared<hostkit::VariableItem>(name, Variant());
}

// Entries come back in list order, which lets callers pick them by position. The prefix is passed
// with its bar: "NOZKEY|" finds the nested nozzle lists but not the plain NOZKEY item inside one
// of them.
QList<host::VariablesPtr> entriesOf(const host::VariablesPtr &list, const QString &prefix)
{
    QList<host::VariablesPtr> out;
    for (const auto &item : list->items())
        if (item->name().startsWith(prefix)) out << item->value().as<host::Variables>();
    return out;
}

QString text(const host::VariablesPtr &list, const QString &name) { return itemNamed(list, name)->value().toText(); }

class DataListTest : public ProjectDbTest {
protected:
    // The list for an edit of the component, remembered by the store as handed out.
    host::VariablesPtr build(const QString &tagNo)
    {
        QString error;
        auto list = store().open(keytagOf(tagNo), &error);
        EXPECT_TRUE(list) << error.toStdString();
        // An empty list in place of null lets the caller's later lookups fail as checks instead of
        // crashing the run.
        return list ? list : hostkit::newVariables();
    }
    // "" when stored, else why not.
    QString stored(const QString &keytag, const host::VariablesPtr &list)
    {
        const hostkit::StoreResult r = store().store(keytag, *list);
        return r.ok ? QString() : r.error;
    }
    // Made on first use and kept for the rest of the test, because the store that handed out a
    // list in build must be the one that takes it back in stored.
    hostkit::ComponentStore &store()
    {
        if (!store_) store_ = std::make_unique<hostkit::ComponentStore>(*db);
        return *store_;
    }

private:
    std::unique_ptr<hostkit::ComponentStore> store_;
};

TEST_F(DataListTest, AnEquipmentListIsFramedByItsKeyAndItsTagTypeAndCarriesItsNozzles)
{
    const auto list = build("P-101A");
    const QStringList names = namesOf(list);
    ASSERT_GE(names.size(), 8);
    // The order is part of what is checked: the key and tag number come first, and the tag type
    // closes the list after TAG_CODE and PREV_TAG. What lies between is left open, so only the two
    // ends are compared.
    EXPECT_EQ(names.mid(0, 4), QStringList({"KEYTAG", "TAG_NO", "Proj_stat", "Edesc"}));
    EXPECT_EQ(names.mid(names.size() - 3), QStringList({"TAG_CODE", "PREV_TAG", "^TAG_TYPE"}));
    EXPECT_EQ(text(list, "TAG_NO"), "P-101A");
    EXPECT_EQ(text(list, "Proj_stat"), "NEW");
    EXPECT_EQ(text(list, "Eflow"), "45 m3/h");
    EXPECT_EQ(text(list, "^TAG_TYPE"), "QM_EQPMP");

    const auto nozzles = entriesOf(list, "NOZKEY|");
    ASSERT_EQ(nozzles.size(), 2);
    EXPECT_EQ(namesOf(nozzles[0]),
              QStringList({"NOZKEY", "Noztag", "Ltag", "Run_name", "Ndirect", "Psz", "Pserv", "Pspec"}));
    EXPECT_EQ(text(nozzles[0], "Noztag"), "N1");
    EXPECT_EQ(text(nozzles[1], "Ltag"), "3-P-1002-CS3");
    EXPECT_EQ(text(nozzles[0], "NOZKEY"), keytagOf("P-101A-N1"));
    // An entry's name is the prefix followed by the keytag of the nozzle, not by its tag number.
    EXPECT_TRUE(names.contains("NOZKEY|" + keytagOf("P-101A-N2")));
}

TEST_F(DataListTest, LinesRunsAndItemsOnRunsCarryTheirConnections)
{
    const auto line = build("4-P-1001-CS1");
    // The line refers to its stream by keytag, while a connection further down gives its nozzle by
    // tag number under #ETAG.
    EXPECT_EQ(text(line, "STREAM_ID"), keytagOf("S-101"));
    const auto runs = entriesOf(line, "RUN_ID|");
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(text(runs[0], "Run_name"), "R1");
    EXPECT_EQ(text(runs[1], "Psz"), "3\"");
    // Connections nest one level deeper than runs: they are looked up in the run's own list, not
    // in the line's.
    const auto connections = entriesOf(runs[0], "NEQUIP|");
    ASSERT_EQ(connections.size(), 2);
    EXPECT_EQ(text(connections[0], "PDIRECT"), "FROM");
    EXPECT_EQ(text(connections[0], "#ETAG"), "V-101-N2");
    EXPECT_EQ(text(connections[1], "PDIRECT"), "TO");

    // A pipe run's own list: its key is the line's (MLINE), its connections stand at the top level.
    const auto run = build("4-P-1001-CS1/R1");
    EXPECT_EQ(text(run, "MLINE"), keytagOf("4-P-1001-CS1"));
    EXPECT_EQ(text(run, "#Ltag"), "4-P-1001-CS1");
    EXPECT_EQ(entriesOf(run, "NEQUIP|").size(), 2);
    EXPECT_EQ(namesOf(run).last(), "^TAG_TYPE");
    EXPECT_EQ(text(run, "^TAG_TYPE"), "QM_PIPERUN");

    // An instrument on a run lists it with the line it belongs to.
    const auto orifice = build("FE-101");
    const auto onRuns = entriesOf(orifice, "RUN_ID|");
    ASSERT_EQ(onRuns.size(), 1);
    EXPECT_EQ(text(onRuns[0], "#Ltag"), "3-P-1002-CS3");
    EXPECT_EQ(text(onRuns[0], "Run_name"), "R1");
    EXPECT_EQ(text(build("FT-101"), "PREV_TAG"), "FT-1001");
}

TEST_F(DataListTest, ReadOnlyFieldsAreMarked)
{
    const auto tieIn = build("TI-001");
    EXPECT_EQ(text(tieIn, "#TAG_NO"), "TI-001");
    // A read-only field appears only under its marked name, so code that looks for the plain name
    // finds nothing.
    EXPECT_FALSE(namesOf(tieIn).contains("TAG_NO"));
    const auto nozzle = build("V-101-N1");
    EXPECT_EQ(text(nozzle, "#Etag"), "V-101");
    EXPECT_EQ(text(nozzle, "Ndesc"), "Inlet");
}

TEST_F(DataListTest, AnEditedListIsStoredAndBuiltAgain)
{
    // Taken before the edit, because the tag number changes below while the keytag stays the same
    // and still finds the pump.
    const QString pump = keytagOf("P-101A");
    auto list = build("P-101A");
    itemNamed(list, "Edesc")->setValue(Variant("Feed Pump, rebuilt"));
    itemNamed(list, "TAG_NO")->setValue(Variant("P-101C"));
    itemNamed(list, "Proj_stat")->setValue(Variant("REN"));
    // The quote has to come back as part of the value, which shows that it does not end the text
    // in the statement that stores it.
    itemNamed(list, "TAG_CODE")->setValue(Variant("P'X"));
    itemNamed(list, "PREV_TAG")->setValue(Variant("P-101A"));
    // Message and document entries may stand in a list that is stored. They raise no error, and
    // the list built again has neither.
    list->add("ERRORMESSAGE|Edesc", Variant("Check the description"));
    list->add("Enote", Variant("Added by the host"));
    auto doc = hostkit::newVariables();
    doc->add("DOC_ID", Variant("D0003"));
    list->add("DOC_ID|D0003", Variant(doc));
    auto nozzle = entriesOf(list, "NOZKEY|")[0];
    itemNamed(nozzle, "Ndirect")->setValue(Variant("INOUT"));
    // A marked field is accepted but not written. The nozzle's own list is built further down to
    // show its old text.
    nozzle->add("#Edesc", Variant("not to be stored"));
    ASSERT_EQ(stored(pump, list), QString());

    const auto again = hostkit::buildDataList(*db, pump);
    ASSERT_TRUE(again);
    EXPECT_EQ(text(again, "Edesc"), "Feed Pump, rebuilt");
    EXPECT_EQ(text(again, "TAG_NO"), "P-101C");
    EXPECT_EQ(text(again, "Proj_stat"), "REN");
    EXPECT_EQ(text(again, "TAG_CODE"), "P'X");
    EXPECT_EQ(text(again, "Enote"), "Added by the host");
    // P-101A was set above, yet the store succeeds and the item reads back empty: an edit of
    // PREV_TAG is not kept as typed.
    EXPECT_EQ(text(again, "PREV_TAG"), "");
    for (const QString &name : namesOf(again)) {
        EXPECT_FALSE(name.startsWith("ERRORMESSAGE"));
        EXPECT_FALSE(name.startsWith("DOC_ID"));
    }
    EXPECT_EQ(text(entriesOf(again, "NOZKEY|")[0], "Ndirect"), "INOUT");
    EXPECT_EQ(text(build("P-101A-N1"), "#Edesc"), "Feed Pump"); // the nozzle's read-only field kept

    // A line's run fields and a to/from direction go back to the run.
    auto line = build("4-P-1001-CS1");
    // Index 1 is the second run, R2. Its size goes from 3" to 4" through the line's list and is
    // then read from the run's own list, so both lists must draw on the same record.
    auto run = entriesOf(line, "RUN_ID|")[1];
    itemNamed(run, "Psz")->setValue(Variant("4\""));
    itemNamed(entriesOf(run, "NEQUIP|")[1], "PDIRECT")->setValue(Variant("FROM"));
    ASSERT_EQ(stored(keytagOf("4-P-1001-CS1"), line), QString());
    const auto runList = build("4-P-1001-CS1/R2");
    EXPECT_EQ(text(runList, "Psz"), "4\"");
    EXPECT_EQ(text(entriesOf(runList, "NEQUIP|")[1], "PDIRECT"), "FROM");
}

TEST_F(DataListTest, AStoreThatFailsPartWayWritesNothing)
{
    const QString pump = keytagOf("P-101A");
    // A second connection, used by the last case to hold a lock against the store.
    QSqlDatabase holder = other();
    struct Case {
        const char *name;
        std::function<void(const host::VariablesPtr &)> spoil;
        const char *reason;
    };
    // The locking case has to stay last: its exclusive transaction remains open until the rollback
    // after the loop, and would make the store of a later case fail for the wrong reason.
    const Case cases[] = {
        {"a nozzle entry naming no component",
         [](const host::VariablesPtr &l) {
             auto e = hostkit::newVariables();
             e->add("Ndirect", Variant("OUT"));
             l->add("NOZKEY|K999999", Variant(e));
         },
         "names no component"},
        {"an entry of a kind the project does not keep",
         [](const host::VariablesPtr &l) { l->add("GADGET|1", Variant(hostkit::newVariables())); }, "cannot store"},
        {"a to/from entry without its number",
         [](const host::VariablesPtr &l) {
             // The text after the bar is x and the entry has no other item to give the number, so
             // the store cannot tell which connection is meant.
             auto e = hostkit::newVariables();
             e->add("PDIRECT", Variant("TO"));
             l->add("NEQUIP|x", Variant(e));
         },
         "no connection number"},
        {"a number another pump has, in other case",
         [](const host::VariablesPtr &l) { itemNamed(l, "TAG_NO")->setValue(Variant("p-101b")); },
         "Tag number [p-101b] is already in use."},
        {"a value holding U+0000, which no server's text can hold",
         [](const host::VariablesPtr &l) {
             itemNamed(l, "Eserv")->setValue(Variant(QStringLiteral("Pro") + QChar(u'\0') + QStringLiteral("cess")));
         },
         "The item [Eserv] holds the character U+0000"},
        {"another program holds the project",
         [&](const host::VariablesPtr &) { ASSERT_TRUE(QSqlQuery(holder).exec("BEGIN EXCLUSIVE")); }, "locked"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto list = build("P-101A");
        // Two good edits go in before the spoiling one, so that a store which wrote as it went
        // would leave a trace for the checks after the loop.
        itemNamed(list, "Edesc")->setValue(Variant("half written?"));
        itemNamed(list, "TAG_NO")->setValue(Variant("P-999"));
        c.spoil(list);
        const QString error = stored(pump, list);
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
    // The lock must go before the project is opened again and read.
    ASSERT_TRUE(QSqlQuery(holder).exec("ROLLBACK"));
    // Read through a newly opened project, so the values come from the database and not from
    // anything the first one still holds.
    const auto list = hostkit::buildDataList(*open(), pump);
    ASSERT_TRUE(list);
    EXPECT_EQ(text(list, "Edesc"), "Feed Pump");
    EXPECT_EQ(text(list, "TAG_NO"), "P-101A");
}

TEST_F(DataListTest, AnUnknownComponentHasNoDataList)
{
    QString error;
    EXPECT_FALSE(hostkit::buildDataList(*db, "K999999", &error));
    EXPECT_TRUE(error.contains("K999999"));
    const auto none = hostkit::newVariables();
    // Both lists are empty, so there is nothing to change, and the unknown key alone must cause
    // the refusal.
    const hostkit::StoreResult r = hostkit::storeChanges(*db, "K999999", *none, *none);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("K999999")) << r.error.toStdString();
    // The component exists here, but build was not called for it, so this store has no list to
    // compare with.
    EXPECT_FALSE(store().store(keytagOf("V-101"), *none).ok); // no edit of it was begun
}

} // namespace
} // namespace projectdb_test
