// The stream manager from the command line: a scripted session creates a stream, gives it a record and
// removes another stream; the project holds the result afterwards.
#include "cli_fixture.h"

#include <QSqlQuery>

namespace clitest {
namespace {

// Runs the streams command with a script against the sample project, then reads the project
// database directly to see what was kept. streamRows() gives one "tag/mode" text per stream
// record, which the session test compares as a whole list. The other test checks the refusals.
QStringList streamRows(hostkit::ProjectDatabase &db)
{
    QStringList rows;
    QSqlQuery q(db.connection());
    // The left join keeps a stream without records, shown as "-". Ordering by rowid puts Normal
    // before Max, as stored, not by name.
    EXPECT_TRUE(q.exec(
        "select t.TAG_NO, coalesce(s.OPER_MODE, '-') from tag_reg t left join stream s on s.STREAM_ID = t.KEYTAG "
        "where t.TAG_TYPE = 'QM_STREAM' order by t.TAG_NO, s.rowid"));
    while (q.next()) rows << q.value(0).toString() + "/" + q.value(1).toString();
    return rows;
}

TEST_F(CommandLineTool, AStreamSessionCreatesAStreamWithARecordAndRemovesAnother)
{
    const QString scriptFile = project_.file("streams.json");
    QFile f(scriptFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Rows count from 0. With S-300 there are six streams, so it is row 5, and row 0 is the one
    // removed. The prompt and the answer are given ahead of the clicks that need them.
    f.write(R"([
        {"prompt": {"tagno": "S-300"}},
        {"click": "btnNew"},
        {"choose": "lbStreams", "row": 5},
        {"click": "cmdAddRec"},
        {"snapshot": "with a record"},
        {"answer": "Yes"},
        {"choose": "lbStreams", "row": 0},
        {"click": "btnRemove"},
        {"click": "btnClose"}
    ])");
    f.close();
    const Outcome r = run("component-dialogs", {"streams", "--project", "Sample", "--script", scriptFile});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject transcript = transcriptOf(r);
    EXPECT_TRUE(transcript.value("errors").toArray().isEmpty()) << r.out.toStdString();

    const auto db = project_.open();
    // "S-300/-" here would mean that the stream was created but its record was not.
    EXPECT_EQ(streamRows(*db),
              QStringList({"S-102/Normal", "S-102/Max", "S-103/Normal", "S-103/Turndown", "S-104/Normal", "S-104/Max",
                           "S-105/Normal", "S-105/Turndown", "S-300/New"}));
}

TEST_F(CommandLineTool, TheStreamsCommandNeedsAProjectThatOpens)
{
    const struct {
        QStringList args;
        const char *says;
    } cases[] = {
        {{"streams"}, "--project is required"},
        {{"streams", "--project", "NoSuchProject", "--script", "x.json"}, "x.json"},
    };
    // The second case must name the script file in its message, although its project is unknown
    // too.
    for (const auto &c : cases) {
        const Outcome r = run("component-dialogs", c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
}

} // namespace
} // namespace clitest
