// The stream manager on a project with 10,000 streams: a stream with 1,000 operating-mode records chosen
// (its records read into the updatable recordset, bound to the grid, headers set, painted), and one cell
// edit written to the stream table (the optimistic write and the read-back of what the table stored).
#include "streams_common.h"

#include "core/state.h"
#include "forms/control.h"
#include "streams/frmstreammanager.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

ZodeUtil::frmStreamManager &openManager()
{
    static QTemporaryDir dir;
    static const auto project = bench::StreamProject{}.create(dir);
    ZodeUtil::state().entry.CurrentProjDb = project;
    ZodeUtil::frmStreamManager &manager = ZodeUtil::streamManager();
    if (!manager.isLoaded()) {
        manager.load();
        manager.show();
        QApplication::processEvents();
    }
    return manager;
}

int indexOf(forms::Control &list, const QString &entry)
{
    for (int i = 0; i < list.listCount(); ++i)
        if (list.list(i) == entry) return i;
    return -1;
}

double timed(const std::function<void()> &f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    QApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Alternates between the two streams of 1,000 records, so that every choice binds afresh.
void ChooseStreamOf1000Records(benchmark::State &s)
{
    ZodeUtil::frmStreamManager &manager = openManager();
    forms::Control &streams = manager.at(QStringLiteral("lbStreams"));
    const int a = indexOf(streams, QStringLiteral("S-00000"));
    const int b = indexOf(streams, QStringLiteral("S-00001"));
    if (a < 0 || b < 0) {
        s.SkipWithError("the big streams are not listed");
        return;
    }
    bool first = true;
    for (auto _ : s) {
        s.SetIterationTime(timed([&] { streams.setListIndex(first ? a : b); }));
        first = !first;
    }
    if (manager.at(QStringLiteral("vsFlexGrid1")).rows() != 1001)
        s.SkipWithError("the grid does not show 1,000 records");
    s.counters["records"] = 1000;
}
BENCHMARK(ChooseStreamOf1000Records)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

void EditOneCell(benchmark::State &s)
{
    ZodeUtil::frmStreamManager &manager = openManager();
    forms::Control &streams = manager.at(QStringLiteral("lbStreams"));
    streams.setListIndex(indexOf(streams, QStringLiteral("S-00000")));
    QAbstractItemModel *model = manager.at(QStringLiteral("vsFlexGrid1")).dataSource();
    if (!model || model->rowCount() < 1000) {
        s.SkipWithError("no records bound");
        return;
    }
    static int n = 0; // across repetitions, so that every edit changes the cell
    for (auto _ : s) {
        const QModelIndex cell = model->index(n % 1000, 1); // mode_desc of record n
        const QString value = QStringLiteral("Edited %1").arg(n++);
        bool written = false;
        s.SetIterationTime(timed([&] { written = model->setData(cell, value, Qt::EditRole); }));
        if (!written) {
            s.SkipWithError("a cell edit was refused");
            return;
        }
    }
}
BENCHMARK(EditOneCell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5);

} // namespace
