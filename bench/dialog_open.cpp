// What one edit costs before the person sees the dialog: building the pump's data list from the project,
// loading it into the pump dialog (clear, fill, nested nozzle rows), the field-state pass, and a save.
// Also the register queries that the document and stream lists run.
#include "binding/binding.h"
#include "core/state.h"
#include "dialogs/dialogtable.h"
#include "support/plant.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

bench::Plant &plant()
{
    static bench::Plant p;
    static const bool current = (ZodeUtil::state().entry.CurrentProjDb = p.dbPtr(), true);
    (void)current;
    return p;
}

const QString Pump = QStringLiteral("QM_EQPMP");

forms::Form &pumpDialog()
{
    forms::Form &dialog = ZodeUtil::dialogObject(*ZodeUtil::findDialog(QStringLiteral("QM_EQPMP")));
    if (!dialog.isLoaded()) dialog.load();
    return dialog;
}

void BuildDataList(benchmark::State &s)
{
    for (auto _ : s) benchmark::DoNotOptimize(plant().dataList(Pump));
}
BENCHMARK(BuildDataList)->Unit(benchmark::kMicrosecond);

void LoadIntoPumpDialog(benchmark::State &s)
{
    auto list = plant().dataList(Pump);
    forms::Form &dialog = pumpDialog();
    for (auto _ : s) {
        ZodeUtil::LoadDataList(list, dialog);
        ZodeUtil::ApplyFieldState(dialog);
        ZodeUtil::ReleaseSelections();
    }
}
BENCHMARK(LoadIntoPumpDialog)->Unit(benchmark::kMicrosecond);

void SaveFromPumpDialog(benchmark::State &s)
{
    auto list = plant().dataList(Pump);
    forms::Form &dialog = pumpDialog();
    ZodeUtil::LoadDataList(list, dialog);
    for (auto _ : s) ZodeUtil::SaveDialog(dialog, nullptr);
}
BENCHMARK(SaveFromPumpDialog)->Unit(benchmark::kMicrosecond);

void RegisterQuery(benchmark::State &s)
{
    for (auto _ : s) {
        automation::Variant rs;
        plant().db().ExecuteSQL(QStringLiteral("select doc_id,doc_name,doc_desc from doc_reg order by doc_name"), rs);
        benchmark::DoNotOptimize(rs);
    }
}
BENCHMARK(RegisterQuery)->Unit(benchmark::kMicrosecond);

} // namespace
