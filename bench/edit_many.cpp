// One dialog for many components against one dialog for one: from the call until the dialog has had its
// first paint, for one pump by EditByTagType and for 1, 10 and 100 pumps by EditMany. The
// pumps differ in their number, description and model, so those fields open mixed.
#include "entry/componentdialogs.h"
#include "forms/form.h"
#include "support/benchmain.h"
#include "support/display.h"
#include "support/plant.h"

#include <QAbstractButton>
#include <QElapsedTimer>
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

// From the call until the dialog has painted (then Cancel closes it, untimed), for each iteration.
template <class Edit>
void timeOpen(benchmark::State &s, Edit edit)
{
    QElapsedTimer timer;
    double opened = 0;
    bench::FirstPaintCloser closer([&](QWidget *) {
        opened = timer.nsecsElapsed() / 1e9;
        forms::Form *form = forms::Form::activeModal();
        if (!form) qFatal("the painted dialog is not the library's modal form");
        auto *cancel = qobject_cast<QAbstractButton *>(form->at(QStringLiteral("btnCancel")).widget());
        if (!cancel) qFatal("the dialog has no Cancel button");
        cancel->click();
    });
    timer.start();
    edit();
    bench::flushDeletions();
    if (!closer.painted()) s.SkipWithError("the dialog was not shown");
    s.SetIterationTime(opened);
}

void OpenOnePump(benchmark::State &s)
{
    for (auto _ : s) {
        host::VariablesPtr list = host().plant.dataList(Pump);
        timeOpen(s, [&] {
            QString tagType = Pump;
            host().dialogs->EditByTagType(tagType, list);
        });
    }
}
BENCHMARK(OpenOnePump)->UseManualTime()->Unit(benchmark::kMillisecond);

void OpenManyPumps(benchmark::State &s)
{
    const int count = int(s.range(0));
    for (auto _ : s) {
        QVector<host::VariablesPtr> lists = pumps(count);
        timeOpen(s, [&] {
            QString tagType = Pump;
            host().dialogs->EditMany(tagType, lists);
        });
    }
}
BENCHMARK(OpenManyPumps)->Arg(1)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
