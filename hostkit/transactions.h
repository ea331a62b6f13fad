#pragma once
// Write transactions of the project database on every back end. A project has one writer at a time, as
// SQLite's BEGIN IMMEDIATE gives on a file: on a server the transaction takes the project's writer lock
// (a transaction-scoped advisory lock), waiting no longer than the connection's lock timeout. Checks that
// read before they write (is this tag number free?) therefore hold until the commit on every back end.
#include <QSqlDatabase>
#include <QString>

namespace hostkit {

enum class SqlDialect { SQLite, PostgreSQL };

// QSQLITE is SQLite; QPSQL and QODBC (the PostgreSQL ODBC driver) speak PostgreSQL.
SqlDialect dialectOf(const QSqlDatabase &db);

bool beginWrite(const QSqlDatabase &db, QString *error);
bool commitWrite(const QSqlDatabase &db, QString *error);
void rollbackWrite(const QSqlDatabase &db);

// True while a transaction begun by beginWrite is open on a server connection.
bool serverTransactionOpen(const QSqlDatabase &db);

// On a server a failed statement spoils the whole transaction it ran in, where SQLite undoes the statement
// alone and lets the transaction go on (a save reads the largest identifier another way when the first
// query fails). Inside a server transaction a statement therefore runs under a savepoint of its own, released
// when it went through and rolled back to when it failed; elsewhere this does nothing.
class StatementSavepoint {
public:
    explicit StatementSavepoint(const QSqlDatabase &db);
    ~StatementSavepoint(); // as failed, when end() was not called
    StatementSavepoint(const StatementSavepoint &) = delete;
    StatementSavepoint &operator=(const StatementSavepoint &) = delete;
    void end(bool succeeded);

private:
    QSqlDatabase db_;
    bool open_ = false;
};

} // namespace hostkit
