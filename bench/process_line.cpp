// A process line with 500 pipe runs, each with two to/from connections, on the sample project: the edit
// from the call to the dialog's first paint (data list loaded, run list filled, first run shown, stream
// lists and the four lookup families filled), and one run switch as a person makes it (the list has the
// focus, a value typed for the run shown goes into its entry, the next run's fields and to/from rows and
// the spec and area families are shown).
#include "support/display.h"
#include "support/plant.h"

#include "automation/variant.h"
#include "core/state.h"
#include "dialogs/processline.h"
#include "entry/componentdialogs.h"
#include "forms/answerer.h"
#include "forms/form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Runs = 500;

bench::Plant &plant()
{
    static bench::Plant p;
    return p;
}

ComponentDialogs &library()
{
    static std::unique_ptr<ComponentDialogs> dialogs = [] {
        forms::setAnswerer(std::make_shared<forms::ScriptedAnswerer>());
        auto d = std::make_unique<ComponentDialogs>();
        automation::Variant db(std::static_pointer_cast<automation::Object>(plant().dbPtr()));
        QString app = QStringLiteral("PID");
        if (!d->Init(db, app)) qFatal("the library does not initialise on the sample project");
        return d;
    }();
    return *dialogs;
}

// The sample line with its run entries replaced by Runs copies of its first, each named after its place.
host::VariablesPtr lineWithRuns()
{
    const host::VariablesPtr sample = plant().dataList(QStringLiteral("QM_PROCESS"));
    host::VariablesPtr list = bench::copyList(sample);
    host::VariablesPtr firstRun;
    for (int32_t i = list->count(); i >= 1; --i) {
        const host::ItemPtr item = list->item(i);
        if (!item->name().contains(QStringLiteral("RUN_ID|"))) continue;
        firstRun = item->value().as<host::Variables>();
        list->remove(i);
    }
    if (!firstRun) qFatal("the sample line has no run");
    for (int n = 0; n < Runs; ++n) {
        host::VariablesPtr run = bench::copyList(firstRun);
        run->item(QStringLiteral("Run_name"))->setValue(automation::Variant(QStringLiteral("R%1").arg(n + 1)));
        run->item(QStringLiteral("Psz"))->setValue(automation::Variant(QStringLiteral("%1\"").arg(2 + n % 10)));
        list->add(QStringLiteral("RUN_ID|K%1").arg(n, 6, 10, QLatin1Char('0')), automation::Variant(run));
    }
    return list;
}

double msSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

void OpenLineWith500Runs(benchmark::State &s)
{
    ComponentDialogs &dialogs = library();
    const host::VariablesPtr line = lineWithRuns();
    bench::openLibrary(dialogs, QStringLiteral("QM_PROCESS"), bench::copyList(line)); // warm
    for (auto _ : s) {
        host::VariablesPtr list = bench::copyList(line);
        QElapsedTimer timer;
        double shown = 0;
        int listed = 0;
        timer.start();
        bench::openLibrary(dialogs, QStringLiteral("QM_PROCESS"), list, bench::Close::Cancel, false,
                           [&](forms::Form &form) {
                               shown = msSince(timer);
                               listed = form.at(QStringLiteral("Run_name")).listCount();
                           });
        if (listed != Runs) s.SkipWithError("the run list does not show every run");
        s.SetIterationTime(shown / 1000.0);
    }
    s.counters["runs"] = Runs;
}
BENCHMARK(OpenLineWith500Runs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void SwitchRunOf500(benchmark::State &s)
{
    ComponentDialogs &dialogs = library();
    bool switched = true;
    bench::openLibrary(dialogs, QStringLiteral("QM_PROCESS"), lineWithRuns(), bench::Close::Cancel, false,
                       [&](forms::Form &form) {
                           auto &line = dynamic_cast<ZodeUtil::Qm_Process &>(form);
                           form.at(QStringLiteral("MainTab")).setTab(1);
                           forms::Control &runs = form.at(QStringLiteral("Run_name"));
                           forms::Control &size = form.at(QStringLiteral("Psz"));
                           QApplication::processEvents();
                           int next = 0;
                           for (auto _ : s) {
                               size.typeText(QStringLiteral("12\""));
                               runs.setFocus();
                               // From the middle of the list on, so that the walk to the entry is not the shortest.
                               next = (next + 7) % Runs;
                               QElapsedTimer timer;
                               timer.start();
                               runs.setListIndex(next);
                               QApplication::processEvents();
                               s.SetIterationTime(msSince(timer) / 1000.0);
                               switched = switched && line.CurrentRunIndex == next;
                           }
                       });
    if (!switched) s.SkipWithError("a switch did not reach its run");
    s.counters["runs"] = Runs;
}
BENCHMARK(SwitchRunOf500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(3);

} // namespace
