// The line sample-project prints to say how to use the new project must work when pasted into a shell as
// it stands: whether or not the tool is on the PATH, and for a folder whose name the shell would split.
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The name becomes part of the test's name, where GoogleTest allows no spaces or quotes; the
// folder is the one that may hold them.
struct HintCase {
    const char *name;
    const char *folder; // the project folder, inside a fresh temporary folder
    bool toolOnPath;    // whether the PATH of the shell finds the built tool
};

class SampleHint : public ::testing::TestWithParam<HintCase> {};

// Drops the inherited variables and replaces PATH outright, so the settings of whoever runs the
// tests can neither help the printed command nor break it. The build folder is on PATH only when
// the case asks for it, and offscreen makes a display unnecessary.
QProcessEnvironment environment(bool toolOnPath)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("COMPONENTDIALOGS_HOME"));
    env.remove(QStringLiteral("COMPONENTDIALOGS_PROJECTS"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString path = QStringLiteral("/usr/local/bin:/usr/bin:/bin");
    env.insert(QStringLiteral("PATH"),
               toolOnPath ? QCoreApplication::applicationDirPath() + QLatin1Char(':') + path : path);
    return env;
}

// Returns standard output followed by standard error, not interleaved. A process still running
// after three minutes is killed, which counts as a crash and so gives exit code -1.
QString runProcess(const QString &program, const QStringList &args, const QProcessEnvironment &env, int *exitCode)
{
    QProcess process;
    process.setProcessEnvironment(env);
    // Running from the root keeps a relative path in the hint from working by the accident of
    // where the tests were started.
    process.setWorkingDirectory(QStringLiteral("/"));
    process.start(program, args);
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

TEST_P(SampleHint, WorksAsPrinted)
{
    const HintCase &c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QProcessEnvironment env = environment(c.toolOnPath);
    int exitCode = -1;
    const QString created =
        runProcess(QCoreApplication::applicationDirPath() + QStringLiteral("/component-dialogs"),
                   {QStringLiteral("sample-project"), tmp.filePath(QString::fromUtf8(c.folder))}, env, &exitCode);
    ASSERT_EQ(exitCode, 0) << created.toStdString();
    // With the multiline option ^ and $ match at line breaks, so the capture is the rest of that
    // one line.
    const QRegularExpressionMatch hint =
        QRegularExpression(QStringLiteral("^Use it with: (.*)$"), QRegularExpression::MultilineOption).match(created);
    ASSERT_TRUE(hint.hasMatch()) << created.toStdString();
    if (!c.toolOnPath) {
        EXPECT_TRUE(hint.captured(1).contains(QLatin1Char('/'))) << "a bare name the PATH cannot find";
    }

    // The hint goes to the shell as one unaltered string, so the shell does the splitting and
    // quoting as for a pasted line. Unquoted, "my plant" would become two words and the apostrophe
    // in "Bob's plant" would open a quote.
    const QString listed =
        runProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), hint.captured(1)}, env, &exitCode);
    EXPECT_EQ(exitCode, 0) << hint.captured(1).toStdString() << "\n" << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("Feed Surge Vessel"))) << listed.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Folders, SampleHint,
                         ::testing::Values(HintCase{"ToolOnPath", "plant", true},
                                           HintCase{"ToolNotOnPath", "plant", false},
                                           HintCase{"FolderWithSpaces", "my plant", false},
                                           HintCase{"FolderWithQuote", "Bob's plant", true}),
                         [](const auto &test) { return std::string(test.param.name); });

} // namespace
