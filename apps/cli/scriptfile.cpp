#include "scriptfile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace cli {

// QJsonParseError gives a byte offset; people look for lines and columns.
static QString position(const QByteArray &text, int offset)
{
    int line = 1, column = 1;
    for (int i = 0; i < offset && i < text.size(); ++i) {
        if (text.at(i) == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

bool readScriptFile(const QString &path, QJsonArray *steps, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot read the script: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray text = file.readAll();
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1: %2: %3").arg(path, position(text, parse.offset), parse.errorString());
        return false;
    }
    if (!doc.isArray()) {
        *error = QStringLiteral("%1: a script is a JSON array of steps").arg(path);
        return false;
    }
    const QJsonArray array = doc.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isObject()) {
            *error = QStringLiteral("%1: step %2: expected an object such as {\"click\": \"btnOk\"}").arg(path).arg(i + 1);
            return false;
        }
    }
    *steps = array;
    return true;
}

} // namespace cli
