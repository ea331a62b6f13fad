#pragma once
// A scripted session's text: a JSON array of step objects. Outside input: every failure comes back as a
// text that names the source and, for a syntax error or text that is not valid Unicode, the line and column.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>

namespace driver {

// False with *error set ("s.json: line 2, column 5: ...", "s.json: step 3: ...").
bool scriptFromJson(const QByteArray &json, const QString &source, QJsonArray *steps, QString *error);
// The same from a value already parsed (a member of a larger document).
bool scriptFromValue(const QJsonValue &value, const QString &source, QJsonArray *steps, QString *error);

} // namespace driver
