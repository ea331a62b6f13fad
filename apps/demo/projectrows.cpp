#include "projectrows.h"

#include "hostkit/queryrows.h"

#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/data/sqltext.h>
#include <ComponentDialogs/host/recordset.h>

#include <QHash>

namespace browser {

namespace {

bool query(host::ProjectDB &db, const QString &sql, const QStringList &columns, QList<QStringList> *rows)
{
    return hostkit::queryRows(db, sql, columns, rows);
}

// A process line's dialog reaches the stream manager, so its edit may have created streams or added their
// operating-mode records: the project's streams are listed under the line, each mode record by its key so
// that a second "New" record reads apart from the first.
void appendStreams(host::ProjectDB &db, const QString &keytag, QList<ProjectRow> *out)
{
    const QString streams = QStringLiteral("Streams");
    QList<QStringList> type;
    if (!query(db, QStringLiteral("select TAG_TYPE from tag_reg where KEYTAG = %1").arg(data::sqlText(keytag)),
               {QStringLiteral("TAG_TYPE")}, &type)
        || type.isEmpty() || type.first().at(0).toUpper() != QLatin1String("QM_PROCESS"))
        return;
    QList<QStringList> rows;
    // Mode records by keytag: keytags are handed out in rising order, so this is the order they were made
    // in, on a file and on a server alike (a server has no rowid).
    if (!query(db,
               QStringLiteral("select t.TAG_NO, t.KEYTAG, s.KEYTAG as MODE_KEY, s.OPER_MODE from tag_reg t "
                              "left join stream s on s.STREAM_ID = t.KEYTAG where t.TAG_TYPE = 'QM_STREAM' "
                              "order by t.TAG_NO, t.KEYTAG, s.KEYTAG"),
               {QStringLiteral("TAG_NO"), QStringLiteral("KEYTAG"), QStringLiteral("MODE_KEY"),
                QStringLiteral("OPER_MODE")},
               &rows)) {
        *out << ProjectRow{streams, QStringLiteral("(cannot be read)")};
        return;
    }
    QString previous;
    for (const QStringList &r : rows) {
        const QString name = r.at(0).isEmpty() ? r.at(1) : r.at(0);
        if (r.at(1) != previous) *out << ProjectRow{streams, QStringLiteral("stream %1").arg(name)};
        previous = r.at(1);
        if (!r.at(2).isEmpty())
            *out << ProjectRow{streams, QStringLiteral("  %1: mode %2 (%3)").arg(name, r.at(3), r.at(2))};
    }
}

} // namespace

QList<ProjectRow> projectRowsOf(host::ProjectDB &db, const QString &keytag)
{
    QList<ProjectRow> out;
    const QString key = data::sqlText(keytag);
    const QString documents = QStringLiteral("Documents");
    QList<QStringList> rows;
    // In the link table's own order, the order the dialog's document list shows them in.
    if (query(db,
              QStringLiteral("select l.DOC_ID, r.DOC_NAME from doc_link l left join doc_reg r on r.DOC_ID = l.DOC_ID "
                             "where l.KEYTAG = %1")
                  .arg(key),
              {QStringLiteral("DOC_ID"), QStringLiteral("DOC_NAME")}, &rows)) {
        for (const QStringList &r : rows)
            out << ProjectRow{documents, QStringLiteral("%1  %2").arg(r.at(0), r.at(1)).trimmed()};
    } else {
        out << ProjectRow{documents, QStringLiteral("(cannot be read)")};
    }

    const QString relationships = QStringLiteral("Relationships");
    rows.clear();
    // Relationship ids are numbers held as text: by length first, so that "10" comes after "9".
    if (!query(db,
               QStringLiteral("select RELATIONSHIPTYPE, ID1, ID2 from RelationshipInstance where ID1 = %1 or ID2 = %1 "
                              "order by length(RELATIONSHIPID), RELATIONSHIPID")
                   .arg(key),
               {QStringLiteral("RELATIONSHIPTYPE"), QStringLiteral("ID1"), QStringLiteral("ID2")}, &rows)) {
        out << ProjectRow{relationships, QStringLiteral("(cannot be read)")};
        return out;
    }
    appendStreams(db, keytag, &out);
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
