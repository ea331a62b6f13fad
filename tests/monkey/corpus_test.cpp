// Every request of the corpus replayed through serve on a fresh copy of the sample project: inputs that
// once broke a dialog, and any that the random sessions find. Each must end with an answer, well formed,
// and leave the project sound. A file named *.locked.json plays on a project another program holds locked.
#include "monkeyrun.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// MONKEY_CORPUS replays another folder instead: the failing sessions of a long run, say.
QString corpusDir()
{
    const QString other = qEnvironmentVariable("MONKEY_CORPUS");
    return other.isEmpty() ? QStringLiteral(MONKEY_CORPUS_DIR) : other;
}

QStringList corpusFiles()
{
    QStringList files = QDir(corpusDir()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    return files;
}

std::string testName(const ::testing::TestParamInfo<QString> &info)
{
    std::string name;
    for (const QChar c : info.param.chopped(5))
        name += c.isLetterOrNumber() && c.unicode() < 128 ? char(c.unicode()) : '_';
    return name;
}

class Corpus : public ::testing::TestWithParam<QString> {};

TEST_P(Corpus, EndsWithAWellFormedAnswerAndASoundProject)
{
    QFile file(QDir(corpusDir()).filePath(GetParam()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam().toStdString();
    QJsonParseError error;
    QJsonObject request = QJsonDocument::fromJson(file.readAll(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_EQ(request.value(QStringLiteral("request")).toString(), QStringLiteral("edit"));
    request.remove(QStringLiteral("id"));

    QString why;
    const monkey::SamplePlant *plant = monkey::SamplePlant::instance(&why);
    ASSERT_TRUE(plant) << why.toStdString();
    monkey::Monkey run(*plant, monkey::RunOptions::fromEnvironment());
    const QString tagType = request.value(QStringLiteral("tagType")).toString();
    if (!tagType.isEmpty()) run.dialog(tagType);
    const monkey::SessionOutcome outcome = run.run(request, GetParam().endsWith(QLatin1String(".locked.json")));
    EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join(QStringLiteral("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Replay, Corpus, ::testing::ValuesIn(corpusFiles()), testName);

} // namespace
