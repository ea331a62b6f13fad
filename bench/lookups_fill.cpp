// Lookup families on a project with 100,000 areas and 100,000 services: one family filled from its
// query, both members, with the stored value (not listed) added and selected, on a shown dialog; and the
// pipe run's whole lookup preparation with both lists that long.
#include "core/state.h"
#include "forms/form.h"
#include "hostkit/projectdb.h"
#include "links/lookups.h"
#include "support/syntheticproject.h"

#include <QApplication>
#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// Rows per lookup table. The fill check below also uses it as an index: with entries 0 to 99,999
// taken by the query, a value added after them sits at index 100,000.
constexpr int Names = 100000;

// Creates the database file inside dir, so the folder has to outlive the returned project. The
// callback fills the tables.
std::shared_ptr<hostkit::ProjectDatabase> lookupProject(const QTemporaryDir &dir)
{
    return bench::syntheticProject(dir.filePath(QStringLiteral("lookups.db")), [](QSqlDatabase &c) {
        QSqlQuery q(c);
        // A table name cannot be a bound parameter, so it is put into the statement text. Its
        // first letter also becomes the prefix of the names, giving A-000000 for areas and
        // S-000000 for services.
        for (const char *table : {"AREA3D", "SERVICE3D"}) {
            q.prepare(QStringLiteral("insert into %1 (NAME, DESCRIPTION) values (?, ?)").arg(QLatin1String(table)));
            // Inserted in reverse, so that the query's order is the database's work.
            for (int i = Names - 1; i >= 0; --i) {
                // Padding to six digits makes text order equal number order, so A-050000 is the
                // middle entry and S-099999 the last service.
                q.addBindValue(
                    QStringLiteral("%1-%2").arg(QLatin1String(table).left(1)).arg(i, 6, 10, QLatin1Char('0')));
                q.addBindValue(QStringLiteral("Lookup entry number %1").arg(i));
                q.exec();
            }
        }
        // One arg call replaces both %1 marks: i = 7 inserts SEQ 7 with the name SPEC7.
        for (int i = 0; i < 40; ++i)
            q.exec(QStringLiteral("insert into PIPING_SPEC (SEQ, NAME) values (%1, 'SPEC%1')").arg(i));
    });
}

// Lays out one row per family: two combo boxes sharing the family name, told apart by index, and a
// hidden text box for the stored value.
forms::ControlTable familiesTable()
{
    forms::ControlTable t;
    int top = 120;
    for (const ZodeUtil::ComboFamily &f : ZodeUtil::ComboFamilies()) {
        for (int member = 0; member < 2; ++member) {
            forms::ControlDef d =
                forms::controlRow(forms::Kind::ComboBox, f.family, QString(), -1, 120, top, 1935, 315);
            d.index = member;
            d.flags = member == 1 ? forms::DropDownList : forms::NoFlags;
            t << d;
        }
        forms::ControlDef hidden =
            forms::controlRow(forms::Kind::TextBox, f.hiddenField, QString(), -1, 2400, top, 600, 312);
        hidden.flags = forms::Hidden;
        t << hidden;
        // The step exceeds the 315 height of a combo box, so rows do not overlap: the first is at
        // 120, the second at 540.
        top += 420;
    }
    return t;
}

const std::shared_ptr<hostkit::ProjectDatabase> &project()
{
    // Declared before db so that it is destroyed after it; the folder is removed only once this
    // reference to the project is gone. Being static, both are made on the first call and shared
    // by the benchmarks, outside the timed sections.
    static QTemporaryDir dir;
    static const auto db = lookupProject(dir);
    return db;
}

void FillAreaFamily(benchmark::State &s)
{
    // The fill calls take no database argument, so the project is put in the shared state before
    // they run.
    ZodeUtil::state().entry.CurrentProjDb = project();
    forms::Form form(QStringLiteral("BenchLookups"), forms::FormDef{QStringLiteral("Lookups"), 4000, 2400},
                     familiesTable());
    form.load();
    for (const ZodeUtil::ComboFamily &f : ZodeUtil::ComboFamilies()) ZodeUtil::ConnectComboFamily(form, f);
    form.show();
    // Matches no generated name, so the fill has to add it to the list.
    form.at(QStringLiteral("Parea")).setText(QStringLiteral("NOT-LISTED"));
    QApplication::processEvents();
    for (auto _ : s) {
        const auto start = std::chrono::steady_clock::now();
        ZodeUtil::FillComboFamilyFromQuery(form, QStringLiteral("cmbAreas"), QStringLiteral("Parea"),
                                           ZodeUtil::AreaQuery);
        // Inside the timed section, so that the repaint the fill queues counts as well.
        QApplication::processEvents();
        s.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Looks at the result of the last fill: 100,000 rows plus NOT-LISTED make 100,001 entries,
    // with the added one selected. Entries left over from an earlier iteration would break the
    // count.
    forms::Control &choice = form.at(QStringLiteral("cmbAreas"), 1);
    if (choice.listCount() != Names + 1 || choice.listIndex() != Names) s.SkipWithError("the family was not filled");
    s.counters["entries"] = Names;
    form.unload();
}
BENCHMARK(FillAreaFamily)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// The filled area list opened and closed again, as a person looks through it.
void OpenTheFilledList(benchmark::State &s)
{
    ZodeUtil::state().entry.CurrentProjDb = project();
    forms::Form form(QStringLiteral("BenchLookups"), forms::FormDef{QStringLiteral("Lookups"), 4000, 2400},
                     familiesTable());
    form.load();
    form.show();
    // A listed name this time, from the middle of the areas, so the popup opens around a selection
    // far from either end.
    form.at(QStringLiteral("Parea")).setText(QStringLiteral("A-050000"));
    ZodeUtil::FillComboFamilyFromQuery(form, QStringLiteral("cmbAreas"), QStringLiteral("Parea"), ZodeUtil::AreaQuery);
    // Swaps the editable member for the drop-down one, whose popup is then opened on a visible
    // widget.
    form.at(QStringLiteral("cmbAreas"), 0).setVisible(false);
    form.at(QStringLiteral("cmbAreas"), 1).setVisible(true);
    auto *combo = qobject_cast<QComboBox *>(form.at(QStringLiteral("cmbAreas"), 1).widget());
    QApplication::processEvents();
    for (auto _ : s) {
        const auto start = std::chrono::steady_clock::now();
        combo->showPopup();
        // Lets the popup paint before it is closed; otherwise hiding it would follow at once and
        // the drawing would go unmeasured.
        QApplication::processEvents();
        combo->hidePopup();
        QApplication::processEvents();
        s.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    s.counters["entries"] = Names;
    form.unload();
}
BENCHMARK(OpenTheFilledList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// The four families as a pipe run prepares them: two spec lists, 100,000 areas, 100,000 services.
void FillAllFourFamilies(benchmark::State &s)
{
    ZodeUtil::state().entry.CurrentProjDb = project();
    forms::Form form(QStringLiteral("BenchLookups"), forms::FormDef{QStringLiteral("Lookups"), 4000, 2400},
                     familiesTable());
    form.load();
    form.show();
    form.at(QStringLiteral("Parea")).setText(QStringLiteral("A-050000"));
    form.at(QStringLiteral("Pserv")).setText(QStringLiteral("S-099999"));
    QApplication::processEvents();
    for (auto _ : s) {
        const auto start = std::chrono::steady_clock::now();
        ZodeUtil::FillComboFamilyFromSpecServer(form, QStringLiteral("cmbSpecs"), QStringLiteral("Pspec"));
        ZodeUtil::FillComboFamilyFromSpecServer(form, QStringLiteral("cmbPspecNom"), QStringLiteral("Pspec_nom"));
        ZodeUtil::FillComboFamilyFromQuery(form, QStringLiteral("cmbAreas"), QStringLiteral("Parea"),
                                           ZodeUtil::AreaQuery);
        ZodeUtil::FillComboFamilyFromQuery(form, QStringLiteral("cmbService"), QStringLiteral("Pserv"),
                                           ZodeUtil::ServiceQuery);
        // A single pass after the four fills, so their pending repaints are handled together and
        // timed once.
        QApplication::processEvents();
        s.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Counts areas and services only; the spec entries are left out.
    s.counters["entries"] = 2 * Names;
    form.unload();
}
BENCHMARK(FillAllFourFamilies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace
