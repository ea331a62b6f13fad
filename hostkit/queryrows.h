#pragma once
// A query through the project database interface, read into plain rows.
#include <ComponentDialogs/host/projectdb.h>

#include <QList>
#include <QString>
#include <QStringList>

namespace hostkit {

// The rows of a query, each the trimmed texts of the named columns (a Null as the empty text); false when
// the query failed or its recordset could not be read, with the reason in *error when given.
bool queryRows(host::ProjectDB &db, const QString &sql, const QStringList &columns, QList<QStringList> *rows,
               QString *error = nullptr);

} // namespace hostkit
