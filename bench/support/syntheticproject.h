#pragma once
// A project database made for one benchmark: the schema alone in a new SQLite file, filled by the
// benchmark with as many rows as it measures, then opened as the host opens a project.
#include "hostkit/projectdb.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

namespace bench {

// fill runs inside one transaction on a connection of its own; the project opens once it is committed.
std::shared_ptr<hostkit::ProjectDatabase> syntheticProject(const QString &file,
                                                           const std::function<void(QSqlDatabase &)> &fill);

} // namespace bench
