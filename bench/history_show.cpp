// The history of a component with 10,000 recorded changes (2,000 edits of five items), as the browser's
// History pane shows it: read from the project and laid out, one row per edit and one per change.
// Goal: at most 100 ms. The read alone is timed beside it.
#include "../apps/demo/historypane.h"

#include "hostkit/history.h"
#include "hostkit/projectdb.h"
#include "hostkit/sampleproject.h"
#include "hostkit/transactions.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Fills a sample project with a long change history for one component, then times two things on
// it: the pane filling and painting itself from that history, and the bare read of the same
// records. Both benchmarks share one lazily built project. The pane benchmark also checks that the
// number of top-level rows equals the number of edits.
constexpr int Edits = 2000;
constexpr int ItemsPerEdit = 5;

struct Project {
    // Declared before the database so that it is destroyed after it: members go in reverse order,
    // and the folder is removed only once this reference to the database is released.
    QTemporaryDir dir;
    std::shared_ptr<hostkit::ProjectDatabase> db;
    QString pump;

    Project()
    {
        QString error;
        const QString root = dir.filePath(QStringLiteral("plant"));
        if (!hostkit::createSampleProject(root, nullptr, &error)) qFatal("%s", qPrintable(error));
        // Set before Init, which is given only the project's name and not its folder.
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(root));
        db = std::make_shared<hostkit::ProjectDatabase>();
        if (!db->Init(QStringLiteral("Sample"), 0)) qFatal("the sample project does not open");
        pump = QStringLiteral("K000005");
        // One transaction spans all 10,000 inserts; nothing is committed until both loops have
        // finished.
        if (!hostkit::beginWrite(db->connection(), &error)) qFatal("%s", qPrintable(error));
        const QStringList items{"Edesc", "Eserv", "Earea", "Eopp", "Eopt"};
        for (int e = 0; e < Edits; ++e) {
            // One id per pass, shared by its five changes, which is what lets them be shown as one
            // edit.
            hostkit::HistoryContext context{QStringLiteral("engineer"), QStringLiteral("component-browser"),
                                            hostkit::newEditId()};
            for (int i = 0; i < ItemsPerEdit; ++i) {
                hostkit::HistoryChange c;
                c.keytag = pump;
                c.tagNo = QStringLiteral("P-101A");
                c.item = items[i];
                // Values chain from edit to edit: edit 0 records "value 0" to "value 1", edit 1
                // "value 1" to "value 2".
                c.oldValue = automation::Variant(QStringLiteral("value %1").arg(e));
                c.newValue = automation::Variant(QStringLiteral("value %1").arg(e + 1));
                c.target = QStringLiteral("component");
                // For example, "Edesc" gives "EDESC#0".
                c.targetKey = items[i].toUpper() + QStringLiteral("#0");
                c.operation = QStringLiteral("update");
                if (!hostkit::recordChange(db->connection(), context, c, &error)) qFatal("%s", qPrintable(error));
            }
        }
        if (!hostkit::commitWrite(db->connection(), &error)) qFatal("%s", qPrintable(error));
    }
};

Project &project()
{
    static Project p;
    return p;
}

void BM_HistoryPaneShows10000Changes(benchmark::State &state)
{
    browser::HistoryPane pane;
    pane.resize(1000, 240);
    pane.show();
    for (auto _ : state) {
        pane.showHistory(project().db.get(), project().pump);
        QApplication::processEvents(); // the pane painted
        if (pane.tree()->topLevelItemCount() != Edits) {
            state.SkipWithError("not every edit is shown");
            break;
        }
    }
}
BENCHMARK(BM_HistoryPaneShows10000Changes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_HistoryRead10000Changes(benchmark::State &state)
{
    hostkit::HistoryFilter filter;
    // Calling project() here builds it, if need be, before the timed loop starts.
    filter.keytag = project().pump;
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(hostkit::readHistory(project().db->connection(), filter, &error));
    }
}
BENCHMARK(BM_HistoryRead10000Changes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
