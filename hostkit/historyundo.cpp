// Undo of a stored edit from its history rows: the store's items go back through the component store (with
// its checks), the rows the dialogs wrote are put back table by table.
#include "hostkit/historyundo.h"

#include "hostkit/boundtext.h"
#include "hostkit/componentsql.h"
#include "hostkit/componentstore.h"
#include "hostkit/history.h"
#include "hostkit/itemvalues.h"
#include "hostkit/statements.h"

#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/data/sqltext.h>

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace hostkit {

namespace {

using automation::Variant;

// Thrown by the helpers below to give up the whole undo. undoEdit() catches it, rolls back and
// puts the text into the result's error.
struct Refusal {
    QString text;
};

// The row key column of a table whose writes the triggers record.
QString keyColumnOf(const QString &table)
{
    if (table.compare(QLatin1String("tag_reg"), Qt::CaseInsensitive) == 0) return QStringLiteral("KEYTAG");
    if (table.compare(QLatin1String("stream"), Qt::CaseInsensitive) == 0) return QStringLiteral("KEYTAG");
    if (table.compare(QLatin1String("RelationshipInstance"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("RELATIONSHIPID");
    // Empty for doc_link, whose rows have no single key; undoTableRow() deals with that table
    // before it asks for a key.
    return {};
}

// The server records the table name as it stores it, usually in lower case, so the match ignores
// case. What comes back is a name from this list, and only such a name is put into SQL text; other
// targets give an empty string.
QString canonicalTable(const QString &table)
{
    for (const char *t : {"tag_reg", "stream", "RelationshipInstance", "doc_link"})
        if (table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return QString::fromLatin1(t);
    return {};
}

QString columnOf(const HistoryChange &c)
{
    // The column is the part after the last space: "stream|17 FLOW" gives FLOW, and "FLOW" without
    // a space gives itself. It is checked because a column name cannot be bound and goes into the
    // statement as text.
    const QString column = c.item.section(QLatin1Char(' '), -1);
    if (!data::isPlainIdentifier(column)) throw Refusal{QStringLiteral("the item [%1] names no column").arg(c.item)};
    return column;
}

QVariant bound(const Variant &v)
{
    // A null or empty Variant is bound as an SQL NULL typed as a string. Numbers are bound as
    // numbers and the rest as text.
    if (v.isNull() || v.isEmpty()) return QVariant(QMetaType(QMetaType::QString));
    if (v.isNumber()) return v.toDouble();
    return v.toTextOr();
}

QString textOf(const Variant &v) { return comparedText(v); }

// Callers need not check for failure, since a failing statement throws and so ends the undo. The
// values fill the question marks in order.
QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values) addBindText(q, v);
    noteStatement(sql);
    if (!q.exec()) throw Refusal{QStringLiteral("%1 -- %2").arg(sql, q.lastError().text().trimmed())};
    return q;
}

// Names the component in messages: "P-101 [17]", or "[17]" when no tag number was recorded.
QString who(const HistoryChange &c)
{
    return c.tagNo.isEmpty() ? QStringLiteral("[%1]").arg(c.keytag) : QStringLiteral("%1 [%2]").arg(c.tagNo, c.keytag);
}

// Refused when a later change touched the same item of the same component.
void requireUnchangedSince(const QSqlDatabase &db, const QList<HistoryChange> &rows)
{
    // The edit's own rows must not count as later changes. If it wrote an item at SEQ 10 and 12,
    // `last` is 12 and only a row from 13 on refuses the undo.
    qint64 last = 0;
    for (const HistoryChange &c : rows) last = std::max(last, c.seq);
    QSet<QString> checked;
    for (const HistoryChange &c : rows) {
        const QString key = c.keytag + QLatin1Char('\n') + c.item;
        // An item the edit changed several times needs one query, as `last` is the same for all
        // rows.
        if (checked.contains(key)) continue;
        checked.insert(key);
        QSqlQuery q = run(db,
                          QStringLiteral("SELECT CHANGED_AT, WHO, PROGRAM FROM change_history WHERE KEYTAG = ? AND "
                                         "ITEM = ? AND SEQ > ? ORDER BY SEQ"),
                          {c.keytag, c.item, last});
        if (q.next())
            throw Refusal{
                QStringLiteral("%1 item [%2] was changed again since (at %3 by %4 with %5)")
                    .arg(who(c), c.item, q.value(0).toString(), q.value(1).toString(), q.value(2).toString())};
    }
}

// Does not return. Callers rely on that and go on as if the value had matched. An empty `now` is
// passed where the row or item is gone.
void refuseChangedMeanwhile(const HistoryChange &c, const QString &now)
{
    throw Refusal{QStringLiteral("%1 item [%2] now reads \"%3\", not \"%4\" as the edit left it")
                      .arg(who(c), c.item, now, textOf(c.newValue))};
}

// An undo changes values back; it neither removes a component an edit added nor writes what the store
// does not (read-only fields, the place of a component, its links).
void refuseWhatUndoDoesNot(const QList<HistoryChange> &rows)
{
    // Looks only at the store's rows; table rows are judged one by one in undoTableRow(). It runs
    // before the first write.
    for (const HistoryChange &c : rows) {
        if (c.target != QLatin1String("component")) continue;
        if (c.operation == QLatin1String("insert"))
            throw Refusal{QStringLiteral("%1 was added by this edit, and an undo removes no component").arg(who(c))};
        if (!c.targetKey.contains(QLatin1Char('#')) || c.item.startsWith(QLatin1Char('#')))
            throw Refusal{QStringLiteral("%1 item [%2] is not put back by an undo").arg(who(c), c.item)};
    }
}

// One row the dialogs wrote, put back.
void undoTableRow(const QSqlDatabase &db, const HistoryChange &c, QSet<QString> &rowsDone)
{
    const QString table = canonicalTable(c.target);
    if (table.isEmpty())
        throw Refusal{QStringLiteral("the change of [%1] names no table it can be undone in").arg(c.item)};
    const bool server = dialectOf(db) != SqlDialect::SQLite;
    if (table == QLatin1String("doc_link")) {
        // Everything after the first bar, so an identifier that contains a bar stays whole:
        // "DOC_ID|A|7" gives "A|7".
        const QString docId = c.item.section(QLatin1Char('|'), 1);
        if (c.operation == QLatin1String("insert")) {
            // The same link may be stored more than once, and a delete by KEYTAG and DOC_ID would
            // remove every copy. The row's internal address, ctid on the server and rowid on
            // SQLite, limits it to one.
            const QString one = server ? QStringLiteral("ctid = (SELECT ctid FROM doc_link WHERE KEYTAG = ? AND "
                                                        "DOC_ID = ? LIMIT 1)")
                                       : QStringLiteral("rowid = (SELECT rowid FROM doc_link WHERE KEYTAG = ? AND "
                                                        "DOC_ID = ? LIMIT 1)");
            if (run(db, QStringLiteral("DELETE FROM doc_link WHERE ") + one, {c.targetKey, docId}).numRowsAffected()
                == 0)
                refuseChangedMeanwhile(c, QString());
        } else {
            run(db, QStringLiteral("INSERT INTO doc_link (KEYTAG, DOC_ID) VALUES (?, ?)"), {c.targetKey, docId});
        }
        return;
    }
    const QString key = keyColumnOf(table);
    const QString rowId = table + QLatin1Char('\n') + c.targetKey;
    if (c.operation == QLatin1String("update")) {
        const QString column = columnOf(c);
        // Read as text, because the recorder stored the new value as text as well.
        QSqlQuery now = run(db, QStringLiteral("SELECT CAST(%1 AS TEXT) FROM %2 WHERE %3 = ?").arg(column, table, key),
                            {c.targetKey});
        if (!now.next()) refuseChangedMeanwhile(c, QString());
        const QString current = now.value(0).toString();
        // The same number may be written in two ways, so "2.50" and "2.5" count as unchanged when
        // both sides parse as numbers. If either does not, the texts must be equal.
        bool a = false, b = false;
        const double x = current.toDouble(&a), y = textOf(c.newValue).toDouble(&b);
        if (current != textOf(c.newValue) && !(a && b && x == y)) refuseChangedMeanwhile(c, current);
        run(db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, key),
            {bound(c.oldValue), c.targetKey});
        return;
    }
    // An insert was recorded as one history row per filled column, yet the table row is to be
    // deleted once. Updates have returned above, because each of their history rows restores a
    // different column.
    if (rowsDone.contains(rowId)) return;
    rowsDone.insert(rowId);
    if (c.operation == QLatin1String("insert")) {
        run(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {c.targetKey});
        return;
    }
    throw Refusal{QStringLiteral("%1: a removed row of %2 is not put back by an undo").arg(who(c), table)};
}

// Sets the item at `path` of the list (paths as itemValues gives them); false when there is none.
bool setAtPath(const host::Variables &list, const QString &path, const Variant &value, const QString &prefix = {})
{
    // The path of each item is built in list order, and next() is called for every item passed,
    // matching or not.
    ItemPaths paths(prefix);
    for (const host::ItemPtr &item : list.items()) {
        const QString here = paths.next(item->name());
        const Variant v = item->value();
        if (v.isObject()) {
            // An object is never the target itself. A nested list is entered only if the path
            // continues below it: for "a/b" the item "a" is searched with the prefix "a/". Other
            // objects are passed over.
            if (const auto nested = std::dynamic_pointer_cast<host::Variables>(v.toObject()))
                if (path.startsWith(here + QLatin1Char('/'))
                    && setAtPath(*nested, path, value, here + QLatin1Char('/')))
                    return true;
            continue;
        }
        if (here == path) {
            item->setValue(value);
            return true;
        }
    }
    return false;
}

// Puts back the stored items of one component. The old values are set in a copy in memory, and the
// store is handed both lists, so the first write comes only after every row has passed its checks.
void undoStoredItems(ProjectDatabase &db, const QString &keytag, const QList<HistoryChange> &rows)
{
    const host::VariablesPtr now = store::buildList(db.connection(), keytag);
    const ItemValues current = itemValues(*now);
    // A deep copy, since a change made in a shared nested list would show up in `now` too and
    // leave no difference to store.
    const host::VariablesPtr edited = deepCopy(*now);
    for (const HistoryChange &c : rows) {
        if (!current.contains(c.targetKey)) refuseChangedMeanwhile(c, QString());
        // Compared as text only, without the allowance for numbers that undoTableRow() makes.
        if (current.value(c.targetKey) != textOf(c.newValue)) refuseChangedMeanwhile(c, current.value(c.targetKey));
        setAtPath(*edited, c.targetKey, c.oldValue);
    }
    QString why;
    // Writes inside the transaction undoEdit() has begun; a failure is thrown so that the table
    // rows already put back are rolled back too.
    if (!storeChangesInTransaction(db, keytag, *now, *edited, &why)) throw Refusal{why};
}

} // namespace

// Undoes the edit completely or not at all: checks first, then the table rows, then the stored
// items, in one transaction. Each failure leaves through refuse() with its reason in the result.
UndoResult undoEdit(ProjectDatabase &db, const QString &editId)
{
    UndoResult result;
    const QString id = editId.trimmed();
    auto refuse = [&](const QString &why) {
        result.error = QStringLiteral("The edit [%1] was not undone: %2").arg(id, why);
        return result;
    };
    if (id.isEmpty()) return refuse(QStringLiteral("no edit was named"));
    if (!db.isOpen()) return refuse(QStringLiteral("the project is not open"));
    QString error;
    HistoryFilter filter;
    filter.edit = id;
    const QList<HistoryChange> rows = readHistory(db.connection(), filter, &error);
    if (!error.isEmpty()) return refuse(QStringLiteral("the project's history cannot be read (%1)").arg(error));
    if (rows.isEmpty()) return refuse(QStringLiteral("the project's history has no such edit"));

    // The undo is an edit of its own; its writes are recorded like any other.
    ProjectDatabase::Edit undo(db);
    // Has a try of its own because a failed begin leaves no transaction to roll back.
    try {
        db.BeginTrans();
    } catch (const automation::AutomationError &e) {
        return refuse(e.description());
    }
    const QSqlDatabase c = db.connection();
    try {
        refuseWhatUndoDoesNot(rows);
        requireUnchangedSince(c, rows);
        QList<HistoryChange> tableRows;
        QList<QString> components;
        QHash<QString, QList<HistoryChange>> stored;
        QHash<QString, qsizetype> firstOfPath; // a path changed twice in one edit goes back to its first old value
        for (const HistoryChange &r : rows) {
            if (r.target != QLatin1String("component")) {
                tableRows << r;
                continue;
            }
            // Tested before stored[] below creates the entry. The separate list keeps the
            // components in the order they first appear, which a QHash does not.
            if (!stored.contains(r.keytag)) components << r.keytag;
            QList<HistoryChange> &list = stored[r.keytag];
            const QString pathKey = r.keytag + QLatin1Char('\n') + r.targetKey;
            if (const auto at = firstOfPath.constFind(pathKey); at != firstOfPath.cend()) {
                // An item that went from 1 to 2 and then from 2 to 5 becomes one change from 1 to
                // 5: the store must now hold 5, and 1 is written back.
                list[*at].newValue = r.newValue;
                continue;
            }
            // Holds the index the row is about to get. An index stays valid when the list grows,
            // where a pointer or iterator might not.
            firstOfPath.insert(pathKey, list.size());
            list << r;
        }
        // The latest write is undone first. For a column that went 1, 2, 5 the first step finds 5
        // and writes 2, the next finds 2 and writes 1; forwards, the first step would expect 2,
        // find 5 and refuse. This relies on the rows being in the order they were written.
        std::reverse(tableRows.begin(), tableRows.end());
        QSet<QString> rowsDone;
        for (const HistoryChange &r : tableRows) undoTableRow(c, r, rowsDone);
        // Comes after the table rows, so each component's list is built from tables already put
        // back.
        for (const QString &keytag : components) undoStoredItems(db, keytag, stored.value(keytag));
        // The identifier of the undo's own edit, not of the one undone.
        result.edit = db.historyContext().edit;
        db.CommitTrans();
    } catch (const Refusal &r) {
        db.RollbackTrans();
        return refuse(r.text);
    } catch (const store::StoreError &e) {
        db.RollbackTrans();
        return refuse(e.text);
    } catch (const automation::AutomationError &e) {
        db.RollbackTrans();
        return refuse(e.description());
    }
    result.ok = true;
    // Counts the history rows of the edit, not the writes made: the item that went 1, 2, 5 counts
    // twice though it is set once.
    result.restored = int(rows.size());
    return result;
}

} // namespace hostkit
