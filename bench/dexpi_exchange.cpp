// The DEXPI exchange at the sizes the exchange is for: export and import of a project of 10,000
// components (2,000 pumps with four nozzles each, every one with its usual fields), and the import of a
// file of about 400 kB into an empty project. Each import goes into a project of its own.
#include "hostkit/dexpi/dexpiexport.h"
#include "hostkit/dexpi/dexpiimport.h"
#include "hostkit/projectdb.h"
#include "support/benchmain.h"
#include "support/syntheticproject.h"

#include <QBuffer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// Measures the exchange in both directions on generated plants held in databases on disk.
// fillPlant writes each pump followed by its four nozzles, plant keeps one filled project per pump
// count, and exported turns such a project into the bytes that the import benchmark reads. The
// export benchmark therefore shares its project with the import of the same size. Imports write to
// their target, so each iteration gets a new empty project, made and closed while the clock is
// stopped.
void fillPlant(QSqlDatabase &c, int pumps)
{
    QSqlQuery component(c), tag(c), field(c);
    component.prepare(QStringLiteral("INSERT INTO component (KEYTAG, TAG_TYPE, PARENT_KEYTAG, SEQ, PROJ_STAT) "
                                     "VALUES (?, ?, ?, ?, 'NEW')"));
    tag.prepare(QStringLiteral("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE, TAG_CODE) VALUES (?, ?, ?, ?)"));
    field.prepare(QStringLiteral("INSERT INTO component_field (KEYTAG, SEQ, NAME, VALUE) VALUES (?, ?, ?, ?)"));
    int seq = 0, key = 0;
    const auto item = [&](const char *type, const QVariant &parent, const QString &tagNo,
                          const QList<std::pair<const char *, QString>> &values) {
        // Keys count through the whole project: the first pump is K000001, its nozzles K000002 to
        // K000005, and the second pump K000006. SEQ runs along with them and does not restart
        // under each pump.
        const QString k = QStringLiteral("K%1").arg(++key, 6, 10, QLatin1Char('0'));
        component.addBindValue(k);
        component.addBindValue(QLatin1String(type));
        component.addBindValue(parent);
        component.addBindValue(++seq);
        component.exec();
        tag.addBindValue(k);
        tag.addBindValue(tagNo);
        tag.addBindValue(QLatin1String(type));
        tag.addBindValue(tagNo);
        tag.exec();
        int n = 0;
        for (const auto &[name, value] : values) {
            field.addBindValue(k);
            field.addBindValue(++n);
            field.addBindValue(QLatin1String(name));
            field.addBindValue(value);
            field.exec();
        }
        // The caller needs the key to name a pump as the parent of its nozzles.
        return k;
    };
    for (int p = 0; p < pumps; ++p) {
        const QString pumpTag = QStringLiteral("P-%1").arg(p + 1000);
        const QString pump = item("QM_EQPMP", QVariant(), pumpTag,
                                  {{"Edesc", QStringLiteral("Feed pump %1").arg(p)},
                                   {"Eserv", QStringLiteral("Process")},
                                   {"Earea", QStringLiteral("100")},
                                   {"Ematl", QStringLiteral("CS")},
                                   {"Eopp", QStringLiteral("14.5")},
                                   {"Eopt", QStringLiteral("45")},
                                   {"Eflow", QStringLiteral("45 m3/h")},
                                   {"Manufact", QStringLiteral("Arden Pumps")},
                                   {"Model", QStringLiteral("AP-80-250")}});
        for (int n = 1; n <= 4; ++n)
            item("QM_PID_NOZZLE", pump, pumpTag + QStringLiteral("-N%1").arg(n),
                 {{"Noztag", QStringLiteral("N%1").arg(n)},
                  {"Ndesc", QStringLiteral("Nozzle %1").arg(n)},
                  {"Ndirect", n % 2 ? QStringLiteral("IN") : QStringLiteral("OUT")},
                  {"Psz", QStringLiteral("4\"")},
                  {"Pspec", QStringLiteral("CS1")},
                  {"Pclass", QStringLiteral("150#")}});
    }
}

// One folder for the filled plants and the import targets, created on first use and removed with
// its content at exit.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

hostkit::ProjectDatabase &plant(int pumps)
{
    static std::map<int, std::shared_ptr<hostkit::ProjectDatabase>> projects;
    auto &p = projects[pumps];
    if (!p) {
        p = bench::syntheticProject(folder().filePath(QStringLiteral("plant-%1.db").arg(pumps)),
                                    [pumps](QSqlDatabase &c) { fillPlant(c, pumps); });
        // The map is constructed before folder() is first called from here, so at exit it would be
        // destroyed after the folder. Clearing it in the hook lets the databases go without
        // waiting for that.
        benchsupport::atShutdown([] { projects.clear(); });
    }
    return *p;
}

// Exports a plant on the first request and returns the kept bytes afterwards. The buffer writes
// straight into the map's entry, and an empty entry counts as not yet exported. Returning by value
// is cheap because QByteArray shares its data.
QByteArray exported(int pumps)
{
    static std::map<int, QByteArray> files;
    QByteArray &file = files[pumps];
    if (file.isEmpty()) {
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        hostkit::dexpi::exportProject(plant(pumps), buffer, {});
    }
    return file;
}

void ExportProject(benchmark::State &s)
{
    hostkit::ProjectDatabase &db = plant(int(s.range(0)));
    for (auto _ : s) {
        // A new array for each iteration, so its size is that of one export and not a running
        // total. The counters are overwritten each time and show the last iteration.
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        const auto r = hostkit::dexpi::exportProject(db, buffer, {});
        if (!r.ok) s.SkipWithError(qPrintable(r.error));
        s.counters["components"] = r.components;
        s.counters["kB"] = double(out.size()) / 1024;
    }
}
BENCHMARK(ExportProject)->Arg(2000)->Unit(benchmark::kMillisecond);

void ImportIntoEmptyProject(benchmark::State &s)
{
    const QByteArray file = exported(int(s.range(0)));
    // Static because the library may call this function several times while it settles the
    // iteration count. The number goes on rising, so no call meets a database file left by an
    // earlier one.
    static int n = 0;
    for (auto _ : s) {
        s.PauseTiming();
        auto empty = bench::syntheticProject(
            folder().filePath(QStringLiteral("empty-%1-%2.db").arg(s.range(0)).arg(++n)), [](QSqlDatabase &) {});
        s.ResumeTiming();
        const auto r = hostkit::dexpi::importDexpi(*empty, file, QStringLiteral("plant.xml"), false);
        if (!r.ok) s.SkipWithError(qPrintable(r.error));
        s.counters["kB"] = double(file.size()) / 1024;
        s.counters["components"] = double(r.entries.size());
        s.PauseTiming();
        // Closes the project while the clock is stopped; left to the end of the scope, this would
        // happen after ResumeTiming and be counted as import time.
        empty.reset();
        s.ResumeTiming();
    }
}
// 2,000 pumps: 10,000 components; 54 pumps: a file of about 400 kB.
BENCHMARK(ImportIntoEmptyProject)->Arg(2000)->Arg(54)->Unit(benchmark::kMillisecond);

} // namespace
