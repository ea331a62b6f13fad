/*
 * Turns the text given for a project into a database file and a project folder. resolveProject
 * takes a path directly where it can and otherwise looks the name up in the projects settings
 * file; both ways end in locationOf, which works out the two paths. *location is written only on
 * success, and each failure puts its reason in *error when the caller passed one.
 */
#include "hostkit/projects.h"

#include "hostkit/inifile.h"
#include "hostkit/paths.h"

#include <QDir>
#include <QFileInfo>

namespace hostkit {

static ProjectLocation locationOf(const QString &path)
{
    const QFileInfo info(path);
    // A file is the database itself, whatever its name; a folder (or a name that is neither) holds one.
    if (info.isDir() || (!info.isFile() && !path.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))) {
        // A folder /data/Sample gives /data/Sample/project.db and /data/Sample.
        const QString dir = info.absoluteFilePath();
        return {QDir(dir).filePath(ProjectDatabaseFileName), dir};
    }
    // /data/other.db gives that file and /data, even when no such file exists yet.
    return {info.absoluteFilePath(), info.absolutePath()};
}

bool resolveProject(const QString &nameOrPath, ProjectLocation *location, QString *error)
{
    const QString name = nameOrPath.trimmed();
    if (name.isEmpty()) {
        if (error) *error = QStringLiteral("No project name was given.");
        return false;
    }
    const QFileInfo direct(name);
    // A project folder by its path: its settings say where the database is (a file there, or a server).
    const bool projectFolder = direct.isDir() && QFileInfo(QDir(name).filePath(ProjectSettingsFileName)).isFile()
                               && name.contains(QLatin1Char('/'));
    // A bare folder name such as Sample goes on to the lookup, so a folder of that name in the
    // working directory does not hide the listed project.
    if (projectFolder || direct.isFile() || name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) {
        *location = locationOf(name);
        return true;
    }

    const QString file = projectsFile();
    if (!QFileInfo(file).isFile()) {
        if (error)
            *error = QStringLiteral("Project [%1] cannot be found: there is no projects settings file %2 "
                                    "(COMPONENTDIALOGS_PROJECTS names another one).")
                         .arg(name, file);
        return false;
    }
    IniFile settings;
    QString why;
    if (!settings.load(file, &why)) {
        if (error)
            *error =
                QStringLiteral("The projects settings file is malformed: %1; no project is opened by name.").arg(why);
        return false;
    }
    QString folder = settings.value(QStringLiteral("Projects"), name);
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("Project [%1] is not listed in the [Projects] section of %2.").arg(name, file);
        return false;
    }
    if (QDir::isRelativePath(folder)) folder = QFileInfo(file).absoluteDir().filePath(folder);
    *location = locationOf(folder);
    return true;
}

} // namespace hostkit
