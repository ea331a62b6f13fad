#include "projectrows.h"

#include "automation/error.h"
#include "data/sqltext.h"
#include "host/recordset.h"

#include <QHash>

namespace browser {

namespace {

// The rows of a query, each a list of its columns' texts; false when it cannot be read.
bool query(host::ProjectDB &db, const QString &sql, const QStringList &columns, QList<QStringList> *rows)
{
    try {
        automation::Variant result;
        if (!db.ExecuteSQL(sql, result) || !result.isObject() || result.isNothing()) return false;
        auto rs = result.as<host::Recordset>();
        while (!rs->eof()) {
            QStringList row;
            for (const QString &c : columns) row << rs->value(c).toTextOr().trimmed();
            rows->append(row);
            rs->MoveNext();
        }
        rs->Close();
        return true;
    } catch (const automation::AutomationError &) {
        return false;
    }
}

} // namespace

QList<ProjectRow> projectRowsOf(host::ProjectDB &db, const QString &keytag)
{
    QList<ProjectRow> out;
    const QString key = data::sqlText(keytag);
    const QString documents = QStringLiteral("Documents");
    QList<QStringList> rows;
    if (query(db,
              QStringLiteral("select l.DOC_ID, r.DOC_NAME from doc_link l left join doc_reg r on r.DOC_ID = l.DOC_ID "
                             "where l.KEYTAG = %1 order by l.rowid")
                  .arg(key),
              {QStringLiteral("DOC_ID"), QStringLiteral("DOC_NAME")}, &rows)) {
        for (const QStringList &r : rows)
            out << ProjectRow{documents, QStringLiteral("%1  %2").arg(r.at(0), r.at(1)).trimmed()};
    } else {
        out << ProjectRow{documents, QStringLiteral("(cannot be read)")};
    }

    const QString relationships = QStringLiteral("Relationships");
    rows.clear();
    if (!query(db,
               QStringLiteral("select RELATIONSHIPTYPE, ID1, ID2 from RelationshipInstance where ID1 = %1 or ID2 = %1 "
                              "order by rowid")
                   .arg(key),
               {QStringLiteral("RELATIONSHIPTYPE"), QStringLiteral("ID1"), QStringLiteral("ID2")}, &rows)) {
        out << ProjectRow{relationships, QStringLiteral("(cannot be read)")};
        return out;
    }
    // Keytags shown by their tag numbers, where the register has them.
    QHash<QString, QString> numbers;
    for (const QStringList &r : rows)
        for (const QString &id : {r.at(1), r.at(2)})
            if (!numbers.contains(id)) {
                QList<QStringList> found;
                query(db, QStringLiteral("select TAG_NO from tag_reg where KEYTAG = %1").arg(data::sqlText(id)),
                      {QStringLiteral("TAG_NO")}, &found);
                numbers.insert(id, found.isEmpty() || found.first().at(0).isEmpty() ? id : found.first().at(0));
            }
    for (const QStringList &r : rows)
        out << ProjectRow{
            relationships,
            QStringLiteral("type %1: %2 -> %3").arg(r.at(0), numbers.value(r.at(1)), numbers.value(r.at(2)))};
    return out;
}

} // namespace browser
