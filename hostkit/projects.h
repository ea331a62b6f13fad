#pragma once
// Where a project lives. The projects settings file (hostkit::projectsFile()) lists the projects:
//   [Projects]
//   Sample=/path/to/Sample          a project folder holding project.db and project.ini
//   Other=/path/to/other.db         or the database file itself
// Relative paths are taken from the settings file's own folder.
#include <QString>

namespace hostkit {

struct ProjectLocation {
    QString databaseFile;
    QString projectDir;
};

inline const QString ProjectDatabaseFileName = QStringLiteral("project.db");
inline const QString ProjectSettingsFileName = QStringLiteral("project.ini");

// A listed project name (without regard to case), the path of a .db file, or the path (with a '/') of a
// project folder holding project.ini. False with a reason when
// the name is not listed; whether the file exists is the caller's check.
bool resolveProject(const QString &nameOrPath, ProjectLocation *location, QString *error);

} // namespace hostkit
