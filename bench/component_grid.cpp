// The browser's grid on a project of 100,000 components, 10,000 of them pumps: the pumps' grid opened
// (read, columns made, sorted, painted), one keystroke in a column's filter box, and the store of 1,000
// changed cells (500 pumps, two fields each) in one transaction with the grid read again.
#include "apps/demo/componentgrid.h"
#include "apps/demo/gridmodel.h"

#include "hostkit/projectdb.h"
#include "support/benchmain.h"
#include "support/syntheticproject.h"

#include <ComponentDialogs/automation/variant.h>
#include <ComponentDialogs/entry/componentdialogs.h>

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

// Times three steps a person takes in the grid, all against one grid that is built on first use
// and kept for the later benchmarks. browserOnPlant has the project written by fill, then sets up
// dialogs and grid; it is called ahead of the measuring loops, so that cost stays out of the
// results. secondsOf times one step together with the events it queues, and SetIterationTime
// reports it. Tag type, filter text and stored values carry over from one benchmark to the next,
// so each chooses its tag type before it measures.
constexpr int ComponentCount = 100000;
constexpr int PumpCount = 10000;

const char *const PumpFields[][2] = {
    {"Edesc", "Feed pump"}, {"Eserv", "Process"},  {"Earea", "100"},      {"Ematl", "CS"},         {"Eopp", "14.5"},
    {"Eins", "None"},       {"Eopt", "45"},        {"Ereqno", "R-P-101"}, {"Edwgpipe", "PID-001"}, {"Eflow", "120"},
    {"Epow", "55"},         {"Manufact", "Maker"}, {"Model", "M-100"}};
const char *const OtherTypes[] = {"QM_EQVES", "QM_INST_FLO", "QM_CVALVE", "QM_HVALVE", "QM_MOTOR", "QM_PSV"};

// Values are bound by position, so they must be added in the column order of each statement; exec
// starts the binding over for the next row. The project gets 490,000 field rows: 10,000 pumps with
// 13 fields and 90,000 other components with four.
void fill(QSqlDatabase &c)
{
    QSqlQuery tag(c), component(c), field(c);
    tag.prepare(QStringLiteral("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE, TAG_CODE) VALUES (?, ?, ?, ?)"));
    component.prepare(
        QStringLiteral("INSERT INTO component (KEYTAG, TAG_TYPE, SEQ, PROJ_STAT) VALUES (?, ?, ?, 'NEW')"));
    field.prepare(QStringLiteral("INSERT INTO component_field (KEYTAG, SEQ, NAME, VALUE) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < ComponentCount; ++i) {
        const bool pump = i % 10 == 0;
        const QString type = pump ? QStringLiteral("QM_EQPMP") : QString::fromLatin1(OtherTypes[i % 6]);
        const QString keytag = QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0'));
        // i = 20 gives pump K000020 with tag P-3; i = 7 takes OtherTypes[1] and gives K000007 with
        // tag INS-1. i = 1 gives INS-1 as well, so only KEYTAG tells components apart.
        const QString tagNo = QStringLiteral("%1-%2").arg(pump ? QStringLiteral("P") : type.mid(3, 3)).arg(i / 10 + 1);
        tag.addBindValue(keytag);
        tag.addBindValue(tagNo);
        tag.addBindValue(type);
        tag.addBindValue(tagNo);
        tag.exec();
        component.addBindValue(keytag);
        component.addBindValue(type);
        component.addBindValue(i);
        component.exec();
        const int fields = pump ? int(std::size(PumpFields)) : 4;
        for (int f = 0; f < fields; ++f) {
            field.addBindValue(keytag);
            field.addBindValue(f + 1);
            field.addBindValue(QString::fromLatin1(pump ? PumpFields[f][0] : PumpFields[f][0]));
            // The suffix runs from 0 to 96, so pump 30 is described as "Feed pump 30" and pump 970
            // as "Feed pump 0". This gives the filter texts with digits something to tell rows
            // apart by.
            field.addBindValue(QStringLiteral("%1 %2").arg(QLatin1String(PumpFields[f][1])).arg(i % 97));
            field.exec();
        }
    }
}

struct Browser {
    QTemporaryDir dir;
    hostkit::ProjectDatabasePtr db;
    std::unique_ptr<ComponentDialogs> dialogs;
    std::unique_ptr<browser::ComponentGrid> grid;
};

Browser &browserOnPlant()
{
    static Browser *b = [] {
        auto *made = new Browser;
        made->db = bench::syntheticProject(made->dir.filePath(QStringLiteral("plant.db")), fill);
        made->dialogs = std::make_unique<ComponentDialogs>();
        automation::Variant project(made->db);
        QString app = QStringLiteral("PID");
        made->dialogs->Init(project, app);
        made->grid = std::make_unique<browser::ComponentGrid>();
        made->grid->resize(1200, 700);
        made->grid->show();
        QList<QPair<QString, QString>> types{{QStringLiteral("Motor"), QStringLiteral("QM_MOTOR")},
                                             {QStringLiteral("Pump"), QStringLiteral("QM_EQPMP")}};
        made->grid->setProject(made->db, made->dialogs.get(), types);
        // Handles the events left by show and setProject now, so that the first timed step does
        // not pay for them.
        QApplication::processEvents();
        // The grid was handed a plain pointer to the dialogs, so it has to go before them.
        benchsupport::atShutdown([made] {
            made->grid.reset();
            made->dialogs.reset();
        });
        return made;
    }();
    return *b;
}

// Event handling is inside the measured span because a repaint is only queued by the work itself.
// Timers that fall due later are not waited for.
double secondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    QApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// From another tag type to the pumps' 10,000 rows, painted.
void OpenPumpGrid(benchmark::State &s)
{
    Browser &b = browserOnPlant();
    for (auto _ : s) {
        // Moves to the 13,333 motors and lets them paint untimed, so that each measured call is a
        // real change of type.
        b.grid->chooseTagType(QStringLiteral("QM_MOTOR"));
        QApplication::processEvents();
        s.SetIterationTime(secondsOf([&] { b.grid->chooseTagType(QStringLiteral("QM_EQPMP")); }));
    }
    s.counters["rows"] = b.grid->model()->rowCount();
}
BENCHMARK(OpenPumpGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// Typing and erasing in the description's filter box, one keystroke a step.
void FilterKeystroke(benchmark::State &s)
{
    Browser &b = browserOnPlant();
    b.grid->chooseTagType(QStringLiteral("QM_EQPMP"));
    QLineEdit *box = b.grid->filterBox(b.grid->columnOf(QStringLiteral("Edesc")));
    // No text equals the one before it, also when the list wraps round, because QLineEdit signals
    // a change only if the text differs.
    const QStringList typing{QStringLiteral("f"),
                             QStringLiteral("fe"),
                             QStringLiteral("fee"),
                             QStringLiteral("feed 4"),
                             QStringLiteral("fee"),
                             QStringLiteral("f"),
                             QString(),
                             QStringLiteral("9"),
                             QStringLiteral("96"),
                             QString()};
    qsizetype next = 0;
    for (auto _ : s) {
        const QString text = typing.at(next);
        s.SetIterationTime(secondsOf([&] { box->setText(text); }));
        next = (next + 1) % typing.size();
    }
    // Store1000Cells addresses rows 0 to 499, so no filter text may be left behind, whatever the
    // iteration count.
    box->clear();
}
// The 50 iterations go through the ten texts five times. "max" gets one value per repetition, so
// it is the slowest repetition's average and not the slowest single keystroke.
BENCHMARK(FilterKeystroke)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(3)
    ->ComputeStatistics("max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); });

// 1,000 changed cells stored in one transaction, the grid then read again from the project.
void Store1000Cells(benchmark::State &s)
{
    Browser &b = browserOnPlant();
    b.grid->chooseTagType(QStringLiteral("QM_EQPMP"));
    const int service = b.grid->columnOf(QStringLiteral("Eserv")), material = b.grid->columnOf(QStringLiteral("Ematl"));
    // Gives each round new values, "Service 1" then "Service 2". It restarts at 1 in each
    // repetition, after the previous one ended at 5; with a single iteration the same values would
    // be written again.
    int round = 0;
    for (auto _ : s) {
        ++round;
        QString why;
        for (int r = 0; r < 500; ++r) {
            b.grid->editCell(r, service, QStringLiteral("Service %1").arg(round), &why);
            b.grid->editCell(r, material, QStringLiteral("SS%1").arg(round), &why);
        }
        // 500 rows with two cells each must be pending, or the time would be for a smaller store.
        // SkipWithError does not leave the loop body, so this round still goes on to store.
        if (b.grid->model()->pendingCount() != 1000) s.SkipWithError("not 1,000 cells pending");
        s.SetIterationTime(secondsOf([&] {
            if (!b.grid->store()) s.SkipWithError("the store was refused");
        }));
    }
}
BENCHMARK(Store1000Cells)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace
