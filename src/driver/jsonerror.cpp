/*
 * Turns a byte offset in JSON text into a line and column, and finds escaped surrogate halves that
 * stand alone. describeJsonError adjusts the parser's offset and describeLoneSurrogate scans for
 * its own; both hand it to describePosition, which counts from the first byte.
 */
#include "driver/jsonerror.h"

#include <algorithm>

namespace driver {

namespace {

// The code unit of "\uXXXX" at i, or -1 when there is none there.
int escapeAt(const QByteArray &json, qsizetype i)
{
    // The length test lets describeLoneSurrogate look for a partner beyond the end of the text:
    // the answer is -1, which is no low half.
    if (i + 6 > json.size() || json.at(i) != '\\' || json.at(i + 1) != 'u') return -1;
    bool ok = false;
    const int unit = json.mid(i + 2, 4).toInt(&ok, 16);
    return ok ? unit : -1;
}

bool isHigh(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

QString describePosition(const QByteArray &json, qsizetype offset)
{
    int line = 1, column = 1;
    for (qsizetype i = 0; i < offset; ++i) {
        const auto c = static_cast<unsigned char>(json.at(i));
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) { // not a UTF-8 continuation byte
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

QString describeLoneSurrogate(const QByteArray &json)
{
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (!inString) {
            inString = c == '"';
            continue;
        }
        if (c == '"') {
            inString = false;
        } else if (c == '\\') {
            const int unit = escapeAt(json, i);
            if (unit < 0) {
                ++i; // a one-character escape such as \" or \\ ends here
                continue;
            }
            if (isHigh(unit) && isLow(escapeAt(json, i + 6))) {
                // Together with the loop's own step this passes twelve characters, both escapes of
                // the pair.
                i += 11;
                continue;
            }
            if (isHigh(unit) || isLow(unit))
                return QStringLiteral("%1: \\u%2 is half of a surrogate pair without its other half, which is no "
                                      "character; a character above U+FFFF is written as a pair such as \\ud83d\\ude00")
                    .arg(describePosition(json, i), QString::fromLatin1(json.mid(i + 2, 4)));
            i += 5;
        }
    }
    return QString();
}

QString describeJsonError(const QByteArray &json, const QJsonParseError &error)
{
    // The parser reports the offset just past the character it stumbled on, except for trailing text.
    int offset = error.offset;
    if (error.error != QJsonParseError::GarbageAtEnd && offset > 0) --offset;
    // Keeps describePosition from reading past the end.
    offset = std::clamp(offset, 0, int(json.size()));
    return QStringLiteral("%1: %2").arg(describePosition(json, offset), error.errorString());
}

} // namespace driver
