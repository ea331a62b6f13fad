// What people expect of a command-line tool: --version, COMMAND --help, "-" for stdin, "did you mean".
#include "cli_fixture.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using clitest::CommandLineTool;
using clitest::Outcome;

// The pattern is anchored at both ends, so stdout has to be the name, one space and three dotted
// numbers: "component-dialogs 1.2.3" followed by a newline matches, while "component-dialogs 1.2"
// or a banner line before it does not. Stderr has to stay empty as well.
TEST_F(CommandLineTool, VersionPrintsTheToolsNameAndVersion)
{
    const Outcome r = run(QStringLiteral("component-dialogs"), {QStringLiteral("--version")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^component-dialogs \\d+\\.\\d+\\.\\d+\\n$"))
                    .match(QString::fromUtf8(r.out))
                    .hasMatch())
        << r.out.toStdString();
    EXPECT_EQ(r.err, QString());
}

// Rows are filled by position, so the order of the fields matters. The char pointers refer to
// string literals, which outlive every copy of a row that gtest makes.
struct HelpCase {
    const char *name;
    QStringList args;
    // Compared as a prefix of stdout, so a row may stop partway through the synopsis, but nothing
    // may be printed before it.
    const char *says;    // the command's synopsis
    // The two leading spaces are part of the text searched for; the same words after a single
    // space, as in a "Usage:" line, would not match.
    const char *notSays; // another command's entry, which that help leaves out
};

// WithParamInterface adds GetParam() to a fixture that already exists, so one body can use both
// run() and a table row.
class CommandHelp : public CommandLineTool, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(CommandHelp, PrintsThatCommandsHelpAlone)
{
    const HelpCase &c = GetParam();
    const Outcome r = run(QStringLiteral("component-dialogs"), c.args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.says))) << out.toStdString();
    EXPECT_FALSE(out.contains(QString::fromUtf8(c.notSays))) << out.toStdString();
    // The notes on projects and exit status close every command's help.
    EXPECT_TRUE(out.contains(QStringLiteral("Exit status: 0 done"))) << out.toStdString();
    EXPECT_EQ(r.err, QString());
}

// HelpCommand expects the same opening from "help streams" as StreamsHelp does from "streams
// --help", which keeps the two spellings in step.
const HelpCase helpCases[] = {
    {"EditHelp", {"edit", "--help"}, "Usage: component-dialogs edit --project P (--tag-type T", "  streams --project"},
    {"EditShortHelp", {"edit", "-h"}, "Usage: component-dialogs edit --project P", "  list --project"},
    {"ListHelp", {"list", "--help"}, "Usage: component-dialogs list --project P", "  edit --project"},
    {"StreamsHelp", {"streams", "--help"}, "Usage: component-dialogs streams --project P", "  edit --project"},
    {"ServeHelp", {"serve", "--help"}, "Usage: component-dialogs serve", "  screenshots"},
    {"SampleProjectHelp",
     {"sample-project", "--help"},
     "Usage: component-dialogs sample-project DIR [--server HOST",
     "  list --project"},
    {"ScreenshotsHelp", {"screenshots", "--help"}, "Usage: component-dialogs screenshots [--out DIR]", "  serve"},
    {"HelpCommand", {"help", "streams"}, "Usage: component-dialogs streams --project P", "  edit --project"},
};
// The lambda makes the row's name the last part of the test name, as in
// Commands/CommandHelp.PrintsThatCommandsHelpAlone/EditHelp. Gtest needs these names to be unique
// within the suite and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, CommandHelp, ::testing::ValuesIn(helpCases),
                         [](const auto &test) { return std::string(test.param.name); });

struct MisspeltCase {
    const char *name;
    QStringList args;
    // Leaves out the "component-dialogs: " prefix and the final newline, which the test adds
    // before comparing.
    const char *says; // the whole error line
};

class Misspelt : public CommandLineTool, public ::testing::WithParamInterface<MisspeltCase> {};

// Stderr is compared whole, so a second message or a usage text after the error would fail. Empty
// stdout shows that no command got as far as printing a result.
TEST_P(Misspelt, SaysWhatWasMeantAndRunsNothing)
{
    const MisspeltCase &c = GetParam();
    const Outcome r = run(QStringLiteral("component-dialogs"), c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, QStringLiteral("component-dialogs: ") + QString::fromUtf8(c.says) + QLatin1Char('\n'));
    EXPECT_EQ(r.out, QByteArray());
}

// Suggestions for an option come from the named command alone: "--scirpt" brings up --script under
// streams but gets no hint under list. The list rows also omit --project, so the unknown option
// has to be what is reported.
const MisspeltCase misspeltCases[] = {
    {"SwappedLetters", {"edti"}, "unknown command \"edti\"; did you mean \"edit\"?"},
    {"MissingLetter", {"lst", "--project", "Sample"}, "unknown command \"lst\"; did you mean \"list\"?"},
    {"ExtraLetter", {"streamss"}, "unknown command \"streamss\"; did you mean \"streams\"?"},
    {"VersionOption", {"--verison"}, "unknown command \"--verison\"; did you mean \"--version\"?"},
    {"NothingClose", {"frobnicate"}, "unknown command \"frobnicate\"; see component-dialogs --help"},
    {"HelpOnUnknown", {"help", "edti"}, "unknown command \"edti\"; did you mean \"edit\"?"},
    {"OptionWithoutDash",
     {"edit", "--project", "Sample", "--tagtype", "QM_EQPMP", "--data-list", "x.json"},
     "edit: unknown option 'tagtype'; did you mean --tag-type?"},
    {"OptionOfThatCommand",
     {"streams", "--project", "Sample", "--scirpt", "s.json"},
     "streams: unknown option 'scirpt'; did you mean --script?"},
    {"OptionOfAnotherCommand", {"list", "--scirpt", "s.json"}, "list: unknown option 'scirpt'"},
    {"OptionNothingClose", {"list", "--bogus"}, "list: unknown option 'bogus'"},
};
INSTANTIATE_TEST_SUITE_P(Names, Misspelt, ::testing::ValuesIn(misspeltCases),
                         [](const auto &test) { return std::string(test.param.name); });

TEST_F(CommandLineTool, ADataListFromStdinIsEdited)
{
    QFile pump(pumpList_);
    // Stops here if the file can't be opened; otherwise readAll() would pipe empty input and the
    // failure would look like a JSON error.
    ASSERT_TRUE(pump.open(QIODevice::ReadOnly));
    // The script goes through a file because stdin is already taken by the data list.
    const QString script =
        writeFile(QStringLiteral("script.json"), R"([{"type": "Edesc", "text": "Piped pump"}, {"click": "btnOk"}])");
    const Outcome r =
        runWithInput({"edit", "--project", "Sample", "--tag-type", "QM_EQPMP", "--data-list", "-", "--script", script},
                     pump.readAll());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject transcript = transcriptOf(r);
    const QJsonArray list = transcript.value(QStringLiteral("dataList")).toArray();
    EXPECT_EQ(valueIn(list, QStringLiteral("Edesc")), QJsonValue(QStringLiteral("Piped pump")));
    // The script never touches KEYTAG, so finding the pump's own value shows that the piped list
    // was really loaded and that an edit keeps the other fields.
    EXPECT_EQ(valueIn(list, QStringLiteral("KEYTAG")), QJsonValue(pump_.keytag));
}

// The reverse of the previous test: the list comes from a file and the script from stdin.
TEST_F(CommandLineTool, AScriptFromStdinDrivesTheDialog)
{
    const Outcome r = runWithInput(
        {"edit", "--project", "Sample", "--tag-type", "QM_EQPMP", "--data-list", pumpList_, "--script", "-"},
        R"([{"type": "Edesc", "text": "Scripted on stdin"}, {"click": "btnOk"}])");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray list = transcriptOf(r).value(QStringLiteral("dataList")).toArray();
    EXPECT_EQ(valueIn(list, QStringLiteral("Edesc")), QJsonValue(QStringLiteral("Scripted on stdin")));
}

TEST_F(CommandLineTool, AStreamsScriptFromStdinRuns)
{
    const Outcome r = runWithInput({"streams", "--project", "Sample", "--script", "-"}, R"([{"click": "btnClose"}])");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(transcriptOf(r).value(QStringLiteral("errors")).toArray().isEmpty()) << r.out.toStdString();
}

struct StdinFault {
    const char *name;
    QStringList args;
    QByteArray input;
    const char *says;
};

class StdinInput : public CommandLineTool, public ::testing::WithParamInterface<StdinFault> {};

// Bad input on stdin must give exit code 2, one exact line on stderr and nothing on stdout.
TEST_P(StdinInput, IsRefusedOnOneLine)
{
    const StdinFault &c = GetParam();
    QStringList args = c.args;
    // The table is built outside any fixture object, so it can't hold pumpList_ and writes PUMP
    // instead. The replacement works on substrings and is case-sensitive; "QM_EQPMP" contains no
    // "PUMP" and stays as it is. The row is const, hence the copy.
    args.replaceInStrings(QStringLiteral("PUMP"), pumpList_);
    const Outcome r = runWithInput(args, c.input);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, QStringLiteral("component-dialogs: ") + QString::fromUtf8(c.says) + QLatin1Char('\n'));
    EXPECT_EQ(r.out, QByteArray());
}

// Columns count from 1: in [["Edesc" "x"]] the second string opens at column 11, where a comma was
// due. Empty input is an error at column 1, not an empty list. BothFromStdin sends valid JSON, so
// only the clash of the two options can cause its error.
const StdinFault stdinFaults[] = {
    {"BothFromStdin",
     {"edit", "--project", "Sample", "--tag-type", "QM_EQPMP", "--data-list", "-", "--script", "-"},
     "[]",
     "edit: --data-list and --script cannot both be read from stdin"},
    {"MalformedDataList",
     {"edit", "--project", "Sample", "--tag-type", "QM_EQPMP", "--data-list", "-"},
     "[[\"Edesc\" \"x\"]]",
     "stdin: line 1, column 11: missing value separator"},
    {"EmptyDataList",
     {"edit", "--project", "Sample", "--tag-type", "QM_EQPMP", "--data-list", "-"},
     "",
     "stdin: line 1, column 1: illegal value"},
    {"MalformedScript",
     {"edit", "--project", "Sample", "--tag-type", "QM_EQPMP", "--data-list", "PUMP", "--script", "-"},
     "[{\"click\" \"btnOk\"}]",
     "stdin: line 1, column 11: missing name separator"},
};
INSTANTIATE_TEST_SUITE_P(Faults, StdinInput, ::testing::ValuesIn(stdinFaults),
                         [](const auto &test) { return std::string(test.param.name); });

} // namespace
