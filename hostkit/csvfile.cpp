// Writing and reading comma-separated files.
#include "hostkit/csvfile.h"

#include <QStringDecoder>

namespace hostkit {

// Null and empty cells stay distinct: a null cell writes nothing between its commas, an empty one
// writes a pair of quotes. Each non-null cell is quoted, so commas and line breaks inside it need
// no other escaping. The cells a"b, null and empty give "a""b",,"" and readCsv turns that back
// into the same three.
QByteArray csvText(const QList<TableLine> &lines)
{
    QString out;
    for (const TableLine &line : lines) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (i > 0) out += QLatin1Char(',');
            if (!line[i]) continue;
            QString text = *line[i];
            text.replace(QLatin1Char('"'), QLatin1String("\"\""));
            out += QLatin1Char('"') + text + QLatin1Char('"');
        }
        out += QLatin1String("\r\n");
    }
    return out.toUtf8();
}

// Scans one field per pass. On a syntax error *lines keeps the lines finished before it, while a
// decoding error leaves *lines untouched.
bool readCsv(const QByteArray &bytes, QList<TableLine> *lines, QString *error)
{
    // Stateless makes a multi-byte sequence cut off at the end of the data an error instead of a
    // state kept for a next call.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    // The decoding runs on conversion to QString, so hasError() is meaningful only after this
    // line.
    const QString text = decode(body);
    if (decode.hasError()) {
        *error = QStringLiteral("the file is not UTF-8 text");
        return false;
    }
    lines->clear();
    TableLine line;
    int lineNo = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool atLineStart = true;
    // For text ending in a comma, atLineStart is still false at the end, so one more pass adds the
    // last null cell.
    while (i < n || !atLineStart) {
        // One field.
        atLineStart = false;
        TableCell cell;
        if (i < n && text[i] == QLatin1Char('"')) {
            // lineNo advances inside a multi-line value; the error must name the line where the
            // quote opened.
            const int startLine = lineNo;
            QString value;
            ++i;
            for (;;) {
                if (i >= n) {
                    *error = QStringLiteral("line %1: a quoted value is not closed").arg(startLine);
                    return false;
                }
                const QChar c = text[i++];
                if (c == QLatin1Char('"')) {
                    if (i < n && text[i] == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    break;
                }
                if (c == QLatin1Char('\n')) ++lineNo;
                value += c;
            }
            if (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) {
                *error = QStringLiteral("line %1: text follows a closing quote").arg(lineNo);
                return false;
            }
            cell = value;
        } else {
            QString value;
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
                value += text[i++];
            if (value.contains(QLatin1Char('"'))) {
                *error = QStringLiteral("line %1: a quote inside a value that is not quoted").arg(lineNo);
                return false;
            }
            if (!value.isEmpty()) cell = value;
        }
        line.append(cell);
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
            continue;
        }
        // The end of a line: CRLF, LF, or the end of the text.
        if (i < n && text[i] == QLatin1Char('\r')) ++i;
        if (i < n && text[i] == QLatin1Char('\n')) ++i;
        ++lineNo;
        lines->append(line);
        line.clear();
        atLineStart = true;
        if (i >= n) break;
    }
    return true;
}

} // namespace hostkit
