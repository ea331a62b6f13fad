#include "driver/jsontext.h"

namespace driver {

namespace {

const QByteArray Mark("\xEF\xBB\xBF"); // U+FEFF in UTF-8
const QByteArray EscapedMark("\\ufeff");

// The text with every U+FEFF inside a string written as its escape, which the parser keeps. Outside
// strings nothing changes: a mark before the document is skipped by the parser, one elsewhere is an error.
QByteArray escapeMarksInStrings(const QByteArray &json)
{
    QByteArray out;
    out.reserve(json.size() + 16);
    bool inString = false;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (!inString) {
            inString = c == '"';
        } else if (c == '\\') {
            ++i; // the escaped character, whatever it is
        } else if (c == '"') {
            inString = false;
        } else if (c == Mark.at(0) && json.mid(i, 3) == Mark) {
            out.append(json.constData() + copied, i - copied).append(EscapedMark);
            i += 2;
            copied = i + 1;
        }
    }
    out.append(json.constData() + copied, json.size() - copied);
    return out;
}

} // namespace

QJsonDocument parseJson(const QByteArray &json, QJsonParseError *error)
{
    // A mark is rare; text without one is parsed as it is.
    const qsizetype first = json.indexOf(Mark);
    if (first < 0 || (first == 0 && json.indexOf(Mark, 3) < 0)) return QJsonDocument::fromJson(json, error);
    const QJsonDocument doc = QJsonDocument::fromJson(escapeMarksInStrings(json), error);
    // The escapes moved what follows them; the error is told where it stands in the text as given.
    if (error && error->error != QJsonParseError::NoError) return QJsonDocument::fromJson(json, error);
    return doc;
}

QByteArray jsonText(const QJsonDocument &doc, QJsonDocument::JsonFormat format)
{
    // The writer escapes nothing but what JSON requires, so a mark in its output is one inside a string.
    return doc.toJson(format).replace(Mark, EscapedMark);
}

} // namespace driver
