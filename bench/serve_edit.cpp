// What serve saves a host in another language: a warm edit request (the pump, a scripted OK) against a
// whole `component-dialogs edit` process doing the same edit, measured alternately in one run. The goal:
// the request takes under a third of the process.
//   build/bin/bench_serve_edit [ROUNDS]      (default 30; offscreen unless QT_QPA_PLATFORM says otherwise)
#include "support/plant.h"

#include "driver/datalistjson.h"

#include <QCoreApplication>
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
    QCoreApplication app(argc, argv);
    // Text that is no number converts to 0, and the maximum lifts that, like a negative count, to
    // one round, so the medians have a value to work on.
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
    // Standard error stays apart, so a diagnostic line cannot be taken for an answer.
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(tool, {QStringLiteral("serve")});
    if (!server.waitForStarted()) qFatal("serve does not start");
    int id = 0;
    auto request = [&](const QJsonObject &body) {
        QJsonObject r = body;
        r.insert(QStringLiteral("id"), ++id);
        // Compact JSON holds no raw line break, so the newline appended here marks the end of the
        // request.
        server.write(QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n');
        while (!server.canReadLine())
            if (!server.waitForReadyRead(60000)) qFatal("serve did not answer request %d", id);
        const QJsonObject response = QJsonDocument::fromJson(server.readLine()).object();
        // Ids start at 1, so an answer without an id, which reads as 0, is refused just like one
        // that belongs to another request.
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
        // The clock runs before the process object and its environment are made, so starting up is
        // part of the figure.
        t.start();
        QProcess one;
        one.setProcessEnvironment(environmentFor(plant));
        one.start(tool, editArgs);
        if (!one.waitForFinished(60000) || one.exitCode() != 0)
            qFatal("edit failed: %s", one.readAllStandardError().constData());
        processMs.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        request(edit);
        requestMs.push_back(t.nsecsElapsed() / 1e6);
    }
    request({{"request", "close"}});
    // Closing the channel gives the server its end of input before the wait for its exit.
    server.closeWriteChannel();
    server.waitForFinished();

    const double process = median(processMs), warm = median(requestMs);
    std::printf("rounds: %d (medians)\n", rounds);
    std::printf("edit process, scripted OK on the pump:   %8.2f ms\n", process);
    std::printf("serve, warm edit request, the same edit: %8.2f ms\n", warm);
    // A strict comparison: with 120 ms for the process, 39 ms meets the goal and 40 ms, exactly a
    // third, does not.
    std::printf("request / process: %.3f (goal: under 0.333) %s\n", warm / process,
                warm * 3 < process ? "met" : "NOT MET");
    return 0;
}
