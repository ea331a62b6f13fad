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

} // namespace hostkit
