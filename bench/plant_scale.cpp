// The host kit and the browser at plant scale, on a project of 100,000 components: the sample with its
// items copied over and over (`component-dialogs sample-project DIR --components N`), or the project
// folder PLANT_HOME names (its projects.ini lists "Sample"). Measured: the listing as `component-dialogs
// list` makes it, in-process and as the whole command; the tag picker from GetTag until its window is
// painted, the first time on a project just opened and again; the browser from opening the project until
// its table is painted with rows, and until the whole listing is in.
#include "support/benchmain.h"

#include "apps/demo/browserwindow.h"
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "hostkit/tagpicker.h"

#include <ComponentDialogs/forms/answerer.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Components = 100000;

QString toolPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/component-dialogs"); }

// The folder that holds projects.ini, made once per run unless PLANT_HOME names one.
QString plantHome()
{
    static QTemporaryDir made;
    static const QString home = [] {
        if (const QString given = qEnvironmentVariable("PLANT_HOME"); !given.isEmpty()) return given;
        QProcess tool;
        tool.start(toolPath(), {QStringLiteral("sample-project"), made.path(), QStringLiteral("--components"),
                                QString::number(Components)});
        if (!tool.waitForFinished(600000) || tool.exitCode() != 0)
            qFatal("the plant-scale project cannot be made: %s", tool.readAllStandardError().constData());
        return made.path();
    }();
    qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(home));
    return home;
}

QString databaseFile() { return QDir(plantHome()).filePath(QStringLiteral("Sample/project.db")); }

std::shared_ptr<hostkit::ProjectDatabase> openPlant()
{
    auto db = std::make_shared<hostkit::ProjectDatabase>();
    if (!db->Init(databaseFile(), 0)) qFatal("the plant-scale project does not open");
    return db;
}

void ListComponents(benchmark::State &s)
{
    const auto db = openPlant();
    for (auto _ : s) {
        QString error;
        const QList<hostkit::ComponentRow> rows = hostkit::listComponents(*db, &error);
        benchmark::DoNotOptimize(hostkit::listingText(rows));
        s.counters["components"] = double(rows.size());
    }
}
BENCHMARK(ListComponents)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// The whole command, process start and output included.
void ListCommand(benchmark::State &s)
{
    plantHome();
    for (auto _ : s) {
        QProcess tool;
        tool.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        tool.start(toolPath(), {QStringLiteral("list"), QStringLiteral("--project"), QStringLiteral("Sample")});
        if (!tool.waitForFinished(60000) || tool.exitCode() != 0) qFatal("list failed");
        s.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(ListCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// Closes the tag picker at its first paint and notes when that was.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QString name) : name_(std::move(name)) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    qint64 paintedAt = -1;
    bool closeDialog = true;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (paintedAt < 0 && event->type() == QEvent::Paint && watched->objectName() == name_) {
            paintedAt = clock.nsecsElapsed();
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && closeDialog)
                QTimer::singleShot(0, dialog, &QDialog::reject);
        }
        return false;
    }

public:
    QElapsedTimer clock;

private:
    QString name_;
};

double pickerOpen(hostkit::ProjectDatabase &db, host::TagService &picker)
{
    PaintWatch watch(QStringLiteral("TagPicker"));
    QString tagNo, keyTag, filter = QStringLiteral("QM_INST*,QM_CVALVE*,QM_PSV*");
    watch.clock.start();
    picker.GetTag(db.ID(), QString(), tagNo, keyTag, QStringLiteral("1038"), 0, filter);
    if (watch.paintedAt < 0) qFatal("the tag picker was not painted");
    return double(watch.paintedAt) / 1e9;
}

// The first pick on a project just opened: nothing of its register read yet.
void TagPickerFirstOpen(benchmark::State &s)
{
    forms::setAnswerer(std::make_shared<forms::InteractiveAnswerer>());
    const host::TagServicePtr picker = hostkit::newTagPicker();
    for (auto _ : s) {
        s.PauseTiming();
        const auto db = openPlant();
        s.ResumeTiming();
        s.SetIterationTime(pickerOpen(*db, *picker));
    }
}
BENCHMARK(TagPickerFirstOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// A later pick on the unchanged project.
void TagPickerAgain(benchmark::State &s)
{
    forms::setAnswerer(std::make_shared<forms::InteractiveAnswerer>());
    const host::TagServicePtr picker = hostkit::newTagPicker();
    const auto db = openPlant();
    pickerOpen(*db, *picker);
    for (auto _ : s) s.SetIterationTime(pickerOpen(*db, *picker));
}
BENCHMARK(TagPickerAgain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// From opening the project until the table is painted with its first rows.
void BrowserFirstRows(benchmark::State &s)
{
    plantHome();
    for (auto _ : s) {
        s.PauseTiming();
        auto window = std::make_unique<browser::BrowserWindow>();
        window->show();
        QApplication::processEvents();
        window->componentTable()->viewport()->setObjectName(QStringLiteral("ComponentRows"));
        PaintWatch watch(QStringLiteral("ComponentRows"));
        s.ResumeTiming();
        watch.clock.start();
        QString error;
        if (!window->openProject(QStringLiteral("Sample"), &error)) qFatal("%s", qPrintable(error));
        QDeadlineTimer deadline(60000);
        while (watch.paintedAt < 0 && !deadline.hasExpired()) QApplication::processEvents();
        if (window->componentTable()->model()->rowCount() == 0) qFatal("no rows shown");
        s.SetIterationTime(double(watch.paintedAt) / 1e9);
        s.PauseTiming();
        window.reset();
        s.ResumeTiming();
    }
}
BENCHMARK(BrowserFirstRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

int storedComponents()
{
    const auto db = openPlant();
    QSqlQuery q(db->connection());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM component")) || !q.next())
        qFatal("the components cannot be counted");
    return q.value(0).toInt();
}

// Until every component is in the table.
void BrowserWholeListing(benchmark::State &s)
{
    const int total = storedComponents();
    for (auto _ : s) {
        s.PauseTiming();
        auto window = std::make_unique<browser::BrowserWindow>();
        window->show();
        QApplication::processEvents();
        s.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        QString error;
        if (!window->openProject(QStringLiteral("Sample"), &error)) qFatal("%s", qPrintable(error));
        QDeadlineTimer deadline(120000);
        while (window->componentTable()->model()->rowCount() < total && !deadline.hasExpired())
            QApplication::processEvents();
        s.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        s.PauseTiming();
        window.reset();
        s.ResumeTiming();
    }
}
BENCHMARK(BrowserWholeListing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

} // namespace
