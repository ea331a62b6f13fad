/*
 * Reads a whole stdin input into memory under a size limit, and lets a data list come from a named
 * file or from stdin, both giving the same kind of result.
 */
#include "stdininput.h"

#include "output.h"

#include <QFile>

#include <cstdio>

namespace cli {

bool readStdin(qint64 limit, const QString &what, QByteArray *text, QString *error)
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        *error = QStringLiteral("stdin: cannot be read: %1").arg(asClause(in.errorString()));
        return false;
    }
    // One byte past the limit tells a longer input from one at it.
    *text = in.read(limit + 1);
    if (in.error() != QFileDevice::NoError) {
        *error = QStringLiteral("stdin: cannot be read: %1").arg(asClause(in.errorString()));
        return false;
    }
    // The shift turns bytes into whole MiB for the message: a limit of 67108864 is shown as 64. By
    // now *text already holds the limit plus one byte, so a caller must not use it after false.
    if (text->size() > limit) {
        *error = QStringLiteral("stdin: larger than %1 MiB; %2 is not that large").arg(limit >> 20).arg(what);
        return false;
    }
    return true;
}

driver::DataListRead readDataListInput(const QString &path)
{
    if (!isStdin(path)) return driver::readDataListFile(path);
    QByteArray text;
    QString error;
    if (!readStdin(driver::MaxJsonFileSize, QStringLiteral("a data list"), &text, &error)) return {nullptr, error};
    return driver::dataListFromJson(text, QStringLiteral("stdin"));
}

} // namespace cli
