// The select-document dialog on a register of 10,000 documents: what opening it costs (the register
// query, the grid filled row by row, the window shown and painted). Goal: at most 100 ms.
#include "automation/registry.h"
#include "core/state.h"
#include "host/progids.h"
#include "hostkit/projectdb.h"
#include "hostkit/sampleproject.h"
#include "links/frmselectdocfromreg.h"

#include <QApplication>
#include <QDialog>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

// Fills a sample project's document register once, then times a dialog's load, show and first
// round of events against it. The register object puts its database and a host application into
// the shared state, and load() is handed neither, so that object has to exist before the dialog is
// loaded. Each iteration reads a steady clock itself and reports the difference, which keeps the
// row check and the unloading out of the figure.
constexpr int DocumentCount = 10000;

struct Register {
    QTemporaryDir dir;
    std::shared_ptr<hostkit::ProjectDatabase> db;

    Register()
    {
        QString error;
        const QString root = dir.filePath(QStringLiteral("plant"));
        if (!hostkit::createSampleProject(root, &error)) qFatal("%s", qPrintable(error));
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(root));
        db = std::make_shared<hostkit::ProjectDatabase>();
        if (!db->Init(QStringLiteral("Sample"), 0)) qFatal("the sample project does not open");
        QSqlQuery q(db->connection());
        q.exec(QStringLiteral("DELETE FROM doc_reg"));
        // One transaction around the inserts; without it SQLite would commit each of the 10,000
        // rows on its own.
        q.exec(QStringLiteral("BEGIN"));
        q.prepare(
            QStringLiteral("INSERT INTO doc_reg (DOC_ID, DOC_NAME, DOC_DESC, DOC_TYPE, DOC_FNAME, REGAPP, LOCATION) "
                           "VALUES (?, ?, ?, 'DWG', ?, 'PID', 'docs')"));
        // 7919 shares no factor with 10,000, so each i gets a different name number: 1 gives
        // PID-07919, 2 gives PID-05838. The largest product, about 79 million, still fits an int.
        for (int i = 0; i < DocumentCount; ++i) {
            q.addBindValue(QStringLiteral("D%1").arg(i, 6, 10, QLatin1Char('0')));
            // Names in an order of their own, so the query sorts.
            q.addBindValue(QStringLiteral("PID-%1").arg((i * 7919) % DocumentCount, 5, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("P&ID sheet %1 of the plant, area %2").arg(i).arg(i % 40));
            q.addBindValue(QStringLiteral("pid-%1.svg").arg(i));
            if (!q.exec()) qFatal("the register cannot be filled");
        }
        QSqlQuery(db->connection()).exec(QStringLiteral("COMMIT"));
        ZodeUtil::state().entry.CurrentProjDb = db;
        ZodeUtil::state().dispatch.HostApp =
            std::dynamic_pointer_cast<host::Application>(automation::createObject(host::progid::Application));
    }
};

Register &documentRegister()
{
    static Register r;
    return r;
}

// Load (query and grid), show and the first paint; the window goes again untimed.
void OpenSelectDocument(benchmark::State &s)
{
    // Called for its effect on the shared state; the reference it returns is not needed here.
    documentRegister();
    ZodeUtil::frmSelectDocFromReg &dialog = ZodeUtil::selectDocFromReg();
    for (auto _ : s) {
        const auto start = std::chrono::steady_clock::now();
        dialog.load();
        dialog.show();
        QApplication::processEvents();
        s.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // The grid has to count one row more than the documents. The time is already set by now,
        // so this check costs the figure nothing.
        if (dialog.at(QStringLiteral("grdDocuments")).rows() != DocumentCount + 1) s.SkipWithError("rows missing");
        dialog.unload();
        QApplication::processEvents();
    }
}
BENCHMARK(OpenSelectDocument)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
