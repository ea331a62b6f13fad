#include "hostkit/runtimedir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <cstdio>
#include <unistd.h>

namespace hostkit {

void prepareRuntimeDir()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    const QString dir = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(::getuid());
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFileInfo info(dir);
    if (!info.exists() && !QDir().mkdir(dir, owner)) {
        std::fprintf(stderr, "cannot create the runtime folder %s\n", qPrintable(dir));
        return;
    }
    info.refresh();
    // Someone else's folder, or one others may read, is not a runtime folder: leave Qt to refuse it.
    if (!info.isDir() || info.ownerId() != ::getuid()
        || (info.permissions() & ~(owner | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser)))
        return;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
}

} // namespace hostkit
