#include "hostkit/componentstore.h"

#include "hostkit/diagnostics.h"
#include "hostkit/variables.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace hostkit {

using automation::Variant;

namespace {

struct StoreError {
    QString text;
};

struct Component {
    QString keytag;
    QString tagType;
    QString parent;
    QString projStat;
    bool tagNoReadOnly = false;
};

struct Field {
    QString name;
    QString value;
    bool readOnly = false;
};

struct Link {
    int seq = 0;
    QString target;
    QString direction;
};

// What the host keeps in a nested entry, by the entry's kind.
const QStringList NozzleEntryFields = {QStringLiteral("Noztag"), QStringLiteral("Ltag"), QStringLiteral("Run_name"),
                                       QStringLiteral("Ndirect"), QStringLiteral("Psz"), QStringLiteral("Pserv"),
                                       QStringLiteral("Pspec")};
const QStringList LineRunEntryFields = {QStringLiteral("Run_name"), QStringLiteral("Psz"), QStringLiteral("Pspec"),
                                        QStringLiteral("Pclass"), QStringLiteral("Parea"), QStringLiteral("Popp"),
                                        QStringLiteral("Popt"), QStringLiteral("Pflow")};
const QStringList ItemRunEntryFields = {QStringLiteral("Run_name"), QStringLiteral("Pserv"), QStringLiteral("Psz"),
                                        QStringLiteral("Pspec")};

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw StoreError{QStringLiteral("%1 -- %2").arg(sql, q.lastError().text().trimmed())};
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    if (!q.exec()) throw StoreError{QStringLiteral("%1 -- %2").arg(sql, q.lastError().text().trimmed())};
    return q;
}

bool readComponent(const QSqlDatabase &db, const QString &keytag, Component *c)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT TAG_TYPE, PARENT_KEYTAG, PROJ_STAT, TAG_NO_READONLY FROM component "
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

QList<Field> readFields(const QSqlDatabase &db, const QString &keytag)
{
    QList<Field> fields;
    QSqlQuery q = run(db, QStringLiteral("SELECT NAME, VALUE, READ_ONLY FROM component_field WHERE KEYTAG = ? "
                                         "ORDER BY SEQ"),
                      {keytag});
    while (q.next()) fields.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() != 0});
    return fields;
}

const Field *findField(const QList<Field> &fields, const QString &name)
{
    for (const Field &f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

QString tagRegValue(const QSqlDatabase &db, const QString &keytag, const QString &column)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT %1 FROM tag_reg WHERE KEYTAG = ?").arg(column), {keytag});
    return q.next() ? q.value(0).toString() : QString();
}

QStringList children(const QSqlDatabase &db, const QString &parent, const QString &tagType)
{
    QStringList keys;
    QSqlQuery q = run(db, QStringLiteral("SELECT KEYTAG FROM component WHERE PARENT_KEYTAG = ? AND TAG_TYPE = ? "
                                         "ORDER BY SEQ"),
                      {parent, tagType});
    while (q.next()) keys.append(q.value(0).toString());
    return keys;
}

QList<Link> links(const QSqlDatabase &db, const QString &keytag, const QString &kind)
{
    QList<Link> out;
    QSqlQuery q = run(db, QStringLiteral("SELECT SEQ, TARGET, DIRECTION FROM component_link WHERE KEYTAG = ? AND KIND = ? "
                                         "ORDER BY SEQ"),
                      {keytag, kind});
    while (q.next()) out.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

void addField(const host::VariablesPtr &list, const QList<Field> &fields, const QString &name)
{
    const Field *f = findField(fields, name);
    const QString shown = f ? f->name : name;
    list->add((f && f->readOnly ? QStringLiteral("#") : QString()) + shown, Variant(f ? f->value : QString()));
}

// To/from connections: "NEQUIP|n" with the connected item's key, the direction and its tag number.
void addConnections(const QSqlDatabase &db, const host::VariablesPtr &list, const QString &runKeytag)
{
    for (const Link &l : links(db, runKeytag, QStringLiteral("NEQUIP"))) {
        auto entry = newVariables();
        entry->add(QStringLiteral("NEQUIP"), Variant(l.target));
        entry->add(QStringLiteral("PDIRECT"), Variant(l.direction));
        entry->add(QStringLiteral("#ETAG"), Variant(tagRegValue(db, l.target, QStringLiteral("TAG_NO"))));
        list->add(QStringLiteral("NEQUIP|%1").arg(l.seq), Variant(entry));
    }
}

host::VariablesPtr nestedEntry(const QSqlDatabase &db, const QString &keyName, const QString &keytag,
                               const QStringList &names)
{
    auto entry = newVariables();
    entry->add(keyName, Variant(keytag));
    const QList<Field> fields = readFields(db, keytag);
    for (const QString &n : names) addField(entry, fields, n);
    return entry;
}

QString fieldNameOf(const QString &itemName)
{
    QString f = itemName.section(QLatin1Char('|'), 0, 0);
    if (f.startsWith(QLatin1Char('#'))) f.remove(0, 1);
    return f;
}

QString suffixOf(const QString &itemName)
{
    const int bar = itemName.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : itemName.mid(bar + 1).trimmed();
}

QVariant storedText(const QString &itemName, const Variant &v)
{
    if (v.isNull()) return QVariant();
    if (v.isObject()) throw StoreError{QStringLiteral("The item [%1] holds an object, which cannot be stored.").arg(itemName)};
    return v.toTextOr();
}

void setField(const QSqlDatabase &db, const QString &keytag, const QString &name, const QVariant &value)
{
    QSqlQuery q = run(db, QStringLiteral("UPDATE component_field SET VALUE = ? WHERE KEYTAG = ? AND NAME = ? AND READ_ONLY = 0"),
                      {value, keytag, name});
    if (q.numRowsAffected() > 0) return;
    QSqlQuery exists = run(db, QStringLiteral("SELECT 1 FROM component_field WHERE KEYTAG = ? AND NAME = ?"), {keytag, name});
    if (exists.next()) return;   // a read-only field keeps its value
    run(db, QStringLiteral("INSERT INTO component_field (KEYTAG, SEQ, NAME, VALUE) VALUES (?, "
                           "(SELECT COALESCE(MAX(SEQ), 0) + 1 FROM component_field WHERE KEYTAG = ?), ?, ?)"),
        {keytag, keytag, name, value});
}

void requireComponent(const QSqlDatabase &db, const QString &keytag, const QString &itemName)
{
    Component c;
    if (keytag.isEmpty() || !readComponent(db, keytag, &c))
        throw StoreError{QStringLiteral("The entry [%1] names no component of the project.").arg(itemName)};
}

host::VariablesPtr entryOf(const QString &itemName, const Variant &value)
{
    auto vars = std::dynamic_pointer_cast<host::Variables>(value.toObject());
    if (!vars) throw StoreError{QStringLiteral("The item [%1] holds an object that is not a data list.").arg(itemName)};
    return vars;
}

void storeConnection(const QSqlDatabase &db, const QString &runKeytag, const QString &itemName,
                     const host::VariablesPtr &entry)
{
    bool ok = false;
    const int seq = suffixOf(itemName).toInt(&ok);
    if (!ok) throw StoreError{QStringLiteral("The to/from entry [%1] has no connection number.").arg(itemName)};
    QVariant direction;
    for (const host::ItemPtr &f : entry->items())
        if (fieldNameOf(f->name()).compare(QLatin1String("PDIRECT"), Qt::CaseInsensitive) == 0
            && !f->name().startsWith(QLatin1Char('#')))
            direction = storedText(f->name(), f->value());
    if (!direction.isValid()) return;
    QSqlQuery q = run(db, QStringLiteral("UPDATE component_link SET DIRECTION = ? WHERE KEYTAG = ? AND KIND = 'NEQUIP' AND SEQ = ?"),
                      {direction, runKeytag, seq});
    if (q.numRowsAffected() == 0)
        throw StoreError{QStringLiteral("The to/from entry [%1] names no connection of the run.").arg(itemName)};
}

// A nozzle or run entry goes back to the nozzle's or the run's own record.
void storeEntry(const QSqlDatabase &db, const QString &itemName, const QString &keyName, const host::VariablesPtr &entry)
{
    QString target = suffixOf(itemName);
    for (const host::ItemPtr &f : entry->items())
        if (target.isEmpty() && fieldNameOf(f->name()).compare(keyName, Qt::CaseInsensitive) == 0)
            target = f->value().toTextOr().trimmed();
    requireComponent(db, target, itemName);
    for (const host::ItemPtr &f : entry->items()) {
        const QString name = f->name();
        const QString field = fieldNameOf(name);
        const Variant value = f->value();
        if (value.isObject()) {
            if (field.compare(QLatin1String("NEQUIP"), Qt::CaseInsensitive) != 0)
                throw StoreError{QStringLiteral("The entry [%1] holds [%2], which the project cannot store.").arg(itemName, name)};
            storeConnection(db, target, name, entryOf(name, value));
            continue;
        }
        if (name.startsWith(QLatin1Char('#')) || field.compare(keyName, Qt::CaseInsensitive) == 0) continue;
        setField(db, target, field, storedText(name, value));
    }
}

void storeItems(const QSqlDatabase &db, const Component &c, const host::VariablesPtr &list)
{
    for (const host::ItemPtr &item : list->items()) {
        const QString name = item->name();
        const QString field = fieldNameOf(name);
        const QString upper = field.toUpper();
        const Variant value = item->value();
        if (value.isObject() && !value.isNothing()) {
            if (upper == QLatin1String("DOC_ID")) continue;   // links are written by the dialogs at once
            const auto entry = entryOf(name, value);
            if (upper == QLatin1String("NOZKEY") || upper == QLatin1String("RUN_ID")) storeEntry(db, name, upper, entry);
            else if (upper == QLatin1String("NEQUIP")) storeConnection(db, c.keytag, name, entry);
            else throw StoreError{QStringLiteral("The data list holds the entry [%1], which the project cannot store.").arg(name)};
            continue;
        }
        if (name.startsWith(QLatin1Char('#')) || upper.startsWith(QLatin1String("ERRORMESSAGE"))
            || upper == QLatin1String("^TAG_TYPE") || upper == QLatin1String("PREV_TAG") || upper == QLatin1String("KEYTAG")
            || upper == QLatin1String("MLINE"))
            continue;
        const QVariant text = storedText(name, value);
        if (upper == QLatin1String("TAG_NO")) {
            if (c.tagNoReadOnly) continue;
            // Checked inside the store's write transaction: no other program can give the number away
            // between the check and the update.
            if (run(db, QStringLiteral("SELECT 1 FROM tag_reg WHERE upper(TAG_TYPE) = upper(?) AND upper(TAG_NO) = upper(?) "
                                       "AND KEYTAG <> ? LIMIT 1"),
                    {c.tagType, text, c.keytag})
                    .next())
                throw StoreError{QStringLiteral("Tag number [%1] is already in use.").arg(text.toString())};
            QSqlQuery q = run(db, QStringLiteral("UPDATE tag_reg SET TAG_NO = ? WHERE KEYTAG = ?"), {text, c.keytag});
            if (q.numRowsAffected() == 0)
                run(db, QStringLiteral("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE) VALUES (?, ?, ?)"),
                    {c.keytag, text, c.tagType});
        } else if (upper == QLatin1String("TAG_CODE")) {
            run(db, QStringLiteral("UPDATE tag_reg SET TAG_CODE = ? WHERE KEYTAG = ?"), {text, c.keytag});
        } else if (upper == QLatin1String("PROJ_STAT")) {
            run(db, QStringLiteral("UPDATE component SET PROJ_STAT = ? WHERE KEYTAG = ?"), {text, c.keytag});
        } else {
            setField(db, c.keytag, field, text);
        }
    }
}

} // namespace

QList<ComponentRow> listComponents(ProjectDatabase &db)
{
    QList<ComponentRow> rows;
    try {
        QSqlQuery q = run(db.connection(),
                          QStringLiteral("SELECT c.KEYTAG, c.TAG_TYPE, t.TAG_NO, t.DESCRIPTION, c.PARENT_KEYTAG "
                                         "FROM component c LEFT JOIN tag_reg t ON t.KEYTAG = c.KEYTAG ORDER BY c.SEQ"));
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString()});
    } catch (const StoreError &e) {
        diagnostics().add(QStringLiteral("Component store: the components cannot be listed: ") + e.text);
    }
    return rows;
}

host::VariablesPtr buildDataList(ProjectDatabase &db, const QString &keytag, QString *error)
{
    const QSqlDatabase c = db.connection();
    try {
        if (!db.isOpen()) throw StoreError{QStringLiteral("the project is not open")};
        Component comp;
        if (!readComponent(c, keytag, &comp)) throw StoreError{QStringLiteral("the project has no component [%1]").arg(keytag)};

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

        for (const QString &nozzle : children(c, keytag, QStringLiteral("QM_PID_NOZZLE")))
            list->add(QStringLiteral("NOZKEY|") + nozzle,
                      Variant(nestedEntry(c, QStringLiteral("NOZKEY"), nozzle, NozzleEntryFields)));
        for (const QString &runKey : children(c, keytag, QStringLiteral("QM_PIPERUN"))) {
            auto entry = nestedEntry(c, QStringLiteral("RUN_ID"), runKey, LineRunEntryFields);
            addConnections(c, entry, runKey);
            list->add(QStringLiteral("RUN_ID|") + runKey, Variant(entry));
        }
        for (const Link &l : links(c, keytag, QStringLiteral("RUN"))) {
            auto entry = nestedEntry(c, QStringLiteral("RUN_ID"), l.target, ItemRunEntryFields);
            Component runComp;
            const QString line = readComponent(c, l.target, &runComp) ? runComp.parent : QString();
            entry->add(QStringLiteral("#Ltag"), Variant(tagRegValue(c, line, QStringLiteral("TAG_NO"))));
            list->add(QStringLiteral("RUN_ID|") + l.target, Variant(entry));
        }
        if (isRun) addConnections(c, list, keytag);

        list->add(QStringLiteral("TAG_CODE"), Variant(tagRegValue(c, keytag, QStringLiteral("TAG_CODE"))));
        list->add(QStringLiteral("PREV_TAG"), Variant(previousTag));
        list->add(QStringLiteral("^TAG_TYPE"), Variant(comp.tagType));
        return list;
    } catch (const StoreError &e) {
        const QString text = QStringLiteral("The data list of [%1] cannot be built: %2").arg(keytag, e.text);
        diagnostics().add(QStringLiteral("Component store: ") + text);
        if (error) *error = text;
        return nullptr;
    }
}

bool storeDataList(ProjectDatabase &db, const QString &keytag, const host::VariablesPtr &list, QString *error)
{
    auto refuse = [&](const QString &why) {
        const QString text = QStringLiteral("The data list of [%1] was not stored: %2").arg(keytag, why);
        diagnostics().add(QStringLiteral("Component store: ") + text);
        if (error) *error = text;
        return false;
    };
    if (!list) return refuse(QStringLiteral("there is no data list"));
    if (!db.isOpen()) return refuse(QStringLiteral("the project is not open"));
    const QSqlDatabase c = db.connection();

    QSqlQuery begin(c);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) return refuse(begin.lastError().text().trimmed());
    try {
        Component comp;
        if (!readComponent(c, keytag, &comp)) throw StoreError{QStringLiteral("the project has no component [%1]").arg(keytag)};
        storeItems(c, comp, list);
        QSqlQuery commit(c);
        if (!commit.exec(QStringLiteral("COMMIT"))) throw StoreError{commit.lastError().text().trimmed()};
    } catch (const StoreError &e) {
        QSqlQuery(c).exec(QStringLiteral("ROLLBACK"));
        return refuse(e.text);
    } catch (const automation::AutomationError &e) {
        QSqlQuery(c).exec(QStringLiteral("ROLLBACK"));
        return refuse(e.description());
    }
    return true;
}

QString listingText(const QList<ComponentRow> &rows)
{
    // The description is last, so it needs no width.
    const QString typeHead = QStringLiteral("TAG TYPE"), numberHead = QStringLiteral("TAG NUMBER");
    qsizetype typeWidth = typeHead.size(), numberWidth = numberHead.size();
    for (const auto &row : rows) {
        typeWidth = std::max(typeWidth, row.tagType.size());
        numberWidth = std::max(numberWidth, row.tagNo.size());
    }
    QString out = typeHead.leftJustified(typeWidth + 2) + numberHead.leftJustified(numberWidth + 2)
                  + QStringLiteral("DESCRIPTION\n");
    for (const auto &row : rows)
        out += row.tagType.leftJustified(typeWidth + 2) + row.tagNo.leftJustified(numberWidth + 2)
               + row.description + QLatin1Char('\n');
    return out;
}

} // namespace hostkit
