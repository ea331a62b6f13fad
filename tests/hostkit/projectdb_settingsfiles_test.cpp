// The settings files as people write them: one reader for projects.ini, project.ini and host.ini.
#include "projectdb_fixture.h"
#include "support/testbackend.h"

#include "hostkit/application.h"
#include "hostkit/diagnostics.h"
#include "hostkit/inifile.h"
#include "hostkit/projects.h"
#include "hostkit/sampleproject.h"
#include "hostkit/translator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

namespace projectdb_test {
namespace {

// A file that cannot be opened reads as empty, like an empty file; the caller compares the
// content, so either one fails its test.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Being a QByteArray, it can be joined to the string literals below with +, which two literals
// cannot.
const QByteArray Bom("\xEF\xBB\xBF");

TEST(IniFile, ValuesAreReadAsWritten)
{
    struct Case {
        const char *why;
        QByteArray text;
        const char *section, *key;
        QString value;
    };
    // A comment sign counts only after a blank or a tab: "DEU ; German" gives DEU, while "a;b"
    // stays whole. Inside double quotes both blanks and signs are kept, so the quoted " a ; b "
    // comes back with its outer blanks and the note behind it is dropped. Backslashes are not
    // escapes: the "\new" at the end of the UNC path must not turn into a line break.
    const Case cases[] = {
        {"plain", "[General]\nLanguage=DEU\n", "General", "Language", "DEU"},
        {"a byte-order mark", Bom + "[Projects]\nSample=/data/sample\n", "Projects", "Sample", "/data/sample"},
        {"CRLF", "[Projects]\r\nSample=/data/sample\r\n", "Projects", "Sample", "/data/sample"},
        {"an inline comment", "[General]\nLanguage=DEU ; German\n", "General", "Language", "DEU"},
        {"an inline # comment", "[General]\nLanguage=DEU\t# German\n", "General", "Language", "DEU"},
        {"a comment after a header", "[General] ; the host\nLanguage=DEU\n", "General", "Language", "DEU"},
        {"a ; inside a word is text", "[Paths]\nHelp=a;b\n", "Paths", "Help", "a;b"},
        {"commas are text", "[General]\nList=a,b, c\n", "General", "List", "a,b, c"},
        {"a UNC path", "[General]\nShare=\\\\server\\share\\new\n", "General", "Share", "\\\\server\\share\\new"},
        {"quotes keep blanks and a comment sign", "[General]\nName=\" a ; b \" ; note\n", "General", "Name", " a ; b "},
        {"keys before a header are [General]", "Language=ENG\n[Paths]\nHelp=/h\n", "General", "Language", "ENG"},
        {"the last repeated key wins", "[General]\nLanguage=ENG\n[general]\nLANGUAGE=DEU\n", "General", "Language",
         "DEU"},
        {"sections and keys ignore case", "[Projects]\nMy Plant=/p\n", "PROJECTS", "my plant", "/p"},
        {"an empty value", "[General]\nLanguage=\n", "General", "Language", ""},
        {"non-ASCII text", "[Projects]\nWärmetauscher=/daten/wärme\n", "Projects", "Wärmetauscher", "/daten/wärme"},
        {"a last line without its end", "[General]\nLanguage=DEU", "General", "Language", "DEU"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        hostkit::IniFile ini;
        QString error;
        ASSERT_TRUE(ini.parse(c.text, &error)) << error.toStdString();
        // The flag tells an empty value from a missing key. "Language=" must give an empty text
        // and still count as found.
        bool found = false;
        EXPECT_EQ(ini.value(c.section, c.key, &found), c.value);
        EXPECT_TRUE(found);
    }
}

TEST(IniFile, AFileThatIsNoSettingsFileIsRefusedWithItsLine)
{
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    // The encoder puts a two-byte mark in front, so mid(2) below is the same text without it. What
    // remains has a zero byte after each ASCII character and must be refused as binary data.
    const QByteArray utf16Text = utf16.encode(QStringLiteral("[General]\nLanguage=DEU\n"));
    struct Case {
        const char *why;
        QByteArray text;
        const char *reason;
    };
    const Case cases[] = {
        {"Latin-1", "[General]\nLanguage=DEU\nName=W\xE4rme\n", "line 3: it is not UTF-8"},
        {"UTF-16 with its mark", utf16Text, "line 1: the file is UTF-16"},
        {"UTF-16 without its mark", utf16Text.mid(2), "line 1: it holds binary data"},
        {"a header without its bracket", "[General\nLanguage=DEU\n", "line 1: a section header needs its closing"},
        {"an empty header", "[]\n", "line 1: a section header needs a name"},
        {"words that are no setting", "[General]\r\nLanguage=DEU\r\nstray words\r\n",
         "line 3: \"key=value\" was expected"},
        {"a value without a key", "[General]\n=DEU\n", "line 2: a key is missing"},
        {"an open quote", "[General]\nName=\"open\n", "line 2: the closing double quote"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        hostkit::IniFile ini;
        QString error;
        EXPECT_FALSE(ini.parse(c.text, &error));
        // Only the start of the message is compared, so the wording after the line number and the
        // reason may change freely.
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.reason))) << error.toStdString();
    }
}

TEST(IniFile, WritingAValueKeepsCommentsOtherKeysAndLineEnds)
{
    // The text mixes what a rewrite could lose: a byte-order mark, a comment line, a comment
    // behind a value, a blank line between sections and CRLF line ends.
    const QByteArray before = Bom
                              + "; Projects of the site\r\n[Projects]\r\nMy Plant=/data/my plant ; the old one\r\n"
                                "Refinery=/data/refinery\r\n\r\n[Other]\r\nKey=1\r\n";
    hostkit::IniFile ini;
    QString error;
    ASSERT_TRUE(ini.parse(before, &error)) << error.toStdString();
    // The section is found in spite of its case, and the line is changed in place: it keeps its
    // position and the comment behind the value, even though that comment speaks of the old path.
    ini.setValue("projects", "My Plant", "/data/new, plant");
    // A new key goes behind the last setting of its section, before the blank line that separates
    // it from [Other].
    ini.setValue("Projects", "Sample", "\\\\server\\share\\Sample");
    // The outer blanks would be lost on reading, so this value must be written in double quotes.
    ini.setValue("Other", "Padded", " x ");
    // A section that does not exist yet is added at the end, after a blank line, with the CRLF
    // ends of the rest of the file.
    ini.setValue("Added", "Key", "v");
    EXPECT_EQ(ini.toBytes(), Bom
                                 + "; Projects of the site\r\n[Projects]\r\nMy Plant=/data/new, plant ; the old one\r\n"
                                   "Refinery=/data/refinery\r\nSample=\\\\server\\share\\Sample\r\n\r\n[Other]\r\n"
                                   "Key=1\r\nPadded=\" x \"\r\n\r\n[Added]\r\nKey=v\r\n");
    // What was written reads back as it was set.
    hostkit::IniFile again;
    ASSERT_TRUE(again.parse(ini.toBytes(), &error)) << error.toStdString();
    EXPECT_EQ(again.value("Projects", "My Plant"), "/data/new, plant");
    EXPECT_EQ(again.value("Projects", "Sample"), "\\\\server\\share\\Sample");
    EXPECT_EQ(again.value("Other", "Padded"), " x ");
    // The keys come in the order of the file, with the added one last.
    EXPECT_EQ(again.keys("Projects"), QStringList({"My Plant", "Refinery", "Sample"}));
}

TEST_F(ProjectDbTest, ProjectsAreFoundThroughAProjectsFileAsPeopleWriteIt)
{
    SKIP_ON_SERVER();
    // A folder whose path holds a comma, listed in a file with a byte-order mark, CRLF and comments.
    QDir(home.path()).mkpath("Plant, North");
    const QString folder = home.filePath("Plant, North");
    // The copy makes the second folder a project of its own, which Init opens under the name North
    // further down.
    ASSERT_TRUE(QFile::copy(dbFile, QDir(folder).filePath("project.db")));
    writeFile(home.filePath("projects.ini"),
              Bom
                  + QStringLiteral("; our projects\r\n[Projects]\r\nSample=%1 ; the demo\r\nNorth=%2\r\n")
                        .arg(projectDir, folder)
                        .toUtf8());
    hostkit::ProjectLocation where;
    QString error;
    // The name is asked for in lower case although the file says North. The comma must stay in the
    // path, and the comment behind the Sample entry must not become part of the folder.
    ASSERT_TRUE(hostkit::resolveProject("north", &where, &error)) << error.toStdString();
    EXPECT_EQ(where.projectDir, folder);
    ASSERT_TRUE(hostkit::resolveProject("Sample", &where, &error)) << error.toStdString();
    EXPECT_EQ(where.projectDir, projectDir);
    hostkit::ProjectDatabase north;
    EXPECT_TRUE(north.Init("North", 0)) << logged().toStdString();

    // A malformed one names its file and line.
    writeFile(home.filePath("projects.ini"), "[Projects]\nSample\n");
    EXPECT_FALSE(hostkit::resolveProject("Sample", &where, &error));
    // The second line has a name but no "=". The message must join the path of the file and the
    // line, so that the reader knows which settings file to mend.
    EXPECT_TRUE(error.contains(home.filePath("projects.ini") + ", line 2")) << error.toStdString();
}

TEST_F(ProjectDbTest, ProjectSettingsComeBackByteForByte)
{
    SKIP_ON_SERVER();
    writeFile(QDir(projectDir).filePath("project.ini"),
              Bom + "; written on the site\r\n[General]\r\nList=a,b\r\nShare=\\\\server\\share\\new ; archive\r\n");
    auto p = open();
    EXPECT_EQ(p->getini("General", "List"), "a,b");
    EXPECT_EQ(p->getini("general", "share"), "\\\\server\\share\\new");
    // SetUp clears the log, so an empty one means that neither opening of the project reported
    // anything: the mark, the CRLF ends and the comments are all accepted silently.
    EXPECT_EQ(logged(), "");
}

TEST_F(ProjectDbTest, TheSampleProjectJoinsAProjectsFileWithoutRewritingIt)
{
    // A folder apart from the fixture's home, so that the listing starts with exactly the content
    // written here.
    QTemporaryDir site;
    const QString listing = QDir(site.path()).filePath("projects.ini");
    // [Projects] is the last section and the text ends with a line end, so the new entry can only
    // come at the very end of the file.
    const QByteArray before("; Projects of the site\n[Projects]\nMy Plant=/data/my plant ; keep\nRefinery=/data/r,1\n");
    writeFile(listing, before);
    QString error;
    ASSERT_TRUE(hostkit::createSampleProject(site.path(), &error)) << error.toStdString();
    const QByteArray after = readFile(listing);
    // The old text must be an exact prefix of the new one, and the rest exactly one line. Quoting
    // the path with the comma or dropping the "; keep" comment would fail here.
    EXPECT_TRUE(after.startsWith(before)) << after.toStdString();
    EXPECT_EQ(after.mid(before.size()),
              QStringLiteral("Sample=%1\n").arg(QDir(site.path()).filePath("Sample")).toUtf8());
}

TEST_F(ProjectDbTest, HostSettingsProblemsAreSaidNotSkipped)
{
    const QString hostIni = home.filePath("host.ini");
    writeFile(hostIni, "[General]\nLanguage=DEU ; German\n");
    // A good file, even with a comment behind its value, gives no problem at all; the cases below
    // rely on that when they expect exactly one.
    EXPECT_EQ(hostkit::hostSettingsProblems(), QStringList());
    hostkit::Translator translator;
    EXPECT_TRUE(translator.Init(QString()));
    // The translator takes its language from the same file, so the comment must be cut off here
    // too: "DEU ; German" would name no catalog.
    EXPECT_EQ(translator.language(), "DEU");

    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    struct Case {
        const char *why;
        QByteArray text;
        const char *said;
    };
    // The first two files cannot be read as settings, and their message names the line. The third
    // is well formed, but its value is of no use, so the message names the language instead.
    const Case cases[] = {
        {"Latin-1", "[General]\nNetworkPath=/srv/W\xE4rme\nLanguage=DEU\n", ", line 2: it is not UTF-8"},
        {"UTF-16", utf16.encode(QStringLiteral("[General]\nLanguage=DEU\n")), ", line 1: the file is UTF-16"},
        {"a language that has no catalog", "[General]\nLanguage=XYZ\n", "no message catalog for the host language XYZ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        writeFile(hostIni, c.text);
        const QStringList problems = hostkit::hostSettingsProblems();
        // Exactly one problem for each file: in the Latin-1 case the refused file must not also
        // lead to a second complaint about the language.
        ASSERT_EQ(problems.size(), 1) << problems.join("\n").toStdString();
        EXPECT_TRUE(problems.first().contains(QString::fromUtf8(c.said))) << problems.first().toStdString();
    }
}

} // namespace
} // namespace projectdb_test
