// Random person-like sessions on every dialog of the dialog table, on the sample project's data lists and
// on mutated ones. A short run by default; the environment scales it (see monkeyrun.h and
// docs/random-sessions.md). A failing session is written down as a request serve replays.
#include "monkeyrun.h"

#include "support/dialognames.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

QVector<QString> tagTypes() { return testsupport::dialogNames(); }

class RandomSessions : public ::testing::TestWithParam<QString> {};

TEST_P(RandomSessions, KeepTheDialogSoundAndTheProjectIntact)
{
    QString why;
    const monkey::SamplePlant *plant = monkey::SamplePlant::instance(&why);
    ASSERT_TRUE(plant) << why.toStdString();
    monkey::Monkey run(*plant, monkey::RunOptions::fromEnvironment());
    const monkey::RunSummary summary = run.runRandom(GetParam());
    std::printf("%s: %d sessions, %d steps, %d with OK, %d answered ok, %d failing (seed %llu)\n",
                qPrintable(GetParam()), summary.sessions, summary.steps, summary.okPressed, summary.answeredOk,
                int(summary.failures.size()), static_cast<unsigned long long>(run.options().seed));
    RecordProperty("sessions", summary.sessions);
    RecordProperty("steps", summary.steps);
    EXPECT_TRUE(summary.failures.isEmpty()) << summary.failures.join(QStringLiteral("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, RandomSessions, ::testing::ValuesIn(tagTypes()),
                         [](const ::testing::TestParamInfo<QString> &param) { return param.param.toStdString(); });

} // namespace
