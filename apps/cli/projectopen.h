#pragma once
// Opening the project a command names, with a message that says what is wrong when it cannot be opened.
#include "hostkit/projectdb.h"

#include <QString>

namespace cli {

// Null with *error set when the project is unknown, missing or not a project database.
hostkit::ProjectDatabasePtr openProject(const QString &argument, QString *error);

} // namespace cli
