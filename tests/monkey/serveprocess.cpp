/*
 * Keeps a child process alive across requests and turns each exchange into an Answer. request()
 * starts the child if needed, writes one JSON line and collects output until a newline or the time
 * limit, then matches the answer to its request by id. A crash, a hang or a wrong answer discards
 * the child, so the following request begins with a new one. Output and error text gather in two
 * buffers that outlast a single read.
 */
#include "serveprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QProcessEnvironment>

namespace monkey {

QString toolPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/component-dialogs"); }

QJsonObject editRequest(const QString &tagType, const QJsonArray &dataList, const QJsonArray &script)
{
    return QJsonObject{{QStringLiteral("request"), QStringLiteral("edit")},
                       {QStringLiteral("tagType"), tagType},
                       {QStringLiteral("dataList"), dataList},
                       {QStringLiteral("script"), script}};
}

ServeProcess::ServeProcess(QString home, int answerTimeoutMs) : home_(std::move(home)), timeoutMs_(answerTimeoutMs) {}

ServeProcess::~ServeProcess() { stop(); }

bool ServeProcess::running() const { return process_ && process_->state() == QProcess::Running; }

// Closing the write channel gives the child end of input, its chance to leave by itself within
// five seconds before it is killed. Unread output is dropped so that it cannot pass for an answer
// from the next process.
void ServeProcess::stop()
{
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        process_->closeWriteChannel();
        if (!process_->waitForFinished(5000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
    process_.reset();
    pending_.clear();
}

bool ServeProcess::start(QString *why)
{
    stop();
    stderr_.clear();
    process_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("COMPONENTDIALOGS_HOME"), home_);
    // Values inherited from the test's own environment must not reach the child beside the home
    // folder set above.
    env.remove(QStringLiteral("COMPONENTDIALOGS_PROJECTS"));
    env.remove(QStringLiteral("COMPONENTDIALOGS_HOST_INI"));
    // The offscreen platform lets the dialogs run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process_->setProcessEnvironment(env);
    process_->start(toolPath(), {QStringLiteral("serve")});
    if (!process_->waitForStarted(30000)) {
        *why = QStringLiteral("serve did not start: ") + process_->errorString();
        process_.reset();
        return false;
    }
    return true;
}

QString ServeProcess::stderrTail()
{
    if (process_) stderr_ += process_->readAllStandardError();
    if (stderr_.size() > 4000) stderr_ = stderr_.right(4000);
    return QString::fromUtf8(stderr_);
}

Answer ServeProcess::request(QJsonObject request)
{
    Answer answer;
    QElapsedTimer clock;
    // The clock runs before the start, so starting the child uses up part of the limit: with 10000
    // ms and a start of 2000 ms, 8000 ms are left for the answer.
    clock.start();
    if (!running()) {
        QString why;
        if (!start(&why)) {
            answer.outcome = Answer::Outcome::Crashed;
            answer.problem = why;
            return answer;
        }
    }
    // Ids go on counting across restarts, so a number is not used twice by one ServeProcess.
    const int id = nextId_++;
    request.insert(QStringLiteral("id"), id);
    // Compact JSON contains no line breaks, so the newline marks the end of the request.
    process_->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    while (!pending_.contains('\n')) {
        const qint64 left = timeoutMs_ - clock.elapsed();
        if (process_->state() != QProcess::Running || left <= 0) break;
        // Waits at most a second at a time, so that stderr is read regularly even while no answer
        // comes.
        if (process_->waitForReadyRead(int(qMin<qint64>(left, 1000)))) pending_ += process_->readAllStandardOutput();
        // Keep stderr drained so that the child never blocks on a full pipe.
        stderr_ += process_->readAllStandardError();
        if (stderr_.size() > 65536) stderr_ = stderr_.right(8000);
    }
    // Picks up an answer written just before the child ended.
    pending_ += process_->readAllStandardOutput();
    answer.elapsedMs = clock.elapsed();
    const qsizetype end = pending_.indexOf('\n');
    if (end < 0) {
        // Still running without a full line means that the time is up. A child that ended counts
        // as Crashed, even with exit code 0.
        if (process_->state() == QProcess::Running) {
            answer.outcome = Answer::Outcome::Hung;
            answer.problem = QStringLiteral("no answer within %1 ms").arg(timeoutMs_);
            process_->kill();
            process_->waitForFinished(5000);
        } else {
            answer.outcome = Answer::Outcome::Crashed;
            process_->waitForFinished(5000);
            answer.problem =
                process_->exitStatus() == QProcess::CrashExit
                    ? QStringLiteral("serve crashed (%1)").arg(process_->errorString())
                    : QStringLiteral("serve ended with exit code %1 without answering").arg(process_->exitCode());
        }
        // The tail must be read before the reset, as it still takes bytes from the process.
        answer.problem += QStringLiteral("\n--- stderr (tail) ---\n") + stderrTail();
        process_.reset();
        pending_.clear();
        return answer;
    }
    const QByteArray line = pending_.left(end);
    // Bytes after the newline stay for the next request.
    pending_.remove(0, end + 1);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    // A missing or non-numeric id becomes -1, which cannot match because ids start at 1. After a
    // mismatch the stream is out of step, hence the stop.
    if (error.error != QJsonParseError::NoError || !doc.isObject()
        || doc.object().value(QStringLiteral("id")).toInt(-1) != id) {
        answer.outcome = Answer::Outcome::Garbled;
        answer.problem =
            QStringLiteral("not the answer to request %1: %2").arg(id).arg(QString::fromUtf8(line.left(2000)));
        stop();
        return answer;
    }
    answer.response = doc.object();
    answer.response.remove(QStringLiteral("id"));
    return answer;
}

} // namespace monkey
