// Reading through the recordset: static rows, forward reads, fields by name and position, value types.
#include "sqlitefile.h"

#include "automation/error.h"
#include "data/recordset.h"

namespace data_test {
namespace {

using automation::AutomationError;
using automation::Variant;

// Checks reading through data::Recordset on a small SQLite table that is filled anew for each
// test. The three rows are chosen for their values: K1 is plain, K2 holds Nulls, and K3 has a
// number too large for 32 bits. Each test opens a query and then walks it with the cursor or reads
// it by row and field position. Misuse, such as reading past the end, must raise AutomationError.
class RecordsetRead : public SqliteFile {
protected:
    void SetUp() override
    {
        SqliteFile::SetUp();
        db = connect();
        exec(
            db,
            "CREATE TABLE stream (KEYTAG TEXT PRIMARY KEY, STREAM_ID TEXT, OPER_MODE TEXT, FLOW_NORM REAL, SEQ INTEGER)");
        exec(db, "INSERT INTO stream VALUES ('K1', 'S1', 'Normal', 32000.5, 1)");
        exec(db, "INSERT INTO stream VALUES ('K2', 'S1', NULL, NULL, 2)");
        exec(db, "INSERT INTO stream VALUES ('K3', 'S2', 'Max', 38000, 5000000000)");
    }
    QSqlDatabase db;
    data::Recordset rs;
};

TEST_F(RecordsetRead, NoRowsIsAtItsEndAtOnceAndStillNamesItsFields)
{
    rs.open("select * from stream where STREAM_ID = 'none'", db);
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.RecordCount(), 0);
    ASSERT_EQ(rs.fieldCount(), 5);
    EXPECT_EQ(rs.fieldName(2), "OPER_MODE");
    rs.MoveFirst(); // allowed on an empty set; it stays at the end
    EXPECT_TRUE(rs.eof());
    // Moving on from the end raises, unlike MoveFirst, so a loop has to test eof() before it
    // moves.
    EXPECT_THROW(rs.MoveNext(), AutomationError);
    EXPECT_THROW(rs.value("keytag"), AutomationError);
}

TEST_F(RecordsetRead, ForwardReadGivesEveryRowWithItsTypes)
{
    rs.open("select * from stream order by SEQ", db);
    ASSERT_EQ(rs.RecordCount(), 3);

    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value("keytag").toText(), "K1"); // names without regard to case
    EXPECT_EQ(rs.value("Flow_Norm").typeName(), "Double");
    EXPECT_DOUBLE_EQ(rs.value(3).toDouble(), 32000.5);
    EXPECT_EQ(rs.value("seq").typeName(), "Long");
    rs.MoveNext();
    EXPECT_EQ(rs.value(0).toText(), "K2");
    EXPECT_TRUE(rs.value("OPER_MODE").isNull());
    EXPECT_TRUE(rs.value("flow_norm").isNull());
    rs.MoveNext();
    EXPECT_EQ(rs.value("SEQ").typeName(), "Double"); // beyond 32 bits
    EXPECT_DOUBLE_EQ(rs.value("SEQ").toDouble(), 5000000000.0);
    // This third move leaves the last row and is allowed. Only then is eof() true, and reading a
    // value raises until MoveFirst returns to K1.
    rs.MoveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.value(0), AutomationError);

    rs.MoveFirst();
    EXPECT_EQ(rs.value(0).toText(), "K1");
}

TEST_F(RecordsetRead, OrderingByColumnPositionOrdersByTheColumnsShown)
{
    // Position 1 must mean OPER_MODE. Sorted by rowid descending, Max of K3 would come before
    // Normal of K1.
    rs.open("select OPER_MODE from stream where OPER_MODE is not null order by 1 desc", db);
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.value(0).toText(), "Normal");
    EXPECT_EQ(rs.valueAt(1, 0).toText(), "Max");
}

TEST_F(RecordsetRead, UnknownFieldsAndClosedRecordsetsRaise)
{
    rs.open("select KEYTAG from stream", db);
    EXPECT_THROW(rs.value("no_such_field"), AutomationError);
    // The query has one field, so position 0 is the only valid one.
    EXPECT_THROW(rs.value(1), AutomationError);
    EXPECT_EQ(rs.fieldPosition("KeyTag"), 0);
    // Looking up a position answers -1 for an unknown name, where value() raises.
    EXPECT_EQ(rs.fieldPosition("nothing"), -1);
    rs.close();
    EXPECT_FALSE(rs.isOpen());
    EXPECT_THROW(rs.eof(), AutomationError);
}

TEST_F(RecordsetRead, BadStatementRaisesWithTheDatabaseMessage)
{
    try {
        rs.open("select * from no_such_table", db);
        FAIL() << "no error";
    } catch (const AutomationError &e) {
        EXPECT_TRUE(e.description().contains("no_such_table")) << e.description().toStdString();
    }
    // A failed open leaves the recordset closed, not half open.
    EXPECT_FALSE(rs.isOpen());
}

TEST_F(RecordsetRead, RowsAreStaticAndHoldNoLockOnTheFile)
{
    rs.open("select * from stream", db);
    QSqlDatabase other = connect();
    // Another user can write at once: the read left no statement open on the file.
    QSqlQuery write(other);
    ASSERT_TRUE(write.exec("BEGIN IMMEDIATE")) << write.lastError().text().toStdString();
    ASSERT_TRUE(write.exec("INSERT INTO stream VALUES ('K4', 'S2', 'New', NULL, 4)"));
    // In SQLite's rollback journal mode the commit is the step that a read still open on the file
    // would block.
    ASSERT_TRUE(write.exec("COMMIT"));
    // The table now has four rows; the recordset keeps the three it read.
    EXPECT_EQ(rs.RecordCount(), 3);
}

} // namespace
} // namespace data_test
