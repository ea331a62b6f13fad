/*
 * Turns script text, or a value already parsed, into an array of step objects; the text path
 * checks syntax and lone surrogates, then hands the value on so that both entries share one shape
 * check.
 */
#include "driver/scriptjson.h"

#include "driver/jsonerror.h"
#include "driver/jsontext.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace driver {

bool scriptFromJson(const QByteArray &json, const QString &source, QJsonArray *steps, QString *error)
{
    const QString where = source.isEmpty() ? QStringLiteral("script") : source;
    QJsonParseError parse;
    const QJsonDocument doc = parseJson(json, &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1: %2").arg(where, describeJsonError(json, parse));
        return false;
    }
    const QString lone = describeLoneSurrogate(json);
    if (!lone.isEmpty()) {
        *error = QStringLiteral("%1: %2").arg(where, lone);
        return false;
    }
    // A document that is not an array goes on as an object, which scriptFromValue refuses with its
    // own message.
    return scriptFromValue(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), source, steps, error);
}

bool scriptFromValue(const QJsonValue &value, const QString &source, QJsonArray *steps, QString *error)
{
    const QString where = source.isEmpty() ? QStringLiteral("script") : source;
    if (!value.isArray()) {
        *error = QStringLiteral("%1: a script is a JSON array of steps").arg(where);
        return false;
    }
    const QJsonArray array = value.toArray();
    // The check ends before *steps is written, so a refusal leaves it untouched; an empty array
    // passes. A bare number at i = 2 is reported as step 3.
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isObject()) {
            *error =
                QStringLiteral("%1: step %2: expected an object such as {\"click\": \"btnOk\"}").arg(where).arg(i + 1);
            return false;
        }
    }
    *steps = array;
    return true;
}

} // namespace driver
