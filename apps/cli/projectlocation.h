#pragma once
// What a user names on the command line as a project: a name from the projects settings file, a project
// folder, or the project's database file. A bare word is a name; anything with a slash or ending in ".db"
// is a path (so a folder in the current directory is written "./Sample").
#include <QString>

namespace cli {

struct ProjectLocation {
    QString initArgument; // what the project database's Init takes: the name, or the database file
    QString error;        // empty when the location was understood
    bool ok() const { return error.isEmpty(); }
};

ProjectLocation locateProject(const QString &argument);

} // namespace cli
