#include "scriptfile.h"

#include "driver/jsonerror.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace cli {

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
        *error = QStringLiteral("%1: %2").arg(path, driver::describeJsonError(text, parse));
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
