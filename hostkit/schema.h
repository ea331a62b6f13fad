#pragma once
// The project database's schema: every table and view the library and the host kit read or write.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace hostkit {

// The statements that create the schema in an empty database, in order.
QStringList schemaStatements();

// Creates the schema inside one transaction; false with the failing statement and the reason.
bool createSchema(const QSqlDatabase &db, QString *error);

} // namespace hostkit
