// A component with 1,000 linked documents: what bringing its "Associated Docs" tab to the front costs
// the first time in a display (one link query, one register query per link, the list and the document
// entries, the first entry shown, the tab painted). Goal: at most 100 ms, also against a PostgreSQL server
// on the same machine: COMPONENTDIALOGS_BENCH_SERVER (host or socket folder), _PORT, _USER and _DATABASE (an
// empty database) put the project there, _ODBC=1 through ODBC; the password as for any server project.
#include "automation/registry.h"
#include "binding/binding.h"
#include "core/state.h"
#include "dialogs/dialogtable.h"
#include "host/progids.h"
#include "hostkit/projectdb.h"
#include "hostkit/sampleproject.h"
#include "hostkit/serverdb.h"
#include "hostkit/transactions.h"
#include "hostkit/variables.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int LinkCount = 1000;
const QString Keytag = QStringLiteral("K900000");

struct Project {
    QTemporaryDir dir;
    std::shared_ptr<hostkit::ProjectDatabase> db;

    Project()
    {
        QString error;
        const QString root = dir.filePath(QStringLiteral("plant"));
        const QString serverName = qEnvironmentVariable("COMPONENTDIALOGS_BENCH_SERVER");
        hostkit::ServerConnection server;
        if (!serverName.isEmpty()) {
            server.connectType = qEnvironmentVariableIntValue("COMPONENTDIALOGS_BENCH_ODBC")
                                     ? QStringLiteral("ODBC")
                                     : QStringLiteral("POSTGRESQL");
            server.server = serverName;
            server.port = qEnvironmentVariableIntValue("COMPONENTDIALOGS_BENCH_PORT");
            if (server.port == 0) server.port = 5432;
            server.user = qEnvironmentVariable("COMPONENTDIALOGS_BENCH_USER");
            server.database = qEnvironmentVariable("COMPONENTDIALOGS_BENCH_DATABASE");
        }
        if (!hostkit::createSampleProject(root, serverName.isEmpty() ? nullptr : &server, &error))
            qFatal("%s", qPrintable(error));
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(root));
        db = std::make_shared<hostkit::ProjectDatabase>();
        if (!db->Init(QStringLiteral("Sample"), 0)) qFatal("the sample project does not open");
        QString why;
        if (!hostkit::beginWrite(db->connection(), &why)) qFatal("%s", qPrintable(why));
        QSqlQuery q(db->connection());
        // A register ten times the links, so each lookup finds its row among others.
        q.prepare(
            QStringLiteral("INSERT INTO doc_reg (DOC_ID, DOC_NAME, DOC_DESC, DOC_TYPE, DOC_FNAME, REGAPP, LOCATION) "
                           "VALUES (?, ?, ?, 'DWG', ?, 'PID', 'docs')"));
        for (int i = 0; i < LinkCount * 10; ++i) {
            q.addBindValue(QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("PID-%1").arg(i, 5, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("P&ID sheet %1").arg(i));
            q.addBindValue(QStringLiteral("pid-%1.svg").arg(i));
            if (!q.exec()) qFatal("the register cannot be filled");
        }
        QSqlQuery link(db->connection());
        link.prepare(QStringLiteral("INSERT INTO doc_link (KEYTAG, DOC_ID) VALUES (?, ?)"));
        for (int i = 0; i < LinkCount; ++i) {
            link.addBindValue(Keytag);
            link.addBindValue(QStringLiteral("B%1").arg(i * 10, 6, 10, QLatin1Char('0')));
            if (!link.exec()) qFatal("the links cannot be written");
        }
        q.finish();
        link.finish();
        if (!hostkit::commitWrite(db->connection(), &why)) qFatal("%s", qPrintable(why));
        ZodeUtil::state().entry.CurrentProjDb = db;
        ZodeUtil::state().dispatch.HostApp =
            std::dynamic_pointer_cast<host::Application>(automation::createObject(host::progid::Application));
    }
};

Project &project()
{
    static Project p;
    return p;
}

// The pump dialog prepared as the dispatcher prepares it, shown, on its first tab.
forms::Form &preparedPump()
{
    forms::Form &dialog = ZodeUtil::dialogObject(*ZodeUtil::findDialog(QStringLiteral("QM_EQPMP")));
    if (dialog.isLoaded()) dialog.unload();
    dialog.load();
    host::VariablesPtr list = hostkit::newVariables();
    list->add(QStringLiteral("Tag_no"), automation::Variant("P-900"));
    list->add(QStringLiteral("KEYTAG"), automation::Variant(Keytag));
    ZodeUtil::LoadDataList(list, dialog);
    ZodeUtil::ApplyFieldState(dialog);
    ZodeUtil::state().docs.DocListFilled = false;
    dialog.show();
    dialog.at(QStringLiteral("MainTab")).setTab(0);
    QApplication::processEvents();
    return dialog;
}

void ShowDocumentsTab(benchmark::State &s)
{
    project();
    for (auto _ : s) {
        forms::Form &dialog = preparedPump();
        forms::Control &tabs = dialog.at(QStringLiteral("MainTab"));
        const auto start = std::chrono::steady_clock::now();
        tabs.setTab(tabs.tabs() - 1);
        QApplication::processEvents();
        s.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (dialog.at(QStringLiteral("Doc_name")).listCount() != LinkCount) s.SkipWithError("links missing");
        ZodeUtil::ReleaseSelections();
        dialog.unload();
    }
}
BENCHMARK(ShowDocumentsTab)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
