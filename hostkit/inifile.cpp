#include "hostkit/inifile.h"

#include <QFile>

namespace hostkit {

bool iniFileWellFormed(const QString &path, QString *why)
{
    auto fail = [&](const QString &reason) {
        if (why) *why = reason;
        return false;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return fail(f.errorString());
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        for (char c : lines.at(n))
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\t') || c == 0x7f)
                return fail(QStringLiteral("line %1: it holds binary data").arg(n + 1));
        const QByteArray line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']')) return fail(QStringLiteral("line %1: a section header needs its closing bracket").arg(n + 1));
            continue;
        }
        if (!line.contains('=')) return fail(QStringLiteral("line %1: \"key=value\" was expected").arg(n + 1));
    }
    return true;
}

} // namespace hostkit
