// The host kit's data-list build, as the browser and get run it: a pump with 10 and with 10,000 nozzles
// (each with its usual fields), a line with 500 runs of two connections each, an instrument on 500 runs.
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "support/benchmain.h"
#include "support/syntheticproject.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// Times hostkit::buildDataList for three components of one small connected plant. fillPlant writes
// the rows, plant keeps a finished project for each nozzle count, and measure builds the list of
// one keytag over and over. The benchmarks find their component by the fixed keytags PUMP, LINE
// and INST, which must stay the same as in fillPlant. The line and the instrument use the
// 10-nozzle project, which the smaller pump case shares.
constexpr int LineRuns = 500;

void fillPlant(QSqlDatabase &c, int nozzles)
{
    QSqlQuery component(c), tag(c), field(c), link(c);
    component.prepare(QStringLiteral("INSERT INTO component (KEYTAG, TAG_TYPE, PARENT_KEYTAG, SEQ, PROJ_STAT) "
                                     "VALUES (?, ?, ?, ?, 'NEW')"));
    tag.prepare(QStringLiteral("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE, TAG_CODE) VALUES (?, ?, ?, ?)"));
    field.prepare(QStringLiteral("INSERT INTO component_field (KEYTAG, SEQ, NAME, VALUE) VALUES (?, ?, ?, ?)"));
    link.prepare(QStringLiteral("INSERT INTO component_link (KEYTAG, KIND, SEQ, TARGET, DIRECTION) "
                                "VALUES (?, ?, ?, ?, ?)"));
    // Writes one component with its tag and its fields. A null QVariant as parent stores NULL,
    // which marks a component at the top; an empty value list writes no field rows.
    const auto item = [&](const QString &key, const char *type, const QVariant &parent, int seq, const QString &tagNo,
                          const QList<std::pair<const char *, QString>> &values) {
        component.addBindValue(key);
        component.addBindValue(QLatin1String(type));
        component.addBindValue(parent);
        component.addBindValue(seq);
        component.exec();
        tag.addBindValue(key);
        tag.addBindValue(tagNo);
        tag.addBindValue(QLatin1String(type));
        tag.addBindValue(tagNo);
        tag.exec();
        int n = 0;
        for (const auto &[name, value] : values) {
            field.addBindValue(key);
            // Numbers the fields from 1 within their component: a nozzle's Noztag gets 1 and its
            // Pspec 4.
            field.addBindValue(++n);
            field.addBindValue(QLatin1String(name));
            field.addBindValue(value);
            field.exec();
        }
    };
    // Stores one direction only, so a connection that both ends should list takes two calls.
    const auto connect = [&](const QString &from, const char *kind, int seq, const QString &to) {
        link.addBindValue(from);
        link.addBindValue(QLatin1String(kind));
        link.addBindValue(seq);
        link.addBindValue(to);
        link.addBindValue(QStringLiteral("TO"));
        link.exec();
    };
    item(QStringLiteral("PUMP"), "QM_EQPMP", QVariant(), 0, QStringLiteral("P-101"),
         {{"Edesc", QStringLiteral("Feed pump")}, {"Eflow", QStringLiteral("45 m3/h")}});
    for (int i = 0; i < nozzles; ++i)
        item(QStringLiteral("N%1").arg(i), "QM_PID_NOZZLE", QStringLiteral("PUMP"), i,
             QStringLiteral("P-101-N%1").arg(i),
             {{"Noztag", QStringLiteral("N%1").arg(i)},
              {"Ndirect", QStringLiteral("IN")},
              {"Psz", QStringLiteral("4\"")},
              {"Pspec", QStringLiteral("CS1")}});
    item(QStringLiteral("LINE"), "QM_PROCESS", QVariant(), 1, QStringLiteral("4-P-1001"), {});
    item(QStringLiteral("INST"), "QM_INST_FLO", QVariant(), 2, QStringLiteral("FT-101"), {});
    // Each run adds three links, 1,500 in all: two of its own with SEQ 1 and 2, and one from the
    // instrument, whose SEQ i keeps its 500 links apart. The runs are the same for any nozzle
    // count.
    for (int i = 0; i < LineRuns; ++i) {
        const QString run = QStringLiteral("R%1").arg(i);
        item(run, "QM_PIPERUN", QStringLiteral("LINE"), i, QStringLiteral("4-P-1001/R%1").arg(i),
             {{"Run_name", run}, {"Psz", QStringLiteral("4\"")}, {"Pspec", QStringLiteral("CS1")}});
        connect(run, "NEQUIP", 1, QStringLiteral("PUMP"));
        connect(run, "NEQUIP", 2, QStringLiteral("INST"));
        connect(QStringLiteral("INST"), "RUN", i, run);
    }
}

// One project per nozzle count, made once and kept for the program's run.
hostkit::ProjectDatabase &plant(int nozzles)
{
    // Declared before the map so that it is destroyed after it, and the folder outlives the
    // databases inside.
    static QTemporaryDir dir;
    static std::map<int, std::shared_ptr<hostkit::ProjectDatabase>> projects;
    // A count asked for the first time inserts a null pointer, which the test below takes as "not
    // made yet". References into a std::map stay valid when other counts are added.
    auto &p = projects[nozzles];
    if (!p) {
        p = bench::syntheticProject(dir.filePath(QStringLiteral("plant-%1.db").arg(nozzles)),
                                    [nozzles](QSqlDatabase &c) { fillPlant(c, nozzles); });
        // Registered once for each project made; clearing the map a second time does nothing.
        benchsupport::atShutdown([] { projects.clear(); });
    }
    return *p;
}

// The project is fetched before the loop, so filling it is not timed. A null list means failure,
// and its error text ends the benchmark.
void measure(benchmark::State &s, int nozzles, const QString &keytag)
{
    hostkit::ProjectDatabase &db = plant(nozzles);
    for (auto _ : s) {
        QString error;
        host::VariablesPtr list = hostkit::buildDataList(db, keytag, &error);
        if (!list) s.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(list);
    }
}

void BuildPumpList(benchmark::State &s) { measure(s, int(s.range(0)), QStringLiteral("PUMP")); }
// Both projects differ only in their nozzles, so the difference between the two times, divided by
// 9,990, is about the cost of one nozzle.
BENCHMARK(BuildPumpList)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

void BuildLineList(benchmark::State &s) { measure(s, 10, QStringLiteral("LINE")); }
BENCHMARK(BuildLineList)->Unit(benchmark::kMillisecond);

void BuildInstrumentList(benchmark::State &s) { measure(s, 10, QStringLiteral("INST")); }
BENCHMARK(BuildInstrumentList)->Unit(benchmark::kMillisecond);

} // namespace
