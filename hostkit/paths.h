#pragma once
// Where the host kit finds its settings files.
//   COMPONENTDIALOGS_HOME      the host's settings folder (default: the user's config folder/component-dialogs)
//   COMPONENTDIALOGS_PROJECTS  the projects settings file (default: <home>/projects.ini)
//   COMPONENTDIALOGS_HOST_INI  the host settings file (default: <home>/host.ini)
#include <QString>

namespace hostkit {

QString hostSettingsDir();
QString projectsFile();
QString hostSettingsFile();

} // namespace hostkit
