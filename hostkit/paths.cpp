/*
 * Works out the settings folder and the two settings files, letting an environment variable win
 * over each default. An empty variable counts as unset. A file variable is returned as given,
 * while the home folder is made absolute.
 */
#include "hostkit/paths.h"

#include <QDir>
#include <QStandardPaths>

namespace hostkit {

static QString fromEnv(const char *name) { return QString::fromLocal8Bit(qgetenv(name)); }

QString hostSettingsDir()
{
    const QString home = fromEnv("COMPONENTDIALOGS_HOME");
    if (!home.isEmpty()) return QDir(home).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/component-dialogs");
}

QString projectsFile()
{
    const QString f = fromEnv("COMPONENTDIALOGS_PROJECTS");
    return f.isEmpty() ? hostSettingsDir() + QStringLiteral("/projects.ini") : f;
}

QString hostSettingsFile()
{
    const QString f = fromEnv("COMPONENTDIALOGS_HOST_INI");
    return f.isEmpty() ? hostSettingsDir() + QStringLiteral("/host.ini") : f;
}

} // namespace hostkit
