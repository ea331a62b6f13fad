// Reading and writing a data list as JSON, as the command-line tool does for every edit: the sample pump's
// list with its nozzle entries multiplied, so that the per-item cost shows.
#include "support/plant.h"

#include "driver/datalistjson.h"

#include <benchmark/benchmark.h>

namespace {

host::VariablesPtr pumpWithNozzles(int count)
{
    static bench::Plant plant;
    return bench::withNozzles(plant.dataList(QStringLiteral("QM_EQPMP")), count);
}

void ReadDataList(benchmark::State &s)
{
    const QByteArray json = driver::dataListToJsonText(*pumpWithNozzles(int(s.range(0))));
    for (auto _ : s) {
        driver::DataListRead read = driver::dataListFromJson(json, QStringLiteral("pump.json"));
        if (!read.ok()) s.SkipWithError(qPrintable(read.error));
        benchmark::DoNotOptimize(read.list);
    }
}
BENCHMARK(ReadDataList)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

void WriteDataList(benchmark::State &s)
{
    const host::VariablesPtr list = pumpWithNozzles(int(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(driver::dataListToJsonText(*list));
}
BENCHMARK(WriteDataList)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
