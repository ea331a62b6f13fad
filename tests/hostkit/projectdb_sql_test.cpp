// Statements and queries on the project: results, failures, the text forms of insert and delete, the
// identifier maximum through cint(), and new keytags.
#include "projectdb_fixture.h"

#include "hostkit/transactions.h"

#include "automation/error.h"
#include "host/recordset.h"
#include "hostkit/diagnostics.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <functional>

namespace projectdb_test {
namespace {

using automation::AutomationError;
using automation::Variant;

// Gives null when the statement fails and a recordset when it works, even one without rows.
// Callers therefore check the pointer before they read, and look in the log for the reason of a
// failure.
host::RecordsetPtr query(hostkit::ProjectDatabase &p, const QString &sql)
{
    Variant rs;
    if (!p.ExecuteSQL(sql, rs)) return nullptr;
    return rs.as<host::Recordset>();
}

TEST_F(ProjectDbTest, AQueryHandsBackItsRowsToReadForward)
{
    auto rs = query(*db, "select tag_no, keytag from tag_reg where tag_type= 'QM_STREAM' order by tag_no");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->typeName(), "Recordset");
    // The count is known before any row has been read.
    EXPECT_EQ(rs->RecordCount(), 5);
    QStringList numbers;
    for (; !rs->eof(); rs->MoveNext()) numbers << rs->value("Tag_no").toText(); // names without regard to case
    EXPECT_EQ(numbers, QStringList({"S-101", "S-102", "S-103", "S-104", "S-105"}));
    // The loop above ends behind the last row, so a second reading has to go back first. Columns
    // can also be read by position from 0, so value(1) is the keytag of S-101, the first row in
    // tag_no order.
    rs->MoveFirst();
    EXPECT_EQ(rs->value(1).toText(), keytagOf("S-101"));
    rs->Close();
    // After Close even the question for the end throws, so a loop over a closed recordset cannot
    // pass for one that found no rows.
    EXPECT_THROW(rs->eof(), AutomationError);

    // No match is not a failure: the recordset exists and is at its end at once.
    auto none = query(*db, "select * from doc_link where keytag = 'nobody'");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->eof());
    EXPECT_EQ(none->RecordCount(), 0);

    // A view, as the per-application lookup reads it; an empty column shows as Null.
    auto view = query(*db, "select * from PID_view where tag_type = 'QM_STREAM'");
    ASSERT_TRUE(view);
    ASSERT_FALSE(view->eof());
    // Null turns into an empty text here, so this line alone cannot tell the two apart. The isNull
    // check below can.
    EXPECT_EQ(view->value("dlg_name").toText(), "");
    auto nulls = query(*db, "select FLOW_VAP from stream where OPER_MODE = 'Startup'");
    ASSERT_TRUE(nulls && !nulls->eof());
    EXPECT_TRUE(nulls->value(0).isNull());
}

TEST_F(ProjectDbTest, AFailingStatementIsFalseAndNamedInTheLog)
{
    // The variable starts with a text, so that isNothing below shows the failed query cleared it
    // and left no older result behind.
    Variant rs(QStringLiteral("left over"));
    EXPECT_FALSE(db->ExecuteSQL("select * from no_such_table", rs));
    EXPECT_TRUE(rs.isNothing());
    EXPECT_TRUE(logged().contains("select * from no_such_table")) << logged().toStdString();
    // SQLite and the server word a missing table differently, and either wording will do.
    static const QRegularExpression missing(QStringLiteral("no such table|relation \"no_such_table\" does not exist"));
    EXPECT_TRUE(logged().contains(missing)) << logged().toStdString();

    EXPECT_FALSE(db->ExecuteSQL("update tag_reg set NO_COLUMN = 1"));
    EXPECT_TRUE(logged().contains("update tag_reg set NO_COLUMN = 1"));

    // A statement that would leave a transaction open is undone, so the project stays writable for others.
    EXPECT_FALSE(db->ExecuteSQL("BEGIN"));
    // The other connection writes first and db second. The final text "and by us" is then surely
    // the one from db, whose own statement has to work again after the failed BEGIN.
    QSqlQuery write(other());
    EXPECT_TRUE(write.exec("UPDATE tag_reg SET DESCRIPTION = 'still writable' WHERE TAG_NO = 'V-101'"));
    EXPECT_TRUE(db->ExecuteSQL("UPDATE tag_reg SET DESCRIPTION = 'and by us' WHERE TAG_NO = 'V-101'"));
    EXPECT_EQ(scalar("SELECT DESCRIPTION FROM tag_reg WHERE TAG_NO = 'V-101'").toString(), "and by us");
}

TEST_F(ProjectDbTest, AppendAndDeleteTakeTheirTextForms)
{
    const QString pump = keytagOf("P-101A");
    // The same link is appended twice and both rows are stored, so duplicates are not refused
    // here. One delete takes both away again. The count returns to its first value only because
    // the pump had no link to D0005 before.
    const int before = scalar(QStringLiteral("SELECT count(*) FROM doc_link WHERE KEYTAG = '%1'").arg(pump)).toInt();
    EXPECT_EQ(db->Append("doc_link", "(KEYTAG,DOC_ID)", QStringLiteral("('%1','D0005')").arg(pump)), Variant(true));
    EXPECT_EQ(db->Append("doc_link", "(KEYTAG,DOC_ID)", QStringLiteral("('%1','D0005')").arg(pump)), Variant(true));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM doc_link WHERE KEYTAG = '%1'").arg(pump)).toInt(),
              before + 2);

    EXPECT_EQ(db->Delete("doc_link", QStringLiteral("where keytag='%1' and doc_id='D0005'").arg(pump), 0),
              Variant(true));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM doc_link WHERE KEYTAG = '%1'").arg(pump)).toInt(), before);

    // A failing insert is false, not an error.
    EXPECT_EQ(db->Append("doc_link", "(KEYTAG,NO_COLUMN)", "('a','b')"), Variant(false));
}

// Append and Delete take pieces of SQL text. A piece that is not a plain table, column list or
// condition gives false, and both tables have to keep their counts.
TEST_F(ProjectDbTest, ATableOrConditionThatIsNotOneRefusesAndChangesNothing)
{
    const int links = scalar("SELECT count(*) FROM doc_link").toInt();
    const int tags = scalar("SELECT count(*) FROM tag_reg").toInt();
    struct Case {
        const char *name;
        std::function<Variant()> call;
    };
    // Merely joined together, some of these pieces would still run: "doc_link select * from
    // doc_link --" would double the links, and a delete without a condition would empty the table.
    // An error from the database would not stop those, so the pieces themselves have to be
    // checked. The lambdas run only when the loop below calls them.
    const Case cases[] = {
        {"table with a second statement",
         [&] {
             return db->Append("doc_link (KEYTAG) values ('x'); delete from tag_reg; insert into doc_link", "(KEYTAG)",
                               "('y')");
         }},
        {"table with a select", [&] { return db->Append("doc_link select * from doc_link --", "(KEYTAG)", "('y')"); }},
        {"column list that is not one",
         [&] { return db->Append("doc_link", "(KEYTAG) select KEYTAG from tag_reg --", "('y')"); }},
        {"delete from a table with a tail",
         [&] { return db->Delete("tag_reg where 1=1 --", "where keytag = 'x'", 0); }},
        {"delete without a condition", [&] { return db->Delete("doc_link", "", 0); }},
        {"delete with a condition that is not one", [&] { return db->Delete("doc_link", "or 1=1", 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), Variant(false));
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM doc_link").toInt(), links);
    EXPECT_EQ(scalar("SELECT count(*) FROM tag_reg").toInt(), tags);
    // The word "refused" tells a rejected piece from a statement that was sent and failed.
    EXPECT_TRUE(logged().contains("refused")) << logged().toStdString();
}

TEST_F(ProjectDbTest, TheIdentifierMaximumReadsThroughCint)
{
    const QString maxQuery = QStringLiteral("SELECT max(cint(RELATIONSHIPID)) FROM RelationshipInstance ");
    // A maximum over no rows is still one row, holding Null. That is why the recordset is not at
    // its end and counts 1.
    exec("DELETE FROM RelationshipInstance");
    auto empty = query(*db, maxQuery);
    ASSERT_TRUE(empty);
    ASSERT_FALSE(empty->eof());
    EXPECT_TRUE(empty->value(0).isNull());
    EXPECT_EQ(empty->RecordCount(), 1);

    // Held as text: compared as text "9" would be the largest.
    for (const char *id : {"9", "41", " 10 ", "40.5"})
        exec(QStringLiteral("INSERT INTO RelationshipInstance VALUES ('%1', 2, 'A', 'B')").arg(QLatin1String(id)));
    // The texts become 9, 41, 10 with its blanks dropped, and 40.5 rounded to 40, so the largest
    // is 41.
    auto rs = query(*db, maxQuery);
    ASSERT_TRUE(rs && !rs->eof());
    EXPECT_EQ(rs->value(0).toLong(), 41);

    struct Case {
        const char *expr;
        QString expected; // the value, or the error word
    };
    // A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The range is
    // that of a 16-bit integer, checked after rounding: 32767.5 becomes 32768 and overflows. NULL
    // stays NULL and is no error, so coalesce puts its own word in its place.
    const Case cases[] = {
        {"cint(2.5)", "2"},
        {"cint(3.5)", "4"},
        {"cint(-2.5)", "-2"},
        {"cint('  7 ')", "7"},
        {"cint(32767)", "32767"},
        {"cint(-32768)", "-32768"},
        {"cint(32767.5)", "Overflow"},
        {"cint(40000)", "Overflow"},
        {"cint('abc')", "Type mismatch"},
        {"coalesce(cint(NULL), 'null')", "null"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expr);
        // The log is cleared for each expression, so that the Overflow of one cannot pass for that
        // of the next.
        hostkit::diagnostics().clear();
        auto r = query(*db, QStringLiteral("SELECT %1").arg(QLatin1String(c.expr)));
        // Null means that the expression failed, and then the expected word is looked for in the
        // log. An expression that should fail but gives a value is caught too, because its text is
        // not the error word.
        if (r) {
            EXPECT_EQ(r->value(0).toText(), c.expected);
        } else {
            EXPECT_TRUE(logged().contains(c.expected)) << logged().toStdString();
        }
    }
    // One identifier above 32767 makes the whole maximum query fail, although the other rows can
    // be converted.
    exec("INSERT INTO RelationshipInstance VALUES ('70000', 2, 'A', 'D')");
    EXPECT_FALSE(query(*db, maxQuery));
    EXPECT_TRUE(logged().contains("Overflow"));
}

// A save reads the largest identifier row by row when the maximum query fails, all in its transaction: a
// failed statement undoes itself alone and the transaction goes on, on a server as on SQLite.
TEST_F(ProjectDbTest, AFailedStatementInATransactionLeavesTheTransactionGoingOn)
{
    // This row is stored before the transaction begins, so the maximum query inside it is bound to
    // overflow.
    exec("INSERT INTO RelationshipInstance VALUES ('70000', 2, 'A', 'D')");
    db->BeginTrans();
    EXPECT_TRUE(db->ExecuteSQL("INSERT INTO RelationshipInstance VALUES ('70001', 95, 'A', 'D')"));
    // Two kinds of failure follow each other: a query that fails while converting a value, and an
    // insert into a table that does not exist. Neither may undo the 70001 inserted just before.
    EXPECT_FALSE(query(*db, "SELECT max(cint(RELATIONSHIPID)) FROM RelationshipInstance "));
    EXPECT_FALSE(db->ExecuteSQL("INSERT INTO no_such_table VALUES (1)"));
    // The read inside the transaction has to see the older row and the new one.
    auto ids = query(*db, "SELECT RELATIONSHIPID FROM RelationshipInstance WHERE ID1 = 'A' ORDER BY RELATIONSHIPID");
    ASSERT_TRUE(ids) << logged().toStdString();
    QStringList read;
    for (; !ids->eof(); ids->MoveNext()) read << ids->value(0).toText();
    EXPECT_EQ(read, QStringList({"70000", "70001"}));
    EXPECT_TRUE(db->ExecuteSQL("INSERT INTO RelationshipInstance VALUES ('70002', 95, 'A', 'D')"));
    EXPECT_NO_THROW(db->CommitTrans());
    // The two rows of type 95 are 70001 from before the failures and 70002 from after them. The
    // 70000 row has type 2 and does not count.
    EXPECT_EQ(scalar("SELECT count(*) FROM RelationshipInstance WHERE ID1 = 'A' AND RELATIONSHIPTYPE = 95").toInt(), 2);
}

TEST_F(ProjectDbTest, NewKeytagsAreUniqueAcrossConnections)
{
    auto second = open();
    ASSERT_TRUE(second->isOpen());
    static const QRegularExpression format(QStringLiteral("^K\\d{6}$"));
    QSet<QString> seen;
    // The two connections take turns, 40 keytags in all, and share one set of those seen. If
    // either kept its own count, it would soon repeat a keytag of the other.
    for (int i = 0; i < 20; ++i) {
        for (hostkit::ProjectDatabase *p : {db.get(), second.get()}) {
            const QString k = p->GetNextID("KEYTAG");
            EXPECT_TRUE(format.match(k).hasMatch()) << k.toStdString();
            EXPECT_FALSE(seen.contains(k)) << k.toStdString();
            seen.insert(k);
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM tag_reg WHERE KEYTAG = '%1'").arg(k)).toInt(), 0);
        }
    }
    // A keytag taken by other means since is stepped over.
    const int last = scalar("SELECT LAST_ID FROM id_counter WHERE NAME = 'KEYTAG'").toInt();
    // The number is padded to six digits: after a last number of 41 this is K000042, the keytag
    // that would come next. It is put into stream and not into tag_reg, so a keytag used only
    // there has to count as taken too.
    const QString taken = QStringLiteral("K%1").arg(last + 1, 6, 10, QLatin1Char('0'));
    exec(QStringLiteral("INSERT INTO stream (KEYTAG, STREAM_ID, OPER_MODE) VALUES ('%1', 'x', 'New')").arg(taken));
    // The counter's name is accepted in lower case, and the answer is two past the last number
    // because the one between is in use.
    EXPECT_EQ(db->GetNextID("keytag"), QStringLiteral("K%1").arg(last + 2, 6, 10, QLatin1Char('0')));

    // A counter name the project does not serve throws; no made-up number comes back.
    EXPECT_THROW(db->GetNextID("DOC_ID"), AutomationError);
    // The second connection holds the write lock while db asks for a keytag, so the call throws.
    // The lock is given back before the counter is read, which still stands at last + 2: a failed
    // call uses up no number.
    QSqlDatabase holder = other();
    QString why;
    ASSERT_TRUE(hostkit::beginWrite(holder, &why)) << why.toStdString(); // another program is writing
    EXPECT_THROW(db->GetNextID("KEYTAG"), AutomationError);
    hostkit::rollbackWrite(holder);
    EXPECT_EQ(scalar("SELECT LAST_ID FROM id_counter WHERE NAME = 'KEYTAG'").toInt(), last + 2);
}

} // namespace
} // namespace projectdb_test
