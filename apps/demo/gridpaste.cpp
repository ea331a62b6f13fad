#include "gridpaste.h"

namespace browser {

QList<QStringList> cellBlockOf(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool cellStarted = false; // something was read into the cell (a quoted empty cell counts)
    qsizetype i = 0;
    auto endCell = [&] {
        row << cell;
        cell.clear();
        cellStarted = false;
    };
    auto endRow = [&] {
        endCell();
        rows << row;
        row.clear();
    };
    while (i < text.size()) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('"') && !cellStarted) {
            // A quoted cell runs to the quote that no second quote follows.
            qsizetype j = i + 1;
            QString quoted;
            bool closed = false;
            while (j < text.size()) {
                if (text.at(j) == QLatin1Char('"')) {
                    if (j + 1 < text.size() && text.at(j + 1) == QLatin1Char('"')) {
                        quoted += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                quoted += text.at(j++);
            }
            if (closed) {
                cell = quoted;
                cellStarted = true;
                i = j;
                continue;
            }
            // An unclosed quote is text like any other.
        }
        if (ch == QLatin1Char('\t')) {
            endCell();
        } else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
            endRow();
        } else {
            cell += ch;
            cellStarted = true;
        }
        ++i;
    }
    // The line break a copy ends with closes the last row; it starts no empty one.
    if (cellStarted || !row.isEmpty()) endRow();
    return rows;
}

} // namespace browser
