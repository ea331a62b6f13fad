// A waiting session sleeps until something changes: these are the changes it must wake for. Each case
// would otherwise end at the session's timeout with an error instead of running as written.
#include "driver/session.h"
#include "testform.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using drivertest::TestForm;

TEST(SessionWaits, WakesForTheChangeItWaitsFor)
{
    const struct {
        const char *what;
        const char *script;
        int showAfterMs;                       // when the host shows its dialog
        std::function<void(TestForm &)> later; // what happens while the dialog is up, 30 ms after it shows
    } cases[] = {
        {"the dialog comes up a while after the session started",
         R"([{"type": "txtName", "text": "late"}, {"click": "btnOk"}])", 30, nullptr},
        {"the form takes the caption a wait step waits for", R"([{"wait": "Renamed"}, {"click": "btnOk"}])", 0,
         [](TestForm &form) { form.setCaption(QStringLiteral("Renamed")); }},
    };
    for (const auto &c : cases) {
        TestForm form;
        driver::SessionOptions options;
        options.timeoutMs = 5000; // far beyond what any case needs; reaching it is the failure
        driver::Session session(options);
        ASSERT_TRUE(session.start(QJsonDocument::fromJson(c.script).array())) << c.what;
        QTimer::singleShot(c.showAfterMs, [&] {
            if (c.later) QTimer::singleShot(30, [&] { c.later(form); });
            form.showModal();
        });
        QEventLoop wait;
        QObject::connect(&session, &driver::Session::finished, &wait, &QEventLoop::quit);
        if (!session.isFinished()) wait.exec();
        EXPECT_TRUE(session.succeeded()) << c.what << ": "
                                         << QJsonDocument(session.transcript()).toJson().toStdString();
        EXPECT_TRUE(form.closedWithOK) << c.what;
        if (form.isLoaded()) form.unload();
    }
}

} // namespace

namespace {

TEST(SessionWaits, AWaitThatFailsIsReportedOnceAndTheStepsAfterItAsNotRun)
{
    TestForm form;
    driver::SessionOptions options;
    options.timeoutMs = 100;
    driver::Session session(options);
    ASSERT_TRUE(session.start(QJsonDocument::fromJson(R"([{"wait": "Nope"}, {"click": "btnOk"}])").array()));
    form.showModal(); // the session closes it once the wait has failed
    session.stop();
    const QJsonObject transcript = session.transcript();
    const QJsonArray errors = transcript.value(QStringLiteral("errors")).toArray();
    ASSERT_EQ(errors.size(), 2) << QJsonDocument(transcript).toJson().toStdString();
    EXPECT_TRUE(errors.at(0).toString().startsWith(QStringLiteral("step 1: \"Nope\" did not come to the top")));
    EXPECT_EQ(errors.at(1).toString(), QStringLiteral("the session ended before step 2 ran"));
    EXPECT_EQ(
        transcript.value(QStringLiteral("steps")).toArray().at(1).toObject().value(QStringLiteral("error")).toString(),
        QStringLiteral("not run"));
    EXPECT_FALSE(form.closedWithOK);
}

} // namespace
