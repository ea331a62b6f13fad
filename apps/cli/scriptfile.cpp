/*
 * Reads the text of a script from stdin or from a file, with driver::MaxJsonFileSize as the limit,
 * and has driver::scriptFromJson() turn it into steps under the name "stdin" or the path.
 */
#include "scriptfile.h"

#include "output.h"
#include "stdininput.h"

#include "driver/datalistjson.h"
#include "driver/scriptjson.h"

#include <QFile>

namespace cli {

bool readScriptFile(const QString &path, QJsonArray *steps, QString *error)
{
    if (isStdin(path)) {
        QByteArray text;
        return readStdin(driver::MaxJsonFileSize, QStringLiteral("a script"), &text, error)
               && driver::scriptFromJson(text, QStringLiteral("stdin"), steps, error);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot read the script: %2").arg(path, asClause(file.errorString()));
        return false;
    }
    // One byte more than the limit is asked for: getting it shows that the file is too large
    // without reading the rest.
    const QByteArray text = file.read(driver::MaxJsonFileSize + 1);
    if (text.size() > driver::MaxJsonFileSize) {
        *error = QStringLiteral("%1: larger than %2 MiB; a script is not that large")
                     .arg(path)
                     .arg(driver::MaxJsonFileSize >> 20);
        return false;
    }
    return driver::scriptFromJson(text, path, steps, error);
}

} // namespace cli
