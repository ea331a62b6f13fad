#pragma once
// Where a JSON text went wrong, in terms a person finds in an editor.
#include <QByteArray>
#include <QJsonParseError>
#include <QString>

namespace driver {

// "line 3, column 8: missing value separator". Columns count characters, not bytes; the position is
// that of the character the parser stumbled on.
QString describeJsonError(const QByteArray &json, const QJsonParseError &error);

} // namespace driver
