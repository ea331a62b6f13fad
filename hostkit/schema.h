#pragma once
// The project database's schema: every table and view the library and the host kit read or write.
#include "hostkit/transactions.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace hostkit {

// The statements that create the schema in an empty SQLite database, in order.
QStringList schemaStatements();
// The same schema in a dialect's words, with the history table; a server also gets the SQL function cint().
QStringList schemaStatements(SqlDialect dialect);

// Creates the schema in the connection's dialect inside one transaction; false with the failing statement and the reason.
bool createSchema(const QSqlDatabase &db, QString *error);

// Indexes added after projects were made with the schema: created at open when missing (the listing's order).
// A project that cannot take one (a read-only file, a role without the right, another program's lock) opens
// all the same; what failed is logged, and the reads it would speed up still give the same rows.
QStringList laterIndexStatements();
// tables: the project's tables, in lower case; an index of a table the project does not have is left out.
void addLaterIndexes(const QSqlDatabase &db, const QStringList &tables);

} // namespace hostkit
