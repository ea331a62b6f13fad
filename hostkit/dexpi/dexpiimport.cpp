// Matching what a file holds with the project, and writing it in one transaction.
#include "hostkit/dexpi/dexpiimport.h"

#include "hostkit/boundtext.h"
#include "hostkit/componentsql.h"
#include "hostkit/dexpi/dexpimapping.h"
#include "hostkit/dexpi/dexpiread.h"
#include "hostkit/dexpi/projectrecords.h"
#include "hostkit/history.h"
#include "hostkit/statements.h"
#include "hostkit/tagformat.h"
#include "hostkit/transactions.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QVariant>
#include <algorithm>
#include <numeric>
#include <optional>

namespace hostkit::dexpi {

using store::StoreError;

// Brings the components of an exchange file into a project: the file is parsed, each item is
// matched with a component or given a new keytag, and references are rewritten from file ids to
// keytags. From this comes a plan of additions, changes and untouched components, which a dry run
// returns as it is. Otherwise the plan is carried out in one transaction, along with the table of
// DEXPI ids, the keytag counter and the history entries. The items, their work entries and the
// plan entries share one index, and an error on the way rolls the whole import back.
int ImportResult::count(PlanEntry::Action a) const
{
    int n = 0;
    for (const PlanEntry &e : entries) n += e.action == a ? 1 : 0;
    return n;
}

// One line for each component, then one for each skipped thing, such as: change PUMP "P-101"
// without its quotes, the file's id in brackets, a colon and the changes parted by semicolons. A
// component without changes ends after the bracket.
QString ImportResult::text() const
{
    QString out;
    for (const PlanEntry &e : entries) {
        const char *verb = e.action == PlanEntry::Action::Add      ? "add"
                           : e.action == PlanEntry::Action::Change ? "change"
                                                                   : "leave";
        // All values are given in one call, so a tag number that has %2 in it is not itself taken
        // for a placeholder.
        out += QStringLiteral("%1 %2 %3 [%4]")
                   .arg(QLatin1String(verb), e.tagType, e.tagNo.isEmpty() ? QStringLiteral("(no tag number)") : e.tagNo,
                        e.dexpiId);
        if (!e.changes.isEmpty()) out += QStringLiteral(": ") + e.changes.join(QStringLiteral("; "));
        out += QLatin1Char('\n');
    }
    for (const QString &s : skipped) out += QStringLiteral("skip ") + s + QLatin1Char('\n');
    return out;
}

namespace {

// The null carries a text type so that the database gets a NULL parameter of the right kind rather
// than an empty text.
QVariant nullIfEmpty(const QString &s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); }

QString quoted(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// One item of the file on its way into the project: the item as read, the keytag settled for it,
// and the component it updates. `existing` is null for a new component and otherwise points into
// the list of records read at the start, which must stay in place.
struct Work {
    Incoming in;
    QString key;
    const Record *existing = nullptr;
};

// A missing old value is recorded as null, which keeps "there was nothing" apart from "there was
// an empty text".
automation::Variant textOrNull(const QString *text)
{
    return text ? automation::Variant(*text) : automation::Variant::null();
}

// What an import writes, as the project's history records it: the register's columns as the register's
// own recording names them, the fields the component store writes by their data-list path (so an undo puts
// them back through the store), everything else by its column or field name only.
class ImportHistory {
public:
    void reg(const Record &r, const QString &column, const QString *old, const QString &now, bool added)
    {
        add(r, column, old, now, QStringLiteral("tag_reg"), r.keytag, added);
    }
    void component(const Record &r, const QString &item, const QString &key, const QString *old, const QString &now,
                   bool added)
    {
        add(r, item, old, now, QStringLiteral("component"), key, added);
    }
    // The item shown to the user keeps the field's spelling and a # for read-only ones, while the
    // key is in upper case. An ordinary field Size is recorded under "SIZE#0", a read-only one as
    // item "#Size" under plain "SIZE".
    void field(const Record &r, const StoredField &f, const QString *old, bool added)
    {
        const QString upper = f.name.toUpper();
        // The store leaves read-only fields and the previous tag number alone: no path an undo could use.
        const bool stored = !f.readOnly && upper != QLatin1String("PREV_TAG");
        component(r, (f.readOnly ? QStringLiteral("#") : QString()) + f.name,
                  stored ? upper + QStringLiteral("#0") : upper, old, f.value, added);
    }
    void links(const Record &r, const QString *old, const QString &now, bool added)
    {
        add(r, QStringLiteral("links"), old, now, QStringLiteral("component_link"), r.keytag, added);
    }
    // Up to this call the changes are only collected in memory. It has to run inside the import's
    // transaction, so that the data and its history are kept or lost together.
    bool record(const QSqlDatabase &db, const HistoryContext &context, QString *error) const
    {
        return recordChanges(db, context, changes_, error);
    }

private:
    // The record passed in must already have its final keytag and its new tag number, as both are
    // copied into the entry here.
    void add(const Record &r, const QString &item, const QString *old, const QString &now, const QString &target,
             const QString &key, bool added)
    {
        HistoryChange c;
        c.keytag = r.keytag;
        c.tagNo = r.tagNo;
        c.item = item;
        c.oldValue = textOrNull(old);
        c.newValue = automation::Variant(now);
        c.target = target;
        c.targetKey = key;
        c.operation = added ? QStringLiteral("insert") : QStringLiteral("update");
        changes_ << c;
    }
    QList<HistoryChange> changes_;
};

// Puts all links into one text, in their order, so the same links in another order count as a
// change. RUN to K000004 and NEQUIP FROM K000002 give the two parts joined by a comma; without a
// direction two spaces stand between kind and target.
QString linksText(const QList<StoredLink> &links)
{
    QStringList out;
    for (const StoredLink &l : links) out << l.kind + QLatin1Char(' ') + l.direction + QLatin1Char(' ') + l.target;
    return out.join(QStringLiteral(", "));
}

} // namespace

ImportResult importDexpi(ProjectDatabase &db, const QByteArray &data, const QString &fileName, bool dryRun)
{
    ImportResult result;
    // Parsing comes before any access to the database, so a file that cannot be read costs no
    // transaction.
    ReadResult read = readDexpi(data, fileName);
    if (!read.ok) {
        result.error = read.error;
        return result;
    }
    // Kept in the result even if the import fails later; only the plan entries are cleared then.
    result.skipped = read.skipped;
    if (!db.isOpen()) {
        result.error = QStringLiteral("the project is not open");
        return result;
    }
    const Mapping &m = Mapping::builtIn();
    const QSqlDatabase c = db.connection();
    QString why;
    // The whole import is one edit of the project's history.
    std::optional<ProjectDatabase::Edit> edit;
    if (!dryRun) {
        edit.emplace(db);
        if (!db.prepareWrite(&why)) {
            result.error = QStringLiteral("the project cannot be written: ") + why;
            return result;
        }
    }
    // A dry run opens no transaction and only reads.
    if (!dryRun && !beginWrite(c, &why)) {
        result.error = QStringLiteral("the project cannot be written: ") + why;
        return result;
    }
    // The import records what it writes itself; the register's own recording would give it twice.
    // SQLite keeps the setting past the transaction, a server ends it there.
    struct Loud {
        QSqlDatabase db;
        bool on = false;
        ~Loud()
        {
            // An error is ignored here, since a destructor has no result to put it in.
            if (on && dialectOf(db) == SqlDialect::SQLite) setHistoryQuiet(db, false, nullptr);
        }
    } loud{c};
    if (!dryRun) {
        // Set before the call, so the guard also acts when switching the recording off fails
        // halfway.
        loud.on = true;
        if (!setHistoryQuiet(c, true, &why)) {
            rollbackWrite(c);
            result.error = QStringLiteral("the project's history cannot be written (%1)").arg(why);
            return result;
        }
    }
    // Builds an error that leads to the place in the file, in the form "plant.xml:12: <Equipment>:
    // text". It returns the error and leaves the throwing to the caller.
    auto failAt = [&](const Incoming &in, const QString &text) {
        return StoreError{QStringLiteral("%1:%2: <%3>: %4").arg(fileName).arg(in.line).arg(in.element, text)};
    };
    try {
        // Read after the transaction has begun, so the comparison and the writing work on the same
        // state of the project.
        const QList<Record> present = readRecords(c);
        QHash<QString, const Record *> byKey;
        QHash<QString, QString> keyOfTag; // tag type + tag number -> keytag
        for (const Record &r : present) {
            byKey.insert(r.keytag, &r);
            // The line break between type and number keeps "AB" with "C1" apart from "A" with
            // "BC1". Components without a tag number are left out, because many of them may exist
            // side by side.
            if (!r.tagNo.isEmpty()) keyOfTag.insert(r.tagType + QLatin1Char('\n') + r.tagNo, r.keytag);
        }
        const QHash<QString, QString> ids = readIds(c);
        QHash<QString, QString> keyOfId;
        for (auto it = ids.cbegin(); it != ids.cend(); ++it) keyOfId.insert(it.value(), it.key());
        const QHash<QString, QString> formats = readTagFormats(c);

        // Keytags in use anywhere in these three tables, which can be more than the records read
        // above. A new component must not be given one of them.
        QSet<QString> taken;
        for (const QString &table :
             {QStringLiteral("tag_reg"), QStringLiteral("component"), QStringLiteral("stream")}) {
            QSqlQuery q = store::run(c, QStringLiteral("SELECT KEYTAG FROM %1").arg(table));
            while (q.next()) taken.insert(q.value(0).toString());
        }
        // The last number handed out for a keytag; it stays 0 when the project has no counter row
        // yet.
        qint64 counter = 0;
        {
            QSqlQuery q = store::run(c, QStringLiteral("SELECT LAST_ID FROM id_counter WHERE NAME = 'KEYTAG'"));
            if (q.next()) counter = q.value(0).toLongLong();
        }
        const qint64 counterBefore = counter;
        static const QRegularExpression ourKey(QStringLiteral("^K\\d{6}$"));

        // Which component each item is: the one with its id from an earlier import, the one whose keytag
        // it is (a file this project exported), or a new one.
        // Keytags are only known within their project: a file of another project names other components.
        const bool sameProject = !read.project.isEmpty() && read.project == db.projectId();
        QList<Work> work;
        QHash<QString, QString> keyOfFileId;
        QSet<QString> claimed;
        for (const Incoming &in : read.items) {
            // Until its final keytag is set further down, the record's keytag field holds the id
            // from the file.
            Work w{in, {}, nullptr};
            const QString id = in.record.keytag;
            QString key = keyOfId.value(id);
            // A component that has a DEXPI id is exported under that id, not under its keytag. A
            // keytag in the file therefore names only a component without one, hence the last
            // test.
            if (key.isEmpty() && sameProject && byKey.contains(id) && !ids.contains(id)) key = id;
            // A match is given up when the component no longer exists, has another tag type, or
            // was already taken by an earlier item. The item then becomes a new component instead
            // of changing the wrong one.
            if (!key.isEmpty()
                && (!byKey.contains(key) || byKey.value(key)->tagType != in.record.tagType || claimed.contains(key)))
                key.clear();
            if (key.isEmpty()) {
                // An id that has the form of our keytags and is free is kept, so components copied
                // into another project can hold on to their keytags.
                if (ourKey.match(id).hasMatch() && !taken.contains(id))
                    key = id;
                else {
                    // The counter moves on until it meets a free number: from 41, with K000042
                    // already taken, it gives K000043. Keys kept from the file do not move the
                    // counter, which is why the test is needed.
                    do key = QStringLiteral("K%1").arg(++counter, 6, 10, QLatin1Char('0'));
                    while (taken.contains(key));
                }
                // Reserved at once, or a later item could be given the same key.
                taken.insert(key);
            } else {
                w.existing = byKey.value(key);
            }
            claimed.insert(key);
            w.key = key;
            keyOfFileId.insert(id, key);
            // Exactly one entry is added for each item, in file order. The code below uses the
            // position in `work` to find the original item and the plan entry.
            work.append(w);
        }
        // Turns an id from the file into a keytag. The file's own items come first, then ids known
        // from earlier imports, then keytags of the project; the result is empty when nothing
        // fits. It works only once every item has its key.
        auto resolve = [&](const QString &id) -> QString {
            if (const auto it = keyOfFileId.constFind(id); it != keyOfFileId.constEnd()) return *it;
            if (const auto it = keyOfId.constFind(id); it != keyOfId.constEnd()) return *it;
            if (byKey.contains(id) || taken.contains(id)) return id;
            return {};
        };

        QSet<QString> tagsInFile;
        // A second pass, because a parent, link or reference may name an item that comes later in
        // the file.
        for (Work &w : work) {
            Record &r = w.in.record;
            r.keytag = w.key;
            // A parent that cannot be found becomes empty, and the component is stored without
            // one.
            if (!r.parent.isEmpty()) r.parent = resolve(r.parent);
            QList<StoredLink> links;
            for (StoredLink l : r.links) {
                const QString target = l.target;
                l.target = resolve(target);
                // A link without a target is dropped and reported, but does not stop the import.
                // The message takes the item's id from read.items, since the working copy already
                // has its new keytag.
                if (l.target.isEmpty()) {
                    result.skipped.append(QStringLiteral("line %1: the %2 link of [%3] to [%4]: that item becomes no "
                                                         "component and is not in the project")
                                              .arg(w.in.line)
                                              .arg(l.kind, read.items.at(&w - work.data()).record.keytag, target));
                    continue;
                }
                links.append(l);
            }
            r.links = links;
            // Unlike a link, a reference that cannot be resolved keeps its text as it came from
            // the file.
            for (StoredField &f : r.fields)
                if (m.isReference(f.name) && !f.value.isEmpty())
                    if (const QString k = resolve(f.value); !k.isEmpty()) f.value = k;
            // When the file gives no tag code, it is worked out anew for a new component or a
            // changed tag number. With the same number the stored code stays, even if it differs
            // from what the format would give.
            if (!w.in.tagCodeGiven && (!w.existing || w.existing->tagNo != r.tagNo))
                r.tagCode = TagFormat{formats.value(r.tagType)}.tagCode(r.tagType, r.tagNo);
            else if (!w.in.tagCodeGiven)
                r.tagCode = w.existing->tagCode;
            // Silence in the file is not an order to clear the description; only one that is given
            // replaces the stored text.
            if (!w.in.descriptionGiven && w.existing) r.description = w.existing->description;
            if (!r.tagNo.isEmpty()) {
                const QString tag = r.tagType + QLatin1Char('\n') + r.tagNo;
                // Tag numbers must be unique within a tag type, and this finds two items of the
                // file that claim the same one.
                if (tagsInFile.contains(tag))
                    throw failAt(w.in, QStringLiteral("the tag number %1 of tag type %2 is given twice")
                                           .arg(quoted(r.tagNo), r.tagType));
                tagsInFile.insert(tag);
                const QString holder = keyOfTag.value(tag);
                // A number held in the project is in the way only if its holder is not in the file
                // too. If the file swaps P-1 and P-2 between two components, both holders are
                // claimed and the swap passes; if a claimed holder keeps its number, the test for
                // doubles above finds the clash.
                if (!holder.isEmpty() && holder != w.key && !claimed.contains(holder))
                    throw failAt(w.in, QStringLiteral("the tag number %1 of tag type %2 is already held by another "
                                                      "component of the project [%3]")
                                           .arg(quoted(r.tagNo), r.tagType, holder));
            }
        }

        // The plan.
        for (const Work &w : work) {
            const Record &r = w.in.record;
            PlanEntry e;
            e.tagType = r.tagType;
            e.tagNo = r.tagNo;
            // The address difference is the item's index; the id is taken from the untouched
            // original, as the working copy has its keytag by now.
            e.dexpiId = read.items.at(&w - work.constData()).record.keytag;
            e.keytag = w.key;
            if (!w.existing) {
                e.action = PlanEntry::Action::Add;
            } else {
                const Record &o = *w.existing;
                // Adds a line such as TAG_NO: "P-1" -> "P-2", and nothing when both values are the
                // same.
                auto differs = [&](const QString &what, const QString &a, const QString &b) {
                    if (a != b) e.changes << QStringLiteral("%1: %2 -> %3").arg(what, quoted(a), quoted(b));
                };
                differs(QStringLiteral("TAG_NO"), o.tagNo, r.tagNo);
                differs(QStringLiteral("TAG_CODE"), o.tagCode, r.tagCode);
                differs(QStringLiteral("description"), o.description, r.description);
                // The status and the read-only flag count only when ownFile is set. The writing
                // below follows the same rule and otherwise keeps the stored values, so plan and
                // result agree.
                if (w.in.ownFile) {
                    differs(QStringLiteral("Proj_stat"), o.projStat, r.projStat);
                    differs(QStringLiteral("tag number read-only"), o.tagNoReadOnly ? "yes" : "no",
                            r.tagNoReadOnly ? "yes" : "no");
                }
                differs(QStringLiteral("parent"), o.parent, r.parent);
                // Goes through the fields of the file only. A field the project has and the file
                // lacks is neither reported nor removed.
                for (const StoredField &f : r.fields) {
                    const StoredField *had = o.field(f.name);
                    if (!had)
                        e.changes << QStringLiteral("%1: new %2").arg(f.name, quoted(f.value));
                    else if (had->value != f.value || had->readOnly != f.readOnly)
                        differs(f.name, had->value, f.value);
                }
                // Without links in the file the stored ones stay; this test has to match the one
                // before the links are replaced below.
                if (w.in.linksGiven) {
                    auto text = [](const QList<StoredLink> &links) {
                        QStringList out;
                        for (const StoredLink &l : links)
                            out << l.kind + QLatin1Char(' ') + l.direction + QLatin1Char(' ') + l.target;
                        return out.join(QStringLiteral(", "));
                    };
                    differs(QStringLiteral("links"), text(o.links), text(r.links));
                }
                e.action = e.changes.isEmpty() ? PlanEntry::Action::Leave : PlanEntry::Action::Change;
            }
            result.entries.append(e);
        }

        // A dry run ends with the plan just made; everything that changes the project is inside
        // this block.
        if (!dryRun) {
            // The table of DEXPI ids comes into being with the first import into a project. Both
            // of its columns are unique, so one component has one id and one id names one
            // component.
            if (!hasIdTable(c)) {
                // Not prepared: a server does not prepare a table's creation.
                const QString create =
                    QStringLiteral("CREATE TABLE %1 (KEYTAG TEXT PRIMARY KEY, DEXPI_ID TEXT NOT NULL UNIQUE)")
                        .arg(IdTable);
                QSqlQuery q(c);
                noteStatement(create);
                if (!q.exec(create)) throw StoreError{create + QStringLiteral(" -- ") + q.lastError().text().trimmed()};
            }
            // New components are placed behind the present ones; an empty table gives 0, so the
            // first one gets 1.
            qint64 seq = 0;
            {
                QSqlQuery q = store::run(c, QStringLiteral("SELECT COALESCE(MAX(SEQ), 0) FROM component"));
                if (q.next()) seq = q.value(0).toLongLong();
            }
            // Prepared once and used for every row, which saves parsing the same statement for
            // each field of each component.
            QSqlQuery addTag(c), addComponent(c), addField(c), addLink(c), setField(c), addId(c);
            auto prepare = [&](QSqlQuery &q, const QString &sql) {
                if (!q.prepare(sql)) throw StoreError{sql + QStringLiteral(" -- ") + q.lastError().text()};
            };
            prepare(addTag, QStringLiteral("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE, TAG_CODE, DESCRIPTION, "
                                           "PROJ_ID) VALUES (?, ?, ?, ?, ?, ?)"));
            prepare(addComponent,
                    QStringLiteral("INSERT INTO component (KEYTAG, TAG_TYPE, PARENT_KEYTAG, SEQ, PROJ_STAT, "
                                   "TAG_NO_READONLY) VALUES (?, ?, ?, ?, ?, ?)"));
            prepare(addField, QStringLiteral("INSERT INTO component_field (KEYTAG, SEQ, NAME, VALUE, READ_ONLY) "
                                             "VALUES (?, ?, ?, ?, ?)"));
            prepare(addLink, QStringLiteral("INSERT INTO component_link (KEYTAG, KIND, SEQ, TARGET, DIRECTION) "
                                            "VALUES (?, ?, ?, ?, ?)"));
            // The name is compared without regard to case, and its stored spelling is not changed.
            prepare(setField, QStringLiteral("UPDATE component_field SET VALUE = ?, READ_ONLY = ? WHERE KEYTAG = ? "
                                             "AND upper(NAME) = upper(?)"));
            prepare(addId, QStringLiteral("INSERT INTO %1 (KEYTAG, DEXPI_ID) VALUES (?, ?)").arg(IdTable));
            // The values are bound by position, so each list must follow the order of the question
            // marks in its statement.
            auto exec = [](QSqlQuery &q, const QVariantList &values) {
                for (int i = 0; i < values.size(); ++i) bindText(q, i, values[i]);
                if (!q.exec())
                    throw StoreError{q.lastQuery() + QStringLiteral(" -- ") + q.lastError().text().trimmed()};
            };
            // Numbers the links separately for each kind: RUN, NEQUIP, RUN get 1, 1, 2. As the
            // count starts at 1, older links of the component must be gone before this is called.
            auto writeLinks = [&](const Record &r) {
                QHash<QString, int> linkSeq;
                for (const StoredLink &l : r.links)
                    exec(addLink, {r.keytag, l.kind, ++linkSeq[l.kind], l.target, nullIfEmpty(l.direction)});
            };
            const QString projectId = db.projectId();
            // New components are placed in the order of the project they came from, where the file says it.
            QList<qsizetype> writing(work.size());
            std::iota(writing.begin(), writing.end(), 0);
            // Items with a known position come first in rising order, the others follow as they
            // stand in the file, which needs a stable sort. Positions 0, 3 and 1 are written as 1,
            // 3, 0.
            std::stable_sort(writing.begin(), writing.end(), [&](qsizetype a, qsizetype b) {
                const qint64 x = work.at(a).in.order, y = work.at(b).in.order;
                return x > 0 && (y == 0 || x < y);
            });
            ImportHistory history;
            for (const qsizetype i : writing) {
                const Work &w = work.at(i);
                const Record &r = w.in.record;
                const PlanEntry &e = result.entries.at(i);
                const QString dexpiId = e.dexpiId;
                if (!w.existing) {
                    exec(addTag, {r.keytag, r.tagNo, r.tagType, r.tagCode, r.description, nullIfEmpty(projectId)});
                    // The parent is stored as NULL when there is none. The sequence number rises
                    // with each new component, so the sorted order above becomes the placing
                    // order.
                    exec(addComponent,
                         {r.keytag, r.tagType,
                          r.parent.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r.parent), ++seq,
                          r.projStat, r.tagNoReadOnly ? 1 : 0});
                    int fieldSeq = 0;
                    for (const StoredField &f : r.fields)
                        exec(addField, {r.keytag, ++fieldSeq, f.name, f.value, f.readOnly ? 1 : 0});
                    writeLinks(r);
                    // A new component is recorded value by value with no old value, parent and
                    // links only where it has them.
                    history.reg(r, QStringLiteral("TAG_NO"), nullptr, r.tagNo, true);
                    history.reg(r, QStringLiteral("TAG_TYPE"), nullptr, r.tagType, true);
                    history.reg(r, QStringLiteral("TAG_CODE"), nullptr, r.tagCode, true);
                    history.reg(r, QStringLiteral("DESCRIPTION"), nullptr, r.description, true);
                    history.component(r, QStringLiteral("Proj_stat"), QStringLiteral("PROJ_STAT#0"), nullptr,
                                      r.projStat, true);
                    if (!r.parent.isEmpty())
                        history.component(r, QStringLiteral("PARENT_KEYTAG"), QStringLiteral("PARENT_KEYTAG"), nullptr,
                                          r.parent, true);
                    for (const StoredField &f : r.fields) history.field(r, f, nullptr, true);
                    if (!r.links.isEmpty()) history.links(r, nullptr, linksText(r.links), true);
                    // An id that named a component of another tag type now names this one.
                    store::run(c, QStringLiteral("DELETE FROM %1 WHERE DEXPI_ID = ?").arg(IdTable), {dexpiId});
                    exec(addId, {r.keytag, dexpiId});
                    continue;
                }
                // Either column could already hold one of the two values, in different rows, so
                // both are cleared before the insert. This comes before the test for unchanged
                // components, so that a component matched by its keytag is also known by its id
                // next time.
                if (ids.value(r.keytag) != dexpiId) {
                    store::run(c, QStringLiteral("DELETE FROM %1 WHERE KEYTAG = ? OR DEXPI_ID = ?").arg(IdTable),
                               {r.keytag, dexpiId});
                    exec(addId, {r.keytag, dexpiId});
                }
                if (e.action == PlanEntry::Action::Leave) continue;
                const Record &o = *w.existing;
                const QString projStat = w.in.ownFile ? r.projStat : o.projStat;
                const bool tagNoReadOnly = w.in.ownFile ? r.tagNoReadOnly : o.tagNoReadOnly;
                // The old value is passed by address, since a null pointer would mean that there
                // was none.
                auto regChange = [&](const char *column, const QString &old, const QString &now) {
                    if (old != now) history.reg(r, QLatin1String(column), &old, now, false);
                };
                regChange("TAG_NO", o.tagNo, r.tagNo);
                regChange("TAG_CODE", o.tagCode, r.tagCode);
                regChange("DESCRIPTION", o.description, r.description);
                if (projStat != o.projStat)
                    history.component(r, QStringLiteral("Proj_stat"), QStringLiteral("PROJ_STAT#0"), &o.projStat,
                                      projStat, false);
                if (tagNoReadOnly != o.tagNoReadOnly) {
                    const QString was = o.tagNoReadOnly ? QStringLiteral("1") : QStringLiteral("0");
                    history.component(r, QStringLiteral("TAG_NO_READONLY"), QStringLiteral("TAG_NO_READONLY"), &was,
                                      tagNoReadOnly ? QStringLiteral("1") : QStringLiteral("0"), false);
                }
                if (o.parent != r.parent)
                    history.component(r, QStringLiteral("PARENT_KEYTAG"), QStringLiteral("PARENT_KEYTAG"), &o.parent,
                                      r.parent, false);
                // All three columns are written whether they changed or not; the history above has
                // only those that did.
                store::run(
                    c, QStringLiteral("UPDATE tag_reg SET TAG_NO = ?, TAG_CODE = ?, DESCRIPTION = ? WHERE KEYTAG = ?"),
                    {r.tagNo, r.tagCode, r.description, r.keytag});
                store::run(c,
                           QStringLiteral("UPDATE component SET PARENT_KEYTAG = ?, PROJ_STAT = ?, TAG_NO_READONLY = ? "
                                          "WHERE KEYTAG = ?"),
                           {r.parent.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r.parent), projStat,
                            tagNoReadOnly ? 1 : 0, r.keytag});
                // -1 means that the highest number has not been read yet. It is fetched at the
                // first new field only: with 7 as the highest, new fields get 8, 9 and so on.
                qint64 fieldSeq = -1;
                for (const StoredField &f : r.fields) {
                    const StoredField *had = o.field(f.name);
                    if (had && had->value == f.value && had->readOnly == f.readOnly) continue;
                    if (!had || had->value != f.value) history.field(r, f, had ? &had->value : nullptr, false);
                    if (had) {
                        exec(setField, {f.value, f.readOnly ? 1 : 0, r.keytag, f.name});
                        continue;
                    }
                    if (fieldSeq < 0) {
                        QSqlQuery q = store::run(
                            c, QStringLiteral("SELECT COALESCE(MAX(SEQ), 0) FROM component_field WHERE KEYTAG = ?"),
                            {r.keytag});
                        fieldSeq = q.next() ? q.value(0).toLongLong() : 0;
                    }
                    exec(addField, {r.keytag, ++fieldSeq, f.name, f.value, f.readOnly ? 1 : 0});
                }
                if (w.in.linksGiven) {
                    const QString was = linksText(o.links), now = linksText(r.links);
                    if (was != now) history.links(r, &was, now, false);
                    // The links are replaced as a whole, because their numbers and order may have
                    // changed along with their targets.
                    store::run(c, QStringLiteral("DELETE FROM component_link WHERE KEYTAG = ?"), {r.keytag});
                    writeLinks(r);
                }
            }
            // Written back once, after all keys are handed out, and only if a new number was
            // drawn.
            if (counter != counterBefore) {
                QSqlQuery q =
                    store::run(c, QStringLiteral("UPDATE id_counter SET LAST_ID = ? WHERE NAME = 'KEYTAG'"), {counter});
                // No row touched means that the project has no counter yet, so it is created with
                // the number reached.
                if (q.numRowsAffected() == 0)
                    store::run(c, QStringLiteral("INSERT INTO id_counter (NAME, LAST_ID) VALUES ('KEYTAG', ?)"),
                               {counter});
            }
            // Still inside the transaction: if the history cannot be written, the throw takes the
            // imported data back as well.
            if (!history.record(c, db.historyContext(), &why))
                throw StoreError{QStringLiteral("the project's history cannot be written (%1)").arg(why)};
            if (!commitWrite(c, &why)) throw StoreError{QStringLiteral("the import cannot be committed: ") + why};
            // Set only after the commit has succeeded, so it does not claim a write that was
            // rolled back.
            result.written = true;
        }
    } catch (const StoreError &e) {
        // Takes back all that was done since beginWrite, including the id table if it was created
        // here. The entries are cleared because the plan they describe was not carried out.
        if (!dryRun) rollbackWrite(c);
        result.entries.clear();
        result.error = e.text;
        return result;
    }
    // Also true for a dry run; whether the project was changed is told by `written`.
    result.ok = true;
    return result;
}

// The whole file is read into memory, and its path becomes the name that error messages start
// with.
ImportResult importDexpiFile(ProjectDatabase &db, const QString &path, bool dryRun)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ImportResult r;
        r.error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return r;
    }
    return importDexpi(db, file.readAll(), path, dryRun);
}

} // namespace hostkit::dexpi
