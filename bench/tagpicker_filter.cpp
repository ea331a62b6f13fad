// The tag picker on a register of 100,000 tags: one keystroke in its search box (the list narrowed or
// widened, then painted), and what opening it costs: the whole register read and filtered after, and the
// tags the picker offers, filtered in the query and kept while the project is unchanged.
#include "hostkit/projectdb.h"
#include "hostkit/tagpicker.h"
#include "support/syntheticproject.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int TagCount = 100000;

const char *const Types[] = {"QM_EQPMP", "QM_EQVES", "QM_INST_FLO", "QM_CVALVE", "QM_PSV", "QM_HVALVE", "QM_MOTOR"};
const char *const Prefixes[] = {"P", "V", "FT", "FV", "PSV", "HV", "PM"};
const char *const Services[] = {"Feed", "Reflux", "Cooling water", "Product", "Drain", "Flare", "Steam"};

QList<hostkit::TagRow> syntheticRegister()
{
    QList<hostkit::TagRow> rows;
    rows.reserve(TagCount);
    for (int i = 0; i < TagCount; ++i) {
        const int kind = i % 7;
        rows.append({QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0')),
                     QStringLiteral("%1-%2%3")
                         .arg(QLatin1String(Prefixes[kind]))
                         .arg(i / 7 + 100, 5, 10, QLatin1Char('0'))
                         .arg(i % 3 == 0 ? QStringLiteral("A") : QString()),
                     QString::fromLatin1(Types[kind]),
                     QStringLiteral("%1 %2 unit %3")
                         .arg(QLatin1String(Services[(i / 7) % 7]), QLatin1String(Types[kind] + 3))
                         .arg(i % 40)});
    }
    return rows;
}

hostkit::TagPickerDialog &picker()
{
    static hostkit::TagPickerDialog *dialog = [] {
        auto *d = new hostkit::TagPickerDialog(syntheticRegister());
        d->show();
        QApplication::processEvents();
        return d;
    }();
    return *dialog;
}

// One keystroke: the search text set as typing sets it, the list refilled and painted.
double keystroke(hostkit::TagPickerDialog &dialog, const QString &text)
{
    const auto start = std::chrono::steady_clock::now();
    dialog.setSearchText(text);
    QApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A person typing a number and a word, and erasing them again: narrowing, widening to everything, and
// texts that are no extension of the previous one.
void FilterStep(benchmark::State &s)
{
    const QStringList typing{QStringLiteral("p"),
                             QStringLiteral("p-"),
                             QStringLiteral("p-0"),
                             QStringLiteral("p-01"),
                             QStringLiteral("p-012"),
                             QStringLiteral("p-01"),
                             QStringLiteral("p-0"),
                             QStringLiteral("p"),
                             QString(),
                             QStringLiteral("c"),
                             QStringLiteral("co"),
                             QStringLiteral("coo"),
                             QStringLiteral("cool"),
                             QStringLiteral("cooling w"),
                             QStringLiteral("ool"),
                             QString()};
    hostkit::TagPickerDialog &dialog = picker();
    qsizetype next = 0;
    for (auto _ : s) {
        s.SetIterationTime(keystroke(dialog, typing.at(next)));
        next = (next + 1) % typing.size();
    }
    s.counters["tags"] = TagCount;
}
BENCHMARK(FilterStep)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(160)
    ->Repetitions(5)
    ->ComputeStatistics("max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); });

// The slowest single step: from the empty text to one common character, every row looked at.
void FirstCharacter(benchmark::State &s)
{
    hostkit::TagPickerDialog &dialog = picker();
    for (auto _ : s) {
        keystroke(dialog, QString());
        s.SetIterationTime(keystroke(dialog, QStringLiteral("1")));
    }
}
BENCHMARK(FirstCharacter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

// Back to the whole register.
void EraseToEverything(benchmark::State &s)
{
    hostkit::TagPickerDialog &dialog = picker();
    for (auto _ : s) {
        keystroke(dialog, QStringLiteral("p-0123"));
        s.SetIterationTime(keystroke(dialog, QString()));
    }
}
BENCHMARK(EraseToEverything)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

std::shared_ptr<hostkit::ProjectDatabase> largeProject()
{
    static QTemporaryDir dir;
    static std::shared_ptr<hostkit::ProjectDatabase> db = [] {
        return bench::syntheticProject(dir.filePath(QStringLiteral("large.db")), [](QSqlDatabase &c) {
            QSqlQuery q(c);
            q.prepare(
                QStringLiteral("insert into tag_reg (KEYTAG, TAG_NO, TAG_TYPE, DESCRIPTION) values (?, ?, ?, ?)"));
            for (const hostkit::TagRow &r : syntheticRegister()) {
                q.addBindValue(r.keytag);
                q.addBindValue(r.tagNo);
                q.addBindValue(r.tagType);
                q.addBindValue(r.description);
                q.exec();
            }
        });
    }();
    return db;
}

// The whole register read from a project database, the tag types filtered after the read.
void ReadAndFilterRegister(benchmark::State &s)
{
    const auto db = largeProject();
    for (auto _ : s) {
        QList<hostkit::TagRow> rows;
        QString error;
        hostkit::readTagRegister(*db, &rows, &error);
        const hostkit::TagFilter filter(QStringLiteral("QM_INST*,QM_CVALVE*,QM_PSV*"));
        int offered = 0;
        for (const hostkit::TagRow &r : rows) offered += filter.matches(r.tagType);
        benchmark::DoNotOptimize(offered);
    }
}
BENCHMARK(ReadAndFilterRegister)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

namespace {

// Opening now: the tag types filtered in the query, the first time on a project just opened.
void OfferedTagsFirstRead(benchmark::State &s)
{
    const auto db = largeProject();
    const QString file = db->databaseFile();
    for (auto _ : s) {
        s.PauseTiming();
        hostkit::ProjectDatabase fresh;
        if (!fresh.Init(file, 0)) qFatal("the benchmark project does not open");
        s.ResumeTiming();
        QString error;
        const hostkit::OfferedTagsPtr tags =
            hostkit::offeredTags(fresh, QStringLiteral("QM_INST*,QM_CVALVE*,QM_PSV*"), &error);
        benchmark::DoNotOptimize(tags->rows.size());
    }
}
BENCHMARK(OfferedTagsFirstRead)->Unit(benchmark::kMillisecond)->Iterations(5);

// And again, the project unchanged.
void OfferedTagsKept(benchmark::State &s)
{
    const auto db = largeProject();
    QString error;
    hostkit::offeredTags(*db, QStringLiteral("QM_INST*,QM_CVALVE*,QM_PSV*"), &error);
    for (auto _ : s) {
        const hostkit::OfferedTagsPtr tags =
            hostkit::offeredTags(*db, QStringLiteral("QM_INST*,QM_CVALVE*,QM_PSV*"), &error);
        benchmark::DoNotOptimize(tags->rows.size());
    }
}
BENCHMARK(OfferedTagsKept)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
