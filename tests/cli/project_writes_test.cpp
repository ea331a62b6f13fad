// What the tool reports of the writes a session made to the project: a write that failed, the tag-number
// object's own included, ends it with exit 2 (or "ok": false); one that a later attempt made good does
// not; a project whose id cannot be read does not open.
#include "cli_fixture.h"

#include "support/sqlitewritelock.h"

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

namespace clitest {
namespace {

// Makes writes to the sample project fail, runs scripted sessions through the tool, and compares
// what it reports with what reached the database. A write is refused by a trigger named refuse or
// blocked by a lock held while the tool runs. The outcome is read from the exit code and the
// prefixed stderr lines, or from the last JSON response when requests are served, and row counts
// in tag_reg then show whether anything was stored. Triggers and changed rows stay in the project,
// so a test that loops over cases resets them on each pass.
QStringList errorLines(const Outcome &r)
{
    QStringList lines;
    for (const QString &line : r.err.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("component-dialogs: "))) lines << line;
    return lines;
}

class ProjectWrites : public CommandLineTool {
protected:
    void exec(const QString &sql)
    {
        // Declared before the query so that it outlives it: locals are destroyed in reverse order.
        const auto db = project_.open();
        QSqlQuery q(db->connection());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    int count(const QString &sql)
    {
        const auto db = project_.open();
        QSqlQuery q(db->connection());
        // next() is tried only if the statement ran. On failure the test is marked as failed and 0
        // is returned, so a caller expecting 0 does not hide the error.
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return q.value(0).toInt();
    }
    // The response to the last request.
    static QJsonObject lastResponse(const Outcome &r)
    {
        // Responses stand one to a line. Trimming removes the final newline, which would otherwise
        // leave an empty last element.
        const QList<QByteArray> lines = r.out.trimmed().split('\n');
        return QJsonDocument::fromJson(lines.last()).object();
    }
    QJsonObject init() const { return {{"id", 1}, {"request", "init"}, {"project", "Sample"}}; }
    QJsonArray dataListOf(const QString &tagType) const
    {
        const auto db = project_.open();
        return driver::dataListToJson(*hostkit::buildDataList(*db, project_.first(tagType).keytag));
    }
};

const QByteArray NewStream = R"([{"prompt": {"tagno": "S-777"}}, {"answer": "OK"}, {"click": "btnNew"},
                                 {"click": "btnClose"}])";

TEST_F(ProjectWrites, AStreamSessionWhoseWriteFailedExitsTwo)
{
    const struct {
        const char *what;
        const char *refusal; // a trigger that refuses the write, or "" for another program's lock
        QByteArray script;
        const char *said;
    } cases[] = {
        {"the keytag counter of a new stream is refused",
         "CREATE TRIGGER refuse BEFORE UPDATE ON id_counter BEGIN SELECT RAISE(ABORT, 'the disk refused the write'); "
         "END",
         NewStream, "Tag number S-777 was not registered"},
        {"a new stream under another program's lock", "", NewStream, "database is locked"},
        {"a removal under another program's lock", "",
         R"([{"answer": "Yes"}, {"answer": "OK"}, {"choose": "lbStreams", "row": 0}, {"click": "btnRemove"},
             {"click": "btnClose"}])",
         "database is locked"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The trigger of an earlier case is still in the database; IF EXISTS covers the passes
        // where there is none.
        exec("DROP TRIGGER IF EXISTS refuse");
        // Tests the first character: an empty refusal creates no trigger, and the lock below is
        // taken in its place.
        if (*c.refusal) exec(QString::fromLatin1(c.refusal));
        // Taken before the session. Equality afterwards rules out both a stream added and, in the
        // removal case, a stream deleted.
        const int streams = count("SELECT count(*) FROM tag_reg WHERE TAG_TYPE = 'QM_STREAM'");
        // Declared outside the if so that the lock lasts through the tool's run.
        std::unique_ptr<testsupport::SqliteWriteLock> lock;
        if (!*c.refusal) {
            // Taken only after the trigger statements above, which have to write to the same
            // database themselves.
            lock = std::make_unique<testsupport::SqliteWriteLock>(project_.databaseFile());
            // Without the lock the session's write could succeed and the case would test nothing.
            ASSERT_TRUE(lock->held());
        }
        const QString script = writeFile(QStringLiteral("streams.json"), c.script);
        const Outcome r = run("component-dialogs", {"streams", "--project", "Sample", "--script", script});
        // Released before the count below and before the next pass, whose DROP TRIGGER has to
        // write.
        lock.reset();
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        const QStringList lines = errorLines(r);
        // Exactly one line: the failure must be reported, and not twice. It also makes lines[0]
        // below valid.
        ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
        EXPECT_TRUE(lines[0].contains("a write to the project failed")) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String(c.said))) << lines[0].toStdString();
        // The transcript is there as ever, and nothing was written.
        EXPECT_TRUE(transcriptOf(r).value("errors").toArray().isEmpty()) << r.out.toStdString();
        EXPECT_EQ(count("SELECT count(*) FROM tag_reg WHERE TAG_TYPE = 'QM_STREAM'"), streams);
    }
}

TEST_F(ProjectWrites, TheTagNumberObjectsFailedWriteFailsTheServedEdit)
{
    // The process line's stream manager creates a stream; the project refuses its keytag.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON id_counter BEGIN SELECT RAISE(ABORT, 'the disk refused the write'); "
         "END");
    const QJsonArray script = QJsonDocument::fromJson(R"([
        {"prompt": {"tagno": "S-777"}}, {"answer": "OK"},
        {"tab": "Stream Data"}, {"click": "btnStreamManager"}, {"wait": "frmStreamManager"}, {"click": "btnNew"},
        {"click": "btnClose"},
        {"click": "btnOk"}])")
                                  .array();
    const Outcome r = serve({init(),
                             {{"id", 2},
                              {"request", "edit"},
                              {"tagType", "QM_PROCESS"},
                              {"dataList", dataListOf("QM_PROCESS")},
                              {"script", script}}});
    // The exit code stays 0 although the edit failed; when requests are served, the failure is
    // told in the response.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject response = lastResponse(r);
    // The two flags differ here: "result" is true because the dialog was closed with OK, and "ok"
    // is false because a write made during the session failed.
    EXPECT_TRUE(response.value("result").toBool()) << r.out.toStdString();
    EXPECT_FALSE(response.value("ok").toBool()) << r.out.toStdString();
    EXPECT_TRUE(response.value("error").toString().contains("Tag number S-777 was not registered"))
        << response.value("error").toString().toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM tag_reg WHERE TAG_NO = 'S-777'"), 0);
}

TEST_F(ProjectWrites, AnOkThatSucceedsOnASecondTryIsASuccess)
{
    // The project refuses one tag code; the first OK writes it and fails, the tag-number button then
    // gives the component its proper code, and the second OK goes through.
    exec("CREATE TRIGGER refuse BEFORE UPDATE OF TAG_CODE ON tag_reg WHEN NEW.TAG_CODE = 'REFUSED' "
         "BEGIN SELECT RAISE(ABORT, 'the disk refused the write'); END");
    QJsonArray list = dataListOf("QM_EQPMP");
    // Puts the one code the trigger refuses into the data list, so the first OK tries to write it.
    // The loop goes by index because the pair is replaced in the array itself.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).toArray().at(0).toString() == "TAG_CODE") list[i] = QJsonArray{"TAG_CODE", "REFUSED"};
    // The component's own current tag number, which the retried script gives back at the prompt.
    const QString number = project_.first("QM_EQPMP").tagNo;
    const QJsonArray retried{QJsonObject{{"answer", "OK"}},
                             QJsonObject{{"prompt", QJsonObject{{"tagno", number}}}},
                             QJsonObject{{"type", "Edesc"}, {"text", "Spare feed pump"}},
                             QJsonObject{{"click", "btnOk"}},
                             QJsonObject{{"click", "ctrlbtn"}},
                             QJsonObject{{"click", "btnOk"}}};
    // The same failed OK, but left with Cancel and no second attempt, so the failure is still to
    // be reported at the end.
    const QJsonArray abandoned{QJsonObject{{"answer", "OK"}}, QJsonObject{{"type", "Edesc"}, {"text", "Spare"}},
                               QJsonObject{{"click", "btnOk"}}, QJsonObject{{"click", "btnCancel"}}};
    const QString keytag = project_.first("QM_EQPMP").keytag;
    const struct {
        const char *what;
        QJsonArray script;
        bool madeGood;
    } cases[] = {
        {"the second OK went through", retried, true},
        {"cancelled after the failed OK", abandoned, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Gives the row a known code that neither script writes. The trigger lets this through, as
        // it refuses only the value REFUSED.
        exec(QString("UPDATE tag_reg SET TAG_CODE = 'OLD' WHERE KEYTAG = '%1'").arg(keytag));
        {
            SCOPED_TRACE("edit");
            const QString in = writeFile("in.json", QJsonDocument(list).toJson());
            const QString script = writeFile("script.json", QJsonDocument(c.script).toJson());
            const Outcome r = run("component-dialogs", {"edit", "--project", "Sample", "--tag-type", "QM_EQPMP",
                                                        "--data-list", in, "--script", script});
            // The retried script must end with 0 and no error line, the abandoned one with 2 and
            // one line.
            EXPECT_EQ(r.exitCode, c.madeGood ? 0 : 2) << r.err.toStdString();
            EXPECT_EQ(errorLines(r).size(), c.madeGood ? 0 : 1) << r.err.toStdString();
            if (!c.madeGood) {
                EXPECT_TRUE(r.err.contains("the disk refused the write")) << r.err.toStdString();
            }
        }
        // Counts the row only while it still has the code OLD: 0 means the second OK replaced it,
        // 1 that nothing was written.
        EXPECT_EQ(count(QString("SELECT count(*) FROM tag_reg WHERE KEYTAG = '%1' AND TAG_CODE = 'OLD'").arg(keytag)),
                  c.madeGood ? 0 : 1);
        // Resets the code between the two runs; otherwise the count after the served edit could be
        // met by what the first run wrote.
        exec(QString("UPDATE tag_reg SET TAG_CODE = 'OLD' WHERE KEYTAG = '%1'").arg(keytag));
        {
            SCOPED_TRACE("serve");
            const Outcome r = serve(
                {init(),
                 {{"id", 2}, {"request", "edit"}, {"tagType", "QM_EQPMP"}, {"dataList", list}, {"script", c.script}}});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            const QJsonObject response = lastResponse(r);
            EXPECT_EQ(response.value("ok").toBool(), c.madeGood) << r.out.toStdString();
            EXPECT_EQ(response.value("result").toBool(), c.madeGood) << r.out.toStdString();
        }
        EXPECT_EQ(count(QString("SELECT count(*) FROM tag_reg WHERE KEYTAG = '%1' AND TAG_CODE = 'OLD'").arg(keytag)),
                  c.madeGood ? 0 : 1);
    }
}

TEST_F(ProjectWrites, AProjectWhoseIdCannotBeReadDoesNotOpen)
{
    // Renaming the column makes a query for PROJ_ID fail while the table and its data remain.
    exec("ALTER TABLE project RENAME COLUMN PROJ_ID TO OLD_ID");
    const Outcome r = run("component-dialogs", {"list", "--project", "Sample"});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    // The project must be refused before any of the listing is printed.
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    const QStringList lines = errorLines(r);
    ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
    // The message has to name the column, so the user learns what could not be read.
    EXPECT_TRUE(lines[0].contains("PROJ_ID")) << lines[0].toStdString();
}

} // namespace
} // namespace clitest
