// serve as a host in another language drives it: one process, many requests, one dialogs object.
#include "cli_fixture.h"

#include <QJsonDocument>

namespace {

using clitest::CommandLineTool;
using clitest::Outcome;

// Drives the serve command as a child process: requests go in as one JSON object per line, and
// each line that comes back is parsed into an object. The fixture's serve() writes the whole
// input, closes the child's input and returns exit code, output and errors; responsesOf() keeps
// the responses in output order, so the tests pair them with the requests by position. One test
// checks a session of edits against separate edit commands run on a second sample project. The
// others check that bad requests are answered one by one, and that close ends the session.
QByteArray line(const QJsonObject &request) { return QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n'; }

QList<QJsonObject> responsesOf(const QByteArray &out)
{
    // A line that does not parse fails the test but still adds an empty object, so the responses
    // after it keep their positions.
    QList<QJsonObject> responses;
    for (const QByteArray &text : out.split('\n')) {
        // Output that ends in a newline splits into one empty last piece, which is no response.
        if (text.isEmpty()) continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << "not a JSON response line: " << text.toStdString();
        responses << doc.object();
    }
    return responses;
}

// One edit of the sequence: a component of a tag type and what the person does in its dialog.
struct EditCase {
    // Picks the component through first() and also goes into the request and the command line as
    // the tag type.
    const char *tagType;
    // JSON text of an array of steps. The request embeds it parsed, while the edit command reads
    // the same bytes from a file.
    const char *script;
};

class ServeCommand : public CommandLineTool {
protected:
    // Runs one whole session and returns once the process has ended. The caller supplies all
    // requests up front, so no request can depend on an earlier response.
    Outcome serve(const QByteArray &input) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("COMPONENTDIALOGS_HOME"), project_.home());
        // The child starts from the environment of whoever runs the tests, so these two are
        // dropped to keep that person's settings out of the session.
        env.remove(QStringLiteral("COMPONENTDIALOGS_PROJECTS"));
        env.remove(QStringLiteral("COMPONENTDIALOGS_HOST_INI"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/component-dialogs"),
                      {QStringLiteral("serve")});
        process.write(input);
        // QProcess closes the channel only after the buffered input is written. The end of input
        // is what lets a session without a close request finish; without it the wait below would
        // run to its limit.
        process.closeWriteChannel();
        Outcome r;
        // Long enough for any machine; a hang is a fault of its own.
        if (!process.waitForFinished(180000)) {
            // Killing is asynchronous, so the second wait makes sure the process is gone before
            // its QProcess is destroyed.
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "serve did not finish";
            return r;
        }
        // An exit code means something only after a normal exit. A crash becomes -1, so it cannot
        // pass for success.
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = process.readAllStandardOutput();
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    // Opens the project anew on each call, so the list shows what the project holds at that
    // moment.
    QJsonArray dataListOf(const clitest::SampleProject &project, const hostkit::ComponentRow &row) const
    {
        const auto db = project.open();
        return driver::dataListToJson(*hostkit::buildDataList(*db, row.keytag));
    }
};

// Ten edits in one process answer as ten separate edit commands do; the tag-change state of a renumber
// reaches the OK of that edit only: neither the cancelled edit after it nor the OK after a renumber that
// was cancelled reports it.
TEST_F(ServeCommand, TenEditsInOneProcessAnswerAsTenEditCommands)
{
    const EditCase cases[] = {
        {"QM_EQVES", R"([{"type": "Edesc", "text": "Feed surge vessel, revamped"}, {"click": "btnOk"}])"},
        {"QM_EQPMP", R"([{"prompt": {"tagno": "P-105B"}}, {"click": "ctrlbtn"}, {"click": "btnOk"}])"},
        {"QM_MOTOR", R"([{"type": "Edesc", "text": "Never stored"}, {"key": "Esc"}])"},
        {"QM_EQEXC", R"([{"prompt": {"tagno": "E-109"}}, {"click": "ctrlbtn"}, {"key": "Esc"}])"},
        {"QM_EQUIP", R"([{"click": "btnOk"}])"},
        {"QM_EQTWR", R"([{"type": "Edesc", "text": "Stabiliser \"C\" — ümlaut"}, {"click": "btnOk"}])"},
        {"QM_EQDRM", R"([{"click": "btnOk"}])"},
        {"QM_EQMIX", R"([{"key": "Esc"}])"},
        {"QM_EQTNK", R"([{"type": "Edesc", "text": ""}, {"click": "btnOk"}])"},
        {"QM_EQDRV", R"([{"click": "btnOk"}])"},
    };

    // The same edits, one edit command each, on a project of their own.
    QList<QJsonObject> expected;
    // The init request carries a text id and takes response 0, so the edit at index i is answered
    // by response i + 1.
    QByteArray requests = line({{"id", "open"}, {"request", "init"}, {"project", project_.projectFolder()}});
    clitest::SampleProject separate;
    ASSERT_TRUE(separate.created());
    int id = 0;
    for (const EditCase &c : cases) {
        const QString tagType = QString::fromLatin1(c.tagType);
        const QJsonArray list = dataListOf(project_, project_.first(tagType));
        // By the tenth case the separate project has been through nine edit commands while
        // project_ has seen none. Equality therefore also needs the earlier edits to have left
        // this component's list as it was.
        ASSERT_EQ(list, dataListOf(separate, separate.first(tagType))) << "both projects start alike";
        const QJsonArray script = QJsonDocument::fromJson(c.script).array();
        // Text that does not parse gives an empty array, so a mistyped script stops the test here
        // and is not sent as a script without steps.
        ASSERT_FALSE(script.isEmpty()) << c.script;
        // The ids run from 1 to 10 in the order of the cases. The requests are only gathered here;
        // they are sent together after the loop.
        requests +=
            line({{"id", ++id}, {"request", "edit"}, {"tagType", tagType}, {"dataList", list}, {"script", script}});

        const QString listFile = separate.file(QStringLiteral("list.json"));
        const QString scriptFile = separate.file(QStringLiteral("script.json"));
        QFile f(listFile);
        // Both files are reused by every case, so the old content must go, or a shorter list would
        // keep the tail of a longer one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(list).toJson());
        f.close();
        QFile s(scriptFile);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
        s.write(c.script);
        // Closing flushes the file; the child process started next has to find the whole script in
        // it.
        s.close();
        const Outcome one =
            run(QStringLiteral("component-dialogs"), {"edit", "--project", separate.projectFolder(), "--tag-type",
                                                      tagType, "--data-list", listFile, "--script", scriptFile});
        // Only exit code 2 is ruled out. Three of the cases end with Esc, and whatever other code
        // a cancelled edit gives is accepted.
        ASSERT_NE(one.exitCode, 2) << c.tagType << ": " << one.err.toStdString();
        expected << transcriptOf(one);
    }

    const Outcome r = serve(requests);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<QJsonObject> responses = responsesOf(r.out);
    // Ten edits and the init make eleven responses. This must hold before the loop indexes them.
    ASSERT_EQ(responses.size(), qsizetype(std::size(cases)) + 1) << r.out.toStdString();
    EXPECT_EQ(responses.at(0), QJsonObject({{"id", "open"}, {"ok", true}}));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(cases[i].tagType);
        const QJsonObject &response = responses.at(i + 1);
        EXPECT_EQ(response.value("id"), QJsonValue(int(i + 1)));
        EXPECT_EQ(response.value("ok"), QJsonValue(true)) << response.value("error").toString().toStdString();
        // A copy, because take() removes what it returns. Once result and dataList are taken out,
        // the rest must equal the response's nested transcript, so that comparison has to come
        // last.
        QJsonObject transcript = expected.at(i);
        EXPECT_EQ(response.value("result"), transcript.take("result"));
        EXPECT_EQ(response.value("dataList"), transcript.take("dataList"));
        EXPECT_EQ(response.value("transcript").toObject(), transcript);
    }

    // What the sequence is there to show, stated plainly.
    const QJsonArray pump = responses.at(2).value("dataList").toArray();
    // The pump is case 1, hence response 2. It was renumbered to P-105B, and PREV_TAG must name
    // the number it has in the project.
    EXPECT_EQ(valueIn(pump, "PREV_TAG"), QJsonValue(project_.first("QM_EQPMP").tagNo));
    EXPECT_EQ(responses.at(3).value("dataList"), QJsonValue(QJsonArray())) << "the cancelled edit hands back nothing";
    const hostkit::ComponentRow package = project_.first("QM_EQUIP");
    // The package is case 4, hence response 5. It comes straight after the exchanger whose
    // renumber to E-109 was cancelled with Esc.
    const QJsonArray packageList = responses.at(5).value("dataList").toArray();
    EXPECT_EQ(valueIn(packageList, "TAG_NO"), QJsonValue(package.tagNo));
    EXPECT_EQ(valueIn(packageList, "PREV_TAG"), valueIn(dataListOf(separate, package), "PREV_TAG"))
        << "the renumber cancelled before it does not reach this OK";
}

// Each bad request gets its own error response, with its id where it has one, and the next is served.
TEST_F(ServeCommand, BadRequestsAreAnsweredAndTheProcessCarriesOn)
{
    struct Bad {
        // Raw bytes, because some of the requests are not valid JSON and could not be built from
        // an object.
        QByteArray line;
        // Null where the request gave no usable id.
        QJsonValue id;
        // Empty means that the request must succeed.
        const char *error; // the start of the error text
    };
    const QJsonArray pump = dataListOf(project_, pump_);
    const QByteArray pumpText = QJsonDocument(pump).toJson(QJsonDocument::Compact);
    // The order matters. The edit with id 2 must come before any project is open, the init with id
    // 3 fails, and the one with id 4 opens Sample, so the later edits get past that check and fail
    // for reasons of their own.
    const Bad cases[] = {
        {"{\"id\": 1, \"request\": \"init\"", QJsonValue::Null, "request: line 1, column 27: unterminated string"},
        {"[1, 2]", QJsonValue::Null, "request: expected an object"},
        {"{\"id\": 12, \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"dataList\": [[\"Edesc\", \"\\ud800\"]]}", 12,
         "request: line 1, column "},
        {"{\"request\": \"close\"}", QJsonValue::Null, "request: \"id\" must be"},
        {"{\"id\": 2, \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"dataList\": " + pumpText + "}", 2,
         "edit: no project is open"},
        {"{\"id\": 3, \"request\": \"init\", \"project\": \"Nowhere\"}", 3, "init: "},
        {"{\"id\": 4, \"request\": \"init\", \"project\": \"Sample\"}", 4, ""},
        {"{\"id\": 5, \"request\": \"frobnicate\"}", 5, "\"request\" must be one of"},
        {"{\"id\": 6, \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"dataList\": [[\"Edesc\"]]}", 6,
         "edit: dataList: item 1:"},
        {"{\"id\": 7, \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"dataList\": {}}", 7,
         "edit: \"dataList\" must be an array"},
        {"{\"id\": 8, \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"form\": \"QM_EQPMP\", \"dataList\": []}", 8,
         "edit: give either"},
        {"{\"id\": 9, \"request\": \"edit\", \"tagType\": \"QM_NO_SUCH\", \"dataList\": []}", 9,
         "edit: there is no dialog for tag type"},
        {"{\"id\": 10, \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"dataList\": [], \"script\": [7]}", 10,
         "edit: script: step 1:"},
        {"{\"id\": 11, \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"dataList\": [], \"script\": [{\"fly\": 1}]}",
         11, "edit: the script was refused"},
        {"{\"id\": \"last\", \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"dataList\": " + pumpText
             + ", \"script\": [{\"type\": \"Edesc\", \"text\": \"After the errors\"}, {\"click\": \"btnOk\"}]}",
         "last", ""},
    };
    QByteArray input;
    for (const Bad &c : cases) input += c.line + '\n';
    const Outcome r = serve(input);
    // Refused requests do not change the exit code of the process; it stays 0.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<QJsonObject> responses = responsesOf(r.out);
    ASSERT_EQ(responses.size(), qsizetype(std::size(cases))) << r.out.toStdString() << r.err.toStdString();
    for (qsizetype i = 0; i < responses.size(); ++i) {
        SCOPED_TRACE(cases[i].line.toStdString());
        const QJsonObject &response = responses.at(i);
        // A missing id would read as undefined, which is not equal to Null, so the response has to
        // carry an explicit null.
        EXPECT_EQ(response.value("id"), cases[i].id);
        const QString error = QString::fromUtf8(cases[i].error);
        EXPECT_EQ(response.value("ok"), QJsonValue(error.isEmpty()));
        if (!error.isEmpty()) {
            EXPECT_TRUE(response.value("error").toString().startsWith(error))
                << response.value("error").toString().toStdString();
        }
    }
    // The last edit really ran after all the refusals: the text it typed is in the list it handed
    // back.
    EXPECT_EQ(valueIn(responses.last().value("dataList").toArray(), "Edesc"), QJsonValue("After the errors"));
}

// close ends the process after its own response; what follows it is not read.
TEST_F(ServeCommand, CloseAnswersAndEnds)
{
    // The second request would be valid on its own, so a process that read on would give a second
    // response.
    const Outcome r =
        serve("{\"id\": 1, \"request\": \"close\"}\n{\"id\": 2, \"request\": \"init\", \"project\": \"Sample\"}\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<QJsonObject> responses = responsesOf(r.out);
    ASSERT_EQ(responses.size(), 1) << r.out.toStdString();
    EXPECT_EQ(responses.at(0), QJsonObject({{"id", 1}, {"ok", true}}));
}

} // namespace
