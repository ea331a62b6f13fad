#pragma once
// What the project database needs of SQLite below Qt SQL: the function cint() that the relationship
// query uses, and whether a connection has a transaction open.
#include <QSqlDatabase>
#include <QString>

namespace hostkit {

// cint(x): x rounded half to even to a 16-bit integer; NULL stays NULL; text is read as a number;
// out of range is the error "Overflow", not a number "Type mismatch".
bool registerSqlFunctions(const QSqlDatabase &db, QString *error);

// True while a transaction is open on the connection.
bool transactionOpen(const QSqlDatabase &db);

} // namespace hostkit
