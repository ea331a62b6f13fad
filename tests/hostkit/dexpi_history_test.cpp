// An import in the project's history: one edit with the program that ran it, every field it wrote with
// its old and new value once, nothing for a dry run or a refused file, and the undo of an update.
#include "dexpi_fixture.h"

#include "hostkit/componentstore.h"
#include "hostkit/history.h"
#include "hostkit/historyundo.h"

#include <QSet>
#include <gmock/gmock.h>

namespace projectdb_test {
namespace {

// Checks what importDexpi leaves in the project's history and what undoEdit can do with it. Each
// test notes the history's length, imports a file and looks at the rows past that mark, so it
// relies on readHistory giving the newest rows last. The tests cover an import that adds, one that
// updates, and attempts that are written, run dry or refused. This function builds their small
// file, a tank with one nozzle.
QString tank(const char *tagNo, const char *description)
{
    // Both texts are put in during one pass and %1 is used twice: "T-9" gives the tank T-9 and the
    // nozzle T-9-N1. They go in unescaped, so they must be free of XML markup characters.
    return QString("<Equipment ID=\"Tank-1\" ComponentClass=\"Tank\" TagName=\"%1\">"
                   "<GenericAttributes Set=\"DexpiAttributes\" Number=\"1\">"
                   "<GenericAttribute Name=\"EquipmentDescriptionAssignmentClass\" Value=\"%2\" Format=\"string\"/>"
                   "</GenericAttributes><Nozzle ID=\"N1\" ComponentClass=\"Nozzle\" TagName=\"%1-N1\"/></Equipment>")
        .arg(tagNo, description);
}

class DexpiHistoryTest : public ProjectDbTest {
protected:
    // A failed read is reported as a test failure here, so callers need not check for one.
    QList<hostkit::HistoryChange> history()
    {
        QString error;
        const auto rows = hostkit::readHistory(db->connection(), {}, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return rows;
    }
    // The changes recorded since `from` rows; each item of each component once, all under one edit.
    QList<hostkit::HistoryChange> recordedOnce(qsizetype from)
    {
        // Works only if `from` was taken before the import; rows of earlier edits would break the
        // one-edit check below.
        const auto rows = history().mid(from);
        QSet<QString> edits, seen;
        for (const auto &c : rows) {
            edits.insert(c.edit);
            EXPECT_EQ(c.program, db->historyContext().program);
            // The line break keeps pairs apart that would run together, such as "A" + "BC" and
            // "AB" + "C". The target is not part of the key, so one item name recorded under two
            // targets of a component counts as twice.
            const QString key = c.keytag + '\n' + c.item;
            EXPECT_FALSE(seen.contains(key)) << "recorded twice: " << key.toStdString();
            seen.insert(key);
        }
        // Also fails when nothing was recorded, since the set is then empty.
        EXPECT_EQ(edits.size(), 1);
        return rows;
    }
    // Returns a pointer into the caller's list, or null if there is no such change. The list must
    // outlive the pointer, so keep it in a variable instead of passing a temporary.
    static const hostkit::HistoryChange *find(const QList<hostkit::HistoryChange> &rows, const QString &keytag,
                                              const QString &item)
    {
        for (const auto &c : rows)
            if (c.keytag == keytag && c.item == item) return &c;
        return nullptr;
    }
};

TEST_F(DexpiHistoryTest, AnAddingImportIsOneEditOfEveryFieldFromNullThatUndoRefusesByName)
{
    const qsizetype before = history().size();
    const auto result = hostkit::dexpi::importDexpi(*db, proteus(tank("T-9", "Rain water")), "t.xml", false);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // The tank and its nozzle.
    ASSERT_EQ(result.count(hostkit::dexpi::PlanEntry::Action::Add), 2);
    const QString tankKey = keytagOf("T-9"), nozzleKey = keytagOf("T-9-N1");
    const auto rows = recordedOnce(before);
    for (const auto &c : rows) {
        EXPECT_TRUE(c.oldValue.isNull()) << c.item.toStdString();
        EXPECT_EQ(c.operation, "insert");
        EXPECT_TRUE(c.keytag == tankKey || c.keytag == nozzleKey) << c.keytag.toStdString();
    }
    const auto *desc = find(rows, tankKey, "Edesc");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->newValue.toTextOr(), "Rain water");
    EXPECT_TRUE(desc->newValue.isString());
    EXPECT_EQ(desc->tagNo, "T-9");
    ASSERT_NE(find(rows, tankKey, "TAG_NO"), nullptr);
    EXPECT_EQ(find(rows, tankKey, "TAG_NO")->newValue.toTextOr(), "T-9");
    // The file says whose nozzle it is only by nesting; the history shows it as the tank's new
    // keytag.
    ASSERT_NE(find(rows, nozzleKey, "PARENT_KEYTAG"), nullptr);
    EXPECT_EQ(find(rows, nozzleKey, "PARENT_KEYTAG")->newValue.toTextOr(), tankKey);

    // An undo changes values back; it does not take the components out again.
    const qsizetype recorded = history().size();
    const auto undo = hostkit::undoEdit(*db, rows.first().edit);
    EXPECT_FALSE(undo.ok);
    EXPECT_THAT(undo.error.toStdString(), ::testing::HasSubstr("was added by this edit, and an undo removes no"));
    EXPECT_THAT(undo.error.toStdString(), ::testing::HasSubstr("[" + tankKey.toStdString() + "]"));
    // A refused undo must not leave an edit of its own in the history.
    EXPECT_EQ(history().size(), recorded);
    EXPECT_EQ(keytagOf("T-9"), tankKey);
}

TEST_F(DexpiHistoryTest, AnUpdatingImportRecordsOldAndNewValuesAndItsUndoPutsThemBack)
{
    // Looked up before the import, which renames the vessel to V-102.
    const QString vessel = keytagOf("V-101");
    QByteArray file = exportOf(*db, {"QM_EQVES"});
    // A field, the register's description and the tag number.
    for (const auto &[from, to] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Name=\"EquipmentDescriptionAssignmentClass\" Value=\"Feed Surge Vessel\"",
              "Name=\"EquipmentDescriptionAssignmentClass\" Value=\"Feed Surge Drum\""},
             {"Name=\"^Description\" Value=\"Feed Surge Vessel\"", "Name=\"^Description\" Value=\"Surge drum\""},
             {"TagName=\"V-101\"", "TagName=\"V-102\""}}) {
        // replace does nothing when the text is absent, so a changed export format would otherwise
        // show up only as a puzzling failure further down. The closing quote in the tag number's
        // pattern spares longer numbers that begin with V-101.
        ASSERT_TRUE(file.contains(from)) << from;
        file.replace(from, to);
    }
    const qsizetype before = history().size();
    const auto result = hostkit::dexpi::importDexpi(*db, file, "v.xml", false);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Three values differ but they belong to one component, and the plan counts components.
    ASSERT_EQ(result.count(hostkit::dexpi::PlanEntry::Action::Change), 1) << result.text().toStdString();
    QStringList recorded;
    for (const auto &c : recordedOnce(before)) {
        EXPECT_EQ(c.keytag, vessel);
        EXPECT_EQ(c.operation, "update");
        EXPECT_TRUE(c.oldValue.isString() && c.newValue.isString()) << c.item.toStdString();
        recorded << QString("%1 %2: %3 -> %4").arg(c.target, c.item, c.oldValue.toTextOr(), c.newValue.toTextOr());
    }
    // Sorting frees the expected text from the order in which the import records its changes.
    recorded.sort();
    EXPECT_EQ(recorded.join('\n').toStdString(), "component Edesc: Feed Surge Vessel -> Feed Surge Drum\n"
                                                 "tag_reg DESCRIPTION: Feed Surge Vessel -> Surge drum\n"
                                                 "tag_reg TAG_NO: V-101 -> V-102");

    // The import was the last thing to write, so the last row carries its edit.
    const auto undo = hostkit::undoEdit(*db, history().last().edit);
    ASSERT_TRUE(undo.ok) << undo.error.toStdString();
    // One for each of the three changes listed above.
    EXPECT_EQ(undo.restored, 3);
    // Finding the vessel under its old number proves that the tag number was put back too.
    EXPECT_EQ(keytagOf("V-101"), vessel);
    EXPECT_EQ(scalar("SELECT VALUE FROM component_field WHERE KEYTAG = '" + vessel + "' AND NAME = 'Edesc'").toString(),
              "Feed Surge Vessel");
    EXPECT_EQ(scalar("SELECT DESCRIPTION FROM tag_reg WHERE KEYTAG = '" + vessel + "'").toString(),
              "Feed Surge Vessel");
}

struct Attempt {
    const char *name;
    const char *tagNo; // V-101 is held by the sample's vessel: the file is refused
    bool dryRun;
    bool recorded;
};

// GoogleTest finds this by argument type and prints the name instead of the struct's bytes; it has
// to stay in the namespace of Attempt.
void PrintTo(const Attempt &a, std::ostream *os) { *os << a.name; }

class DexpiHistoryAttemptTest : public DexpiHistoryTest, public ::testing::WithParamInterface<Attempt> {};

TEST_P(DexpiHistoryAttemptTest, OnlyAWrittenImportIsRecorded)
{
    const Attempt &a = GetParam();
    const qsizetype before = history().size();
    const auto result = hostkit::dexpi::importDexpi(*db, proteus(tank(a.tagNo, "Rain water")), "t.xml", a.dryRun);
    // A dry run succeeds without being recorded, so only the Refused case, with both flags false,
    // expects a failure.
    EXPECT_EQ(result.ok, a.recorded || a.dryRun) << result.error.toStdString();
    const auto rows = history().mid(before);
    // The keytag matters only for the written case. For the other two the list should be empty,
    // and find then gives null whatever it is asked for.
    EXPECT_EQ(find(rows, keytagOf(a.tagNo), "Edesc") != nullptr, a.recorded);
    if (!a.recorded) {
        EXPECT_TRUE(rows.isEmpty()) << rows.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Imports, DexpiHistoryAttemptTest,
                         ::testing::Values(Attempt{"Written", "T-9", false, true},
                                           Attempt{"DryRun", "T-9", true, false},
                                           Attempt{"Refused", "V-101", false, false}),
                         [](const ::testing::TestParamInfo<Attempt> &p) { return std::string(p.param.name); });

} // namespace
} // namespace projectdb_test
