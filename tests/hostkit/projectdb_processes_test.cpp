// New keytags taken by two programs at once on one project. The programs are this test program run
// again as keytag writers: with the writer variables set, the test below takes keytags instead.
#include "projectdb_fixture.h"
#include "support/secondprogram.h"
#include "support/testbackend.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <iostream>
#include <memory>
#include <vector>

namespace projectdb_test {
namespace {

const char ProjectVariable[] = "HOSTKIT_TEST_KEYTAG_PROJECT";
const char CountVariable[] = "HOSTKIT_TEST_KEYTAG_COUNT";
const char StartVariable[] = "HOSTKIT_TEST_KEYTAG_START";
const QString Prefix = QStringLiteral("keytag ");

// The writer: opens the project, says it is ready and waits for the start file, so that both writers
// take their keytags at the same time; then prints them.
void takeKeytags()
{
    hostkit::ProjectDatabase project;
    project.setBusyTimeout(30000);
    ASSERT_TRUE(project.Init(qEnvironmentVariable(ProjectVariable), 0)); // the reason goes to stderr
    ASSERT_TRUE(testsupport::sayReadyAndWait(qEnvironmentVariable(StartVariable), 30000));

    const int count = qEnvironmentVariableIntValue(CountVariable);
    for (int i = 0; i < count; ++i)
        std::cout << Prefix.toStdString() << project.GetNextID(QStringLiteral("KEYTAG")).toStdString() << std::endl;
}

TEST_F(ProjectDbTest, NewKeytagsAreUniqueAcrossProcesses)
{
    if (qEnvironmentVariableIsSet(ProjectVariable)) {
        takeKeytags();
        return;
    }
    constexpr int Count = 150;
    // A team's server takes eight engineers creating at once; the SQLite file two programs.
    const int Writers = testsupport::onServer() ? 8 : 2;
    const int last = scalar("SELECT LAST_ID FROM id_counter WHERE NAME = 'KEYTAG'").toInt();
    const QString start = home.filePath("start");

    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < Writers; ++i) {
        auto writer = std::make_unique<QProcess>();
        testsupport::startThisProgram(
            *writer, QStringLiteral("ProjectDbTest.NewKeytagsAreUniqueAcrossProcesses"),
            {{ProjectVariable, dbFile}, {CountVariable, QString::number(Count)}, {StartVariable, start}});
        ASSERT_TRUE(writer->waitForStarted()) << writer->errorString().toStdString();
        writers.push_back(std::move(writer));
    }
    QList<QByteArray> output(Writers);
    for (int i = 0; i < Writers; ++i) {
        QProcess &writer = *writers[i];
        ASSERT_TRUE(testsupport::waitUntilReady(writer, output[i])) << writer.readAllStandardError().toStdString();
    }
    ASSERT_TRUE(testsupport::letGo(start));

    static const QRegularExpression format(QStringLiteral("^K\\d{6}$"));
    QSet<QString> seen;
    for (int i = 0; i < Writers; ++i) {
        QProcess &writer = *writers[i];
        ASSERT_TRUE(writer.waitForFinished(120000));
        const QString text = QString::fromUtf8(output[i] + writer.readAllStandardOutput());
        EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer.exitCode(), 0) << text.toStdString() << writer.readAllStandardError().toStdString();
        int taken = 0;
        for (const QString &line : text.split(u'\n')) {
            if (!line.startsWith(Prefix)) continue;
            const QString k = line.mid(Prefix.size()).trimmed();
            ++taken;
            EXPECT_TRUE(format.match(k).hasMatch()) << k.toStdString();
            EXPECT_FALSE(seen.contains(k)) << k.toStdString() << " was handed out twice";
            seen.insert(k);
        }
        EXPECT_EQ(taken, Count);
    }
    // No increment was lost, and none of the keys was in use before.
    EXPECT_EQ(scalar("SELECT LAST_ID FROM id_counter WHERE NAME = 'KEYTAG'").toInt(), last + Writers * Count);
    for (const QString &k : seen) EXPECT_GT(k.mid(1).toInt(), last) << k.toStdString();
}

} // namespace
} // namespace projectdb_test
