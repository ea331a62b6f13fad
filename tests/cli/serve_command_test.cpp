// serve as a host in another language drives it: one process, many requests, one dialogs object.
#include "cli_fixture.h"

#include "driver/jsonerror.h"

#include <QJsonDocument>
#include <QRegularExpression>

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
    QByteArray requests = line({{"id", "open"}, {"request", "init"}, {"project", project_.projectFolder()}});
    clitest::SampleProject separate;
    ASSERT_TRUE(separate.created());
    int id = 0;
    for (const EditCase &c : cases) {
        const QString tagType = QString::fromLatin1(c.tagType);
        const QJsonArray list = dataListOf(project_, project_.first(tagType));
        ASSERT_EQ(list, dataListOf(separate, separate.first(tagType))) << "both projects start alike";
        const QJsonArray script = QJsonDocument::fromJson(c.script).array();
        ASSERT_FALSE(script.isEmpty()) << c.script;
        requests +=
            line({{"id", ++id}, {"request", "edit"}, {"tagType", tagType}, {"dataList", list}, {"script", script}});

        const QString listFile = separate.file(QStringLiteral("list.json"));
        const QString scriptFile = separate.file(QStringLiteral("script.json"));
        QFile f(listFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(list).toJson());
        f.close();
        QFile s(scriptFile);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
        s.write(c.script);
        s.close();
        const Outcome one =
            run(QStringLiteral("component-dialogs"), {"edit", "--project", separate.projectFolder(), "--tag-type",
                                                      tagType, "--data-list", listFile, "--script", scriptFile});
        ASSERT_NE(one.exitCode, 2) << c.tagType << ": " << one.err.toStdString();
        expected << transcriptOf(one);
    }

    const Outcome r = serve(requests);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<QJsonObject> responses = responsesOf(r.out);
    ASSERT_EQ(responses.size(), qsizetype(std::size(cases)) + 1) << r.out.toStdString();
    EXPECT_EQ(responses.at(0).value("id"), QJsonValue("open"));
    EXPECT_EQ(responses.at(0).value("ok"), QJsonValue(true));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(cases[i].tagType);
        const QJsonObject &response = responses.at(i + 1);
        EXPECT_EQ(response.value("id"), QJsonValue(int(i + 1)));
        EXPECT_EQ(response.value("ok"), QJsonValue(true)) << response.value("error").toString().toStdString();
        QJsonObject transcript = expected.at(i);
        EXPECT_EQ(response.value("result"), transcript.take("result"));
        EXPECT_EQ(response.value("dataList"), transcript.take("dataList"));
        EXPECT_EQ(response.value("transcript").toObject(), transcript);
    }

    // What the sequence is there to show, stated plainly.
    const QJsonArray pump = responses.at(2).value("dataList").toArray();
    EXPECT_EQ(valueIn(pump, "PREV_TAG"), QJsonValue(project_.first("QM_EQPMP").tagNo));
    EXPECT_EQ(responses.at(3).value("dataList"), QJsonValue(QJsonArray())) << "the cancelled edit hands back nothing";
    const hostkit::ComponentRow package = project_.first("QM_EQUIP");
    const QJsonArray packageList = responses.at(5).value("dataList").toArray();
    EXPECT_EQ(valueIn(packageList, "TAG_NO"), QJsonValue(package.tagNo));
    EXPECT_EQ(valueIn(packageList, "PREV_TAG"), valueIn(dataListOf(separate, package), "PREV_TAG"))
        << "the renumber cancelled before it does not reach this OK";
}

// Each bad request gets its own error response, with its id where it has one, and the next is served.
TEST_F(ServeCommand, BadRequestsAreAnsweredAndTheProcessCarriesOn)
{
    struct Bad {
        QByteArray line;
        QJsonValue id;
        const char *error; // the start of the error text
    };
    const QJsonArray pump = dataListOf(project_, pump_);
    const QByteArray pumpText = QJsonDocument(pump).toJson(QJsonDocument::Compact);
    const Bad cases[] = {
        {"{\"id\": 1, \"request\": \"init\"", QJsonValue::Null, "request: line 1, column 27: unterminated string"},
        {"[1, 2]", QJsonValue::Null, "request: expected an object"},
        {"{\"id\": 12, \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"dataList\": [[\"Edesc\", \"\\ud800\"]]}", 12,
         "request: line 1, column "},
        {"{\"request\": \"loadAllForms\"}", QJsonValue::Null, "loadAllForms: no project is open"},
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
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<QJsonObject> responses = responsesOf(r.out);
    ASSERT_EQ(responses.size(), qsizetype(std::size(cases))) << r.out.toStdString() << r.err.toStdString();
    for (qsizetype i = 0; i < responses.size(); ++i) {
        SCOPED_TRACE(cases[i].line.toStdString());
        const QJsonObject &response = responses.at(i);
        EXPECT_EQ(response.value("id"), cases[i].id);
        const QString error = QString::fromUtf8(cases[i].error);
        EXPECT_EQ(response.value("ok"), QJsonValue(error.isEmpty()));
        if (!error.isEmpty()) {
            EXPECT_TRUE(response.value("error").toString().startsWith(error))
                << response.value("error").toString().toStdString();
        }
    }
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

// The JSON text of a value as it stands in a request: a path with any character in it.
QByteArray jsonText(const QString &text)
{
    return QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

// The responses as written, one line each, for what their parsed form no longer shows (the digits of an id).
QList<QByteArray> linesOf(const QByteArray &out)
{
    QList<QByteArray> lines = out.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Every request is answered with the id as the host wrote it: one without an id is carried out all the
// same, and an id that is neither a text nor a number, or no valid text, comes back as null.
TEST_F(ServeCommand, EveryRequestIsAnsweredWithItsOwnId)
{
    struct IdCase {
        QByteArray id;       // the member's JSON text; "" leaves the member out
        QByteArray answered; // the id's JSON text in the response
        bool ok;
        bool warned; // the response says that the id was not one
    };
    const IdCase cases[] = {
        {"", "null", true, false},
        {"null", "null", true, false},
        {"true", "null", true, true},
        {"false", "null", true, true},
        {"[1]", "null", true, true},
        {"{\"n\": 1}", "null", true, true},
        {"\"\\ud800\"", "null", false, false},
        {"7", "7", true, false},
        {"9007199254740993", "9007199254740993", true, false},
        {"-9007199254740993", "-9007199254740993", true, false},
        {"123456789012345678901234567890", "123456789012345678901234567890", true, false},
        {"12.50", "12.50", true, false},
        {"1E+2", "1E+2", true, false},
        {"\"host-1\"", "\"host-1\"", true, false},
        {"\"\\ufeffhost-2\"", "\"\\ufeffhost-2\"", true, false},
        {"\"\xEF\xBB\xBFhost-3\"", "\"\\ufeffhost-3\"", true, false},
    };
    QByteArray input;
    for (const IdCase &c : cases) {
        // The id last, after a member whose text holds "id" as well.
        input += "{\"request\": \"init\", \"project\": " + jsonText(project_.projectFolder()) + ", \"app\": \"PID\""
                 + (c.id.isEmpty() ? QByteArray() : ", \"id\": " + c.id) + "}\n";
    }
    const Outcome r = serve(input);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<QByteArray> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), qsizetype(std::size(cases))) << r.out.toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(cases[i].id.toStdString());
        EXPECT_TRUE(lines.at(i).startsWith("{\"id\":" + cases[i].answered + ',')) << lines.at(i).toStdString();
        const QJsonObject response = QJsonDocument::fromJson(lines.at(i)).object();
        EXPECT_EQ(response.value("ok"), QJsonValue(cases[i].ok)) << lines.at(i).toStdString();
        const QJsonArray warnings = response.value("warnings").toArray();
        EXPECT_EQ(!warnings.isEmpty(), cases[i].warned) << lines.at(i).toStdString();
        if (cases[i].warned) {
            EXPECT_TRUE(warnings.at(0).toString().contains("\"id\" must be a text or a number"))
                << lines.at(i).toStdString();
        }
    }
}

// A member that no request of that kind has is named in a warning of the response, with the member meant
// where only its case is wrong; the request is carried out or refused as it would be without it.
TEST_F(ServeCommand, UnknownMembersAreWarnedOf)
{
    struct MemberCase {
        QByteArray line;
        bool ok;
        QStringList warnedOf; // each warning, in order, contains the text
    };
    const QByteArray project = jsonText(project_.projectFolder());
    const QByteArray pump = QJsonDocument(dataListOf(project_, pump_)).toJson(QJsonDocument::Compact);
    const MemberCase cases[] = {
        {"{\"id\": 1, \"request\": \"init\", \"project\": " + project + ", \"application\": \"PID\"}",
         true,
         {"\"application\""}},
        {"{\"id\": 2, \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"datalist\": " + pump
             + ", \"script\": [{\"click\": \"btnOk\"}]}",
         false,
         {"\"datalist\" (did you mean \"dataList\"?)"}},
        {"{\"id\": 3, \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"dataList\": " + pump
             + ", \"script\": [{\"click\": \"btnOk\"}], \"Script\": [], \"force\": true}",
         true,
         {"\"Script\" (did you mean \"script\"?)", "\"force\""}},
        {"{\"id\": 4, \"request\": \"loadAllForms\", \"forms\": [\"QM_EQPMP\"]}", true, {"\"forms\""}},
        {"{\"id\": 5, \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"dataList\": " + pump
             + ", \"script\": [{\"click\": \"btnOk\"}]}",
         true,
         {}},
        {"{\"id\": 6, \"request\": \"close\", \"now\": true}", true, {"\"now\""}},
    };
    QByteArray input;
    for (const MemberCase &c : cases) input += c.line + '\n';
    const Outcome r = serve(input);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<QJsonObject> responses = responsesOf(r.out);
    ASSERT_EQ(responses.size(), qsizetype(std::size(cases))) << r.out.toStdString();
    for (qsizetype i = 0; i < responses.size(); ++i) {
        SCOPED_TRACE(cases[i].line.left(120).toStdString());
        const QJsonObject &response = responses.at(i);
        EXPECT_EQ(response.value("ok"), QJsonValue(cases[i].ok)) << response.value("error").toString().toStdString();
        const QJsonArray warnings = response.value("warnings").toArray();
        EXPECT_EQ(response.contains("warnings"), !cases[i].warnedOf.isEmpty());
        ASSERT_EQ(warnings.size(), cases[i].warnedOf.size()) << QJsonDocument(warnings).toJson().toStdString();
        for (qsizetype w = 0; w < warnings.size(); ++w) {
            EXPECT_TRUE(warnings.at(w).toString().contains(cases[i].warnedOf.at(w)))
                << warnings.at(w).toString().toStdString();
        }
    }
    EXPECT_EQ(valueIn(responses.at(2).value("dataList").toArray(), "TAG_NO"), QJsonValue(pump_.tagNo));
}

// init answers, whether the project opens or not, with the version of the protocol and of the library.
TEST_F(ServeCommand, InitAnswersWithTheProtocolAndLibraryVersions)
{
    const Outcome r = serve("{\"id\": 1, \"request\": \"init\", \"project\": \"Nowhere\"}\n"
                            "{\"id\": 2, \"request\": \"init\", \"project\": \"Sample\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<QJsonObject> responses = responsesOf(r.out);
    ASSERT_EQ(responses.size(), 2) << r.out.toStdString();
    static const QRegularExpression version(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"));
    for (const QJsonObject &response : responses) {
        SCOPED_TRACE(response.value("id").toInt());
        EXPECT_EQ(response.value("protocolVersion"), QJsonValue(1));
        EXPECT_TRUE(version.match(response.value("libraryVersion").toString()).hasMatch())
            << QJsonDocument(response).toJson().toStdString();
    }
    EXPECT_EQ(responses.at(0).value("ok"), QJsonValue(false));
    EXPECT_EQ(responses.at(1).value("ok"), QJsonValue(true));
}

// Where nobody can see a dialog, an edit that a person would have to answer is refused at once instead of
// waiting for ever: no script, a null one, or one under a misspelt name.
TEST_F(ServeCommand, AnEditNobodyCanSeeIsRefused)
{
    const QByteArray pump = QJsonDocument(dataListOf(project_, pump_)).toJson(QJsonDocument::Compact);
    const QByteArray edits[] = {
        "",
        ", \"script\": null",
        ", \"scirpt\": [{\"click\": \"btnOk\"}]",
    };
    for (const char *platform : {"offscreen", "minimal"}) {
        SCOPED_TRACE(platform);
        QByteArray input = "{\"id\": 0, \"request\": \"init\", \"project\": \"Sample\"}\n";
        int id = 0;
        for (const QByteArray &edit : edits)
            input += "{\"id\": " + QByteArray::number(++id)
                     + ", \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"dataList\": " + pump + edit + "}\n";
        input += "{\"id\": \"after\", \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"dataList\": " + pump
                 + ", \"script\": [{\"click\": \"btnOk\"}]}\n";
        const Outcome r = serve(input, QString::fromLatin1(platform));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QList<QJsonObject> responses = responsesOf(r.out);
        ASSERT_EQ(responses.size(), qsizetype(std::size(edits)) + 2) << r.out.toStdString();
        EXPECT_EQ(responses.at(0).value("ok"), QJsonValue(true));
        for (qsizetype i = 1; i <= qsizetype(std::size(edits)); ++i) {
            SCOPED_TRACE(edits[i - 1].toStdString());
            EXPECT_EQ(responses.at(i).value("id"), QJsonValue(int(i)));
            EXPECT_EQ(responses.at(i).value("ok"), QJsonValue(false));
            EXPECT_TRUE(responses.at(i).value("error").toString().startsWith("edit: nobody can see a dialog"))
                << responses.at(i).value("error").toString().toStdString();
        }
        EXPECT_EQ(responses.last().value("ok"), QJsonValue(true)) << "a scripted edit runs there";
        EXPECT_EQ(responses.last().value("result"), QJsonValue(true));
    }
}

// A raw NUL byte is no part of JSON text: the line that holds one is answered with an error of its own,
// and the lines around it are read as the lines they are.
TEST_F(ServeCommand, ALineWithANulByteIsAnsweredOnItsOwn)
{
    const QByteArray input = QByteArray("{\"id\": 1, \"request\": \"init\", \"project\": \"Sam\0ple\"}\n", 51)
                             + "{\"id\": 2, \"request\": \"init\", \"project\": \"Sample\"}\n" + QByteArray("\0\n", 2)
                             + QByteArray("{\"id\": 3, \"request\": \"loadAllForms\"}\0", 37) + '\n'
                             + "{\"id\": 4, \"request\": \"loadAllForms\"}\n" + QByteArray("\0", 1);
    const Outcome r = serve(input);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<QJsonObject> responses = responsesOf(r.out);
    ASSERT_EQ(responses.size(), 6) << r.out.toStdString();
    const QJsonValue ids[] = {QJsonValue::Null, 2, QJsonValue::Null, QJsonValue::Null, 4, QJsonValue::Null};
    const char *columns[] = {"column 45", "", "column 1", "column 37", "", "column 1"};
    for (qsizetype i = 0; i < responses.size(); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject &response = responses.at(i);
        EXPECT_EQ(response.value("id"), ids[i]);
        const bool nul = *columns[i] != 0;
        EXPECT_EQ(response.value("ok"), QJsonValue(!nul)) << response.value("error").toString().toStdString();
        if (nul) {
            EXPECT_EQ(response.value("error").toString(),
                      QStringLiteral("request: line 1, %1: a NUL byte, which JSON text never holds (in a text it is "
                                     "written \\u0000)")
                          .arg(QLatin1String(columns[i])));
        }
    }
}

// A text that starts with U+FEFF keeps it on its way through serve, in the data list, the script and the
// transcript, whether the request wrote it as itself or escaped; the response writes it escaped, so that
// any JSON reader reads it back.
TEST_F(ServeCommand, ALeadingByteOrderMarkIsKept)
{
    const QByteArray request =
        "{\"id\": 1, \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"dataList\": [[\"TAG_NO\", "
        + jsonText(pump_.tagNo)
        + "], [\"Edesc\", \"\xEF\xBB\xBFraw\"], [\"Remarks\", \"\\ufeffescaped\"], "
          "[\"\xEF\xBB\xBFNOTE\", \"\xEF\xBB\xBF\"]], \"script\": [{\"snapshot\": "
          "\"\\ufeffopened\"}, {\"type\": \"Edesc\", \"text\": \"\\ufeffTyped\"}, "
          "{\"click\": \"btnOk\"}]}\n";
    const Outcome r = serve("{\"id\": 0, \"request\": \"init\", \"project\": \"Sample\"}\n" + request);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<QByteArray> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    EXPECT_FALSE(lines.at(1).contains("\xEF\xBB\xBF")) << "U+FEFF is written escaped: " << lines.at(1).toStdString();
    const QJsonObject response = QJsonDocument::fromJson(lines.at(1)).object();
    ASSERT_EQ(response.value("ok"), QJsonValue(true)) << lines.at(1).toStdString();
    const QString bom(QChar(0xFEFF));
    const QJsonArray list = response.value("dataList").toArray();
    EXPECT_EQ(valueIn(list, "Edesc"), QJsonValue(bom + "Typed"));
    EXPECT_EQ(valueIn(list, "Remarks"), QJsonValue(bom + "escaped"));
    EXPECT_EQ(valueIn(list, bom + "NOTE"), QJsonValue(bom));
    const QJsonObject transcript = response.value("transcript").toObject();
    EXPECT_TRUE(transcript.value("snapshots").toObject().contains(bom + "opened"));
    EXPECT_EQ(transcript.value("steps").toArray().at(1).toObject().value("step").toObject().value("text"),
              QJsonValue(bom + "Typed"));
    // What the dialog showed on opening is the raw value with its mark.
    bool shown = false;
    for (const QJsonValue &control :
         transcript.value("snapshots").toObject().value(bom + "opened").toObject().value("controls").toArray())
        if (control.toObject().value("name") == QJsonValue("Edesc"))
            shown = control.toObject().value("text") == QJsonValue(bom + "raw");
    EXPECT_TRUE(shown);
}

// An edit's data list is read straight from the request's text and written straight into the response;
// every kind of value comes back as a JSON reader reads the request, the plain ones and those left to the
// general reader (numbers with fractions or past 32 bits, escapes, a pair of surrogates) alike.
TEST_F(ServeCommand, EveryKindOfValueComesBackAsTheRequestWroteIt)
{
    const char *const values[] = {R"("plain")",
                                  R"("")",
                                  R"("tab\tquote\"back\\slash\/")",
                                  R"("\u00e9t\u00E9 \u0001")",
                                  R"("\ud83d\ude00 😀")",
                                  "\"caf\xC3\xA9\"",
                                  "7",
                                  "-42",
                                  "0",
                                  "-0",
                                  "1.5",
                                  "12345678901",
                                  "1e3",
                                  "true",
                                  "false",
                                  "null",
                                  R"([["inner", "1"], ["deeper", [["x", 2]]]])",
                                  "[]"};
    QByteArray list = "[[\"TAG_NO\", " + jsonText(pump_.tagNo) + "]";
    int n = 0;
    for (const char *value : values) list += QByteArray(", [\"X") + QByteArray::number(++n) + "\", " + value + "]";
    list += "]";
    for (const bool repeated : {false, true}) {
        SCOPED_TRACE(repeated ? "dataList given twice: the last counts" : "dataList once");
        const QByteArray request = "{\"id\": 1, \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", "
                                   + (repeated ? QByteArray("\"dataList\": [[\"gone\", 1]], ") : QByteArray())
                                   + "\"dataList\": " + list + ", \"script\": [{\"click\": \"btnOk\"}]}\n";
        const Outcome r = serve("{\"id\": 0, \"request\": \"init\", \"project\": \"Sample\"}\n" + request);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QList<QByteArray> lines = linesOf(r.out);
        ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
        const QJsonObject response = QJsonDocument::fromJson(lines.at(1)).object();
        ASSERT_EQ(response.value("ok"), QJsonValue(true)) << lines.at(1).toStdString();
        const QJsonArray back = response.value("dataList").toArray();
        EXPECT_EQ(valueIn(back, "gone"), QJsonValue(QJsonValue::Undefined));
        const QJsonArray sent = QJsonDocument::fromJson(list).array();
        for (int i = 1; i <= n; ++i) {
            const QString name = QStringLiteral("X%1").arg(i);
            EXPECT_EQ(valueIn(back, name), valueIn(sent, name)) << values[i - 1];
        }
    }
}

// A text that is no text after an edit's data list is refused where the request has it, though the list
// before it is read on its own.
TEST_F(ServeCommand, ALoneSurrogateAfterTheDataListIsPlacedInTheRequestAsWritten)
{
    const QByteArray request =
        "{\"id\": 1, \"request\": \"edit\", \"tagType\": \"QM_EQPMP\", \"dataList\": [[\"TAG_NO\", "
        + jsonText(pump_.tagNo)
        + "], [\"Edesc\", \"a long enough description\"]], \"script\": [{\"type\": \"Edesc\", "
          "\"text\": \"\\ud800\"}]}";
    const Outcome r = serve("{\"id\": 0, \"request\": \"init\", \"project\": \"Sample\"}\n" + request + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<QByteArray> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    const QJsonObject response = QJsonDocument::fromJson(lines.at(1)).object();
    EXPECT_EQ(response.value("ok"), QJsonValue(false));
    EXPECT_EQ(response.value("error").toString(), "request: " + driver::describeLoneSurrogate(request));
}

} // namespace
