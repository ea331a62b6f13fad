// The diagnosis switch COMPONENTDIALOGS_SQL_TRACE: each statement the project database sends, on stderr,
// and the command's output as without it.
#include "cli_fixture.h"

namespace clitest {
namespace {

TEST_F(CommandLineTool, TheStatementTraceGoesToStderrAndLeavesTheOutputAsItWas)
{
    const QStringList list{QStringLiteral("list"), QStringLiteral("--project"), QStringLiteral("Sample")};
    const Outcome plain = run(QStringLiteral("component-dialogs"), list);
    qputenv("COMPONENTDIALOGS_SQL_TRACE", "1");
    const Outcome traced = run(QStringLiteral("component-dialogs"), list);
    qunsetenv("COMPONENTDIALOGS_SQL_TRACE");

    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_EQ(traced.exitCode, 0) << traced.err.toStdString();
    EXPECT_EQ(traced.out, plain.out);
    EXPECT_FALSE(plain.err.contains(QLatin1String("sql: ")));
    QStringList statements;
    for (const QString &line : traced.err.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("sql: "))) statements << line.mid(5);
    EXPECT_FALSE(statements.isEmpty()) << traced.err.toStdString();
    // One line per statement, the listing's read of the register among them.
    bool readsRegister = false;
    for (const QString &s : statements) readsRegister = readsRegister || s.contains(QLatin1String("tag_reg"));
    EXPECT_TRUE(readsRegister) << statements.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace clitest
