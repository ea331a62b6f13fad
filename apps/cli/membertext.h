#pragma once
// A member of a JSON object as it is written, for what a parsed value no longer shows: the digits of a
// number past 2^53, or past the range of a 64-bit integer, are kept only in the text.
#include <QByteArray>
#include <QString>

namespace cli {

// The JSON text of the member of that name at the top level of a JSON object, the last one where the
// name repeats (as the parser keeps it); empty when there is none. object must be text that parsed as a
// JSON object.
QByteArray memberText(const QByteArray &object, const QString &name);
// Where that member's value stands in the text: [*begin, *end); false when there is none.
bool memberSpan(const QByteArray &object, const QString &name, qsizetype *begin, qsizetype *end);

} // namespace cli
