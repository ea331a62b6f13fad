#pragma once
// The command-line tool's serve loop as a host drives it: a child process, one request line in, one answer
// line out. A crash or an answer that does not come within the bound is reported, never waited out.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <memory>

namespace monkey {

struct Answer {
    enum class Outcome { Answered, Crashed, Hung, Garbled };
    Outcome outcome = Outcome::Answered;
    QJsonObject response;
    QString problem; // for anything but Answered: what happened (exit status, signal, the tail of stderr)
    qint64 elapsedMs = 0;
};

class ServeProcess {
public:
    // home: the folder with host.ini and projects.ini (COMPONENTDIALOGS_HOME).
    explicit ServeProcess(QString home, int answerTimeoutMs);
    ~ServeProcess();
    ServeProcess(const ServeProcess &) = delete;
    ServeProcess &operator=(const ServeProcess &) = delete;

    // Starts the process when it is not running; sends the request with an id of its own.
    Answer request(QJsonObject request);
    // The process is gone after a crash or a hang; the next request starts a new one.
    bool running() const;
    void stop();

private:
    bool start(QString *why);
    QString stderrTail();

    QString home_;
    int timeoutMs_;
    std::unique_ptr<QProcess> process_;
    QByteArray pending_;
    QByteArray stderr_;
    int nextId_ = 1;
};

// The path of the tool next to the test program.
QString toolPath();

// The request that edits a component of this tag type with the data list, playing the script.
QJsonObject editRequest(const QString &tagType, const QJsonArray &dataList, const QJsonArray &script);

} // namespace monkey
