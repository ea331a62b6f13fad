// Reading the stored records for the exchange.
#include "hostkit/dexpi/projectrecords.h"

#include "hostkit/componentsql.h"

#include <QVariant>

namespace hostkit::dexpi {

// Builds the records from three queries, one each for components, fields and links, and joins the
// rows in memory instead of querying per component.
QList<Record> readRecords(const QSqlDatabase &db)
{
    QList<Record> records;
    // Keytag to position in records. Positions stay valid while the list grows, where pointers to
    // its elements might not.
    QHash<QString, qsizetype> at;
    // The left join keeps a component that has no tag register row; its tag number, code and
    // description then read as empty strings.
    QSqlQuery q =
        store::run(db, QStringLiteral("SELECT c.KEYTAG, c.TAG_TYPE, c.PARENT_KEYTAG, c.PROJ_STAT, "
                                      "c.TAG_NO_READONLY, t.TAG_NO, t.TAG_CODE, t.DESCRIPTION FROM component c "
                                      "LEFT JOIN tag_reg t ON t.KEYTAG = c.KEYTAG ORDER BY c.SEQ"));
    while (q.next()) {
        Record r;
        r.keytag = q.value(0).toString();
        r.tagType = q.value(1).toString();
        r.parent = q.value(2).toString();
        r.projStat = q.value(3).toString();
        r.tagNoReadOnly = q.value(4).toInt() != 0;
        r.tagNo = q.value(5).toString();
        r.tagCode = q.value(6).toString();
        r.description = q.value(7).toString();
        at.insert(r.keytag, records.size());
        records.append(r);
    }
    // SEQ within a keytag gives each record its fields in stored order; the order among keytags
    // does not matter, as each row finds its record through the index.
    QSqlQuery f = store::run(
        db, QStringLiteral("SELECT KEYTAG, NAME, VALUE, READ_ONLY FROM component_field ORDER BY KEYTAG, SEQ"));
    while (f.next()) {
        const auto it = at.constFind(f.value(0).toString());
        // A field row whose keytag matches no component is passed over, and so is a link row
        // below.
        if (it == at.constEnd()) continue;
        records[*it].fields.append({f.value(1).toString(), f.value(2).toString(), f.value(3).toInt() != 0});
    }
    QSqlQuery l = store::run(
        db, QStringLiteral("SELECT KEYTAG, KIND, TARGET, DIRECTION FROM component_link ORDER BY KEYTAG, KIND, SEQ"));
    while (l.next()) {
        const auto it = at.constFind(l.value(0).toString());
        if (it == at.constEnd()) continue;
        records[*it].links.append({l.value(1).toString(), l.value(2).toString(), l.value(3).toString()});
    }
    return records;
}

bool hasIdTable(const QSqlDatabase &db)
{
    for (const QString &t : db.tables(QSql::Tables))
        if (t.compare(IdTable, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QHash<QString, QString> readIds(const QSqlDatabase &db)
{
    QHash<QString, QString> ids;
    // A project without the table yields an empty map; selecting from it would fail.
    if (!hasIdTable(db)) return ids;
    QSqlQuery q = store::run(db, QStringLiteral("SELECT KEYTAG, DEXPI_ID FROM %1").arg(IdTable));
    while (q.next()) ids.insert(q.value(0).toString(), q.value(1).toString());
    return ids;
}

// Keys are upper-cased here, so a lookup must upper-case its tag type too: a type stored as "Pump"
// is found under "PUMP" only.
QHash<QString, QString> readTagFormats(const QSqlDatabase &db)
{
    QHash<QString, QString> formats;
    QSqlQuery q = store::run(db, QStringLiteral("SELECT TAG_TYPE, TAG_FORMAT FROM pid_tagdef"));
    while (q.next()) formats.insert(q.value(0).toString().toUpper(), q.value(1).toString());
    return formats;
}

} // namespace hostkit::dexpi
