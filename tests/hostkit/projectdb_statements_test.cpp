// The count of statements the project database sends: every kind of statement counted where it is sent,
// failed ones too, with its text kept while a log is open.
#include "projectdb_fixture.h"

#include "automation/variant.h"
#include "data/recordset.h"
#include "hostkit/statements.h"

#include <functional>

namespace projectdb_test {
namespace {

using automation::Variant;

TEST_F(ProjectDbTest, EveryStatementSentIsCountedWithItsText)
{
    const struct {
        const char *what;
        std::function<void()> action;
        QStringList begins; // the statements each begins with, in order
    } cases[] = {
        {"a statement",
         [&] { db->ExecuteSQL("update tag_reg set DESCRIPTION = 'x' where KEYTAG = 'nobody'"); },
         {"update tag_reg"}},
        {"a failing statement", [&] { db->ExecuteSQL("update no_such_table set A = 1"); }, {"update no_such_table"}},
        {"a query",
         [&] {
             Variant rs;
             db->ExecuteSQL("select * from doc_link where keytag = 'nobody'", rs);
         },
         {"select * from doc_link"}},
        {"a transaction",
         [&] {
             db->BeginTrans();
             db->CommitTrans();
         },
         {"BEGIN", "COMMIT"}},
        {"a document's file",
         [&] {
             QString id = "D0001";
             db->GetDocFilename(id);
         },
         {"SELECT LOCATION, DOC_FNAME FROM doc_reg"}},
    };
    for (const auto &c : cases) {
        const std::uint64_t before = hostkit::statementCount();
        hostkit::StatementLog log;
        c.action();
        const QStringList texts = log.texts();
        EXPECT_EQ(hostkit::statementCount() - before, std::uint64_t(texts.size())) << c.what;
        // A server transaction also takes the project's writer lock.
        QStringList begun;
        for (const QString &t : texts)
            for (const QString &b : c.begins)
                if (t.startsWith(b, Qt::CaseInsensitive) && !begun.contains(b)) begun << b;
        EXPECT_EQ(begun, c.begins) << c.what << ": " << texts.join(" | ").toStdString();
    }

    // A new keytag: the counter's steps within the write lock, each counted.
    {
        hostkit::StatementLog log;
        db->GetNextID("KEYTAG");
        const QStringList texts = log.texts();
        EXPECT_TRUE(texts.first().startsWith("BEGIN")) << texts.join(" | ").toStdString();
        EXPECT_EQ(texts.last(), "COMMIT");
        EXPECT_EQ(log.countStartingWith("UPDATE id_counter"), 1);
    }

    // An updatable recordset on the project's connection, as the stream manager opens one: its reads of
    // the catalogue, its select, and a cell written back with the read of what the table stored.
    {
        hostkit::StatementLog log;
        data::Recordset records;
        records.open(QString("select KEYTAG, MODE_DESC from stream where STREAM_ID = '%1'").arg(keytagOf("S-101")),
                     db->connection());
        const int opened = log.count();
        EXPECT_GE(opened, 2) << log.texts().join(" | ").toStdString();
        EXPECT_EQ(log.countStartingWith("select KEYTAG, MODE_DESC"), 1);
        log.clear();
        records.setValue(1, Variant(QStringLiteral("Changed")));
        EXPECT_EQ(log.countStartingWith("UPDATE"), 1) << log.texts().join(" | ").toStdString();
        EXPECT_EQ(log.countStartingWith("SELECT"), 1) << log.texts().join(" | ").toStdString();
    }

    // Counting goes on without a log; the texts are kept only while one is open.
    const std::uint64_t before = hostkit::statementCount();
    db->ExecuteSQL("update tag_reg set DESCRIPTION = DESCRIPTION where KEYTAG = 'nobody'");
    EXPECT_EQ(hostkit::statementCount(), before + 1);
}

} // namespace
} // namespace projectdb_test
