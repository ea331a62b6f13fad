#include "driver/jsonerror.h"

#include <algorithm>

namespace driver {

QString describeJsonError(const QByteArray &json, const QJsonParseError &error)
{
    // The parser reports the offset just past the character it stumbled on, except for trailing text.
    int offset = error.offset;
    if (error.error != QJsonParseError::GarbageAtEnd && offset > 0) --offset;
    offset = std::clamp(offset, 0, int(json.size()));
    int line = 1, column = 1;
    for (int i = 0; i < offset; ++i) {
        const auto c = static_cast<unsigned char>(json.at(i));
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {   // not a UTF-8 continuation byte
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(error.errorString());
}

} // namespace driver
