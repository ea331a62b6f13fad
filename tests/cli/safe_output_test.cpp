// The command-line tool never loses an edit: files after Cancel, failed writes, unreadable projects and
// failed project writes, each with its exit code and one error line.
#include "cli_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

using clitest::CommandLineTool;
using clitest::Outcome;

// The tool's own error lines (Qt may add lines of its own about the environment).
QStringList errorLines(const Outcome &r)
{
    // Qt puts its own lines on stderr too, and the tests insist on exactly one error line, so a
    // line counts when it starts with the tool's name, a colon and a space.
    QStringList lines;
    for (const QString &line : r.err.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("component-dialogs: "))) lines << line;
    return lines;
}

// A file that cannot be opened reads as "(missing)", which a comparison can tell from an empty
// file.
QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Both scripts type the same description and differ in the closing button alone, so a different
// result comes from OK or Cancel and not from the typing.
const QByteArray TypeAndOk = R"([{"type": "Edesc", "text": "Spare feed pump"}, {"click": "btnOk"}])";
const QByteArray TypeAndCancel = R"([{"type": "Edesc", "text": "Spare feed pump"}, {"click": "btnCancel"}])";

TEST_F(CommandLineTool, CancelLeavesTheOutFileAsItWas)
{
    const QString out = project_.file(QStringLiteral("pump.json")); // in and out are one file
    const QByteArray before = contentsOf(out);
    const Outcome r = edit(TypeAndCancel, {QStringLiteral("--out"), out});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(contentsOf(out), before);

    // The same command with OK does change the file. Without this half, the check above would also
    // pass if --out were ignored.
    const Outcome ok = edit(TypeAndOk, {QStringLiteral("--out"), out});
    ASSERT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    const driver::DataListRead written = driver::readDataListFile(out);
    ASSERT_TRUE(written.ok()) << written.error.toStdString();
    EXPECT_EQ(written.list->item(QStringLiteral("Edesc"))->value().toText(), "Spare feed pump");
}

TEST_F(CommandLineTool, AFailedWriteExitsTwoAndSaysWhereTheEditWasKept)
{
    // A folder made for this test starts out empty, so a file found in it after a run was put
    // there by that run.
    tempDir_ = project_.file(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tempDir_));
    struct Case {
        const char *what;
        const char *stdoutFile; // "" keeps stdout in the test
        bool outToFull;         // --out /dev/full
        const char *said;       // in the one error line
        bool keptInTemp;        // the edit was kept in a file of the temporary folder
    };
    // /dev/full opens normally and fails writes with "no space left". The edit needs a temporary
    // file when stdout is full, with or without --out. In the second case stdout still works and
    // carries the list, so no file is expected.
    const Case cases[] = {
        {"the transcript to a full disk", "/dev/full", false, "the transcript could not be written to stdout", true},
        {"--out on a full disk: the list is in the transcript", "", true, "is in the transcript on stdout", false},
        {"--out and stdout both on a full disk", "/dev/full", true, "/dev/full: cannot be written", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves its kept file behind. If it stayed, the second case would not find
        // the folder empty and the third would count two files.
        for (const QString &f : QDir(tempDir_).entryList(QDir::Files)) QFile::remove(QDir(tempDir_).filePath(f));
        // Set on every turn, because the second case has to undo the /dev/full of the first.
        stdoutFile_ = QString::fromLatin1(c.stdoutFile);
        QStringList extra;
        if (c.outToFull) extra << QStringLiteral("--out") << QStringLiteral("/dev/full");
        const Outcome r = edit(TypeAndOk, extra);
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        const QStringList lines = errorLines(r);
        ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String(c.said))) << lines[0].toStdString();
        const QStringList kept = QDir(tempDir_).entryList(QDir::Files);
        if (c.keptInTemp) {
            ASSERT_EQ(kept.size(), 1) << lines[0].toStdString();
            const QString file = QDir(tempDir_).filePath(kept[0]);
            // The line must give the full path of the kept file, since that is how the person
            // finds the edit again.
            EXPECT_TRUE(lines[0].contains(file)) << lines[0].toStdString();
            EXPECT_TRUE(contentsOf(file).contains("Spare feed pump"));
        } else {
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_TRUE(r.out.contains("Spare feed pump")) << r.out.toStdString();
        }
        // A file renamed into place over the device would have replaced the device itself.
        EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile());
    }
}

TEST_F(CommandLineTool, AnUnreadableProjectIsAnErrorNotAnEmptyListing)
{
    // A file that is not a database at all, where the project's database should be.
    {
        // The inner block closes the file before either program starts, so the bytes are on disk
        // by then.
        QFile db(project_.databaseFile());
        ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The content must not be empty: SQLite takes a file of zero length for a new, empty
        // database, whereas 8192 bytes of 'x' lack its header and are refused.
        db.write(QByteArray(8192, 'x'));
    }
    for (const char *program : {"component-dialogs", "component-browser"}) {
        SCOPED_TRACE(program);
        // The tool takes list as a command, the browser takes --list as an option.
        const bool cli = QLatin1String(program) == QLatin1String("component-dialogs");
        const Outcome r = run(QString::fromLatin1(program), cli ? QStringList{"list", "--project", "Sample"}
                                                                : QStringList{"--list", "--project", "Sample"});
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        // errorLines() looks for the prefix of component-dialogs, so the lines are picked here by
        // the name of the program under test.
        QStringList lines;
        for (const QString &line : r.err.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String(program) + QLatin1String(": "))) lines << line;
        ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
        EXPECT_TRUE(lines[0].contains("Sample")) << lines[0].toStdString();
        // Counted over the whole of stderr and not just the error line, so a second mention on a
        // line without the prefix fails as well.
        EXPECT_EQ(r.err.count(QStringLiteral("not a database")), 1) << "the reason is said once:\n"
                                                                    << r.err.toStdString();
    }
}

TEST_F(CommandLineTool, AListingToAFullDiskExitsTwo)
{
    stdoutFile_ = QStringLiteral("/dev/full");
    const Outcome r = run(QStringLiteral("component-dialogs"), {"list", "--project", "Sample"});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_EQ(errorLines(r).size(), 1) << r.err.toStdString();
}

TEST_F(CommandLineTool, AFailedProjectWriteOfTheDialogExitsTwo)
{
    // The register's code changed after the data list was read, so OK writes the list's code back; the
    // project refuses that write.
    {
        const auto db = project_.open();
        // This update has to come before the trigger, which would abort it too.
        ASSERT_TRUE(QSqlQuery(db->connection())
                        .exec(QStringLiteral("UPDATE tag_reg SET TAG_CODE = 'changed elsewhere' WHERE KEYTAG = '%1'")
                                  .arg(pump_.keytag)));
        // The trigger is stored in the database file, so it also fires for the tool's own
        // connection. Its message is the text looked for in the error line below.
        ASSERT_TRUE(QSqlQuery(db->connection())
                        .exec("CREATE TRIGGER refuse_codes BEFORE UPDATE OF TAG_CODE ON tag_reg "
                              "BEGIN SELECT RAISE(ABORT, 'the disk refused the write'); END"));
    }
    const QString out = project_.file(QStringLiteral("out.json"));
    // The person reads the dialog's report of the refusal; the dialog is then left open.
    const Outcome r = edit(R"([{"type": "Edesc", "text": "Spare feed pump"}, {"answer": "OK"}, {"click": "btnOk"}])",
                           {QStringLiteral("--out"), out});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    const QStringList lines = errorLines(r);
    ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
    // The line has to hold both the database's own reason and the tool's statement of what failed.
    EXPECT_TRUE(lines[0].contains("the disk refused the write")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("write the dialog made to the project failed")) << lines[0].toStdString();
}

} // namespace

namespace {

TEST_F(CommandLineTool, InputThatIsNotUnicodeIsRefusedWithItsPlace)
{
    // asScript says which of the two input files gets the bad text; the other gets an empty array,
    // so the fault has one possible source.
    struct Case {
        const char *what;
        bool asScript;
        QByteArray text;
        const char *said;
    };
    const Case cases[] = {
        {"a lone surrogate in a data list", false, R"([["Edesc", "x\udc00y"]])", "in.json: line 1, column 14: \\udc00"},
        {"a lone surrogate in a script", true, R"([{"type": "Edesc", "text": "\ud800"}])",
         "s.json: line 1, column 29: \\ud800"},
        {"bytes that are not UTF-8", false, "[[\"Edesc\", \"\xc3\x28\"]]", "in.json: line 1, column "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString in = project_.file(QStringLiteral("in.json")), script = project_.file(QStringLiteral("s.json"));
        // Both files are rewritten on each turn, so nothing of the previous case is left in them.
        for (const auto &[path, text] : {std::pair{in, c.asScript ? QByteArray("[]") : c.text},
                                         std::pair{script, c.asScript ? c.text : QByteArray("[]")}}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text);
        }
        const Outcome r = run(QStringLiteral("component-dialogs"), {"edit", "--project", "Sample", "--tag-type",
                                                                    "QM_EQPMP", "--data-list", in, "--script", script});
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        const QStringList lines = errorLines(r);
        ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
        // Each expected text starts with the bare file name, so file() puts the project's folder
        // in front and the check covers the full path as well as the place.
        EXPECT_TRUE(lines[0].contains(project_.file(QString::fromUtf8(c.said)))) << lines[0].toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

} // namespace
