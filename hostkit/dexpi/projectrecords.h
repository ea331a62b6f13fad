#pragma once
// The stored records of a project's components, read in a few statements whatever their number.
#include "hostkit/dexpi/dexpirecord.h"

#include <QHash>
#include <QSqlDatabase>

namespace hostkit::dexpi {

// Every component in placing order; store::StoreError when the project cannot be read.
QList<Record> readRecords(const QSqlDatabase &db);
// keytag -> DEXPI id of the components an import brought in (empty when nothing was ever imported).
QHash<QString, QString> readIds(const QSqlDatabase &db);
bool hasIdTable(const QSqlDatabase &db);
// tag type -> tag format of the project's tag type definitions.
QHash<QString, QString> readTagFormats(const QSqlDatabase &db);

} // namespace hostkit::dexpi
