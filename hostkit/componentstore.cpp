// Writing an edited data list back: only what the edit changed, refused whole when another program changed
// the same items meanwhile.
#include "hostkit/componentstore.h"

#include "hostkit/componentsql.h"
#include "hostkit/diagnostics.h"
#include "hostkit/history.h"
#include "hostkit/itemvalues.h"
#include "hostkit/tagformat.h"
#include "hostkit/tagnumberkey.h"

#include <ComponentDialogs/automation/error.h>

#include <QSqlError>
#include <QVariant>
#include <functional>

namespace hostkit {

using automation::Variant;
using store::fieldNameOf;
using store::run;
using store::StoreError;
using store::suffixOf;

namespace {

// One store: the component, what the edit started from, what the project holds now, and what was found.
struct Edit {
    QSqlDatabase db;
    store::Component comp;
    // The compared texts by path, as they stood when the edit began. Together with `stored` and
    // the edited value they make the three-way comparison in changed().
    ItemValues handedOut;
    ItemValues stored;
    QHash<QString, Variant> storedValues; // the stored list's values by path, with their types
    // Collected by changed() without stopping the walk, so that one refusal can name every
    // conflicting item. A non-empty list refuses the whole store.
    QList<StoreConflict> conflicts;
    QList<HistoryChange> changes;    // what this store writes, for the project's history
    QHash<QString, QString> written; // "KEYTAG/FIELD" -> text, to catch one field given two values
    // A changed number without a changed code makes storeItems work out the code afresh; a code
    // given by the edit itself is kept.
    bool tagNoChanged = false;
    bool tagCodeChanged = false;
    // Holds the new number only when tagNoChanged is set; otherwise the stored number applies.
    QString tagNo;

    // True when this edit changed the item at `path` and it is to be written. An item another program
    // changed as well is a conflict, unless both changed it alike.
    bool changed(const QString &path, const QString &shownName, const Variant &value)
    {
        // Example: the edit began with "4" and gives "8". If the project still holds "4", the item
        // is written; if it holds "8", there is nothing left to do; if it holds "6", that is a
        // conflict. An edit that still gives "4" leaves another program's "6" alone.
        const QString mine = comparedText(value);
        const QString from = handedOut.value(path);
        if (mine == from) return false;
        const QString now = stored.value(path);
        if (now == mine) return false;
        if (now != from) {
            conflicts.append({shownName, from, now, mine});
            return false;
        }
        // Recorded here, before the caller's UPDATE runs. Component, tag number and operation are
        // filled in by storeInTransaction, once the whole list has been walked.
        HistoryChange change;
        change.item = shownName;
        change.targetKey = path;
        change.oldValue = storedValues.value(path, Variant::null());
        change.newValue = value;
        changes << change;
        return true;
    }
};

void collectValues(const host::Variables &list, const QString &prefix, QHash<QString, Variant> &out)
{
    // Each item takes its path before anything is decided about it, nested lists included, so that
    // the paths stay in step with those the other walks draw for the same list.
    ItemPaths paths(prefix);
    for (const host::ItemPtr &item : list.items()) {
        const QString path = paths.next(item->name());
        const Variant v = item->value();
        if (!v.isObject()) {
            out.insert(path, v);
            continue;
        }
        // An object that is no data list has no values to collect and is passed over.
        if (const auto nested = std::dynamic_pointer_cast<host::Variables>(v.toObject()))
            collectValues(*nested, path + QLatin1Char('/'), out);
    }
}

QVariant storedText(const QString &itemName, const Variant &v)
{
    // An invalid QVariant is bound as SQL NULL, which keeps a null value apart from an empty text.
    if (v.isNull()) return QVariant();
    if (v.isObject())
        throw StoreError{QStringLiteral("The item [%1] holds an object, which cannot be stored.").arg(itemName)};
    const QString text = v.toTextOr();
    // A server's text cannot hold it, and its drivers fail on it with a message about the statement.
    if (text.contains(QChar(u'\0')))
        throw StoreError{QStringLiteral("The item [%1] holds the character U+0000, which the project database "
                                        "cannot store.")
                             .arg(itemName)};
    return text;
}

void setField(Edit &e, const QString &keytag, const QString &name, const QVariant &value)
{
    // One field can be reached by more than one item, for instance a run listed twice. Keytag and
    // name are folded to upper case, so that "Psz" and "PSZ" count as the same field, as they do
    // in the SQL below.
    const QString key = keytag.toUpper() + QLatin1Char('/') + name.toUpper();
    const auto earlier = e.written.constFind(key);
    if (earlier != e.written.cend()) {
        if (*earlier != value.toString())
            throw StoreError{
                QStringLiteral("the data list gives the field [%1] two different values, \"%2\" and \"%3\"")
                    .arg(name, *earlier, value.toString())};
        // The same text was given before and has been written already.
        return;
    }
    e.written.insert(key, value.toString());
    QSqlQuery q =
        run(e.db,
            QStringLiteral(
                "UPDATE component_field SET VALUE = ? WHERE KEYTAG = ? AND upper(NAME) = upper(?) AND READ_ONLY = 0"),
            {value, keytag, name});
    // No row changed means that the field is either read-only or not there yet; the next query
    // tells the two apart, so that a read-only field is not inserted a second time.
    if (q.numRowsAffected() > 0) return;
    QSqlQuery exists =
        run(e.db, QStringLiteral("SELECT 1 FROM component_field WHERE KEYTAG = ? AND upper(NAME) = upper(?)"),
            {keytag, name});
    if (exists.next()) return; // a read-only field keeps its value
    // A new field goes behind the component's others: with a highest SEQ of 7 it gets 8, and the
    // first field of a component gets 1. READ_ONLY is left to the table's default.
    run(e.db,
        QStringLiteral("INSERT INTO component_field (KEYTAG, SEQ, NAME, VALUE) VALUES (?, "
                       "(SELECT COALESCE(MAX(SEQ), 0) + 1 FROM component_field WHERE KEYTAG = ?), ?, ?)"),
        {keytag, keytag, name, value});
}

void requireComponent(const QSqlDatabase &db, const QString &keytag, const QString &itemName)
{
    // Looked up even when nothing in the entry changed, so an entry whose component has been
    // deleted meanwhile refuses the store.
    store::Component c;
    if (keytag.isEmpty() || !store::readComponent(db, keytag, &c))
        throw StoreError{QStringLiteral("The entry [%1] names no component of the project.").arg(itemName)};
}

host::VariablesPtr entryOf(const QString &itemName, const Variant &value)
{
    // The cast gives null for any other kind of object; callers may therefore use the result
    // without a check.
    auto vars = std::dynamic_pointer_cast<host::Variables>(value.toObject());
    if (!vars) throw StoreError{QStringLiteral("The item [%1] holds an object that is not a data list.").arg(itemName)};
    return vars;
}

void storeConnection(Edit &e, const QString &runKeytag, const QString &itemName, const host::Variables &entry,
                     const QString &path)
{
    bool ok = false;
    // The number after the bar is the connection's SEQ within the run: "NEQUIP|3" is the row with
    // SEQ 3. It must be a number even if the direction was not touched.
    const int seq = suffixOf(itemName).toInt(&ok);
    if (!ok) throw StoreError{QStringLiteral("The to/from entry [%1] has no connection number.").arg(itemName)};
    QVariant direction;
    ItemPaths paths(path + QLatin1Char('/'));
    // The direction is the one item written back. The connected item and its tag number are passed
    // over, so changing them in the list has no effect on the project.
    for (const host::ItemPtr &f : entry.items()) {
        const QString here = paths.next(f->name());
        if (fieldNameOf(f->name()).compare(QLatin1String("PDIRECT"), Qt::CaseInsensitive) == 0
            && !f->name().startsWith(QLatin1Char('#'))
            && e.changed(here, itemName + QLatin1Char(' ') + f->name(), f->value()))
            direction = storedText(f->name(), f->value());
    }
    if (!direction.isValid()) return;
    QSqlQuery q =
        run(e.db,
            QStringLiteral("UPDATE component_link SET DIRECTION = ? WHERE KEYTAG = ? AND KIND = 'NEQUIP' AND SEQ = ?"),
            {direction, runKeytag, seq});
    // The connection was there when the edit began but matches no row now; raising here keeps a
    // changed direction from being lost silently.
    if (q.numRowsAffected() == 0)
        throw StoreError{QStringLiteral("The to/from entry [%1] names no connection of the run.").arg(itemName)};
}

// A nozzle or run entry goes back to the nozzle's or the run's own record.
void storeEntry(Edit &e, const QString &itemName, const QString &keyName, const host::Variables &entry,
                const QString &path)
{
    // The suffix decides: "RUN_ID|K12" goes to component K12. Only an entry without a suffix is
    // searched for its key item, and the first one that is not empty wins.
    QString target = suffixOf(itemName);
    for (const host::ItemPtr &f : entry.items())
        if (target.isEmpty() && fieldNameOf(f->name()).compare(keyName, Qt::CaseInsensitive) == 0)
            target = f->value().toTextOr().trimmed();
    requireComponent(e.db, target, itemName);
    ItemPaths paths(path + QLatin1Char('/'));
    for (const host::ItemPtr &f : entry.items()) {
        const QString name = f->name();
        // Taken before the checks below may skip the item, since the paths have to match those of
        // the stored list.
        const QString here = paths.next(name);
        const QString field = fieldNameOf(name);
        const Variant value = f->value();
        // To/from connections are the only lists an entry may hold. They belong to the run named
        // by the entry, not to the component being edited, hence `target`.
        if (value.isObject()) {
            if (field.compare(QLatin1String("NEQUIP"), Qt::CaseInsensitive) != 0)
                throw StoreError{
                    QStringLiteral("The entry [%1] holds [%2], which the project cannot store.").arg(itemName, name)};
            storeConnection(e, target, name, *entryOf(name, value), here);
            continue;
        }
        // Read-only items are shown for information, and the key item says which component is
        // meant; neither is a value to store.
        if (name.startsWith(QLatin1Char('#')) || field.compare(keyName, Qt::CaseInsensitive) == 0) continue;
        if (e.changed(here, itemName + QLatin1Char(' ') + name, value))
            setField(e, target, field, storedText(name, value));
    }
}

TagFormat formatOf(const QSqlDatabase &db, const QString &tagType)
{
    QSqlQuery q =
        run(db, QStringLiteral("SELECT TAG_FORMAT FROM pid_tagdef WHERE upper(TAG_TYPE) = upper(?)"), {tagType});
    // A tag type without a definition gets an empty format, which storeTagNo takes as no
    // restriction on the number's form.
    TagFormat format{q.next() ? q.value(0).toString() : QString()};
    // A malformed format cannot judge a number: numbers of the type are free text then, as in the prompt.
    if (!format.isEmpty() && !format.segments(nullptr)) format.text.clear();
    return format;
}

void storeTagNo(Edit &e, const QString &number)
{
    // Checks come first, from the cheapest to the one that reads the register; the first to fail
    // raises, so nothing is written for a refused number.
    const store::Component &c = e.comp;
    if (number.trimmed().isEmpty()) throw StoreError{QStringLiteral("the tag number may not be empty")};
    if (const QString hidden = hiddenTagCharacter(number); !hidden.isEmpty())
        throw StoreError{QStringLiteral("Tag number [%1] holds the invisible or direction-changing character %2, "
                                        "which tag numbers may not hold.")
                             .arg(visibleTagNumber(number), hidden)};
    const TagFormat format = formatOf(e.db, c.tagType);
    // Only a type with a usable format judges the number's shape; the uniqueness check below
    // applies either way.
    if (!format.isEmpty() && !format.parse(number, nullptr))
        throw StoreError{
            QStringLiteral("Tag number [%1] does not fit the format %2 of %3.").arg(number, format.text, c.tagType)};
    // Checked inside the store's write transaction: no other program can give the number away between the
    // check and the update. Look-alikes are the same number, which only their keys tell, so the type's
    // numbers are compared here rather than in SQL.
    const QString key = tagNumberKey(number);
    // The component's own row is left out, so its number may be changed to another spelling that
    // has the same key.
    for (QSqlQuery others =
             run(e.db, QStringLiteral("SELECT TAG_NO FROM tag_reg WHERE upper(TAG_TYPE) = upper(?) AND KEYTAG <> ?"),
                 {c.tagType, c.keytag});
         others.next();)
        if (!others.isNull(0) && tagNumberKey(others.value(0).toString()) == key)
            throw StoreError{QStringLiteral("Tag number [%1] is already in use.").arg(number)};
    QSqlQuery q = run(e.db, QStringLiteral("UPDATE tag_reg SET TAG_NO = ? WHERE KEYTAG = ?"), {number, c.keytag});
    // A component that has no row in the register yet gets one, with its type, so that later
    // uniqueness checks find the number.
    if (q.numRowsAffected() == 0)
        run(e.db, QStringLiteral("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE) VALUES (?, ?, ?)"),
            {c.keytag, number, c.tagType});
    // Tells storeItems to bring the tag code into line and storeInTransaction to write the history
    // under the new number.
    e.tagNoChanged = true;
    e.tagNo = number;
}

void storeItems(Edit &e, const host::Variables &list)
{
    const store::Component &c = e.comp;
    // One counter serves the whole top level; each nested list starts its own, with the path of
    // its entry as prefix.
    ItemPaths paths;
    for (const host::ItemPtr &item : list.items()) {
        const QString name = item->name();
        const QString path = paths.next(name);
        const QString field = fieldNameOf(name);
        const QString upper = field.toUpper();
        const Variant value = item->value();
        // A Variant that holds Nothing has no list to open, so it goes on to the plain items
        // below.
        if (value.isObject() && !value.isNothing()) {
            if (upper == QLatin1String("DOC_ID")) continue; // links are written by the dialogs at once
            const auto entry = entryOf(name, value);
            // Nozzle and run entries lead to other components' records, whereas a NEQUIP entry at
            // the top level belongs to the edited component itself, which is then a run.
            if (upper == QLatin1String("NOZKEY") || upper == QLatin1String("RUN_ID"))
                storeEntry(e, name, upper, *entry, path);
            else if (upper == QLatin1String("NEQUIP"))
                storeConnection(e, c.keytag, name, *entry, path);
            else
                throw StoreError{
                    QStringLiteral("The data list holds the entry [%1], which the project cannot store.").arg(name)};
            continue;
        }
        // These items identify the component, are read-only or carry messages. They are skipped
        // before changed() is asked, so a difference in them is neither written, nor a conflict,
        // nor recorded in the history.
        if (name.startsWith(QLatin1Char('#')) || upper.startsWith(QLatin1String("ERRORMESSAGE"))
            || upper == QLatin1String("^TAG_TYPE") || upper == QLatin1String("PREV_TAG")
            || upper == QLatin1String("KEYTAG") || upper == QLatin1String("MLINE"))
            continue;
        // buildList names a read-only number "#TAG_NO", which the test above catches; this one
        // holds for a list that gives it without the mark.
        if (upper == QLatin1String("TAG_NO") && c.tagNoReadOnly) continue;
        if (!e.changed(path, name, value)) continue;
        const QVariant text = storedText(name, value);
        // The number, the code and the project status live in columns of their own; any other name
        // is taken as a field of the component and is created by setField if need be.
        if (upper == QLatin1String("TAG_NO")) {
            storeTagNo(e, text.toString());
        } else if (upper == QLatin1String("TAG_CODE")) {
            run(e.db, QStringLiteral("UPDATE tag_reg SET TAG_CODE = ? WHERE KEYTAG = ?"), {text, c.keytag});
            e.tagCodeChanged = true;
        } else if (upper == QLatin1String("PROJ_STAT")) {
            run(e.db, QStringLiteral("UPDATE component SET PROJ_STAT = ? WHERE KEYTAG = ?"), {text, c.keytag});
        } else {
            setField(e, c.keytag, field, text);
        }
    }
    // A new number with the old code would leave the register pointing at the old parts.
    if (e.tagNoChanged && !e.tagCodeChanged) {
        // Done after the loop, because TAG_CODE may come later in the list than TAG_NO, and only
        // then is it known whether the edit gave a code of its own.
        const QString code = formatOf(e.db, c.tagType).tagCode(c.tagType, e.tagNo);
        run(e.db, QStringLiteral("UPDATE tag_reg SET TAG_CODE = ? WHERE KEYTAG = ?"), {code, c.keytag});
        const QString path = QStringLiteral("TAG_CODE#0");
        // The derived code did not pass through changed(), so its history entry is made by hand,
        // and only if the code really differs from the stored one.
        if (e.stored.value(path) != code) {
            HistoryChange change;
            change.item = QStringLiteral("TAG_CODE");
            change.targetKey = path;
            change.oldValue = e.storedValues.value(path, Variant::null());
            change.newValue = Variant(code);
            e.changes << change;
        }
    }
}

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString conflictText(const QList<StoreConflict> &conflicts)
{
    QStringList parts;
    for (const StoreConflict &c : conflicts)
        parts << QStringLiteral("[%1] now reads %2 (this edit began with %3 and gave %4)")
                     .arg(c.field, quoted(c.stored), quoted(c.handedOut), quoted(c.edited));
    return QStringLiteral("another program changed it since this edit began: ") + parts.join(QStringLiteral("; "));
}

// Writes the edit's changes and their history inside the caller's write transaction; StoreError (with the
// conflicts set) when nothing may be kept.
void storeInTransaction(ProjectDatabase &db, const QString &keytag, const ItemValues &from,
                        const host::Variables &edited, QList<StoreConflict> *conflicts)
{
    // Everything the edit is compared with is read inside the caller's transaction, so what is
    // compared is also what gets overwritten.
    Edit e;
    e.db = db.connection();
    e.handedOut = from;
    if (!store::readComponent(e.db, keytag, &e.comp))
        throw StoreError{QStringLiteral("the project has no component [%1]").arg(keytag)};
    const host::VariablesPtr stored = store::buildList(e.db, keytag);
    e.stored = itemValues(*stored);
    collectValues(*stored, QString(), e.storedValues);
    // The store records its items itself; the tables' own recording would give the tag number twice.
    QString why;
    if (!setHistoryQuiet(e.db, true, &why))
        throw StoreError{QStringLiteral("the project's history cannot be written (%1)").arg(why)};
    // SQLite keeps the setting past a rollback; a server ends it with the transaction.
    struct Loud {
        // Its destructor also runs when a StoreError leaves this function, which is before the
        // caller rolls back.
        QSqlDatabase db;
        ~Loud()
        {
            if (dialectOf(db) == SqlDialect::SQLite) setHistoryQuiet(db, false, nullptr);
        }
    } loud{e.db};
    storeItems(e, edited);
    // Items without a conflict may have been written by now. The error makes the caller roll them
    // back, so no part of a conflicting edit stays.
    if (!e.conflicts.isEmpty()) {
        if (conflicts) *conflicts = e.conflicts;
        throw StoreError{conflictText(e.conflicts)};
    }
    const HistoryContext context = db.historyContext();
    // All entries of one store carry the same number: if P-101 becomes P-102 and a description
    // changes too, both entries are listed under P-102.
    const QString tagNo = e.tagNoChanged ? e.tagNo : e.stored.value(QStringLiteral("TAG_NO#0"));
    for (HistoryChange &change : e.changes) {
        // The edited component, also where the change went to a nozzle's or run's record; item and
        // targetKey then name the entry.
        change.keytag = keytag;
        change.tagNo = tagNo;
        change.target = QStringLiteral("component");
        change.operation = QStringLiteral("update");
        // A change that cannot be recorded may not be kept either, so a failure here refuses the
        // whole store.
        if (!recordChange(e.db, context, change, &why))
            throw StoreError{QStringLiteral("the project's history cannot be written (%1)").arg(why)};
    }
    if (dialectOf(e.db) == SqlDialect::SQLite) setHistoryQuiet(e.db, false, nullptr);
}

QString whoOf(const QString &keytag, const host::Variables &handedOut)
{
    // The number as the edit began, not the one it gives, so that a refused renumbering is
    // reported under the number still in force.
    const QString tagNo = itemValues(handedOut).value(QStringLiteral("TAG_NO#0"));
    return tagNo.isEmpty() ? QStringLiteral("[%1]").arg(keytag) : QStringLiteral("%1 [%2]").arg(tagNo, keytag);
}

// One component's part of a store, inside the caller's transaction; raises StoreError.
void storeOne(ProjectDatabase &db, const StoreEdit &edit, StoreResult &result)
{
    storeInTransaction(db, edit.keytag, itemValues(*edit.handedOut), *edit.edited, &result.conflicts);
}

} // namespace

StoreResult storeChanges(ProjectDatabase &db, const QString &keytag, const host::Variables &handedOut,
                         const host::Variables &edited)
{
    return storeManyChanges(db, {StoreEdit{keytag, &handedOut, &edited}});
}

StoreResult storeManyChanges(ProjectDatabase &db, const QList<StoreEdit> &edits, int *failedAt,
                             const std::function<bool(qsizetype, qsizetype)> &progress)
{
    StoreResult result;
    // Index of the component being stored, or -1 while a failure would belong to none of them;
    // refuse() words its message by it and passes it on in failedAt.
    int at = -1;
    auto refuse = [&](const QString &why) {
        const auto who = [&](int n) { return whoOf(edits[n].keytag, *edits[n].handedOut); };
        if (edits.size() == 1)
            result.error = QStringLiteral("The changes to %1 were not stored: %2").arg(who(0), why);
        else if (at >= 0)
            result.error = QStringLiteral("Nothing of the %1 components was stored: the changes to %2: %3")
                               .arg(edits.size())
                               .arg(who(at), why);
        else
            result.error = QStringLiteral("Nothing of the %1 components was stored: %2").arg(edits.size()).arg(why);
        diagnostics().add(QStringLiteral("Component store: ") + result.error);
        if (failedAt) *failedAt = at;
        return result;
    };
    if (edits.size() == 1) at = 0;
    if (!db.isOpen()) return refuse(QStringLiteral("the project is not open"));
    try {
        // If this fails, no transaction was begun, so the handler refuses without a rollback.
        db.BeginTrans();
    } catch (const automation::AutomationError &e) {
        return refuse(e.description());
    }
    try {
        const auto goOn = [&](qsizetype done) {
            // Three edits give the calls 0, 1, 2 and 3 of 3. The last comes before the commit, so
            // cancelling there still undoes everything.
            if (progress && !progress(done, edits.size())) {
                // A cancelled store is no component's fault, so none is named as the one that
                // failed.
                at = -1;
                throw StoreError{QStringLiteral("the store was cancelled")};
            }
        };
        for (at = 0; at < edits.size(); ++at) {
            goOn(at);
            // All edits share one transaction, and each is compared with what the earlier ones
            // wrote. If the first turns "4" into "6" and the second, begun at "4", gives "8" for
            // the same item, the second is a conflict and neither is kept.
            storeOne(db, edits[at], result);
        }
        at = -1;
        goOn(edits.size());
        // A failing commit concerns the whole batch, unless the batch is a single component.
        at = edits.size() == 1 ? 0 : -1;
        db.CommitTrans();
    } catch (const StoreError &e) {
        db.RollbackTrans();
        return refuse(e.text);
    } catch (const automation::AutomationError &e) {
        db.RollbackTrans();
        return refuse(e.description());
    }
    if (failedAt) *failedAt = -1;
    result.ok = true;
    return result;
}

bool storeChangesInTransaction(ProjectDatabase &db, const QString &keytag, const host::Variables &handedOut,
                               const host::Variables &edited, QString *error)
{
    try {
        // Begins, commits and rolls back nothing. On false some items may already be written, so
        // the caller has to roll its transaction back. Conflicts are reported in the error text
        // only.
        storeInTransaction(db, keytag, itemValues(handedOut), edited, nullptr);
        return true;
    } catch (const StoreError &e) {
        if (error) *error = e.text;
    } catch (const automation::AutomationError &e) {
        if (error) *error = e.description();
    }
    return false;
}

StoreResult storeChangesTogether(ProjectDatabase &db, const QList<ComponentEdit> &edits,
                                 const std::function<bool(qsizetype, qsizetype)> &progress)
{
    QList<StoreEdit> stores;
    stores.reserve(edits.size());
    // The pointers are borrowed from `edits`, which outlives the call. Both lists of each edit
    // must be set, because the store dereferences them unchecked.
    for (const ComponentEdit &edit : edits) stores << StoreEdit{edit.keytag, edit.handedOut.get(), edit.edited.get()};
    return storeManyChanges(db, stores, nullptr, progress);
}

host::VariablesPtr ComponentStore::open(const QString &keytag, QString *error)
{
    host::VariablesPtr list = buildDataList(db_, keytag, error);
    // The caller edits the returned list in place; a deep copy, nested entries included, keeps the
    // starting point of the comparison unchanged.
    if (list) handedOut_.insert(keytag, deepCopy(*list));
    return list;
}

StoreResult ComponentStore::store(const QString &keytag, const host::Variables &edited)
{
    const host::VariablesPtr from = handedOut_.value(keytag);
    if (!from) {
        StoreResult refused;
        refused.error = QStringLiteral("The changes to [%1] were not stored: no edit of it was begun").arg(keytag);
        return refused;
    }
    // A refused store leaves the handed-out copy as it was, so the edit can be tried again or laid
    // over fresh values by reapply().
    StoreResult result = storeChanges(db_, keytag, *from, edited);
    if (!result.ok) return result;
    // The next store of this component starts from what the project holds now (a tag code made afresh).
    if (const host::VariablesPtr now = buildDataList(db_, keytag))
        handedOut_.insert(keytag, now);
    else
        handedOut_.remove(keytag);
    // The changes are committed by now, so the result stays ok even if the list could not be
    // rebuilt; the component must then be opened again before its next store.
    return result;
}

host::VariablesPtr ComponentStore::reapply(const QString &keytag, const host::Variables &edited, QString *error)
{
    // Fetched before the entry is replaced below, since the old starting point is what tells which
    // items the edit changed.
    const host::VariablesPtr from = handedOut_.value(keytag);
    host::VariablesPtr now = buildDataList(db_, keytag, error);
    if (!now) return nullptr;
    // From here on the edit counts as begun with the present values. Began with "4", project now
    // "6", edit "8": the list returned shows "8", and the next store compares against "6" and
    // finds no conflict.
    handedOut_.insert(keytag, deepCopy(*now));
    if (!from) return now;
    const ItemValues before = itemValues(*from);

    // Lay every item this edit changed over the fresh list, matched by path; items the fresh list lacks
    // are added to its level.
    std::function<void(const host::Variables &, const host::VariablesPtr &, const QString &)> lay =
        [&](const host::Variables &mine, const host::VariablesPtr &into, const QString &prefix) {
            // Two counters, because the lists are walked separately and may differ in their items.
            ItemPaths paths(prefix), intoPaths(prefix);
            QHash<QString, host::ItemPtr> byPath;
            for (const host::ItemPtr &item : into->items()) byPath.insert(intoPaths.next(item->name()), item);
            for (const host::ItemPtr &item : mine.items()) {
                const QString path = paths.next(item->name());
                const Variant v = item->value();
                const host::ItemPtr target = byPath.value(path);
                if (v.isObject()) {
                    const auto nested = std::dynamic_pointer_cast<host::Variables>(v.toObject());
                    const auto targetList = target && target->value().isObject()
                                                ? std::dynamic_pointer_cast<host::Variables>(target->value().toObject())
                                                : nullptr;
                    if (nested && targetList)
                        lay(*nested, targetList, path + QLatin1Char('/'));
                    else if (!target && nested)
                        into->add(item->name(), Variant(deepCopy(*nested)));
                    // Nested lists are merged item by item or added as a copy, so the result
                    // shares no list with `edited`.
                    continue;
                }
                // An item the edit left alone keeps the fresh value, including one that another
                // program changed meanwhile.
                if (comparedText(v) == before.value(path)) continue;
                if (target)
                    target->setValue(v);
                else
                    into->add(item->name(), v);
            }
        };
    lay(edited, now, QString());
    return now;
}

} // namespace hostkit
