#pragma once
// The host's side of an edit: the data list it builds from a component's stored record, and the write-back
// of an edited data list. A component's record is its tag register row, its row in `component`, its fields
// by name (`component_field`) and its links (`component_link`): nozzles hang under their equipment, runs
// under their process line, instruments and valves name the runs they sit on, runs their to/from
// connections.
//
// Storing is optimistic: the store compares the edited list with the one it handed out, writes only the
// items this edit changed, and refuses the whole store when another program changed any of those items
// in the project meanwhile. Two edits of different fields of one component therefore both survive.
#include "hostkit/projectdb.h"

#include <ComponentDialogs/host/variables.h>

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace hostkit {

struct ComponentRow {
    QString keytag;
    QString tagType;
    QString tagNo;
    QString description;
    QString parentKeytag;
    qint64 seq = 0; // the listing's order
};

} // namespace hostkit

// Rows of a plant-scale listing move as they grow instead of being copied.
Q_DECLARE_TYPEINFO(hostkit::ComponentRow, Q_RELOCATABLE_TYPE);

namespace hostkit {

// The components of the project, in the order they were placed. When the project cannot be read the
// list is empty and *error says why (it stays untouched on success).
QList<ComponentRow> listComponents(ProjectDatabase &db, QString *error = nullptr);
// One page of that listing: at most limit rows (all when 0), those after the row given (from the first when
// null). Pages read one after the other give the whole listing, a component added meanwhile included.
QList<ComponentRow> listComponents(ProjectDatabase &db, const ComponentRow *after, int limit, QString *error);
// How many components the project has; -1 (with *error set) when that cannot be read.
int countComponents(ProjectDatabase &db, QString *error = nullptr);
// The tag types the project has components of, upper-cased and sorted; empty (with *error set) when that
// cannot be read.
QStringList componentTagTypes(ProjectDatabase &db, QString *error = nullptr);
// The rows as aligned text columns with a heading (tag type, tag number, description).
QString listingText(const QList<ComponentRow> &rows);

// The data list the host hands over for one component: "KEYTAG" first, "TAG_NO" ("#TAG_NO" when read-only),
// "Proj_stat", the stored fields ("#" for read-only ones), the nested entries (NOZKEY|, RUN_ID|, NEQUIP|),
// "TAG_CODE", "PREV_TAG" (the stored previous tag number, if any) and last "^TAG_TYPE". Null (with *error set) for an unknown keytag.
host::VariablesPtr buildDataList(ProjectDatabase &db, const QString &keytag, QString *error = nullptr);

// A field that another program changed after the edit began.
struct StoreConflict {
    QString field;     // the item's name as handed out ("Edesc", "NOZKEY|K000012 Ndirect")
    QString handedOut; // the value the edit started from
    QString stored;    // what the project holds now
    QString edited;    // what this edit wanted to store
};

struct StoreResult {
    bool ok = false;
    QString error;                  // why nothing was stored; names the component and the field
    QList<StoreConflict> conflicts; // non-empty when the refusal is a conflict with another program
    bool conflicted() const { return !conflicts.isEmpty(); }
};

// Writes back the items of `edited` whose values differ from `handedOut` (the list buildDataList gave for
// this edit): fields by name, the tag number and tag code into the tag register, the project status, the
// nested nozzle and run entries into their own components, to/from directions into the run's links.
// Each written item goes into the project's history with its old and new value, in the same transaction.
// Read-only ("#") items, ERRORMESSAGE, PREV_TAG, ^TAG_TYPE and document entries are not written.
// A changed tag number must be unique within the tag type and fit its format; when the edit changed the
// number but not the tag code, the code is made afresh from the number. All in one transaction: on any
// failure, a conflict included, nothing is written.
StoreResult storeChanges(ProjectDatabase &db, const QString &keytag, const host::Variables &handedOut,
                         const host::Variables &edited);

// One component's edited list and the one handed out for it.
struct StoreEdit {
    QString keytag;
    const host::Variables *handedOut = nullptr;
    const host::Variables *edited = nullptr;
};
// storeChanges for several components in one transaction: one refusal (a conflict included) stores nothing
// of any; the error names that component and *failedAt gives its place (-1 when no one component failed).
// `progress`, when given, hears how many edits are done (of how many) before each and at the end, and
// cancels the store, writing nothing, when it answers false.
StoreResult storeManyChanges(ProjectDatabase &db, const QList<StoreEdit> &edits, int *failedAt = nullptr,
                             const std::function<bool(qsizetype, qsizetype)> &progress = {});
// The same inside a write transaction the caller holds and ends: false with the reason when nothing of
// it may be kept. The changes are recorded in the project's history under the database's edit.
bool storeChangesInTransaction(ProjectDatabase &db, const QString &keytag, const host::Variables &handedOut,
                               const host::Variables &edited, QString *error);

// The same for edits that hold their own lists.
struct ComponentEdit {
    QString keytag;
    host::VariablesPtr handedOut;
    host::VariablesPtr edited;
};
StoreResult storeChangesTogether(ProjectDatabase &db, const QList<ComponentEdit> &edits,
                                 const std::function<bool(qsizetype, qsizetype)> &progress = {});

// An edit session's store: remembers what it handed out per component, so that the host only passes the
// edited list back.
class ComponentStore {
public:
    explicit ComponentStore(ProjectDatabase &db) : db_(db) {}

    // The data list for an edit of the component; null (with *error set) when it cannot be built.
    host::VariablesPtr open(const QString &keytag, QString *error = nullptr);
    // Stores what the edit changed since open(); after success the stored state is the new starting point.
    StoreResult store(const QString &keytag, const host::Variables &edited);
    // After a conflict: the component as stored now with this edit's changes laid over it, and the stored
    // state as the new starting point, so that storing it again keeps both programs' changes where they
    // differ and this edit's value where both changed one field. Null with *error when it cannot be read.
    host::VariablesPtr reapply(const QString &keytag, const host::Variables &edited, QString *error = nullptr);
    void forget(const QString &keytag) { handedOut_.remove(keytag); }

private:
    ProjectDatabase &db_;
    QHash<QString, host::VariablesPtr> handedOut_;
};

} // namespace hostkit
