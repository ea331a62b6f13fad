#pragma once
// Where a JSON text went wrong, in terms a person finds in an editor.
#include <QByteArray>
#include <QJsonParseError>
#include <QString>

namespace driver {

// "line 3, column 8: missing value separator". Columns count characters, not bytes; the position is
// that of the character the parser stumbled on.
QString describeJsonError(const QByteArray &json, const QJsonParseError &error);
// "line 3, column 8" of the byte at offset.
QString describePosition(const QByteArray &json, qsizetype offset);

// The JSON parser takes an escaped lone surrogate ("\ud800", or "\udc00" without its high half) as it
// stands, though it is no character: stored, it would turn into something else. Returns "line 3,
// column 8: ..." for the first such escape in text that parsed as JSON, or "" when there is none.
QString describeLoneSurrogate(const QByteArray &json);

} // namespace driver
