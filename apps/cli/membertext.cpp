#include "membertext.h"

#include "driver/jsontext.h"

#include <QJsonArray>

namespace cli {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Past the string that opens at i (at its quote).
qsizetype skipString(const QByteArray &json, qsizetype i)
{
    for (++i; i < json.size(); ++i) {
        if (json.at(i) == '\\')
            ++i;
        else if (json.at(i) == '"')
            return i + 1;
    }
    return i;
}

// Past the value that starts at i.
qsizetype skipValue(const QByteArray &json, qsizetype i)
{
    const char c = json.at(i);
    if (c == '"') return skipString(json, i);
    if (c == '[' || c == '{') {
        int depth = 0;
        while (i < json.size()) {
            const char d = json.at(i);
            if (d == '"') {
                i = skipString(json, i);
                continue;
            }
            if (d == '[' || d == '{') ++depth;
            if ((d == ']' || d == '}') && --depth == 0) return i + 1;
            ++i;
        }
        return i;
    }
    // A number or a literal runs to the next separator.
    while (i < json.size() && !isSpace(json.at(i)) && json.at(i) != ',' && json.at(i) != '}' && json.at(i) != ']') ++i;
    return i;
}

qsizetype skipSpace(const QByteArray &json, qsizetype i)
{
    while (i < json.size() && isSpace(json.at(i))) ++i;
    return i;
}

// Whether a key's text stands for the name. Bytes are compared as they are (decoding would drop a
// leading U+FEFF); a key with escapes is left to the parser.
bool keyIs(const QByteArray &quoted, const QString &name)
{
    if (!quoted.contains('\\')) return quoted.mid(1, quoted.size() - 2) == name.toUtf8();
    QJsonParseError error;
    return driver::parseJson('[' + quoted + ']', &error).array().at(0).toString() == name;
}

} // namespace

bool memberSpan(const QByteArray &object, const QString &name, qsizetype *begin, qsizetype *end)
{
    bool found = false;
    qsizetype i = object.startsWith("\xEF\xBB\xBF") ? 3 : 0; // a mark before the document
    i = skipSpace(object, i);
    if (i >= object.size() || object.at(i) != '{') return false;
    i = skipSpace(object, i + 1);
    while (i < object.size() && object.at(i) == '"') {
        const qsizetype keyEnd = skipString(object, i);
        const bool named = keyIs(object.mid(i, keyEnd - i), name);
        i = skipSpace(object, keyEnd);
        if (i >= object.size() || object.at(i) != ':') break;
        i = skipSpace(object, i + 1);
        if (i >= object.size()) break;
        const qsizetype valueEnd = skipValue(object, i);
        if (named) {
            found = true;
            *begin = i;
            *end = valueEnd;
        }
        i = skipSpace(object, valueEnd);
        if (i >= object.size() || object.at(i) != ',') break;
        i = skipSpace(object, i + 1);
    }
    return found;
}

QByteArray memberText(const QByteArray &object, const QString &name)
{
    qsizetype begin = 0, end = 0;
    return memberSpan(object, name, &begin, &end) ? object.mid(begin, end - begin) : QByteArray();
}

} // namespace cli
