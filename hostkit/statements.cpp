/*
 * Counts each statement given to noteStatement, prints it when tracing is on and copies it into
 * every living StatementLog. The counters are atomic, while one mutex guards both the list of logs
 * and their texts, so threads may send statements while another reads a log.
 */
#include "hostkit/statements.h"

#include <ComponentDialogs/data/statements.h>

#include <QMutex>
#include <QVector>
#include <atomic>
#include <cstdio>

namespace hostkit {

namespace {

std::atomic<std::uint64_t> sent{0};
std::atomic<int> logsAlive{0};
QMutex logsMutex;

QVector<StatementLog *> &logs()
{
    // Callers must hold logsMutex, as the list has no protection of its own.
    static QVector<StatementLog *> open;
    return open;
}

bool tracing()
{
    // Read once, at the first statement; changing the variable later has no effect.
    static const bool on = qEnvironmentVariableIntValue("COMPONENTDIALOGS_SQL_TRACE") != 0;
    return on;
}

} // namespace

void noteStatement(const QString &sql)
{
    sent.fetch_add(1, std::memory_order_relaxed);
    if (tracing()) {
        QString line = sql;
        // Keeps a statement of several lines on one line of the trace.
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "sql: %s\n", line.toUtf8().constData());
    }
    // Without a log the call ends here and never waits for the mutex.
    if (logsAlive.load(std::memory_order_relaxed) == 0) return;
    QMutexLocker lock(&logsMutex);
    for (StatementLog *log : std::as_const(logs())) log->texts_.append(sql);
}

std::uint64_t statementCount() { return sent.load(std::memory_order_relaxed); }

StatementLog::StatementLog()
{
    QMutexLocker lock(&logsMutex);
    logs().append(this);
    logsAlive.fetch_add(1, std::memory_order_relaxed);
}

StatementLog::~StatementLog()
{
    QMutexLocker lock(&logsMutex);
    logs().removeOne(this);
    logsAlive.fetch_sub(1, std::memory_order_relaxed);
}

int StatementLog::count() const
{
    QMutexLocker lock(&logsMutex);
    return int(texts_.size());
}

QStringList StatementLog::texts() const
{
    QMutexLocker lock(&logsMutex);
    return texts_;
}

int StatementLog::countStartingWith(const QString &prefix) const
{
    QMutexLocker lock(&logsMutex);
    int n = 0;
    for (const QString &t : texts_)
        if (t.trimmed().startsWith(prefix, Qt::CaseInsensitive)) ++n;
    return n;
}

void StatementLog::clear()
{
    QMutexLocker lock(&logsMutex);
    texts_.clear();
}

void noteRecordsetStatements() { data::setStatementObserver(&noteStatement); }

} // namespace hostkit
