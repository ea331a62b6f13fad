// The library against its plain-Qt twin, side by side in one process: warm and cold opens of every dialog,
// nozzle and document lists of growing size, OK and Cancel of a long list, and resident memory over many
// displays.
// Prints a table of medians (library, twin, ratio) with the goals each row is held to.
//
//   bench_against_twin [--rounds N] [--quick] [--markdown] [--only warm,cold,lists,documents,close,memory] [--json FILE]
//                      [--dialogs Qm_EqPmp,...]   (the warm opens of these dialogs only)
//   bench_against_twin --screenshots DIR     (each dialog and its twin side by side, to compare by eye)
#include "support/display.h"
#include "support/plant.h"
#include "support/projectreads.h"
#include "support/sampling.h"
#include "support/twin.h"

#include "core/state.h"
#include "dialogs/dialogtable.h"
#include "entry/componentdialogs.h"
#include "forms/answerer.h"
#include "hostkit/register.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace bench;

namespace {

const QString ListDialog = QStringLiteral("QM_EQPMP");

forms::Form &formOf(const QString &tagType);

// A dialog without the tab control (the reducer's) only says something and is never shown.
bool everShown(const QString &tagType)
{
    for (const forms::ControlDef &row : formOf(tagType).table())
        if (row.kind == forms::Kind::TabControl) return true;
    return false;
}

// Every dialog the library shows, in the dispatcher's order, that the sample plant has a
// component for.
QStringList dialogTagTypes(Plant &plant)
{
    QStringList tagTypes;
    for (const ZodeUtil::DialogEntry &entry : ZodeUtil::dialogTable()) {
        if (!everShown(entry.dialogName)) continue;
        if (plant.hasComponent(entry.dialogName))
            tagTypes << entry.dialogName;
        else
            std::fprintf(stderr, "note: the sample plant has no %s; its dialog is not measured\n",
                         qPrintable(entry.dialogName));
    }
    return tagTypes;
}

struct Options {
    int rounds = 21;
    bool quick = false;
    bool markdown = false;
    QString screenshots; // a folder for the library's and the twin's window side by side
    QStringList only;    // sections to run (all when empty)
    QString json;        // a file for the rows as JSON
    QStringList dialogs; // the warm opens of these dialogs only (all when empty), by name, case ignored
    bool runs(const QString &section) const { return only.isEmpty() || only.contains(section); }
};

forms::Form &formOf(const QString &tagType)
{
    const ZodeUtil::DialogEntry *entry = ZodeUtil::findDialog(tagType);
    if (!entry) qFatal("no dialog for %s", qPrintable(tagType));
    return ZodeUtil::dialogObject(*entry);
}

// A message box during a run would wait for a person and spoil the figures: answer it, and say so after.
std::shared_ptr<forms::ScriptedAnswerer> quietAnswerer()
{
    auto answers = std::make_shared<forms::ScriptedAnswerer>();
    forms::setAnswerer(answers);
    return answers;
}

std::unique_ptr<ComponentDialogs> newLibrary(Plant &plant)
{
    auto dialogs = std::make_unique<ComponentDialogs>();
    automation::Variant db(std::static_pointer_cast<automation::Object>(plant.dbPtr()));
    QString app = QStringLiteral("PID");
    if (!dialogs->Init(db, app)) qFatal("the library does not initialise on the sample project");
    return dialogs;
}

// One library display of the list and one of its twin, for content and warm caches; then the rounds.
struct Pairing {
    ComponentDialogs &dialogs;
    QString tagType;
    host::VariablesPtr list;
    DialogContent content;

    LibraryAction libraryAction; // between the first paint and the close
    TwinAction twinAction;
    ProjectReads reads; // the rows the dialog reads from the project when it opens

    Pairing(ComponentDialogs &d, Plant &plant, QString type, host::VariablesPtr l, LibraryAction la = {},
            TwinAction ta = {})
        : dialogs(d), tagType(std::move(type)), list(std::move(l)), libraryAction(std::move(la)),
          twinAction(std::move(ta))
    {
        content = openLibrary(dialogs, tagType, copyList(list), Close::Cancel, true, libraryAction).content;
        reads = ProjectReads(formOf(tagType).name(), plant.db(), content, list);
        twin(Close::Cancel);
    }
    LibraryDisplay library(Close close)
    {
        host::VariablesPtr copy = copyList(list);
        return openLibrary(dialogs, tagType, copy, close, false, libraryAction);
    }
    // The twin reads the rows the dialog reads; handed, it is given them as the dialog showed them.
    TwinDisplay twin(Close close, bool handed = false)
    {
        forms::Form &form = formOf(tagType);
        return openTwin(form.definition(), form.table(), content, close, nullptr, twinAction,
                        handed || reads.isEmpty() ? nullptr : &reads);
    }
};

// ---- cold first open, one per fresh process

int coldChild(const QStringList &args)
{
    // args: which ("library" or "twin"), tag type, home of the sample project, content file
    const QString which = args.value(0), tagType = args.value(1);
    Plant plant(args.value(2));
    hostkit::registerComponents();
    auto answers = quietAnswerer();
    double ms = 0;
    if (which == QLatin1String("library")) {
        auto dialogs = newLibrary(plant);
        host::VariablesPtr list = plant.dataList(tagType);
        ms = openLibrary(*dialogs, tagType, list).ms;
    } else {
        QFile file(args.value(3));
        if (!file.open(QIODevice::ReadOnly)) qFatal("no content file");
        const DialogContent content = contentFromJson(QJsonDocument::fromJson(file.readAll()).object());
        forms::Form &form = formOf(tagType);
        ms = openTwin(form.definition(), form.table(), content).ms;
    }
    std::printf("%.4f\n", ms);
    ZodeUtil::resetState();
    return 0;
}

double coldOpen(const QString &which, const QString &tagType, const QString &home, const QString &contentFile)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--cold-child"), which, tagType, home, contentFile});
    if (!child.waitForFinished(120000) || child.exitCode() != 0) qFatal("the cold-open process failed");
    return child.readAllStandardOutput().trimmed().toDouble();
}

// ---- the run

// Each dialog and its twin in one picture, library on the left, to see that the twin is the same window.
void screenshots(ComponentDialogs &dialogs, Plant &plant, const QString &folder)
{
    QDir().mkpath(folder);
    const QString docs = QStringLiteral("Associated Docs");
    for (const QString &tagType : dialogTagTypes(plant))
        for (bool docsTab : {false, true}) {
            const LibraryDisplay lib = openLibrary(dialogs, tagType, plant.dataList(tagType), Close::Cancel, true,
                                                   docsTab ? libraryTab(docs) : LibraryAction());
            forms::Form &form = formOf(tagType);
            QImage twin;
            openTwin(form.definition(), form.table(), lib.content, Close::Cancel, &twin,
                     docsTab ? twinTab(docs) : TwinAction());
            QImage both(lib.image.width() + twin.width() + 8, qMax(lib.image.height(), twin.height()),
                        QImage::Format_RGB32);
            both.fill(Qt::white);
            QPainter painter(&both);
            painter.drawImage(0, 0, lib.image);
            painter.drawImage(lib.image.width() + 8, 0, twin);
            painter.end();
            const QString path =
                QDir(folder).filePath(tagType.toLower() + (docsTab ? QStringLiteral("-docs") : QString())
                                      + QStringLiteral("-library-and-twin.png"));
            if (!both.save(path)) qFatal("%s cannot be written", qPrintable(path));
            std::fprintf(stderr, "%s\n", qPrintable(path));
        }
}

void warmOpens(Report &report, ComponentDialogs &dialogs, Plant &plant, const Options &o)
{
    report.section(QStringLiteral("Warm open to first paint and close"));
    for (const QString &tagType : dialogTagTypes(plant)) {
        if (!o.dialogs.isEmpty() && !o.dialogs.contains(formOf(tagType).name(), Qt::CaseInsensitive)) continue;
        Pairing pair(dialogs, plant, tagType, plant.dataList(tagType));
        const Medians m = alternate(
            o.rounds, [&] { return pair.library(Close::Cancel).ms; }, [&] { return pair.twin(Close::Cancel).ms; });
        report.add(formOf(tagType).name(), m, QStringLiteral("<= 1.15x"), m.ratio() <= 1.15);
        if (pair.reads.isEmpty()) continue;
        // The same dialog against a twin that is handed the rows instead of reading them.
        const Medians handed = alternate(
            o.rounds, [&] { return pair.library(Close::Cancel).ms; },
            [&] { return pair.twin(Close::Cancel, true).ms; });
        report.add(formOf(tagType).name() + QStringLiteral(", twin handed the rows"), handed);
    }
}

void coldOpens(Report &report, ComponentDialogs &dialogs, Plant &plant, const Options &o)
{
    report.section(QStringLiteral("Cold first open (fresh process)"));
    Pairing pair(dialogs, plant, ListDialog, plant.dataList(ListDialog));
    QTemporaryDir dir;
    const QString contentFile = dir.filePath(QStringLiteral("content.json"));
    QFile file(contentFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(contentToJson(pair.content)).toJson()) < 0)
        qFatal("the content file cannot be written");
    file.close();
    const int rounds = o.quick ? 3 : 7;
    const Medians m = alternate(
        rounds, [&] { return coldOpen(QStringLiteral("library"), ListDialog, plant.home(), contentFile); },
        [&] { return coldOpen(QStringLiteral("twin"), ListDialog, plant.home(), contentFile); });
    report.add(formOf(ListDialog).name(), m);
}

void nestedLists(Report &report, ComponentDialogs &dialogs, Plant &plant, const Options &o)
{
    report.section(QStringLiteral("Nozzle list, open to first paint and close"));
    const host::VariablesPtr base = plant.dataList(ListDialog);
    QList<int> sizes{10, 100, 1000, 10000};
    if (o.quick) sizes.removeLast();
    for (int size : sizes) {
        Pairing pair(dialogs, plant, ListDialog, withNozzles(base, size));
        const int rounds = size >= 10000 ? qMax(3, o.rounds / 4) : size >= 1000 ? qMax(3, o.rounds / 2) : o.rounds;
        const Medians m = alternate(
            rounds, [&] { return pair.library(Close::Cancel).ms; }, [&] { return pair.twin(Close::Cancel).ms; });
        const QString name = QStringLiteral("%1 nozzles").arg(size);
        if (size == 1000)
            report.add(name, m, QStringLiteral("<= 2x"), m.ratio() <= 2);
        else if (size == 10000)
            report.add(name, m, QStringLiteral("< 40 ms"), m.library < 40);
        else
            report.add(name, m);
    }
}

void documentLists(Report &report, ComponentDialogs &dialogs, Plant &plant, const Options &o)
{
    report.section(QStringLiteral("Document list, its tab brought up, and close"));
    const QString tab = QStringLiteral("Associated Docs");
    QList<int> sizes{10, 100, 1000, 10000};
    if (o.quick) sizes.removeLast();
    for (int size : sizes) {
        plant.linkDocuments(ListDialog, size);
        Pairing pair(dialogs, plant, ListDialog, plant.dataList(ListDialog), libraryTab(tab), twinTab(tab));
        const int rounds = size >= 10000 ? 3 : size >= 1000 ? qMax(3, o.rounds / 4) : o.rounds;
        const Medians m = alternate(
            rounds, [&] { return pair.library(Close::Cancel).ms; }, [&] { return pair.twin(Close::Cancel).ms; });
        report.add(QStringLiteral("%1 documents").arg(size), m);
    }
    plant.linkDocuments(ListDialog, 0);
}

void closeClicks(Report &report, ComponentDialogs &dialogs, Plant &plant, const Options &o)
{
    const int size = o.quick ? 1000 : 10000;
    report.section(QStringLiteral("OK and Cancel, %1 nozzles (the click)").arg(size));
    Pairing pair(dialogs, plant, ListDialog, withNozzles(plant.dataList(ListDialog), size));
    const int rounds = qMax(3, o.rounds / 4);
    for (Close close : {Close::Ok, Close::Cancel}) {
        const Medians m = alternate(
            rounds, [&] { return pair.library(close).closeMs; }, [&] { return pair.twin(close).closeMs; });
        report.add(close == Close::Ok ? QStringLiteral("OK (save)") : QStringLiteral("Cancel"), m,
                   QStringLiteral("< 5 ms"), m.library < 5);
    }
}

void cycles(Report &report, ComponentDialogs &dialogs, Plant &plant, const Options &o)
{
    const int count = o.quick ? 200 : 1000;
    report.section(QStringLiteral("%1 displays: resident memory").arg(count));
    Pairing pair(dialogs, plant, ListDialog, plant.dataList(ListDialog));
    auto measure = [&](const std::function<void()> &display) {
        long at10 = 0;
        for (int cycle = 1; cycle <= count; ++cycle) {
            display();
            if (cycle == 10) at10 = residentKiB();
        }
        return std::pair<long, long>{at10, residentKiB()};
    };
    const auto lib = measure([&] { pair.library(Close::Cancel); });
    const auto twin = measure([&] { pair.twin(Close::Cancel); });
    const QString kB = QStringLiteral("kB");
    report.addFigures(QStringLiteral("at display 10"), lib.first, twin.first, kB);
    report.addFigures(QStringLiteral("at display %1").arg(count), lib.second, twin.second, kB);
    const long libGrowth = lib.second - lib.first, twinGrowth = twin.second - twin.first;
    report.addFigures(QStringLiteral("growth"), libGrowth, twinGrowth, kB, QStringLiteral("<= 200 kB"),
                      libGrowth <= 200);
}

Options parse(const QStringList &args)
{
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--rounds") && i + 1 < args.size()) {
            o.rounds = qMax(1, args.at(++i).toInt());
        } else if (a == QLatin1String("--quick")) {
            o.quick = true;
            o.rounds = qMin(o.rounds, 7);
        } else if (a == QLatin1String("--screenshots") && i + 1 < args.size()) {
            o.screenshots = args.at(++i);
        } else if (a == QLatin1String("--only") && i + 1 < args.size()) {
            o.only = args.at(++i).split(QLatin1Char(','));
        } else if (a == QLatin1String("--dialogs") && i + 1 < args.size()) {
            o.dialogs = args.at(++i).split(QLatin1Char(','));
        } else if (a == QLatin1String("--json") && i + 1 < args.size()) {
            o.json = args.at(++i);
        } else if (a == QLatin1String("--markdown")) {
            o.markdown = true;
        } else {
            std::fprintf(
                stderr,
                "usage: %s [--rounds N] [--quick] [--markdown] [--only warm,cold,lists,documents,close,memory] [--json FILE]\n"
                "          [--dialogs NAME,...]\n"
                "       %s --screenshots DIR\n",
                qPrintable(args.first()), qPrintable(args.first()));
            std::exit(2);
        }
    }
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder; without one it warns once per process (and the cold opens start many).
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--cold-child")) return coldChild(args.mid(2));
    const Options o = parse(args);

    Plant plant;
    hostkit::registerComponents();
    auto answers = quietAnswerer();
    {
        auto dialogs = newLibrary(plant);
        if (!o.screenshots.isEmpty()) {
            screenshots(*dialogs, plant, o.screenshots);
            return 0;
        }
        Report report(o.markdown);
        if (o.runs(QStringLiteral("warm"))) warmOpens(report, *dialogs, plant, o);
        if (o.runs(QStringLiteral("cold"))) coldOpens(report, *dialogs, plant, o);
        if (o.runs(QStringLiteral("lists"))) nestedLists(report, *dialogs, plant, o);
        if (o.runs(QStringLiteral("documents"))) documentLists(report, *dialogs, plant, o);
        if (o.runs(QStringLiteral("close"))) closeClicks(report, *dialogs, plant, o);
        if (o.runs(QStringLiteral("memory"))) cycles(report, *dialogs, plant, o);
        if (!o.json.isEmpty()) {
            QFile file(o.json);
            if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(report.rows()).toJson()) < 0)
                qFatal("%s cannot be written", qPrintable(o.json));
        }
    }
    if (!answers->calls().isEmpty())
        std::fprintf(stderr, "note: %d message boxes or prompts came up during the run and were answered\n",
                     int(answers->calls().size()));
    ZodeUtil::resetState();
    return 0;
}
