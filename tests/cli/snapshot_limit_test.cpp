// A session takes a bounded number of snapshots, so a script cannot make a transcript of any size: one
// with more is refused before anything of it runs, naming the first snapshot past the limit.
#include "cli_fixture.h"

#include "driver/session.h"

namespace {

using clitest::CommandLineTool;
using clitest::Outcome;

// Builds a script with as many snapshots as each case asks for, runs it through the edit command
// and checks exit code, error text and transcript, once at the limit and once just past it.
class SnapshotLimit : public CommandLineTool {};

TEST_F(SnapshotLimit, AScriptWithMoreSnapshotsThanTheLimitIsRefused)
{
    // The cases below follow the constant, so this is what fails when its value and the documented
    // number part.
    ASSERT_EQ(driver::MaxSnapshots, 100) << "the limit docs/scripted-sessions.md gives";
    struct Case {
        int snapshots;
        bool refused;
    };
    for (const Case c : {Case{driver::MaxSnapshots, false}, Case{driver::MaxSnapshots + 1, true}}) {
        SCOPED_TRACE(c.snapshots);
        // Typing comes first, so the snapshots start at step 2; its entry in the transcript later
        // tells whether the script began to run.
        QJsonArray script{QJsonObject{{"type", "Edesc"}, {"text", "Looked at often"}}};
        for (int i = 1; i <= c.snapshots; ++i) script.append(QJsonObject{{"snapshot", QStringLiteral("s%1").arg(i)}});
        script.append(QJsonObject{{"click", "btnOk"}});
        const Outcome r = edit(QJsonDocument(script).toJson());
        const QJsonObject transcript = transcriptOf(r);
        const QJsonArray errors = transcript.value("errors").toArray();
        if (!c.refused) {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_EQ(transcript.value("snapshots").toObject().size(), c.snapshots);
            EXPECT_EQ(valueIn(transcript.value("dataList").toArray(), "Edesc"), QJsonValue("Looked at often"));
            continue;
        }
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("the script was refused")) << r.err.toStdString();
        ASSERT_EQ(errors.size(), 1) << QJsonDocument(errors).toJson().toStdString();
        // Steps count from 1 and typing is step 1, so snapshot n is step n + 1. With a limit of
        // 100, snapshot 101 is the first too many and sits at step 102.
        EXPECT_EQ(errors.at(0).toString(), QStringLiteral("step %1: a session takes at most %2 snapshots")
                                               .arg(driver::MaxSnapshots + 2)
                                               .arg(driver::MaxSnapshots));
        EXPECT_TRUE(transcript.value("snapshots").toObject().isEmpty());
        const QJsonObject typed = transcript.value("steps").toArray().at(0).toObject();
        EXPECT_EQ(typed.value("error"), QJsonValue("not run")) << "nothing of it ran";
    }
}

} // namespace
