// What serve costs and saves a host in another language, in three parts:
// - a warm edit request (the pump, a scripted OK) against a whole `component-dialogs edit` process doing
//   the same edit, measured alternately; goal: the request under a third of the process;
// - the pump with 10,000 nozzles edited (scripted OK) through serve against the same edit made in this
//   process by the library, alternately; goal: serve within twice the library;
// - 200 scripted edits of the pump sent one after another; goal: 100 or more a second (run it under
//   `taskset -c 0` for one core: serve inherits the affinity).
//   build/bin/bench_serve_edit [ROUNDS]      (default 30; offscreen unless QT_QPA_PLATFORM says otherwise)
#include "support/plant.h"

#include "driver/datalistjson.h"
#include "driver/session.h"
#include "entry/componentdialogs.h"
#include "hostkit/register.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Starts one long-lived server process and, in each round, one short-lived process, and has both
// do the same scripted edit on the same data list. The server is driven over its standard input
// and output, one line of JSON each way, by a lambda that blocks until the answer is there. Before
// the rounds the server gets an init and one untimed edit, so that its share is measured warm. The
// medians of both series are compared at the end; the goal only decides the printed word, not the
// exit code.
const char *const Script = R"([{"type": "Edesc", "text": "Feed pump, timed"}, {"click": "btnOk"}])";

// Sorts its own copy, so the caller's order stays. With an even count it takes the upper of the
// two middle values: of 30 rounds, the 16th smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QProcessEnvironment environmentFor(const bench::Plant &plant)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("COMPONENTDIALOGS_HOME"), plant.home());
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// The file is closed, and so flushed, when f goes out of scope; the processes started later read
// it complete.
void write(const QString &path, const QByteArray &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    hostkit::registerComponents();
    const int rounds = std::max(1, QCoreApplication::arguments().value(1, QStringLiteral("30")).toInt());
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/component-dialogs");
    bench::Plant plant;
    const QJsonArray pump = driver::dataListToJson(*plant.dataList(QStringLiteral("QM_EQPMP")));
    const QString listFile = QDir(plant.home()).filePath(QStringLiteral("pump.json"));
    const QString scriptFile = QDir(plant.home()).filePath(QStringLiteral("ok.json"));
    write(listFile, QJsonDocument(pump).toJson());
    write(scriptFile, Script);
    const QStringList editArgs{"edit",        "--project", "Sample",   "--tag-type", "QM_EQPMP",
                               "--data-list", listFile,    "--script", scriptFile};

    QProcess server;
    server.setProcessEnvironment(environmentFor(plant));
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(tool, {QStringLiteral("serve")});
    if (!server.waitForStarted()) qFatal("serve does not start");
    int id = 0;
    // The request's text is made and the response read by the host, outside what is timed: timed is the
    // time from the request written to its response there to be read.
    auto request = [&](const QJsonObject &body, double *timedMs = nullptr) {
        QJsonObject r = body;
        r.insert(QStringLiteral("id"), ++id);
        const QByteArray line = QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n';
        QElapsedTimer t;
        t.start();
        server.write(line);
        while (!server.canReadLine())
            if (!server.waitForReadyRead(60000)) qFatal("serve did not answer request %d", id);
        const QByteArray answer = server.readLine();
        if (timedMs) *timedMs = t.nsecsElapsed() / 1e6;
        const QJsonObject response = QJsonDocument::fromJson(answer).object();
        if (!response.value(QStringLiteral("ok")).toBool() || response.value(QStringLiteral("id")).toInt() != id)
            qFatal("serve failed request %d: %s", id, qPrintable(response.value(QStringLiteral("error")).toString()));
    };
    request({{"request", "init"}, {"project", "Sample"}});
    const QJsonObject edit{{"request", "edit"},
                           {"tagType", "QM_EQPMP"},
                           {"dataList", pump},
                           {"script", QJsonDocument::fromJson(Script).array()}};
    request(edit); // warm: the dialog object exists, the project is open

    std::vector<double> processMs, requestMs;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        QProcess one;
        one.setProcessEnvironment(environmentFor(plant));
        one.start(tool, editArgs);
        if (!one.waitForFinished(60000) || one.exitCode() != 0)
            qFatal("edit failed: %s", one.readAllStandardError().constData());
        processMs.push_back(t.nsecsElapsed() / 1e6);

        double ms = 0;
        request(edit, &ms);
        requestMs.push_back(ms);
    }

    // The pump with 10,000 nozzles: through serve, and in this process through the library.
    const int bigRounds = std::max(3, rounds / 6);
    const host::VariablesPtr bigPump = bench::withNozzles(plant.dataList(QStringLiteral("QM_EQPMP")), 10000);
    QJsonObject bigEdit = edit;
    bigEdit.insert(QStringLiteral("dataList"), driver::dataListToJson(*bigPump));
    request(bigEdit); // warm
    auto dialogs = std::make_unique<ComponentDialogs>();
    {
        automation::Variant object(std::static_pointer_cast<automation::Object>(plant.dbPtr()));
        QString appName = QStringLiteral("PID");
        if (!dialogs->Init(object, appName)) qFatal("the library does not initialise");
    }
    const QJsonArray steps = QJsonDocument::fromJson(Script).array();
    auto inProcess = [&] {
        host::VariablesPtr list = bench::copyList(bigPump);
        driver::Session session;
        if (!session.start(steps)) qFatal("the script was refused");
        QString tagType = QStringLiteral("QM_EQPMP");
        if (!dialogs->EditByTagType(tagType, list) || !session.succeeded()) qFatal("the in-process edit failed");
    };
    inProcess(); // warm
    std::vector<double> bigServeMs, bigLibraryMs;
    for (int i = 0; i < bigRounds; ++i) {
        double ms = 0;
        request(bigEdit, &ms);
        bigServeMs.push_back(ms);
        QElapsedTimer t;
        t.start();
        inProcess();
        bigLibraryMs.push_back(t.nsecsElapsed() / 1e6);
    }
    dialogs.reset();

    // 200 scripted edits one after another, as a host working through a list sends them.
    constexpr int Burst = 200;
    double burstMs = 0;
    for (int i = 0; i < Burst; ++i) {
        double ms = 0;
        request(edit, &ms);
        burstMs += ms;
    }
    const double burstSeconds = burstMs / 1e3;

    request({{"request", "close"}});
    server.closeWriteChannel();
    server.waitForFinished();

    const double process = median(processMs), warm = median(requestMs);
    std::printf("rounds: %d (medians)\n", rounds);
    std::printf("edit process, scripted OK on the pump:   %8.2f ms\n", process);
    std::printf("serve, warm edit request, the same edit: %8.2f ms\n", warm);
    std::printf("request / process: %.3f (goal: under 0.333) %s\n", warm / process,
                warm * 3 < process ? "met" : "NOT MET");
    const double bigServe = median(bigServeMs), bigLibrary = median(bigLibraryMs);
    std::printf("pump with 10,000 nozzles, %d rounds (medians)\n", bigRounds);
    std::printf("library in process, scripted OK:         %8.2f ms\n", bigLibrary);
    std::printf("serve edit request, the same edit:       %8.2f ms\n", bigServe);
    std::printf("serve / library: %.2f (goal: at most 2) %s\n", bigServe / bigLibrary,
                bigServe <= 2 * bigLibrary ? "met" : "NOT MET");
    const double rate = Burst / burstSeconds;
    std::printf("%d scripted edits of the pump in %.2f s: %.0f a second (goal: 100 or more) %s\n", Burst, burstSeconds,
                rate, rate >= 100 ? "met" : "NOT MET");
    return 0;
}
