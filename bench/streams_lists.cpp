// The stream lists of a dialog on a project with 10,000 streams among 50,000 other tags: the stream list
// filled, the component's stream selected and its operating modes listed with their details, as the
// dispatcher does before the dialog shows.
#include "streams_common.h"

#include "core/state.h"
#include "forms/form.h"
#include "hostkit/variables.h"
#include "streams/streamlists.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

forms::ControlTable streamTab()
{
    using forms::Kind;
    forms::ControlDef streams =
        forms::controlRow(Kind::ComboBox, QStringLiteral("StreamNoList"), QString(), -1, 1380, 120, 2955, 315);
    streams.flags = forms::DropDownList;
    forms::ControlDef design = streams;
    design.name = QStringLiteral("DesignCondition");
    design.top = 540;
    forms::ControlTable t{
        streams, design,
        forms::controlRow(Kind::ListBox, QStringLiteral("Oper_mode"), QString(), -1, 120, 1320, 1635, 1815)};
    for (const char *hidden : {"Stream_no", "Stream_id", "StrCond_ID"}) {
        forms::ControlDef d =
            forms::controlRow(Kind::TextBox, QString::fromLatin1(hidden), QString(), -1, 4560, 120, 1212, 312);
        d.flags = forms::Hidden;
        t << d;
    }
    int top = 1320;
    for (const QString &field : ZodeUtil::StreamDetailFields()) {
        t << forms::controlRow(Kind::Label, field, QString(), -1, 3000, top, 1035, 255);
        top += 270;
    }
    return t;
}

void FillStreamList(benchmark::State &s)
{
    static QTemporaryDir dir;
    static const auto project = bench::StreamProject{}.create(dir);
    ZodeUtil::state().entry.CurrentProjDb = project;
    forms::Form form(QStringLiteral("BenchStreams"), forms::FormDef{QStringLiteral("Streams"), 7800, 5000},
                     streamTab());
    form.load();
    form.show();
    // A component on a stream in the middle of the list, with three records.
    form.at(QStringLiteral("Stream_no")).setText(QStringLiteral("S-05000"));
    form.at(QStringLiteral("StrCond_ID")).setText(QString());
    host::VariablesPtr list = hostkit::newVariables();
    list->add(QStringLiteral("STREAM_ID"), automation::Variant(QStringLiteral("S005000")));
    ZodeUtil::state().load.CurrentDataList = list;
    QApplication::processEvents();

    for (auto _ : s) {
        const auto start = std::chrono::steady_clock::now();
        ZodeUtil::FillStreamList(form);
        QApplication::processEvents();
        s.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (form.at(QStringLiteral("StreamNoList")).listCount() != 10001
        || form.at(QStringLiteral("Oper_mode")).listCount() != 3)
        s.SkipWithError("the lists were not filled");
    s.counters["streams"] = 10000;
    form.unload();
}
BENCHMARK(FillStreamList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

} // namespace
