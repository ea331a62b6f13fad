// Relationship instances of a process line whose tag number changed.
#include "fixture.h"
#include "support/testproject.h"

#include "binding/relationships.h"
#include "hostkit/diagnostics.h"
#include "hostkit/statements.h"

namespace bindingtest {
namespace {

using ZodeUtil::NextRelationshipId;
using ZodeUtil::WriteRelationshipInstances;

class RelationshipTest : public ::testing::Test {
protected:
    void SetUp() override { ZodeUtil::resetState(); }
    void TearDown() override { ZodeUtil::resetState(); }

    void open(const QString &connectType = QString())
    {
        project = std::make_unique<testsupport::TestProject>(connectType);
    }
    void relate(const QString &id, int type, const QString &id1, const QString &id2)
    {
        project->exec(QString("INSERT INTO RelationshipInstance VALUES ('%1', %2, '%3', %4)")
                          .arg(id)
                          .arg(type)
                          .arg(QString(id1).replace("'", "''"),
                               id2 == "<null>" ? "NULL" : "'" + QString(id2).replace("'", "''") + "'"));
    }
    // The new rows, as identifier, first and second keytag.
    QList<QStringList> written()
    {
        return project->rows("SELECT RELATIONSHIPID, ID1, ID2 FROM RelationshipInstance WHERE RELATIONSHIPTYPE = 95 "
                             "ORDER BY CAST(RELATIONSHIPID AS INTEGER)");
    }

    std::unique_ptr<testsupport::TestProject> project;
};

TEST_F(RelationshipTest, EachRelatedComponentGetsOneRowInOrderOfFirstAppearance)
{
    open();
    relate("1", 2, "L1", "A");
    relate("2", 2, "L1", "B");
    relate("3", 2, "L1", "A");
    relate("4", 3, "L1", "C");    // another type
    relate("5", 2, "OTHER", "D"); // another line
    relate("6", 2, "L1", "");
    relate("7", 2, "L1", "   ");
    relate("8", 2, "L1", "<null>");
    relate("9", 2, "L1", " B "); // the same component once blanks are removed

    WriteRelationshipInstances("L1");
    EXPECT_EQ(written(), QList<QStringList>({{"10", "L1", "A"}, {"11", "L1", "B"}}));
}

TEST_F(RelationshipTest, NoRowsWithoutTypeTwoRelationsOrWithoutAKeytag)
{
    open();
    relate("1", 3, "L1", "A");
    relate("2", 2, "", "B");
    WriteRelationshipInstances("L1");
    WriteRelationshipInstances("");
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(RelationshipTest, AKeytagWithAQuoteIsMatchedAndWrittenIntact)
{
    open();
    relate("1", 2, "L'1", "O'Neil");
    WriteRelationshipInstances("L'1");
    EXPECT_EQ(written(), QList<QStringList>({{"2", "L'1", "O'Neil"}}));
}

TEST_F(RelationshipTest, TheNextIdentifierFollowsTheLargest)
{
    const struct {
        QStringList ids;
        int64_t next;
    } cases[] = {
        {{}, 2}, // the maximum is Null and its one row counts
        {{"41"}, 42},
        {{"7", "41", "9"}, 42}, // compared as numbers, not as texts
        {{"0"}, 2},
        {{"32766"}, 32767},
        // Past the 16-bit range the database's conversion overflows; the identifiers are compared here.
        {{"32767"}, 32768},
        {{"40000", "9", "39999"}, 40001},
        {{"100000", "abc", " 70000 "}, 100001}, // an identifier that is no number is passed over
        {{"5000000000"}, 5000000001},
    };
    for (const auto &c : cases) {
        open();
        for (const QString &id : c.ids) relate(id, 2, "X", "Y");
        EXPECT_EQ(NextRelationshipId(), c.next) << c.ids.join(",").toStdString();
    }
}

TEST_F(RelationshipTest, IdentifiersPastTheSixteenBitRangeStayUnique)
{
    // Every related component gets its row, each under an identifier of its own.
    open();
    relate("32766", 2, "L1", "A");
    relate("1", 2, "L1", "B");
    relate("2", 2, "L1", "C");
    WriteRelationshipInstances("L1");
    EXPECT_EQ(written(), QList<QStringList>({{"32767", "L1", "A"}, {"32768", "L1", "B"}, {"32769", "L1", "C"}}));

    // A second renumbering goes on from there.
    relate("3", 2, "L2", "D");
    WriteRelationshipInstances("L2");
    EXPECT_EQ(written().last(), QStringList({"32770", "L2", "D"}));
    EXPECT_EQ(project->rows("SELECT RELATIONSHIPID FROM RelationshipInstance GROUP BY RELATIONSHIPID "
                            "HAVING count(*) > 1"),
              QList<QStringList>());
}

TEST_F(RelationshipTest, AnUnreadableTableGivesNoIdentifier)
{
    open();
    relate("5", 2, "L1", "A");
    project->exec("ALTER TABLE RelationshipInstance RENAME TO moved");
    EXPECT_THROW(NextRelationshipId(), automation::AutomationError);
}

TEST_F(RelationshipTest, TheKindOfDatabaseChoosesTheMaximumQuery)
{
    const struct {
        const char *connectType;
        const char *query;
    } cases[] = {
        {"MSDE", "SELECT max(convert(integer,RELATIONSHIPID)) FROM RelationshipInstance "},
        {"SQLSERVER", "SELECT max(convert(integer,RELATIONSHIPID)) FROM RelationshipInstance "},
        {"ORACLE", "SELECT max(TO_Number(RELATIONSHIPID)) FROM RelationshipInstance "},
    };
    for (const auto &c : cases) {
        open(c.connectType);
        relate("5", 2, "L1", "A");
        hostkit::diagnostics().clear();
        // SQLite knows neither form: the query is tried, then the identifiers are compared here.
        WriteRelationshipInstances("L1");
        EXPECT_TRUE(hostkit::diagnostics().entries().join("\n").contains(c.query)) << c.connectType;
        EXPECT_EQ(written(), QList<QStringList>({{"6", "L1", "A"}})) << c.connectType;
    }

    // Any other kind, compared exactly, uses cint, which the host kit provides.
    for (const char *other : {"", "msde", "SQLITE"}) {
        open(other);
        relate("5", 2, "L1", "A");
        hostkit::diagnostics().clear();
        WriteRelationshipInstances("L1");
        EXPECT_EQ(written(), QList<QStringList>({{"6", "L1", "A"}})) << other;
        EXPECT_TRUE(hostkit::diagnostics().entries().isEmpty()) << other;
    }
}

// The save writes its rows inside its transaction with failures raised. It reads the largest identifier
// once and counts on, and writes what reading it before every row (the form outside a transaction) writes.
TEST_F(RelationshipTest, ASaveReadsTheLargestIdentifierOnceAndWritesWhatARowByRowReadWrites)
{
    const struct {
        QStringList ids; // of the line's eight relations
        bool readOnce;   // false where a read after a row does not simply give the next number
    } cases[] = {
        {{"1", "2", "3", "4", "5", "6", "7", "8"}, true},
        {{"32761", "1", "2", "3", "4", "5", "6", "7"}, true},         // past 16 bits the identifiers are compared here
        {{"x", "2.5", "3", "4", "5", "6", "7", "8"}, true},           // a text that is no number is passed over
        {{"-12", "-11", "-10", "-9", "-8", "-7", "-6", "-5"}, false}, // at 0 the next read gives 2
    };
    const auto largestReads = [](const hostkit::StatementLog &log) {
        int reads = 0;
        for (const QString &t : log.texts())
            if (t.contains("RelationshipInstance") && !t.startsWith("INSERT") && !t.contains("WHERE id1")) ++reads;
        return reads;
    };
    for (const auto &c : cases) {
        const auto writeAll = [&](ZodeUtil::RelationshipFailures failures, int *reads) {
            open();
            for (int i = 0; i < c.ids.size(); ++i) relate(c.ids[i], 2, "L1", QString("C%1").arg(i));
            hostkit::StatementLog log;
            project->db().BeginTrans();
            WriteRelationshipInstances("L1", failures);
            project->db().CommitTrans();
            *reads = largestReads(log);
            return written();
        };
        int rowByRowReads = 0, savedReads = 0;
        const QList<QStringList> rowByRow = writeAll(ZodeUtil::RelationshipFailures::Ignored, &rowByRowReads);
        const QList<QStringList> saved = writeAll(ZodeUtil::RelationshipFailures::Raised, &savedReads);
        ASSERT_EQ(rowByRow.size(), c.ids.size()) << c.ids.join(",").toStdString();
        EXPECT_EQ(saved, rowByRow) << c.ids.join(",").toStdString();
        EXPECT_GE(rowByRowReads, c.ids.size()) << c.ids.join(",").toStdString();
        // One reading: the maximum query, and where it cannot give it the identifiers read one by one.
        if (c.readOnce) {
            EXPECT_LE(savedReads, 2) << c.ids.join(",").toStdString();
        }
    }
}

TEST_F(RelationshipTest, WithoutAProjectNothingHappens) { EXPECT_NO_THROW(WriteRelationshipInstances("L1")); }

class ProcessLineSaveTest : public BindingFixture {
protected:
    void SetUp() override
    {
        BindingFixture::SetUp();
        project = std::make_unique<testsupport::TestProject>();
        project->exec("INSERT INTO RelationshipInstance VALUES ('1', 2, 'L1', 'E-1'), ('2', 2, 'R1', 'E-2')");
    }
    void TearDown() override
    {
        BindingFixture::TearDown();
        project.reset();
    }
    QStringList related()
    {
        QStringList pairs;
        for (const QStringList &r :
             project->rows("SELECT ID1, ID2 FROM RelationshipInstance WHERE RELATIONSHIPTYPE = 95"))
            pairs << r.join("->");
        return pairs;
    }
    void saveAfter(const QString &tagType, bool tagChanged)
    {
        ZodeUtil::state().entry.CurrentTagType = tagType;
        // A run entry with a keytag of its own, registered through its list-bound field.
        load(dataList(
            {{"KEYTAG", "L1"}, {"RUN_ID|1", dataList({{"KEYTAG", "R1"}, {"Noztag", "run 1"}})}, {"Descript", "line"}}));
        ZodeUtil::state().tags.TagNoChanged = tagChanged;
        ZodeUtil::state().tags.PreviousTagNo = "OLD";
        ZodeUtil::SaveDialog(*dialog, nullptr);
    }

    std::unique_ptr<testsupport::TestProject> project;
};

TEST_F(ProcessLineSaveTest, AChangedProcessLineRecordsItsOwnRelationsOnce)
{
    saveAfter("qm_process", true);
    EXPECT_EQ(related(), QStringList({"L1->E-1"}));
}

TEST_F(ProcessLineSaveTest, OtherTagTypesAndUnchangedLinesRecordNothing)
{
    saveAfter("QM_EQPMP", true);
    saveAfter("QM_PROCESS", false);
    EXPECT_TRUE(related().isEmpty());
}

} // namespace
} // namespace bindingtest
