// What one edit costs before the person sees the dialog: building the pump's data list from the project,
// loading it into the pump dialog (clear, fill, nested nozzle rows), the field-state pass, and a save.
// Also the register queries that the document and stream lists run.
#include "binding/binding.h"
#include "core/state.h"
#include "entry/dialogtable.h"
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "hostkit/sampleproject.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Plant {
    QTemporaryDir dir;
    std::shared_ptr<hostkit::ProjectDatabase> db;
    QString pumpKeytag;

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
        ZodeUtil::state().entry.CurrentProjDb = db;
    }
};

Plant &plant()
{
    static Plant p;
    return p;
}

forms::Form &pumpDialog()
{
    forms::Form &dialog = ZodeUtil::dialogObject(*ZodeUtil::findDialog(QStringLiteral("QM_EQPMP")));
    if (!dialog.isLoaded()) dialog.load();
    return dialog;
}

void BuildDataList(benchmark::State &s)
{
    for (auto _ : s) benchmark::DoNotOptimize(hostkit::buildDataList(*plant().db, plant().pumpKeytag));
}
BENCHMARK(BuildDataList)->Unit(benchmark::kMicrosecond);

void LoadIntoPumpDialog(benchmark::State &s)
{
    auto list = hostkit::buildDataList(*plant().db, plant().pumpKeytag);
    forms::Form &dialog = pumpDialog();
    for (auto _ : s) {
        ZodeUtil::LoadDataList(list, dialog);
        ZodeUtil::ApplyFieldState(dialog);
        ZodeUtil::ReleaseSelections();
    }
}
BENCHMARK(LoadIntoPumpDialog)->Unit(benchmark::kMicrosecond);

void SaveFromPumpDialog(benchmark::State &s)
{
    auto list = hostkit::buildDataList(*plant().db, plant().pumpKeytag);
    forms::Form &dialog = pumpDialog();
    ZodeUtil::LoadDataList(list, dialog);
    for (auto _ : s) ZodeUtil::SaveDialog(dialog, nullptr);
}
BENCHMARK(SaveFromPumpDialog)->Unit(benchmark::kMicrosecond);

void RegisterQuery(benchmark::State &s)
{
    for (auto _ : s) {
        automation::Variant rs;
        plant().db->ExecuteSQL(QStringLiteral("select doc_id,doc_name,doc_desc from doc_reg order by doc_name"), rs);
        benchmark::DoNotOptimize(rs);
    }
}
BENCHMARK(RegisterQuery)->Unit(benchmark::kMicrosecond);

} // namespace
