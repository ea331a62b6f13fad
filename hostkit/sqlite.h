#pragma once
// What the project database needs of SQLite below Qt SQL: the function cint() that the relationship
// query uses, and whether a connection has a transaction open.
#include <QSqlDatabase>
#include <QString>

class QSqlError;

namespace hostkit {

// cint(x): x rounded half to even to a 16-bit integer; NULL stays NULL; text is read as a number;
// out of range is the error "Overflow", not a number "Type mismatch".
bool registerSqlFunctions(const QSqlDatabase &db, QString *error);

// True while a transaction is open on the connection.
bool transactionOpen(const QSqlDatabase &db);

// When an error of a SQLite connection says its file is damaged (or is no database at all): the words for
// that, naming the file and ending in SQLite's own reason; otherwise empty. The statement is left out: it
// is no help to whoever has to mend or restore the file.
QString damagedFileText(const QSqlDatabase &db, const QSqlError &error);
QString damagedFileText(const QString &file, const QSqlError &error);

} // namespace hostkit
