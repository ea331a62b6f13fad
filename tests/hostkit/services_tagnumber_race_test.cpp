// Two programs registering the same new tag numbers at once on one project: each number is given out
// once, and the program that comes second is told so. The programs are this test program run again as
// registrars: with the registrar variables set, the tests below register numbers instead.
#include "services_fixture.h"
#include "support/secondprogram.h"

#include "hostkit/tagnumber.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <iostream>
#include <memory>
#include <vector>

using namespace services_test;

namespace {

const char ProjectVariable[] = "HOSTKIT_TEST_TAG_RACE_PROJECT";
const char StartVariable[] = "HOSTKIT_TEST_TAG_RACE_START";
const char SpellingVariable[] = "HOSTKIT_TEST_TAG_RACE_FULL_WIDTH"; // set: the registrar asks in full-width letters
constexpr int Numbers = 60;
const QString Took = QStringLiteral("took ");
const QString Refused = QStringLiteral("refused ");

QString numberAt(int i) { return QStringLiteral("R-%1").arg(i); }
// The same number as it looks in full-width letters.
QString fullWidthNumberAt(int i) { return QString::fromUtf8("\uFF32-%1").arg(i); }

// The registrar: opens the project, says it is ready, waits for the start file so that both begin
// together, then asks for every number in turn as the stream manager does (no prompt, record created).
void registerNumbers(forms::ScriptedAnswerer &answers)
{
    hostkit::ProjectDatabase project;
    project.setBusyTimeout(30000);
    ASSERT_TRUE(project.Init(qEnvironmentVariable(ProjectVariable), 0));
    ASSERT_TRUE(testsupport::sayReadyAndWait(qEnvironmentVariable(StartVariable), 30000));

    const bool fullWidth = qEnvironmentVariableIsSet(SpellingVariable);
    for (int i = 0; i < Numbers; ++i) {
        auto tag = project.TagObject();
        tag->setTagType(QStringLiteral("QM_STREAM"));
        tag->setTagno(fullWidth ? fullWidthNumberAt(i) : numberAt(i));
        tag->setCreateRecord(true);
        tag->setPromptMode(0);
        tag->CreateTagNo();
        std::cout << (tag->TagCreated() ? Took : Refused).toStdString() << numberAt(i).toStdString() << std::endl;
    }
    // Every refusal was shown to the person, as the number already in use.
    int refusals = 0;
    for (const auto &call : answers.calls()) {
        if (call.what != QLatin1String("message")) continue;
        EXPECT_TRUE(call.data.value("text").toString().endsWith(QStringLiteral("] is already in use.")))
            << call.data.value("text").toString().toStdString();
        ++refusals;
    }
    std::cout << "messages " << refusals << std::endl;
}

class TagRaceTest : public ServicesTest {
protected:
    // Two registrars at once, the second asking in full-width letters when told to: each number is taken
    // by one of them and refused to the other, and the register holds it once in whichever spelling.
    void race(bool secondInFullWidth)
    {
        const QString start = home.filePath(QStringLiteral("start"));
        const QString test = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::vector<std::unique_ptr<QProcess>> registrars;
        for (int i = 0; i < 2; ++i) {
            auto p = std::make_unique<QProcess>();
            QList<std::pair<QString, QString>> variables{{ProjectVariable, dbFile}, {StartVariable, start}};
            if (i == 1 && secondInFullWidth) variables.append({SpellingVariable, QStringLiteral("1")});
            testsupport::startThisProgram(*p, QStringLiteral("TagRaceTest.") + test, variables);
            ASSERT_TRUE(p->waitForStarted()) << p->errorString().toStdString();
            registrars.push_back(std::move(p));
        }
        QList<QByteArray> output(2);
        for (int i = 0; i < 2; ++i) {
            QProcess &p = *registrars[i];
            ASSERT_TRUE(testsupport::waitUntilReady(p, output[i])) << p.readAllStandardError().toStdString();
        }
        ASSERT_TRUE(testsupport::letGo(start));

        QHash<QString, int> took, refused;
        for (int i = 0; i < 2; ++i) {
            QProcess &p = *registrars[i];
            ASSERT_TRUE(p.waitForFinished(120000));
            const QString text = QString::fromUtf8(output[i] + p.readAllStandardOutput());
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p.exitCode(), 0) << text.toStdString() << p.readAllStandardError().toStdString();
            for (const QString &line : text.split(u'\n')) {
                if (line.startsWith(Took)) ++took[line.mid(Took.size()).trimmed()];
                if (line.startsWith(Refused)) ++refused[line.mid(Refused.size()).trimmed()];
            }
        }
        for (int i = 0; i < Numbers; ++i) {
            const QString n = numberAt(i);
            SCOPED_TRACE(n.toStdString());
            EXPECT_EQ(took.value(n), 1);
            EXPECT_EQ(refused.value(n), 1);
            EXPECT_EQ(column(QStringLiteral("select count(*) from tag_reg where TAG_NO in ('%1', '%2')")
                                 .arg(n, fullWidthNumberAt(i))),
                      QStringList{"1"});
        }
    }
};

TEST_F(TagRaceTest, TwoProgramsNeverRegisterOneNumberTwice)
{
    if (qEnvironmentVariableIsSet(ProjectVariable)) {
        registerNumbers(*answers);
        return;
    }
    race(false);
}

// A number and its look-alike are one number also when two programs ask for them at the same moment.
TEST_F(TagRaceTest, TwoProgramsNeverRegisterOneNumberInTwoLooks)
{
    if (qEnvironmentVariableIsSet(ProjectVariable)) {
        registerNumbers(*answers);
        return;
    }
    race(true);
}

} // namespace
