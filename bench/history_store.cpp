// A store of one changed item (the pump's description), as the command line's and serve's store make it:
// the data list read, the item changed, the change written in one transaction, with the project's history
// written in the same transaction. Goal: within 1.2x the same store without history; built from a tree
// without history the same program gives that figure (docs/performance.md). COMPONENTDIALOGS_BENCH_SERVER
// (host or socket folder), _PORT, _USER and _DATABASE (an empty database) put the project on a PostgreSQL
// server, _ODBC=1 through ODBC; the password as for any server project.
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "hostkit/sampleproject.h"
#include "hostkit/serverdb.h"
#include "hostkit/variables.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Project {
    QTemporaryDir dir;
    std::shared_ptr<hostkit::ProjectDatabase> db;
    QString pump;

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
        for (const hostkit::ComponentRow &row : hostkit::listComponents(*db))
            if (row.tagNo == QLatin1String("P-101A")) pump = row.keytag;
    }
};

// One project for every run of the benchmark: a server database takes the sample once.
Project &sharedProject()
{
    static Project p;
    return p;
}

void BM_StoreOneChangedItem(benchmark::State &state)
{
    Project &project = sharedProject();
    hostkit::ComponentStore store(*project.db);
    static long long n = 0;
    for (auto _ : state) {
        const host::VariablesPtr list = store.open(project.pump);
        for (const host::ItemPtr &item : list->items())
            if (item->name() == QLatin1String("Edesc"))
                item->setValue(automation::Variant(QStringLiteral("Feed pump %1").arg(++n)));
        const hostkit::StoreResult result = store.store(project.pump, *list);
        if (!result.ok) {
            state.SkipWithError(qPrintable(result.error));
            break;
        }
    }
}
BENCHMARK(BM_StoreOneChangedItem)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
