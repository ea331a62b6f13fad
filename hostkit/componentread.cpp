// Reading a component's record: the listing and the data list the host hands over.
#include "hostkit/componentsql.h"
#include "hostkit/componentstore.h"

#include "hostkit/boundtext.h"
#include "hostkit/diagnostics.h"
#include "hostkit/sqlite.h"
#include "hostkit/statements.h"
#include "hostkit/transactions.h"
#include "hostkit/variables.h"

#include <QHash>
#include <QSqlError>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>

namespace hostkit {

using automation::Variant;

namespace store {

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    auto failed = [&] {
        if (const QString damaged = damagedFileText(db, q.lastError()); !damaged.isEmpty()) return StoreError{damaged};
        return StoreError{QStringLiteral("%1 -- %2").arg(sql, q.lastError().text().trimmed())};
    };
    if (!q.prepare(sql)) throw failed();
    for (int i = 0; i < values.size(); ++i) bindText(q, i, values[i]);
    noteStatement(sql);
    if (!q.exec()) throw failed();
    return q;
}

// False means that there is no such row, and *c is then left as it was. A statement that fails
// does not come back as false: run() throws.
bool readComponent(const QSqlDatabase &db, const QString &keytag, Component *c)
{
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT TAG_TYPE, PARENT_KEYTAG, PROJ_STAT, TAG_NO_READONLY FROM component "
                                     "WHERE KEYTAG = ?"),
                      {keytag});
    if (!q.next()) return false;
    c->keytag = keytag;
    c->tagType = q.value(0).toString();
    c->parent = q.value(1).toString();
    c->projStat = q.value(2).toString();
    c->tagNoReadOnly = q.value(3).toInt() != 0;
    return true;
}

// A column name cannot be bound as a parameter, so it is put into the SQL text; pass a fixed name
// such as TAG_NO here, not input. A missing row and a NULL both come back as empty text.
QString tagRegValue(const QSqlDatabase &db, const QString &keytag, const QString &column)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT %1 FROM tag_reg WHERE KEYTAG = ?").arg(column), {keytag});
    return q.next() ? q.value(0).toString() : QString();
}

// "#Ltag" gives "Ltag" and "RUN_ID|K7" gives "RUN_ID". A leading "^" is kept, which is why the
// writing side compares with "^TAG_TYPE".
QString fieldNameOf(const QString &itemName)
{
    QString f = itemName.section(QLatin1Char('|'), 0, 0);
    if (f.startsWith(QLatin1Char('#'))) f.remove(0, 1);
    return f;
}

// Cuts at the first bar only: "NEQUIP|3" gives "3", and a later bar stays in the suffix. A name
// without a bar and a name that ends in one both give empty text.
QString suffixOf(const QString &itemName)
{
    const int bar = itemName.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : itemName.mid(bar + 1).trimmed();
}

namespace {

struct Field {
    QString name;
    QString value;
    bool readOnly = false;
    int seq = 0; // its place among its entry's fields, where the statement does not give their order
};

// What the host keeps in a nested entry, by the entry's kind.
const QStringList NozzleEntryFields = {QStringLiteral("Noztag"),  QStringLiteral("Ltag"), QStringLiteral("Run_name"),
                                       QStringLiteral("Ndirect"), QStringLiteral("Psz"),  QStringLiteral("Pserv"),
                                       QStringLiteral("Pspec")};
// For the runs below a component, which also get their to/from connections.
const QStringList LineRunEntryFields = {QStringLiteral("Run_name"), QStringLiteral("Psz"),   QStringLiteral("Pspec"),
                                        QStringLiteral("Pclass"),   QStringLiteral("Parea"), QStringLiteral("Popp"),
                                        QStringLiteral("Popt"),     QStringLiteral("Pflow")};
// For the runs a component is linked to; buildList adds the number of the run's line to these as
// "#Ltag".
const QStringList ItemRunEntryFields = {QStringLiteral("Run_name"), QStringLiteral("Pserv"), QStringLiteral("Psz"),
                                        QStringLiteral("Pspec")};

// The SEQ order matters because buildList adds the fields to the data list in the order they come
// in here.
QList<Field> readFields(const QSqlDatabase &db, const QString &keytag)
{
    QList<Field> fields;
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT NAME, VALUE, READ_ONLY FROM component_field WHERE KEYTAG = ? "
                                     "ORDER BY SEQ"),
                      {keytag});
    while (q.next()) fields.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() != 0});
    return fields;
}

// The pointer goes into the caller's list, so it is valid only while that list lives unchanged.
// Names that differ only in case count as the same field, and the first one wins.
const Field *findField(const QList<Field> &fields, const QString &name)
{
    for (const Field &f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

// A nested entry as read: its keytag, its stored fields in order, and the tag number of its line (runs only).
struct Entry {
    QString keytag;
    QList<Field> fields;
    QString lineTag;
};

// All entries of one kind in one statement: rows of (group, [keytag,] field sequence, name, value, read-only
// [, line tag]) in entry order, an entry without fields as one row with a null name; without a keytag
// column the group is the keytag. The rows of one entry need not be adjacent, nor its fields in order: the
// statement sorts nothing that an index does not give.
QList<Entry> entries(const QSqlDatabase &db, const QString &sql, const QVariantList &values, bool withKeytag)
{
    QList<Entry> out;
    QHash<QString, qsizetype> byGroup;
    QSqlQuery q = run(db, sql, values);
    const int f = withKeytag ? 2 : 1; // the first field column
    const bool withLine = q.record().count() > f + 4;
    QString group;
    qsizetype at = -1;
    bool unordered = false;
    while (q.next()) {
        // Each value is fetched once: a fetch copies it out of the row.
        if (QString g = q.value(0).toString(); at < 0 || g != group) {
            group = std::move(g);
            auto found = byGroup.constFind(group);
            if (found == byGroup.constEnd()) {
                found = byGroup.insert(group, out.size());
                out.append(
                    {withKeytag ? q.value(1).toString() : group, {}, withLine ? q.value(f + 4).toString() : QString()});
            }
            at = *found;
        }
        const QVariant name = q.value(f + 1);
        if (name.isNull()) continue;
        QList<Field> &fields = out[at].fields;
        if (fields.isEmpty()) fields.reserve(at > 0 ? out[at - 1].fields.size() : 4); // entries alike, mostly
        const int seq = q.value(f).toInt();
        unordered |= !fields.isEmpty() && seq < fields.constLast().seq;
        fields.append({name.toString(), q.value(f + 2).toString(), q.value(f + 3).toInt() != 0, seq});
    }
    if (unordered)
        for (Entry &e : out)
            std::stable_sort(e.fields.begin(), e.fields.end(),
                             [](const Field &a, const Field &b) { return a.seq < b.seq; });
    return out;
}

QList<Entry> children(const QSqlDatabase &db, const QString &parent, const QString &tagType)
{
    return entries(db,
                   QStringLiteral("SELECT c.KEYTAG, f.SEQ, f.NAME, f.VALUE, f.READ_ONLY FROM component c "
                                  "LEFT JOIN component_field f ON f.KEYTAG = c.KEYTAG "
                                  "WHERE c.PARENT_KEYTAG = ? AND c.TAG_TYPE = ? ORDER BY c.SEQ"),
                   {parent, tagType}, false);
}

// The runs an item sits on, each with the tag number of its line (none for a run that is no component).
QList<Entry> itemRuns(const QSqlDatabase &db, const QString &keytag)
{
    return entries(db,
                   QStringLiteral("SELECT l.SEQ, l.TARGET, f.SEQ, f.NAME, f.VALUE, f.READ_ONLY, t.TAG_NO "
                                  "FROM component_link l "
                                  "LEFT JOIN component r ON r.KEYTAG = l.TARGET "
                                  "LEFT JOIN tag_reg t ON t.KEYTAG = COALESCE(r.PARENT_KEYTAG, '') "
                                  "LEFT JOIN component_field f ON f.KEYTAG = l.TARGET "
                                  "WHERE l.KEYTAG = ? AND l.KIND = 'RUN' ORDER BY l.SEQ"),
                   {keytag}, true);
}

struct Connection {
    int seq = 0;
    QString target;
    QString direction;
    QString targetTag;
};

// To/from connections by the run they belong to; where names the runs (FROM and WHERE over l, t and
// whatever else it joins).
QHash<QString, QList<Connection>> connections(const QSqlDatabase &db, const QString &where, const QVariantList &values)
{
    QHash<QString, QList<Connection>> out;
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT l.KEYTAG, l.SEQ, l.TARGET, l.DIRECTION, t.TAG_NO FROM %1 "
                                     "AND l.KIND = 'NEQUIP' ORDER BY l.KEYTAG, l.SEQ")
                          .arg(where),
                      values);
    while (q.next())
        out[q.value(0).toString()].append(
            {q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()});
    return out;
}

void addField(VariablesList &list, const QList<Field> &fields, const QString &name)
{
    const Field *f = findField(fields, name);
    if (!f)
        list.append(name, Variant(QString()));
    else
        list.append(f->readOnly ? QLatin1Char('#') + f->name : f->name, Variant(f->value));
}

// To/from connections: "NEQUIP|n" with the connected item's key, the direction and its tag number.
void addConnections(const host::VariablesPtr &list, const QList<Connection> &connections)
{
    for (const Connection &l : connections) {
        auto entry = newVariables();
        entry->add(QStringLiteral("NEQUIP"), Variant(l.target));
        entry->add(QStringLiteral("PDIRECT"), Variant(l.direction));
        entry->add(QStringLiteral("#ETAG"), Variant(l.targetTag));
        list->add(QStringLiteral("NEQUIP|%1").arg(l.seq), Variant(entry));
    }
}

host::VariablesPtr nestedEntry(const QString &keyName, const Entry &e, const QStringList &names)
{
    auto entry = std::make_shared<VariablesList>();
    entry->reserve(names.size() + 1);
    entry->append(keyName, Variant(e.keytag));
    for (const QString &n : names) addField(*entry, e.fields, n);
    return entry;
}

} // namespace

host::VariablesPtr buildList(const QSqlDatabase &c, const QString &keytag)
{
    Component comp;
    if (!readComponent(c, keytag, &comp))
        throw StoreError{QStringLiteral("the project has no component [%1]").arg(keytag)};

    auto list = newVariables();
    list->add(QStringLiteral("KEYTAG"), Variant(keytag));
    list->add(comp.tagNoReadOnly ? QStringLiteral("#TAG_NO") : QStringLiteral("TAG_NO"),
              Variant(tagRegValue(c, keytag, QStringLiteral("TAG_NO"))));
    list->add(QStringLiteral("Proj_stat"), Variant(comp.projStat));
    const bool isRun = comp.tagType == QLatin1String("QM_PIPERUN");
    if (isRun) {
        list->add(QStringLiteral("MLINE"), Variant(comp.parent));
        list->add(QStringLiteral("#Ltag"), Variant(tagRegValue(c, comp.parent, QStringLiteral("TAG_NO"))));
    }
    // A stored previous tag number travels in PREV_TAG, the one item that the Prev_tag box shows.
    QString previousTag;
    for (const Field &f : readFields(c, keytag)) {
        if (f.name.compare(QLatin1String("PREV_TAG"), Qt::CaseInsensitive) == 0) {
            previousTag = f.value;
            continue;
        }
        list->add((f.readOnly ? QStringLiteral("#") : QString()) + f.name, Variant(f.value));
    }

    // Each kind of nested entry in one statement, so that the cost does not grow with the entries' number.
    for (const Entry &nozzle : children(c, keytag, QStringLiteral("QM_PID_NOZZLE")))
        list->add(QStringLiteral("NOZKEY|") + nozzle.keytag,
                  Variant(nestedEntry(QStringLiteral("NOZKEY"), nozzle, NozzleEntryFields)));
    const QList<Entry> runs = children(c, keytag, QStringLiteral("QM_PIPERUN"));
    if (!runs.isEmpty()) {
        const auto runConnections =
            connections(c,
                        QStringLiteral("component c JOIN component_link l ON l.KEYTAG = c.KEYTAG "
                                       "LEFT JOIN tag_reg t ON t.KEYTAG = l.TARGET "
                                       "WHERE c.PARENT_KEYTAG = ? AND c.TAG_TYPE = 'QM_PIPERUN'"),
                        {keytag});
        for (const Entry &run : runs) {
            auto entry = nestedEntry(QStringLiteral("RUN_ID"), run, LineRunEntryFields);
            addConnections(entry, runConnections.value(run.keytag));
            list->add(QStringLiteral("RUN_ID|") + run.keytag, Variant(entry));
        }
    }
    for (const Entry &run : itemRuns(c, keytag)) {
        auto entry = nestedEntry(QStringLiteral("RUN_ID"), run, ItemRunEntryFields);
        entry->add(QStringLiteral("#Ltag"), Variant(run.lineTag));
        list->add(QStringLiteral("RUN_ID|") + run.keytag, Variant(entry));
    }
    if (isRun)
        addConnections(list, connections(c,
                                         QStringLiteral("component_link l LEFT JOIN tag_reg t ON t.KEYTAG = l.TARGET "
                                                        "WHERE l.KEYTAG = ?"),
                                         {keytag})
                                 .value(keytag));

    list->add(QStringLiteral("TAG_CODE"), Variant(tagRegValue(c, keytag, QStringLiteral("TAG_CODE"))));
    list->add(QStringLiteral("PREV_TAG"), Variant(previousTag));
    list->add(QStringLiteral("^TAG_TYPE"), Variant(comp.tagType));
    return list;
}

} // namespace store

using store::StoreError;

// The data-list fields that hold a component's own description, as its dialog names them.
static const QStringList DescriptionFields = {QStringLiteral("Edesc"), QStringLiteral("Inst_desc"),
                                              QStringLiteral("Doc_desc"), QStringLiteral("Descript")};

QList<ComponentRow> listComponents(ProjectDatabase &db, QString *error)
{
    return listComponents(db, nullptr, 0, error);
}

QList<ComponentRow> listComponents(ProjectDatabase &db, const ComponentRow *after, int limit, QString *error)
{
    QList<ComponentRow> rows;
    try {
        if (!db.isOpen()) throw StoreError{QStringLiteral("the project is not open")};
        // The description listed is the one the component's dialog edits: its own description field, the
        // first of DescriptionFields it stores writable (a nozzle's Edesc is its vessel's, read-only, so a
        // nozzle shows the register's). A component without one (a line, a run) shows the tag register's.
        // One indexed look-up per field name and the order read from its index: no subquery and no sort
        // per listing, which at plant scale were most of its time.
        const bool sqlite = dialectOf(db.connection()) == SqlDialect::SQLite;
        QString joins, pick;
        for (int i = 0; i < DescriptionFields.size(); ++i) {
            const QString f = QStringLiteral("f%1").arg(i);
            // The field names compare without regard to case: NOCASE on a file, upper() as the server's index.
            const QString name = sqlite ? f + QStringLiteral(".NAME") : QStringLiteral("upper(%1.NAME)").arg(f);
            joins += QStringLiteral(" LEFT JOIN component_field %1 ON %1.KEYTAG = c.KEYTAG AND %2 = '%3' AND "
                                    "%1.READ_ONLY = 0")
                         .arg(f, name, DescriptionFields.at(i).toUpper());
            pick += QStringLiteral(" WHEN %1.KEYTAG IS NOT NULL THEN %1.VALUE").arg(f);
        }
        // A page starts after the last row of the one before, by the order's index: each page is a short
        // statement of its own, and no read stays open between them.
        QVariantList values;
        QString where;
        if (after) {
            where = QStringLiteral(" WHERE (c.SEQ, c.KEYTAG) > (?, ?)");
            values << after->seq << after->keytag;
        }
        const QString page = limit > 0 ? QStringLiteral(" LIMIT %1").arg(limit) : QString();
        QSqlQuery q = store::run(db.connection(),
                                 QStringLiteral("SELECT c.KEYTAG, c.TAG_TYPE, t.TAG_NO, COALESCE(CASE%1 END, "
                                                "t.DESCRIPTION), c.PARENT_KEYTAG, c.SEQ FROM component c LEFT JOIN "
                                                "tag_reg t ON t.KEYTAG = c.KEYTAG%2%3 ORDER BY c.SEQ, c.KEYTAG%4")
                                     .arg(pick, joins, where, page),
                                 values);
        if (limit > 0) rows.reserve(limit);
        while (q.next())
            rows.emplaceBack(ComponentRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                          q.value(3).toString(), q.value(4).toString(), q.value(5).toLongLong()});
        // A step that fails part-way (a damaged page) ends the loop without a row; that is no listing.
        if (q.lastError().isValid()) {
            const QString damaged = damagedFileText(db.connection(), q.lastError());
            throw StoreError{damaged.isEmpty() ? q.lastError().text().trimmed() : damaged};
        }
    } catch (const StoreError &e) {
        const QString text = QStringLiteral("the components cannot be listed: ") + e.text;
        diagnostics().add(QStringLiteral("Component store: ") + text);
        if (error) *error = text;
        rows.clear();
    }
    return rows;
}

// This is where a StoreError ends: callers get a null pointer and must test for it, while the
// reason goes to the diagnostics and, if asked for, to *error.
host::VariablesPtr buildDataList(ProjectDatabase &db, const QString &keytag, QString *error)
{
    try {
        if (!db.isOpen()) throw StoreError{QStringLiteral("the project is not open")};
        return store::buildList(db.connection(), keytag);
    } catch (const StoreError &e) {
        const QString text = QStringLiteral("The data list of [%1] cannot be built: %2").arg(keytag, e.text);
        diagnostics().add(QStringLiteral("Component store: ") + text);
        if (error) *error = text;
        return nullptr;
    }
}

int countComponents(ProjectDatabase &db, QString *error)
{
    try {
        if (!db.isOpen()) throw StoreError{QStringLiteral("the project is not open")};
        QSqlQuery q = store::run(db.connection(), QStringLiteral("SELECT count(*) FROM component"));
        if (!q.next()) throw StoreError{q.lastError().text().trimmed()};
        return q.value(0).toInt();
    } catch (const StoreError &e) {
        if (error) *error = QStringLiteral("the components cannot be counted: ") + e.text;
        return -1;
    }
}

QStringList componentTagTypes(ProjectDatabase &db, QString *error)
{
    try {
        if (!db.isOpen()) throw StoreError{QStringLiteral("the project is not open")};
        QSqlQuery q =
            store::run(db.connection(), QStringLiteral("SELECT DISTINCT upper(TAG_TYPE) FROM component ORDER BY 1"));
        QStringList types;
        while (q.next())
            if (!q.value(0).isNull()) types << q.value(0).toString();
        if (q.lastError().isValid()) throw StoreError{q.lastError().text().trimmed()};
        return types;
    } catch (const StoreError &e) {
        if (error) *error = QStringLiteral("the tag types cannot be read: ") + e.text;
        return {};
    }
}

QString listingText(const QList<ComponentRow> &rows)
{
    // The description is last, so it needs no width.
    const QString typeHead = QStringLiteral("TAG TYPE"), numberHead = QStringLiteral("TAG NUMBER");
    // Widths start at those of the headings, 8 and 10, and grow to the longest value. If
    // QM_PID_NOZZLE with its 13 characters is the longest type, the first column is 15 wide; the 2
    // extra keep a gap after the longest value.
    qsizetype typeWidth = typeHead.size(), numberWidth = numberHead.size();
    for (const auto &row : rows) {
        typeWidth = std::max(typeWidth, row.tagType.size());
        numberWidth = std::max(numberWidth, row.tagNo.size());
    }
    QString out = typeHead.leftJustified(typeWidth + 2) + numberHead.leftJustified(numberWidth + 2)
                  + QStringLiteral("DESCRIPTION\n");
    for (const auto &row : rows)
        out += row.tagType.leftJustified(typeWidth + 2) + row.tagNo.leftJustified(numberWidth + 2) + row.description
               + QLatin1Char('\n');
    return out;
}

} // namespace hostkit
