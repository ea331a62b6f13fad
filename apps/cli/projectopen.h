#pragma once
// Opening the project a command names, with a message that says what is wrong when it cannot be opened.
#include "hostkit/projectdb.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

namespace cli {

// Null with *error set when the project is unknown, missing or not a project database.
hostkit::ProjectDatabasePtr openProject(const QString &argument, QString *error);

// The project of a command's --project option, with the host components registered; null, the reason
// printed, when the option is not given or the project cannot be opened.
hostkit::ProjectDatabasePtr openProjectOf(const QString &command, const QCommandLineParser &parser,
                                          const QCommandLineOption &project);

} // namespace cli
