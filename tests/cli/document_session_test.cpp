// A scripted session on the pump's documents from the command line: a link added through the
// select-document dialog is in the project even though the pump dialog is cancelled, and the transcript
// shows what the dialogs asked of the host (help: file and topic; the viewer: the file).
#include "cli_fixture.h"

#include <QSqlQuery>

namespace {

using clitest::CommandLineTool;
using clitest::Outcome;

// Calls keep the order of the transcript, so index 0 is the first call of that kind the session
// made.
QList<QJsonObject> callsOf(const QJsonObject &transcript, const QString &what)
{
    QList<QJsonObject> calls;
    for (const QJsonValue &v : transcript.value(QStringLiteral("messages")).toArray())
        if (v.toObject().value(QStringLiteral("what")).toString() == what) calls << v.toObject();
    return calls;
}

TEST_F(CommandLineTool, AddingALinkAndCancellingThePumpKeepsTheLinkRow)
{
    // Row 8 of the register, sorted by name, is SPEC-PIP (D0005); the pump has no link to it yet.
    const Outcome r = edit(R"([{"tab": "Associated Docs"}, {"click": "btnAddLink"}, {"wait": "Select Document"},
                               {"click": "btnHelp"}, {"choose": "grdDocuments", "row": 8}, {"click": "btnOk"},
                               {"snapshot": "linked"},
                               {"click": "btnHelp"},
                               {"choose": "Doc_name", "row": 0}, {"prompt": {"opened": true}}, {"click": "btnView"},
                               {"click": "btnCancel"}])");
    // A cancelled edit exits with 1 but still prints its transcript, which is why it can be parsed
    // here.
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QJsonObject transcript = transcriptOf(r);
    EXPECT_EQ(transcript.value(QStringLiteral("errors")).toArray(), QJsonArray());
    EXPECT_EQ(transcript.value(QStringLiteral("dataList")), QJsonValue(QJsonArray()));

    // Opened after the tool has exited, so the query sees what was left in the database file, not
    // what the dialog held in memory.
    const auto db = project_.open();
    QSqlQuery q(db->connection());
    q.prepare(QStringLiteral("SELECT DOC_ID FROM doc_link WHERE KEYTAG = ? ORDER BY rowid"));
    q.addBindValue(pump_.keytag);
    ASSERT_TRUE(q.exec());
    QStringList linked;
    while (q.next()) linked << q.value(0).toString();
    // Ordering by rowid puts the link added last at the end: D0005 follows the three the pump
    // already had.
    EXPECT_EQ(linked, (QStringList{"D0001", "D0003", "D0006", "D0005"}));

    // The same four links by name, as the pump dialog listed them after the select dialog closed
    // and before the cancel. SPEC-PIP stands last, as D0005 does in the table.
    QStringList listed;
    const QJsonArray controls = transcript.value(QStringLiteral("snapshots"))
                                    .toObject()
                                    .value(QStringLiteral("linked"))
                                    .toObject()
                                    .value(QStringLiteral("controls"))
                                    .toArray();
    for (const QJsonValue &c : controls)
        if (c.toObject().value(QStringLiteral("name")).toString() == QLatin1String("Doc_name"))
            for (const QJsonValue &e : c.toObject().value(QStringLiteral("list")).toArray()) listed << e.toString();
    EXPECT_EQ(listed, (QStringList{"PID-001", "DS-P-101", "MAN-P-101", "SPEC-PIP"}));

    const QList<QJsonObject> help = callsOf(transcript, QStringLiteral("help"));
    // An assertion, not an expectation, since the loop below indexes both entries.
    ASSERT_EQ(help.size(), 2);
    const QString helpFile = project_.home() + QStringLiteral("/shared/Help\\dovcom.chm");
    // In script order: btnHelp is first clicked in the select dialog and then, after its OK, in
    // the pump dialog. The same button name thus yields two windows and two topics of one help
    // file.
    const struct {
        const char *window;
        int context;
    } expected[] = {{"frmSelectDocFromReg", 1017}, {"Qm_EqPmp", 1016}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(help[i].value(QStringLiteral("window")).toString(), QString::fromLatin1(expected[i].window));
        EXPECT_EQ(help[i].value(QStringLiteral("path")).toString(), helpFile);
        EXPECT_EQ(help[i].value(QStringLiteral("command")).toInt(), 15);
        EXPECT_EQ(help[i].value(QStringLiteral("context")).toInt(), expected[i].context);
    }

    // The script gives the answer {"opened": true} before it clicks btnView, so the reply is ready
    // when the viewer is asked for. Row 0 of Doc_name is PID-001, hence the file pid-001.svg
    // below.
    const QList<QJsonObject> viewer = callsOf(transcript, QStringLiteral("prompt"));
    ASSERT_EQ(viewer.size(), 1);
    EXPECT_EQ(viewer[0].value(QStringLiteral("kind")).toString(), QStringLiteral("document-viewer"));
    EXPECT_EQ(viewer[0].value(QStringLiteral("request")).toObject().value(QStringLiteral("file")).toString(),
              QDir(project_.projectFolder()).filePath(QStringLiteral("docs/pid-001.svg")));
}

} // namespace
