/*
 * Judges the platform in two stages: from the environment before the application object exists,
 * and from the running application afterwards.
 */
#include "display.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

namespace cli {

void preferOffscreen()
{
    // An empty variable counts as unset. Qt reads it when the application object is built, so a
    // later call has no effect.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
}

bool canShowWindows()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool platformShowsWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace cli
