#pragma once
// Opening the project a command names, with a message that says what is wrong when it cannot be opened.
#include "hostkit/projectdb.h"

#include <ComponentDialogs/entry/componentdialogs.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <memory>

namespace cli {

// Null with *error set when the project is unknown, missing or not a project database.
hostkit::ProjectDatabasePtr openProject(const QString &argument, QString *error);

// The project of a command's --project option, with the host components registered; null, the reason
// printed, when the option is not given or the project cannot be opened.
hostkit::ProjectDatabasePtr openProjectOf(const QString &command, const QCommandLineParser &parser,
                                          const QCommandLineOption &project);

// The dialogs initialised on the project as for an edit, so that the application's view names the dialog of
// each tag type and the dialogs' lists fill from the project; null, the reason printed, when they cannot be.
// `project` is the name the person gave, for the message.
std::unique_ptr<ComponentDialogs> dialogsOn(const QString &command, const hostkit::ProjectDatabasePtr &db,
                                            const QString &project);

} // namespace cli
