/*
 * Begins, commits and rolls back write transactions, with SQL statements on SQLite and with
 * QSqlDatabase's transaction calls on a server. A process-wide set of connection names, guarded by
 * a mutex, records which server connections are inside a transaction: beginWrite() adds the name,
 * commitWrite() and rollbackWrite() take it out, and StatementSavepoint consults it. Statements
 * are reported to noteStatement() just before they run.
 */
#include "hostkit/transactions.h"

#include "hostkit/sqlite.h"
#include "hostkit/statements.h"

#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace hostkit {

namespace {

// The writer lock's key: the same number in every program that opens a project on the server.
constexpr qint64 WriterLockKey = 0x43445752; // "CDWR"

// Guards the set below, which connections used on different threads share.
QMutex openMutex;
QSet<QString> &openOnServer()
{
    static QSet<QString> names;
    return names;
}

QString errorText(const QSqlError &e) { return (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed(); }

void setOpen(const QSqlDatabase &db, bool open)
{
    QMutexLocker lock(&openMutex);
    if (open)
        openOnServer().insert(db.connectionName());
    else
        openOnServer().remove(db.connectionName());
}

} // namespace

SqlDialect dialectOf(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QSQLITE") ? SqlDialect::SQLite : SqlDialect::PostgreSQL;
}

bool serverTransactionOpen(const QSqlDatabase &db)
{
    QMutexLocker lock(&openMutex);
    return openOnServer().contains(db.connectionName());
}

bool beginWrite(const QSqlDatabase &db, QString *error)
{
    // transaction(), commit() and rollback() are not const; the copy refers to the same
    // connection.
    QSqlDatabase c = db;
    if (dialectOf(db) == SqlDialect::SQLite) {
        QSqlQuery q(db);
        noteStatement(QStringLiteral("BEGIN IMMEDIATE"));
        if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return true;
        if (error) *error = errorText(q.lastError());
        return false;
    }
    if (serverTransactionOpen(db)) {
        if (error) *error = QStringLiteral("a transaction is already open");
        return false;
    }
    noteStatement(QStringLiteral("BEGIN"));
    if (!c.transaction()) {
        if (error) *error = errorText(c.lastError());
        return false;
    }
    // Marked before the lock is requested, because rollbackWrite() sends its ROLLBACK only for a
    // connection marked open; a failed lock request relies on that.
    setOpen(db, true);
    QSqlQuery q(db);
    const QString lockWriter = QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(WriterLockKey);
    noteStatement(lockWriter);
    if (!q.exec(lockWriter)) {
        // A lock timeout is reworded to begin with "database is locked", the text SQLite gives for
        // a busy file; other errors pass through as they are.
        const QString why = errorText(q.lastError());
        rollbackWrite(db);
        if (error)
            *error = why.contains(QLatin1String("lock timeout"), Qt::CaseInsensitive)
                         ? QStringLiteral("database is locked (another program is writing the project): %1").arg(why)
                         : why;
        return false;
    }
    return true;
}

bool commitWrite(const QSqlDatabase &db, QString *error)
{
    QSqlDatabase c = db;
    if (dialectOf(db) == SqlDialect::SQLite) {
        QSqlQuery q(db);
        noteStatement(QStringLiteral("COMMIT"));
        if (q.exec(QStringLiteral("COMMIT"))) return true;
        if (error) *error = errorText(q.lastError());
        return false;
    }
    noteStatement(QStringLiteral("COMMIT"));
    const bool ok = c.commit();
    if (!ok && error) *error = errorText(c.lastError());
    // A failed server commit ends the transaction here, so beginWrite() can be called again; the
    // SQLite branch only reports the failure and leaves the rollback to the caller.
    if (!ok) {
        noteStatement(QStringLiteral("ROLLBACK"));
        c.rollback();
    }
    setOpen(db, false);
    return ok;
}

void rollbackWrite(const QSqlDatabase &db)
{
    QSqlDatabase c = db;
    if (dialectOf(db) == SqlDialect::SQLite) {
        // SQLite reports an error for a ROLLBACK outside a transaction, so a call with nothing
        // open does nothing.
        if (transactionOpen(db)) {
            noteStatement(QStringLiteral("ROLLBACK"));
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        }
        return;
    }
    if (serverTransactionOpen(db)) {
        noteStatement(QStringLiteral("ROLLBACK"));
        c.rollback();
    }
    setOpen(db, false);
}

StatementSavepoint::StatementSavepoint(const QSqlDatabase &db) : db_(db)
{
    if (dialectOf(db) == SqlDialect::SQLite || !serverTransactionOpen(db)) return;
    noteStatement(QStringLiteral("SAVEPOINT cd_statement"));
    // open_ is true only if the savepoint was really set; otherwise end() would name one that does
    // not exist.
    open_ = QSqlQuery(db).exec(QStringLiteral("SAVEPOINT cd_statement"));
}

StatementSavepoint::~StatementSavepoint() { end(false); }

void StatementSavepoint::end(bool succeeded)
{
    if (!open_) return;
    // Cleared before the statement runs, so the destructor's end(false) does nothing after an
    // explicit end().
    open_ = false;
    // ROLLBACK TO undoes the work but keeps the savepoint defined; a later one of the same name
    // hides it until the transaction ends.
    const QString sql = succeeded ? QStringLiteral("RELEASE SAVEPOINT cd_statement")
                                  : QStringLiteral("ROLLBACK TO SAVEPOINT cd_statement");
    noteStatement(sql);
    QSqlQuery(db_).exec(sql);
}

} // namespace hostkit
