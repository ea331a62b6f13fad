// A scripted session around one edit, as the command-line tool and the tests run it: how long the person's
// part takes when the script itself asks for no waiting (type a description, look at the nozzles, OK), and
// when a dialog is left up for the session to close after its grace period.
#include "core/state.h"
#include "driver/session.h"
#include "entry/componentdialogs.h"
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "hostkit/sampleproject.h"
#include "support/benchmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Plant {
    QTemporaryDir dir;
    std::shared_ptr<hostkit::ProjectDatabase> db;
    QString pumpKeytag;
    std::unique_ptr<ComponentDialogs> dialogs;

    Plant()
    {
        QString error;
        if (!hostkit::createSampleProject(dir.filePath(QStringLiteral("plant")), &error))
            qFatal("%s", qPrintable(error));
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(dir.filePath(QStringLiteral("plant"))));
        db = std::make_shared<hostkit::ProjectDatabase>();
        if (!db->Init(QStringLiteral("Sample"), 0)) qFatal("the sample project does not open");
        for (const auto &row : hostkit::listComponents(*db))
            if (row.tagNo == QLatin1String("P-101A")) pumpKeytag = row.keytag;
        dialogs = std::make_unique<ComponentDialogs>();
        automation::Variant object(std::static_pointer_cast<automation::Object>(db));
        QString app = QStringLiteral("PID");
        if (!dialogs->Init(object, app)) qFatal("the library does not initialise");
    }
};

Plant &plant()
{
    static Plant p;
    // The library object goes while the application is still there.
    static const bool released = (benchsupport::atShutdown([] { p.dialogs.reset(); }), true);
    (void)released;
    return p;
}

void runSession(benchmark::State &s, const char *script, driver::SessionOptions options = {})
{
    const QJsonArray steps = QJsonDocument::fromJson(script).array();
    for (auto _ : s) {
        s.PauseTiming();
        host::VariablesPtr list = hostkit::buildDataList(*plant().db, plant().pumpKeytag);
        s.ResumeTiming();
        driver::Session session(options);
        if (!session.start(steps)) s.SkipWithError("the script was refused");
        QString tagType = QStringLiteral("QM_EQPMP");
        plant().dialogs->EditByTagType(tagType, list);
        if (!session.succeeded()) s.SkipWithError("the session did not run as written");
    }
}

void SessionTypeTabOk(benchmark::State &s)
{
    runSession(s, R"([{"type": "Edesc", "text": "Spare feed pump"}, {"tab": "Nozzles"}, {"tab": 0},
                      {"click": "btnOk"}])");
}
BENCHMARK(SessionTypeTabOk)->Unit(benchmark::kMillisecond);

void SessionLeavesTheDialogUp(benchmark::State &s)
{
    driver::SessionOptions options;
    options.graceMs = 50;
    runSession(s, R"([{"type": "Edesc", "text": "Spare feed pump"}])", options);
}
BENCHMARK(SessionLeavesTheDialogUp)->Unit(benchmark::kMillisecond);

} // namespace
