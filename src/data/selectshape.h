#pragma once
// What a select statement reads, as far as writing back is concerned: the one table it reads and, per
// output column, the table column it shows. Anything else (joins, grouping, expressions) makes the
// statement, or that column, read-only, with the reason kept for the error message.
#include <QString>
#include <QStringList>

namespace data {

struct SelectShape {
    bool isSelect = false;
    QString table;          // empty when the statement does not read exactly one table
    QString readOnlyReason; // why nothing can be written back; empty when rows can be
    bool star = false;      // the list is (or includes) "*"
    // One entry per item of the select list, in order: the table column it shows, or "" for an
    // expression. A "*" item stands as "*".
    QStringList columns;
    int selectKeywordEnd = -1;     // offset just after the leading SELECT keyword
    bool ordersByPosition = false; // ORDER BY names a column by its number

    static SelectShape of(const QString &sql);
};

// A name as a quoted SQL identifier.
QString quoteIdentifier(const QString &name);

} // namespace data
