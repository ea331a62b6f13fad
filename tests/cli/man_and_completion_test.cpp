// The man page and the bash completion built with the tool: both say what the tool's own help says.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Runs the built tool and holds its man page and its bash completion against what it prints and
// accepts. One helper starts a process and returns its exit code and both output streams; the
// command names are scraped from the --help text and looked up in the page's roff source. The page
// is also rendered by groff, and the completion function is called in a bash child with prepared
// words. Paths start at the test executable's folder, so the tool has to be built into that
// folder.
QString binDir() { return QCoreApplication::applicationDirPath(); }
QString tool() { return binDir() + QStringLiteral("/component-dialogs"); }
// The build tree holds them where they are installed, under share/ beside bin/.
QString shared(const QString &path) { return binDir() + QStringLiteral("/../share/") + path; }

struct Ran {
    // Stays -1 when the program crashed, timed out or could not be started, so a comparison with 0
    // fails in those cases too.
    int exitCode = -1;
    QString out, err;
};

Ran runProgram(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    Ran r;
    // Long enough for any machine; a hang is a fault of its own.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return r;
    }
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString readText(const QString &path)
{
    QFile f(path);
    // EXPECT and not ASSERT, because ASSERT needs a function returning void. After a failed open
    // the failure is recorded and the text comes back empty.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

QStringList commandsOfHelp()
{
    const Ran help = runProgram(tool(), {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    QStringList names;
    // MultilineOption lets ^ match at each line. The name must follow exactly two spaces, so a
    // continuation line indented deeper gives no match.
    static const QRegularExpression entry(QStringLiteral("^  ([a-z-]+)"), QRegularExpression::MultilineOption);
    auto it = entry.globalMatch(help.out);
    while (it.hasNext()) names << it.next().captured(1);
    return names;
}

TEST(ManPage, NamesEveryCommandOfTheHelpAndTheVersion)
{
    const QString page = readText(shared(QStringLiteral("man/man1/component-dialogs.1")));
    EXPECT_TRUE(page.startsWith(QStringLiteral(".TH COMPONENT\\-DIALOGS 1 "))) << page.left(80).toStdString();
    const QString version = runProgram(tool(), {QStringLiteral("--version")}).out.trimmed();
    EXPECT_TRUE(page.contains(QString(version).replace(QLatin1Char('-'), QStringLiteral("\\-"))))
        << version.toStdString();
    const QStringList commands = commandsOfHelp();
    // Guards the loop below: with no names scraped from the help it would check nothing and still
    // pass.
    EXPECT_TRUE(commands.contains(QStringLiteral("edit"))) << commands.join(' ').toStdString();
    for (const QString &command : commands) {
        // replace() changes the string in place, hence the copy. The roff source writes a hyphen
        // as \-, so edit-many is looked up as edit\-many.
        const QString escaped = QString(command).replace(QLatin1Char('-'), QStringLiteral("\\-"));
        EXPECT_TRUE(page.contains(QStringLiteral(".TP\n.B\n") + escaped)) << command.toStdString();
    }
    for (const char *section : {".SH SYNOPSIS", ".SH COMMANDS", ".SH NOTES", ".SH \"EXIT STATUS\""})
        EXPECT_TRUE(page.contains(QString::fromLatin1(section))) << section;
}

TEST(ManPage, RendersWithoutWarnings)
{
    const QString groff = QStandardPaths::findExecutable(QStringLiteral("groff"));
    if (groff.isEmpty()) GTEST_SKIP() << "groff is not installed";
    const Ran r = runProgram(groff, {QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-ww"),
                                     shared(QStringLiteral("man/man1/component-dialogs.1"))});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, QString());
    // The terminal's bold is each letter struck over itself.
    const QString text = QString(r.out).remove(QRegularExpression(QStringLiteral(".\b")));
    EXPECT_TRUE(text.contains(QStringLiteral("EXIT STATUS"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("streams --project P [--script S.json]"))) << text.toStdString();
}

struct CompletionCase {
    const char *name;
    QStringList words; // after the tool's name; the last is the word being completed
    QStringList offered;
};

class BashCompletion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(BashCompletion, OffersWhatTheToolTakes)
{
    const CompletionCase &c = GetParam();
    if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty()) GTEST_SKIP() << "bash is not installed";
    // The argument after the script becomes $0, so $1 is the completion file and, after the shift,
    // "$@" is the tool and the words. For "edit --ta" that makes three words and COMP_CWORD 2, the
    // index of "--ta".
    const QString script =
        QStringLiteral("source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _component_dialogs; "
                       "printf '%s\\n' \"${COMPREPLY[@]}\"");
    const Ran r =
        runProgram(QStringLiteral("bash"),
                   QStringList{QStringLiteral("-c"), script, QStringLiteral("bash"),
                               shared(QStringLiteral("bash-completion/completions/component-dialogs")), tool()}
                       + c.words);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
    // With nothing offered, printf still prints one empty line; skipping empty parts turns it into
    // the empty list such a case expects.
    QStringList offered = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    offered.sort();
    QStringList expected = c.offered;
    expected.sort();
    EXPECT_EQ(offered, expected);
}

const CompletionCase completionCases[] = {
    {"Command", {"ed"}, {"edit", "edit-many"}},
    {"CommandsStartingAlike", {"s"}, {"sample-project", "streams", "serve", "screenshots", "store"}},
    {"VersionOption", {"--ver"}, {"--version"}},
    {"OptionOfTheCommand", {"edit", "--ta"}, {"--tag-type"}},
    {"OptionsOfTheCommandAlone", {"streams", "--"}, {"--help", "--project", "--script"}},
    {"HelpTopic", {"help", "str"}, {"streams"}},
    {"OptionValueIsLeftToFiles", {"list", "--project", ""}, {}},
    {"UnknownCommandOffersOnlyHelp", {"frobnicate", "--"}, {"--help"}},
};
// The name becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Words, BashCompletion, ::testing::ValuesIn(completionCases),
                         [](const auto &test) { return std::string(test.param.name); });

} // namespace
