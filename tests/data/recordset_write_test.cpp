// Writing back through the recordset: at once, optimistic against other users, and only where a row of
// one table can be identified.
#include "sqlitefile.h"

#include "automation/error.h"
#include "data/recordset.h"
#include "data/recordsetmodel.h"

#include <QSignalSpy>
#include <functional>

namespace data_test {
namespace {

using automation::AutomationError;
using automation::Variant;

// Checks that an edit made through data::Recordset reaches the table at once, and only when the
// row can be found and the edited field still holds what was read. Connection a belongs to the
// recordset and b plays another user: b makes the competing changes, and most results are read
// back through it. Refusals arrive as an AutomationError, whose text the tests compare. The last
// test puts a RecordsetModel on top, which turns a refusal into a signal and a false return.
const QString Conflict = QStringLiteral("The row was changed or deleted by another user since it was read");

class RecordsetWrite : public SqliteFile {
protected:
    void SetUp() override
    {
        SqliteFile::SetUp();
        a = connect();
        b = connect();
        exec(a, "CREATE TABLE stream (KEYTAG TEXT PRIMARY KEY, STREAM_ID TEXT, OPER_MODE TEXT, FLOW_NORM REAL)");
        exec(a, "INSERT INTO stream VALUES ('K1', 'S1', 'Normal', 32000)");
        exec(a, "INSERT INTO stream VALUES ('K2', 'S1', 'Max', NULL)");
        exec(a, "CREATE TABLE tag_reg (KEYTAG TEXT PRIMARY KEY, TAG_NO TEXT)");
        exec(a, "INSERT INTO tag_reg VALUES ('S1', '100')");
        exec(a, "CREATE VIEW modes AS SELECT KEYTAG, OPER_MODE FROM stream");
    }
    // '<null>' keeps a stored Null apart from a deleted row, for which the conflict test expects
    // '<no row>'.
    QString modeOf(const QSqlDatabase &db, const char *keytag)
    {
        return scalar(db, QStringLiteral("SELECT coalesce(OPER_MODE, '<null>') FROM stream WHERE KEYTAG = '%1'")
                              .arg(QLatin1String(keytag)))
            .toString();
    }
    QSqlDatabase a, b;
    data::Recordset rs;
};

TEST_F(RecordsetWrite, AnEditIsWrittenAtOnceAndKeepsWhatTheTableStored)
{
    // The order by makes row 0 K1 and row 1 K2; the row and field numbers below rely on it and on
    // the order of the selected fields.
    rs.open("select oper_mode, flow_norm, keytag from stream where stream_id = 'S1' order by keytag", a);
    rs.setValueAt(0, 0, Variant("Design"));
    // Read through b, so the edit is already committed and not just pending on the connection that
    // made it.
    EXPECT_EQ(modeOf(b, "K1"), "Design");
    EXPECT_EQ(rs.valueAt(0, 0).toText(), "Design");

    // A number typed as text lands in the REAL column as a number, and the local copy says so.
    rs.setValueAt(1, 1, Variant("150"));
    EXPECT_EQ(rs.valueAt(1, 1).typeName(), "Double");
    EXPECT_DOUBLE_EQ(scalar(b, "SELECT FLOW_NORM FROM stream WHERE KEYTAG = 'K2'").toDouble(), 150.0);

    // Quotes in a value are data, not statement text.
    rs.setValueAt(1, 0, Variant("x'); DROP TABLE stream; --"));
    EXPECT_EQ(modeOf(b, "K2"), "x'); DROP TABLE stream; --");
}

TEST_F(RecordsetWrite, AnotherUsersChangeSinceTheReadIsAConflict)
{
    struct Case {
        const char *name;
        const char *otherStatement;
        QString expectedMode; // what the table holds afterwards for K1
    };
    const Case cases[] = {
        {"changed the same field", "UPDATE stream SET OPER_MODE = 'B was here' WHERE KEYTAG = 'K1'", "B was here"},
        {"deleted the row", "DELETE FROM stream WHERE KEYTAG = 'K1'", "<no row>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the single row K1, so row 0 is K1 and nothing of the
        // previous case is left.
        exec(a, "DELETE FROM stream");
        exec(a, "INSERT INTO stream VALUES ('K1', 'S1', 'Normal', 32000)");
        rs.open("select * from stream", a);
        exec(b, c.otherStatement);
        try {
            // Field 2 of "select *" is OPER_MODE, the field that the first case changes behind the
            // recordset's back.
            rs.setValueAt(0, 2, Variant("A's value"));
            ADD_FAILURE() << "no conflict reported";
        } catch (const AutomationError &e) {
            EXPECT_EQ(e.description(), Conflict);
        }
        EXPECT_EQ(modeOf(a, "K1"), c.expectedMode);
        EXPECT_EQ(rs.valueAt(0, 2).toText(), "Normal"); // the local copy is not overwritten either
    }
}

TEST_F(RecordsetWrite, ChangesToOtherFieldsOfTheRowDoNotConflict)
{
    rs.open("select * from stream", a);
    exec(b, "UPDATE stream SET FLOW_NORM = 1 WHERE KEYTAG = 'K1'");
    rs.setValueAt(0, 2, Variant("Design"));
    EXPECT_EQ(modeOf(b, "K1"), "Design");
    // Both changes survive. The write set only OPER_MODE and did not put back the 32000 that the
    // recordset had read for FLOW_NORM.
    EXPECT_DOUBLE_EQ(scalar(b, "SELECT FLOW_NORM FROM stream WHERE KEYTAG = 'K1'").toDouble(), 1.0);
}

TEST_F(RecordsetWrite, WithoutTheKeyShownTheRowIsFoundByItsHiddenRowid)
{
    rs.open("select OPER_MODE, FLOW_NORM from stream where KEYTAG = 'K2'", a);
    // The rowid used to find the row must not show up as a field, or positions would shift for the
    // caller.
    ASSERT_EQ(rs.fieldCount(), 2);
    EXPECT_EQ(rs.fieldName(0), "OPER_MODE");
    rs.setValueAt(0, 1, Variant(int32_t(7))); // a Null before: matched with IS
    EXPECT_EQ(scalar(b, "SELECT FLOW_NORM FROM stream WHERE KEYTAG = 'K2'").toInt(), 7);
    EXPECT_EQ(modeOf(b, "K1"), "Normal");
}

TEST_F(RecordsetWrite, WhatCannotBeTracedToOneRowIsReadOnly)
{
    struct Case {
        const char *sql;
        int field;
        // A word that the error text must contain, so that each query is refused for its own
        // reason and not for another.
        const char *reason;
    };
    // Giving upper(OPER_MODE) the name of a real column does not make it one. In the query after
    // it KEYTAG is a true column, and the edit is aimed at field 1, the expression. The last query
    // reads one plain table and is refused only for ordering by position.
    const Case cases[] = {
        {"select s.OPER_MODE, t.TAG_NO from stream s join tag_reg t on t.KEYTAG = s.STREAM_ID", 0, "join"},
        {"select s.OPER_MODE from stream s, tag_reg t where t.KEYTAG = s.STREAM_ID", 0, "join"},
        {"select OPER_MODE from modes", 0, "view"},
        {"select OPER_MODE, count(*) from stream group by OPER_MODE", 0, "groups"},
        {"select distinct OPER_MODE from stream", 0, "distinct"},
        {"select upper(OPER_MODE) as OPER_MODE from stream", 0, "no column"},
        {"select KEYTAG, upper(OPER_MODE) from stream", 1, "not a column"},
        {"select OPER_MODE from stream order by 1", 0, "column position"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        rs.open(c.sql, a);
        // Without a row, the write could fail for that reason and prove nothing about the query.
        ASSERT_GT(rs.RecordCount(), 0);
        try {
            rs.setValueAt(0, c.field, Variant("changed"));
            ADD_FAILURE() << "written";
        } catch (const AutomationError &e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.reason))) << e.description().toStdString();
        }
    }
    // The refusals must come before any statement changes data, so no row may hold the new text.
    EXPECT_EQ(scalar(b, "SELECT count(*) FROM stream WHERE OPER_MODE = 'changed'").toInt(), 0);
}

TEST_F(RecordsetWrite, TheModelShowsFieldsAndReportsAConflictInsteadOfShowingIt)
{
    auto shared = std::make_shared<data::Recordset>();
    shared->open("select OPER_MODE, FLOW_NORM, KEYTAG from stream order by KEYTAG", a);
    data::RecordsetModel model(shared);
    // This spy is not cleared in between, so its counts below add up over the test: 1 after the
    // conflict, 2 after the deleted row.
    QSignalSpy failed(&model, &data::RecordsetModel::editFailed);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "FLOW_NORM");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "32000");
    EXPECT_FALSE(model.data(model.index(1, 1)).isValid()); // Null shows as nothing
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

    EXPECT_TRUE(model.setData(model.index(0, 0), "Design"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(modeOf(b, "K1"), "Design");

    exec(b, "UPDATE stream SET OPER_MODE = 'Theirs' WHERE KEYTAG = 'K2'");
    // Drops the signal from the first edit, so that the count after the conflict covers the
    // refresh alone.
    changed.clear();
    // The model read 'Max' for K2 and the table now holds 'Theirs', so the edit is refused and the
    // cell takes over the stored value.
    EXPECT_FALSE(model.setData(model.index(1, 0), "Mine"));
    ASSERT_EQ(failed.count(), 1);
    // The signal's text names the field in front of the recordset's own message.
    EXPECT_EQ(failed.at(0).at(0).toString(), "OPER_MODE: " + Conflict);
    EXPECT_EQ(changed.count(), 1); // the view shows what is stored now
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "Theirs");
    EXPECT_EQ(modeOf(b, "K2"), "Theirs");
    // A cell committed as it now shows writes nothing; an edit made knowing their value goes through.
    EXPECT_TRUE(model.setData(model.index(1, 0), "Theirs"));
    // Still the one failure from before: committing the value already shown is no conflict.
    EXPECT_EQ(failed.count(), 1);
    // This passes where the same edit failed before, because the model's copy is now 'Theirs', as
    // in the table.
    EXPECT_TRUE(model.setData(model.index(1, 0), "Mine"));
    EXPECT_EQ(modeOf(b, "K2"), "Mine");
    // A row another program removed stays as it was read, and every edit of it is refused.
    exec(b, "DELETE FROM stream WHERE KEYTAG = 'K2'");
    EXPECT_FALSE(model.setData(model.index(1, 0), "Again"));
    // There is no stored row left to refresh from, so the cell keeps the last value written
    // through the model.
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "Mine");
    EXPECT_EQ(failed.count(), 2);

    // Clearing a cell stores no value rather than an empty text.
    EXPECT_TRUE(model.setData(model.index(0, 1), QString()));
    // An empty text would come back as "" here; coalesce gives 'null' only for a real Null.
    EXPECT_EQ(scalar(b, "SELECT coalesce(FLOW_NORM, 'null') FROM stream WHERE KEYTAG = 'K1'").toString(), "null");
}

} // namespace
} // namespace data_test
