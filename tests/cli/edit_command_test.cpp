// The command-line tool as a user runs it: a separate process on a real sample project.
#include "cli_fixture.h"

namespace {

using clitest::CommandLineTool;
using clitest::Outcome;

// Checks one edit from three sides: the transcript on stdout, a snapshot taken while the dialog
// was open, and the file written through --out. All three must agree on the typed text.
TEST_F(CommandLineTool, TypingADescriptionAndPressingOkPrintsTheNewValue)
{
    const QString out = project_.file(QStringLiteral("out.json"));
    // The steps run in the order given, so the snapshot sees the text typed but not yet confirmed.
    // Its name, "typed", is the key under which the transcript files it below "snapshots".
    const Outcome r =
        edit(R"([{"type": "Edesc", "text": "Spare feed pump"}, {"snapshot": "typed"}, {"click": "btnOk"}])",
             {QStringLiteral("--out"), out});
    // Stops here on a failed run, because the checks below would otherwise report a string of
    // missing values instead of the one message on stderr.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject transcript = transcriptOf(r);
    // Compared as a JSON value, not through toBool(), so that a missing "result" or one of another
    // type fails as well.
    EXPECT_EQ(transcript.value(QStringLiteral("result")), QJsonValue(true));
    const QJsonArray list = transcript.value(QStringLiteral("dataList")).toArray();
    EXPECT_EQ(valueIn(list, QStringLiteral("Edesc")), QJsonValue(QStringLiteral("Spare feed pump")));
    // The rest of the component comes back as it went in.
    EXPECT_EQ(valueIn(list, QStringLiteral("KEYTAG")), QJsonValue(pump_.keytag));

    // Stays false when the snapshot, its controls or the Edesc control are missing: each missing
    // key in the chain below gives an empty object or array, and the loop then finds nothing to
    // compare.
    bool seen = false;
    const QJsonArray controls = transcript.value(QStringLiteral("snapshots"))
                                    .toObject()
                                    .value(QStringLiteral("typed"))
                                    .toObject()
                                    .value(QStringLiteral("controls"))
                                    .toArray();
    for (const QJsonValue &c : controls)
        if (c.toObject().value(QStringLiteral("name")).toString() == QLatin1String("Edesc"))
            seen = c.toObject().value(QStringLiteral("text")).toString() == QLatin1String("Spare feed pump");
    EXPECT_TRUE(seen) << "the snapshot shows the typed text in Edesc";

    // Reads the file back with the driver's own reader and turns it into JSON again, so the
    // comparison is of content and not of layout. The ok() check must come before the list is
    // dereferenced.
    const driver::DataListRead written = driver::readDataListFile(out);
    ASSERT_TRUE(written.ok()) << written.error.toStdString();
    EXPECT_EQ(driver::dataListToJson(*written.list), list) << "--out holds the same data list";
}

TEST_F(CommandLineTool, EscapeCancelsWithAnEmptyDataList)
{
    // Text is typed before Esc so that there is an edit to throw away; an untouched dialog would
    // not show that cancelling drops it.
    const Outcome r = edit(R"([{"type": "Edesc", "text": "Never stored"}, {"key": "Esc"}])");
    // Exit status 1 means cancelled. It is kept apart from 0 for OK and from 2, which the bad
    // input cases below expect.
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QJsonObject transcript = transcriptOf(r);
    EXPECT_EQ(transcript.value(QStringLiteral("result")), QJsonValue(false));
    // The key must be present and hold an empty array. Going through toArray() would accept a
    // missing key too, since that also gives an empty array.
    EXPECT_EQ(transcript.value(QStringLiteral("dataList")), QJsonValue(QJsonArray()));
}

// Renumbering through the "..." beside the tag number: OK hands back the new number, the status "REN"
// and the old number; the transcript shows what the prompt was asked and where the focus went.
TEST_F(CommandLineTool, RenumberingThePumpHandsBackTheOldNumber)
{
    // The answer to the prompt stands before the click on ctrlbtn, so it is already in place when
    // the click asks for the number.
    const Outcome r = edit(R"([{"prompt": {"tagno": "P-105B"}}, {"click": "ctrlbtn"}, {"snapshot": "renumbered"},
                               {"click": "btnOk"}])");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject transcript = transcriptOf(r);
    EXPECT_EQ(transcript.value(QStringLiteral("errors")).toArray(), QJsonArray());
    const QJsonArray list = transcript.value(QStringLiteral("dataList")).toArray();
    EXPECT_EQ(valueIn(list, QStringLiteral("TAG_NO")), QJsonValue(QStringLiteral("P-105B")));
    EXPECT_EQ(valueIn(list, QStringLiteral("Proj_stat")), QJsonValue(QStringLiteral("REN")));
    EXPECT_EQ(valueIn(list, QStringLiteral("PREV_TAG")), QJsonValue(pump_.tagNo));
    // The tag code follows the new number: P-105B becomes the parts P, 105 and B, joined by "|"
    // behind the tag type. The request checked below still carries the old code, ending in
    // P|101|A.
    EXPECT_EQ(valueIn(list, QStringLiteral("TAG_CODE")), QJsonValue(QStringLiteral("QM_EQPMP|P|105|B")));

    const QJsonArray calls = transcript.value(QStringLiteral("messages")).toArray();
    // Exactly one entry: the single click asks once, and neither the renumbering nor OK brings up
    // another message.
    ASSERT_EQ(calls.size(), 1);
    const QJsonObject call = calls.first().toObject();
    EXPECT_EQ(call.value(QStringLiteral("kind")).toString(), QStringLiteral("tag-number"));
    const QJsonObject request = call.value(QStringLiteral("request")).toObject();
    // The prompt is handed the number and code from before the change, so the person starts from
    // the present number.
    EXPECT_EQ(request.value(QStringLiteral("tagno")).toString(), pump_.tagNo);
    EXPECT_EQ(request.value(QStringLiteral("tagCode")).toString(), QStringLiteral("QM_EQPMP|P|101|A"));
    EXPECT_EQ(request.value(QStringLiteral("existingTag")), QJsonValue(true));
    EXPECT_EQ(request.value(QStringLiteral("promptMode")), QJsonValue(2));

    // The Tab after the prompt moved on to the status, its text selected as Tab selects it.
    const QJsonObject focus = transcript.value(QStringLiteral("snapshots"))
                                  .toObject()
                                  .value(QStringLiteral("renumbered"))
                                  .toObject()
                                  .value(QStringLiteral("focus"))
                                  .toObject();
    EXPECT_EQ(focus.value(QStringLiteral("name")).toString(), QStringLiteral("Proj_stat"));
    EXPECT_EQ(focus.value(QStringLiteral("selStart")), QJsonValue(0));
    // Three characters from position 0 cover the whole of "REN", the status that the renumbering
    // has just put into this field.
    EXPECT_EQ(focus.value(QStringLiteral("selLength")), QJsonValue(3));

    // The tag code reached the tag register; the number itself is the host's to store.
    EXPECT_EQ(project_.field(pump_.keytag, QStringLiteral("TAG_CODE")), QStringLiteral("QM_EQPMP|P|105|B"));
    EXPECT_EQ(project_.field(pump_.keytag, QStringLiteral("TAG_NO")), pump_.tagNo);
}

// --project takes three forms here: the name, the folder and the database file. Each must lead to
// the same component listing.
TEST_F(CommandLineTool, AProjectFolderOrItsDatabaseServesAsWellAsTheName)
{
    for (const QString &project : {QStringLiteral("Sample"), project_.projectFolder(), project_.databaseFile()}) {
        SCOPED_TRACE(project.toStdString());
        const Outcome r =
            run(QStringLiteral("component-dialogs"), {QStringLiteral("list"), QStringLiteral("--project"), project});
        // A soft check, so that one form that fails does not keep the remaining forms from being
        // tried.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(pump_.tagNo.toUtf8())) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("QM_EQPMP"));
    }
}

// One row of the table below: what goes into bad.json, how the tool is called and what it must
// say. The placeholders are needed because the real paths exist only once the fixture has set up
// its project.
struct BadInput {
    const char *what;
    // Left empty, no bad.json exists during the run. The "missing data list" row relies on that:
    // its {bad} then names a file that is not there.
    QByteArray dataList; // written to bad.json when not empty
    QStringList args;    // {bad} stands for bad.json, {pump} for the good data list
    QStringList mustSay; // texts the message on stderr must contain ({bad} as above)
};

// Each row must end with exit status 2, leave stdout empty and name the faulty file, option or
// value on stderr, so that a caller can tell bad input from a cancelled edit.
TEST_F(CommandLineTool, BadInputIsAnErrorThatNamesTheCulprit)
{
    const QString bad = project_.file(QStringLiteral("bad.json"));
    const QList<BadInput> cases = {
        {"malformed data list",
         "[[\"Edesc\", \"Feed pump\"],\n  [\"Eserv\" \"Water\"]]\n",
         {"edit", "--project", "Sample", "--tag-type", "QM_EQPMP", "--data-list", "{bad}"},
         {"{bad}", "line 2, column 12"}},
        {"data list of the wrong shape",
         "[[\"Edesc\", \"Feed pump\"], [\"Eserv\"]]",
         {"edit", "--project", "Sample", "--tag-type", "QM_EQPMP", "--data-list", "{bad}"},
         {"{bad}", "item 2"}},
        {"missing data list",
         "",
         {"edit", "--project", "Sample", "--tag-type", "QM_EQPMP", "--data-list", "{bad}"},
         {"{bad}"}},
        {"malformed script",
         "[{\"click\": \"btnOk\"},\n {\"click\" \"btnOk\"}]",
         {"edit", "--project", "Sample", "--tag-type", "QM_EQPMP", "--data-list", "{pump}", "--script", "{bad}"},
         {"{bad}", "line 2, column 11"}},
        {"unknown project",
         "",
         {"edit", "--project", "NoSuchPlant", "--tag-type", "QM_EQPMP", "--data-list", "{pump}"},
         {"NoSuchPlant"}},
        {"missing project folder", "", {"list", "--project", "./no-such-folder"}, {"no-such-folder"}},
        {"both a tag type and a form",
         "",
         {"edit", "--project", "Sample", "--tag-type", "QM_EQPMP", "--form", "QM_EQPMP", "--data-list", "{pump}"},
         {"--tag-type", "--form"}},
        {"output into a folder that is not there",
         "",
         {"edit", "--project", "Sample", "--tag-type", "QM_EQPMP", "--data-list", "{pump}", "--out",
          "{bad}/none/out.json"},
         {"{bad}/none/out.json"}},
        {"unknown command", "", {"frobnicate"}, {"frobnicate"}},
        // A name no dialog answers to is an error, not a cancelled edit.
        {"a dialog name no dialog has",
         "",
         {"edit", "--project", "Sample", "--form", "Qm_Nope", "--data-list", "{pump}", "--script", "{script}"},
         {"no dialog named \"Qm_Nope\""}},
        {"a tag type no dialog has",
         "",
         {"edit", "--project", "Sample", "--tag-type", "QM_NOPE", "--data-list", "{pump}", "--script", "{script}"},
         {"no dialog for tag type \"QM_NOPE\""}},
        {"a file that is no project database, whatever its name",
         "not a database",
         {"list", "--project", "{bad}"},
         {"{bad}", "not a database"}},
    };
    // A well-formed script for the rows with an unknown dialog or tag type, so that the name is
    // the only thing wrong with the call.
    const QString script = project_.file(QStringLiteral("ok.json"));
    {
        // The inner block ends the life of the file object, which closes and flushes it before a
        // tool process reads the script.
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"([{"click": "btnOk"}])");
    }
    for (const BadInput &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row left behind; without this, a row with no content would find
        // the file of an earlier one.
        QFile::remove(bad);
        if (!c.dataList.isEmpty()) {
            // Closed at the end of this block, before the run below, so the tool sees the complete
            // content.
            QFile f(bad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.dataList);
        }
        // Fills in the real paths. QString(a) makes a copy first because replace() changes the
        // string in place and the table is const.
        QStringList args;
        for (const QString &a : c.args)
            args << QString(a)
                        .replace(QStringLiteral("{bad}"), bad)
                        .replace(QStringLiteral("{pump}"), pumpList_)
                        .replace(QStringLiteral("{script}"), script);
        const Outcome r = run(QStringLiteral("component-dialogs"), args);
        EXPECT_EQ(r.exitCode, 2);
        // Only {bad} is filled in here, so an expected text cannot use {pump} or {script}.
        for (const QString &text : c.mustSay)
            EXPECT_TRUE(r.err.contains(QString(text).replace(QStringLiteral("{bad}"), bad))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << "nothing on stdout: " << r.out.toStdString();
    }
}

// Covers both outcomes of sample-project: a folder that already holds a project is refused with
// status 2, and a new one is created and named on stdout.
TEST_F(CommandLineTool, SampleProjectRefusesAFolderThatHoldsAProject)
{
    const Outcome again = run(QStringLiteral("component-dialogs"), {QStringLiteral("sample-project"), project_.home()});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_FALSE(again.err.isEmpty());

    QTemporaryDir fresh;
    // A folder below the temporary one that does not exist yet, so the command has to create it
    // itself.
    const QString dir = QDir(fresh.path()).filePath(QStringLiteral("plant"));
    const Outcome created = run(QStringLiteral("component-dialogs"), {QStringLiteral("sample-project"), dir});
    EXPECT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(created.out).contains(dir)) << created.out.toStdString();
    // The project goes into a subfolder named Sample, the same name the other tests pass to
    // --project.
    EXPECT_TRUE(QFile::exists(QDir(dir).filePath(QStringLiteral("Sample/project.db"))));
}

// The browser keeps to the same exit statuses as component-dialogs: 0 with the listing on stdout,
// 2 with the unknown project named on stderr.
TEST_F(CommandLineTool, BrowserPrintsTheListingOrFailsOnAMissingProject)
{
    const Outcome listed = run(QStringLiteral("component-browser"),
                               {QStringLiteral("--project"), QStringLiteral("Sample"), QStringLiteral("--list")});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains(pump_.tagNo.toUtf8())) << listed.out.toStdString();

    const Outcome missing = run(QStringLiteral("component-browser"),
                                {QStringLiteral("--project"), QStringLiteral("NoSuchPlant"), QStringLiteral("--list")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("NoSuchPlant"))) << missing.err.toStdString();
}

} // namespace

// The data list has to be read and judged before anything that needs a display. Otherwise the
// person would hear about the display and not about the file that is wrong.
TEST_F(CommandLineTool, AMalformedDataListIsNamedEvenWithoutADisplay)
{
    const QString bad = project_.file(QStringLiteral("nodisplay.json"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[[\"Edesc\", ");
    // Closed by hand because the file object lives until the end of the test; unflushed bytes
    // would leave the tool with an empty file.
    f.close();
    const Outcome r = run(QStringLiteral("component-dialogs"),
                          {QStringLiteral("edit"), QStringLiteral("--project"), QStringLiteral("Sample"),
                           QStringLiteral("--form"), QStringLiteral("QM_EQPMP"), QStringLiteral("--data-list"), bad},
                          false);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(bad)) << r.err.toStdString();
    // The text breaks off in the middle of an array, so only the line is pinned down and the
    // column number is left open.
    EXPECT_TRUE(r.err.contains(QStringLiteral("line 1, column"))) << r.err.toStdString();
}

// A person's edit on a platform that draws nowhere would wait for ever: it is refused before the project
// opens, for the dialogs and for the stream manager alike.
TEST_F(CommandLineTool, AnEditNobodyCanSeeIsRefused)
{
    // Neither call has a --script, and nothing else is wrong with them: the edit even gets the
    // good data list. The refusal can therefore only be about the absent script.
    const QStringList commands[] = {
        {QStringLiteral("edit"), QStringLiteral("--project"), QStringLiteral("Sample"), QStringLiteral("--form"),
         QStringLiteral("QM_EQPMP"), QStringLiteral("--data-list"), pumpList_},
        {QStringLiteral("streams"), QStringLiteral("--project"), QStringLiteral("Sample")},
    };
    for (const QStringList &args : commands) {
        SCOPED_TRACE(args.first().toStdString());
        const Outcome r = run(QStringLiteral("component-dialogs"), args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("nobody can see"))) << r.err.toStdString();
        // The message has to name the platform and the way out, so that someone running the tool
        // unattended knows what to add.
        EXPECT_TRUE(r.err.contains(QStringLiteral("\"offscreen\" platform; give a --script"))) << r.err.toStdString();
    }
}

namespace clitest {
namespace {

// A host settings file the host cannot read is said on stderr, with its line, and the command goes on
// without it; a readable one with an inline comment is read as meant, without a word.
TEST_F(CommandLineTool, HostSettingsProblemsAreSaidOnStderr)
{
    struct Case {
        const char *why;
        QByteArray hostIni;
        const char *said; // "" for nothing
    };
    const Case cases[] = {
        {"Latin-1", "[General]\nLanguage=ENG\nNetworkPath=/srv/W\xe4rme\n", "host.ini, line 3: it is not UTF-8"},
        {"a broken header", "[General\nLanguage=ENG\n", "host.ini, line 1: a section header"},
        {"a language without a catalog", "[General]\nLanguage=XYZ\n", "no message catalog for the host language XYZ"},
        {"an inline comment", "[General]\nLanguage=DEU ; German\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Truncate replaces the file of the previous case, so each run sees only its own settings.
        QFile ini(project_.file(QStringLiteral("host.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.hostIni);
        ini.close();
        const Outcome r = run(QStringLiteral("component-dialogs"),
                              {QStringLiteral("list"), QStringLiteral("--project"), QStringLiteral("Sample")});
        // A settings problem is a warning and no more: the status stays 0 and the listing is still
        // printed.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(pump_.tagNo.toUtf8()));
        // Looks at the first character: for "" that is the terminating zero, which selects the
        // branch that expects silence.
        if (*c.said) {
            EXPECT_TRUE(r.err.contains(QStringLiteral("component-dialogs: warning: "))) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said))) << r.err.toStdString();
        } else {
            EXPECT_FALSE(r.err.contains(QStringLiteral("warning"))) << r.err.toStdString();
        }
    }
}

// A project whose settings file cannot be read opens with its settings empty, and both programs say so.
TEST_F(CommandLineTool, AProjectSettingsProblemIsSaidWhenTheProjectOpens)
{
    const QString projectIni = QDir(project_.projectFolder()).filePath(QStringLiteral("project.ini"));
    QFile ini(projectIni);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[General\nNoEditOfZodePullDownList=1\n");
    ini.close();
    // The browser gets no --project here and still has to open this same project, which the tag
    // number and the path of the settings file confirm.
    const QList<QPair<QString, QStringList>> runs = {
        {QStringLiteral("component-dialogs"),
         {QStringLiteral("list"), QStringLiteral("--project"), QStringLiteral("Sample")}},
        {QStringLiteral("component-browser"), {QStringLiteral("--list")}},
    };
    for (const auto &[program, args] : runs) {
        SCOPED_TRACE(program.toStdString());
        const Outcome r = run(program, args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(pump_.tagNo.toUtf8()));
        // The tool's messages start in lower case; the browser's are sentences.
        const QString says =
            program == QLatin1String("component-dialogs") ? QStringLiteral("the") : QStringLiteral("The");
        EXPECT_TRUE(r.err.contains(program + QStringLiteral(": warning: ") + says
                                   + QStringLiteral(" project settings file is malformed: ") + projectIni
                                   + QStringLiteral(", line 1")))
            << r.err.toStdString();
    }
}

} // namespace
} // namespace clitest
