// One dialog for many components against one dialog for one: from the call until the dialog has painted
// and Cancel has closed it, for one pump by EditByTagType and for 1, 10 and 100 pumps by EditMany. The
// pumps differ in their number, description and model, so those fields open mixed.
#include "entry/componentdialogs.h"
#include "forms/form.h"
#include "support/benchmain.h"
#include "support/display.h"
#include "support/plant.h"

#include <QAbstractButton>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Host {
    bench::Plant plant;
    std::unique_ptr<ComponentDialogs> dialogs;

    Host()
    {
        dialogs = std::make_unique<ComponentDialogs>();
        automation::Variant object(std::static_pointer_cast<automation::Object>(plant.dbPtr()));
        QString app = QStringLiteral("PID");
        if (!dialogs->Init(object, app)) qFatal("the library does not initialise");
    }
};

Host &host()
{
    static Host h;
    static const bool released = (benchsupport::atShutdown([] { h.dialogs.reset(); }), true);
    (void)released;
    return h;
}

const QString Pump = QStringLiteral("QM_EQPMP");

// count pumps modelled on the sample pump, each of its own keytag, number, description and model.
QVector<host::VariablesPtr> pumps(int count)
{
    QVector<host::VariablesPtr> lists;
    for (int n = 0; n < count; ++n) {
        host::VariablesPtr list = host().plant.dataList(Pump);
        const auto set = [&](const QString &name, const QString &value) {
            if (const host::ItemPtr item = list->item(name)) item->setValue(automation::Variant(value));
        };
        set(QStringLiteral("KEYTAG"), QStringLiteral("KB%1").arg(n, 6, 10, QLatin1Char('0')));
        set(QStringLiteral("TAG_NO"), QStringLiteral("P-%1").arg(2000 + n));
        set(QStringLiteral("Edesc"), QStringLiteral("Pump %1").arg(n));
        set(QStringLiteral("Model"), QStringLiteral("AP-%1").arg(n % 7));
        lists << list;
    }
    return lists;
}

// Cancel on the first paint.
bench::FirstPaintCloser cancelAtFirstPaint()
{
    return bench::FirstPaintCloser([](QWidget *) {
        forms::Form *form = forms::Form::activeModal();
        if (!form) qFatal("the painted dialog is not the library's modal form");
        auto *cancel = qobject_cast<QAbstractButton *>(form->at(QStringLiteral("btnCancel")).widget());
        if (!cancel) qFatal("the dialog has no Cancel button");
        cancel->click();
    });
}

void OpenOnePump(benchmark::State &s)
{
    for (auto _ : s) {
        s.PauseTiming();
        host::VariablesPtr list = host().plant.dataList(Pump);
        s.ResumeTiming();
        bench::FirstPaintCloser closer = cancelAtFirstPaint();
        QString tagType = Pump;
        host().dialogs->EditByTagType(tagType, list);
        bench::flushDeletions();
        if (!closer.painted()) s.SkipWithError("the dialog was not shown");
    }
}
BENCHMARK(OpenOnePump)->Unit(benchmark::kMillisecond);

void OpenManyPumps(benchmark::State &s)
{
    const int count = int(s.range(0));
    for (auto _ : s) {
        s.PauseTiming();
        QVector<host::VariablesPtr> lists = pumps(count);
        s.ResumeTiming();
        bench::FirstPaintCloser closer = cancelAtFirstPaint();
        QString tagType = Pump;
        host().dialogs->EditMany(tagType, lists);
        bench::flushDeletions();
        if (!closer.painted()) s.SkipWithError("the dialog was not shown");
    }
}
BENCHMARK(OpenManyPumps)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
