/*
 * Sorts a project argument into a name, passed on unchanged, or a path, resolved to the absolute
 * path of an existing database file.
 */
#include "projectlocation.h"

#include <QDir>
#include <QFileInfo>

namespace cli {

// The ending is compared without regard to case, so "Sample.DB" is a path as well.
static bool looksLikePath(const QString &argument)
{
    return argument.contains(QLatin1Char('/')) || argument.endsWith(QLatin1String(".db"), Qt::CaseInsensitive);
}

ProjectLocation locateProject(const QString &argument)
{
    ProjectLocation where;
    if (argument.trimmed().isEmpty()) {
        where.error = QStringLiteral("no project given");
        return where;
    }
    if (!looksLikePath(argument)) {
        where.initArgument = argument;
        return where;
    }
    const QFileInfo info(argument);
    // Tested before the file case, so a folder whose own name ends in ".db" is still searched for
    // its project.db.
    if (info.isDir()) {
        const QFileInfo db(QDir(info.absoluteFilePath()).filePath(QStringLiteral("project.db")));
        if (!db.isFile()) {
            where.error = QStringLiteral("%1: the folder holds no project.db").arg(argument);
            return where;
        }
        where.initArgument = db.absoluteFilePath();
        return where;
    }
    if (!info.isFile()) {
        where.error = QStringLiteral("%1: no such project folder or database file").arg(argument);
        return where;
    }
    where.initArgument = info.absoluteFilePath();
    return where;
}

} // namespace cli
