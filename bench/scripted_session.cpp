// A scripted session around one edit, as the command-line tool and the tests run it: how long the person's
// part takes when the script itself asks for no waiting (type a description, look at the nozzles, OK), and
// when a dialog is left up for the session to close after its grace period.
#include "core/state.h"
#include "driver/session.h"
#include "entry/componentdialogs.h"
#include "support/benchmain.h"
#include "support/plant.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The sample plant and the library object a host holds for it.
struct Host {
    bench::Plant plant;
    std::unique_ptr<ComponentDialogs> dialogs;

    Host()
    {
        dialogs = std::make_unique<ComponentDialogs>();
        automation::Variant object(std::static_pointer_cast<automation::Object>(plant.dbPtr()));
        QString app = QStringLiteral("PID");
        if (!dialogs->Init(object, app)) qFatal("the library does not initialise");
    }
};

Host &host()
{
    static Host h;
    // The library object goes while the application is still there.
    static const bool released = (benchsupport::atShutdown([] { h.dialogs.reset(); }), true);
    (void)released;
    return h;
}

void runSession(benchmark::State &s, const char *script, driver::SessionOptions options = {})
{
    const QJsonArray steps = QJsonDocument::fromJson(script).array();
    for (auto _ : s) {
        s.PauseTiming();
        host::VariablesPtr list = host().plant.dataList(QStringLiteral("QM_EQPMP"));
        s.ResumeTiming();
        driver::Session session(options);
        if (!session.start(steps)) s.SkipWithError("the script was refused");
        QString tagType = QStringLiteral("QM_EQPMP");
        host().dialogs->EditByTagType(tagType, list);
        if (!session.succeeded()) s.SkipWithError("the session did not run as written");
    }
}

void SessionTypeTabOk(benchmark::State &s)
{
    runSession(s, R"([{"type": "Edesc", "text": "Spare feed pump"}, {"tab": "Nozzles"}, {"tab": 0},
                      {"click": "btnOk"}])");
}
BENCHMARK(SessionTypeTabOk)->Unit(benchmark::kMillisecond);

void SessionLeavesTheDialogUp(benchmark::State &s)
{
    driver::SessionOptions options;
    options.graceMs = 50;
    runSession(s, R"([{"type": "Edesc", "text": "Spare feed pump"}])", options);
}
BENCHMARK(SessionLeavesTheDialogUp)->Unit(benchmark::kMillisecond);

} // namespace
