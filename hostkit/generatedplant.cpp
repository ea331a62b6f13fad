/*
 * Grows an open project by a given number of components, copied in turn from items it already
 * holds. addGeneratedComponents wraps the work in one write transaction; generate collects the
 * templates, reads the current keytag counter and placing order, inserts the copies and stores the
 * new counter last. The database helpers throw Failure, which is caught in one place and turned
 * into a rollback and an error text, so a failed run leaves none of its rows behind.
 */
#include "hostkit/generatedplant.h"

#include "hostkit/boundtext.h"
#include "hostkit/transactions.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace hostkit {

namespace {

struct Failure {
    QString text;
};

// Kept as QVariant, like the optional columns of Template, so that a database NULL stays distinct
// from an empty string on its way to the copy.
struct Field {
    QVariant name, value, readOnly;
};

struct Template {
    QString keytag, tagType, tagNo;
    QVariant tagCode, description, projId, projStat;
    QList<Field> fields;
};

QSqlQuery run(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) throw Failure{QStringLiteral("%1 -- %2").arg(sql, q.lastError().text().trimmed())};
    return q;
}

QSqlQuery prepared(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) throw Failure{QStringLiteral("%1 -- %2").arg(sql, q.lastError().text().trimmed())};
    return q;
}

// Binds by position, so the values must stand in the order of the statement's placeholders. The
// same prepared query can be run again with new values, which the insert loop relies on.
void exec(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) bindText(q, i, values.at(i));
    if (!q.exec()) throw Failure{QStringLiteral("%1 -- %2").arg(q.lastQuery(), q.lastError().text().trimmed())};
}

// Items without a parent and without children: a copy needs nothing but its own rows.
QList<Template> templates(const QSqlDatabase &db)
{
    QList<Template> out;
    QSqlQuery q = run(
        db, QStringLiteral("SELECT c.KEYTAG, c.TAG_TYPE, t.TAG_NO, t.TAG_CODE, t.DESCRIPTION, t.PROJ_ID, c.PROJ_STAT "
                           "FROM component c JOIN tag_reg t ON t.KEYTAG = c.KEYTAG WHERE c.PARENT_KEYTAG IS NULL "
                           "AND NOT EXISTS (SELECT 1 FROM component k WHERE k.PARENT_KEYTAG = c.KEYTAG) "
                           "AND t.TAG_NO IS NOT NULL ORDER BY c.SEQ"));
    while (q.next())
        out.append({q.value(0).toString(),
                    q.value(1).toString(),
                    q.value(2).toString(),
                    q.value(3),
                    q.value(4),
                    q.value(5),
                    q.value(6),
                    {}});
    // Prepared once and run again for each template; the query above has been read to its end by
    // then.
    QSqlQuery f = prepared(db, QStringLiteral("SELECT NAME, VALUE, READ_ONLY FROM component_field WHERE KEYTAG = ? "
                                              "ORDER BY SEQ"));
    for (Template &t : out) {
        exec(f, {t.keytag});
        while (f.next()) t.fields.append({f.value(0), f.value(1), f.value(2)});
    }
    return out;
}

void generate(const QSqlDatabase &db, int count)
{
    const QList<Template> from = templates(db);
    if (from.isEmpty()) throw Failure{QStringLiteral("the project has no item to copy")};
    // The last keytag number handed out; without a counter row numbering starts from 1.
    QSqlQuery last = run(db, QStringLiteral("SELECT LAST_ID FROM id_counter WHERE NAME = 'KEYTAG'"));
    qint64 id = last.next() ? last.value(0).toLongLong() : 0;
    last.finish();
    // Checked before the first insert. With a last number of 999990, nine more end at 999999 and
    // pass, while ten are refused.
    if (id + count > 999999)
        throw Failure{QStringLiteral("%1 more keytags do not fit the keytag's six digits").arg(count)};
    // Copies continue after the highest SEQ and so come last in placing order; COALESCE turns the
    // NULL of an empty table into 0.
    QSqlQuery seqQuery = run(db, QStringLiteral("SELECT COALESCE(MAX(SEQ), 0) FROM component"));
    qint64 seq = seqQuery.next() ? seqQuery.value(0).toLongLong() : 0;
    seqQuery.finish();

    QSqlQuery tag = prepared(db, QStringLiteral("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE, TAG_CODE, DESCRIPTION, "
                                                "PROJ_ID) VALUES (?, ?, ?, ?, ?, ?)"));
    QSqlQuery component = prepared(db, QStringLiteral("INSERT INTO component (KEYTAG, TAG_TYPE, PARENT_KEYTAG, SEQ, "
                                                      "PROJ_STAT, TAG_NO_READONLY) VALUES (?, ?, NULL, ?, ?, 0)"));
    QSqlQuery field = prepared(db, QStringLiteral("INSERT INTO component_field (KEYTAG, SEQ, NAME, VALUE, READ_ONLY) "
                                                  "VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < count; ++i) {
        // Templates take turns. With three of them, i = 7 picks index 1 and copy number 7 / 3 + 1
        // = 3, so a template numbered P-101 yields P-101-000003.
        const Template &t = from.at(i % from.size());
        // Incremented before use: a last number of 42 gives K000043.
        const QString keytag = QStringLiteral("K%1").arg(++id, 6, 10, QLatin1Char('0'));
        // The copy's number within its template keeps tag numbers unique per tag type.
        const QString tagNo = QStringLiteral("%1-%2").arg(t.tagNo).arg(i / from.size() + 1, 6, 10, QLatin1Char('0'));
        exec(tag, {keytag, tagNo, t.tagType, t.tagCode, t.description, t.projId});
        exec(component, {keytag, t.tagType, ++seq, t.projStat});
        int fieldSeq = 0;
        // Fields are renumbered from 1 in the template's order, so gaps in its SEQ are not carried
        // over.
        for (const Field &f : t.fields) exec(field, {keytag, ++fieldSeq, f.name, f.value, f.readOnly});
    }
    // Written once after the loop, when id holds the last number used, and within the same
    // transaction as the rows, so counter and keytags change together.
    QSqlQuery counter = prepared(db, QStringLiteral("UPDATE id_counter SET LAST_ID = ? WHERE NAME = 'KEYTAG'"));
    exec(counter, {id});
}

} // namespace

// Returns false with the reason in error, which must point to a string. A count of zero or less
// succeeds without starting a transaction, though a closed project is reported first.
bool addGeneratedComponents(ProjectDatabase &db, int count, QString *error)
{
    if (!db.isOpen()) {
        *error = QStringLiteral("the project is not open");
        return false;
    }
    if (count <= 0) return true;
    const QSqlDatabase c = db.connection();
    if (!beginWrite(c, error)) return false;
    try {
        generate(c, count);
    } catch (const Failure &f) {
        rollbackWrite(c);
        *error = f.text;
        return false;
    }
    return commitWrite(c, error);
}

} // namespace hostkit
