#pragma once
// The project's history: every change to a component's record, its document links, its tag register row,
// the streams and their operating-mode records and the relationship rows, each with when (UTC), who, which
// program and which edit made it. A change is written in the same transaction as the change itself, so
// one that is rolled back leaves no history. The table is only ever added to.
//
// Where the changes are caught: the component store records the items it writes itself (item name as
// handed out, old and new value); every other write reaches the table through triggers on the tables
// the dialogs write (on SQLite temporary triggers of each connection of ours, on a server triggers of the
// database). The store silences the triggers while it writes, so no change is recorded twice.
#include "hostkit/transactions.h"

#include <ComponentDialogs/automation/variant.h>

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace hostkit {

// The name this process's changes are recorded under, until a project is told another (the default: the
// application's name).
void setHistoryProgram(const QString &name);
QString historyProgram();
// The operating-system user, recorded on SQLite (a server records its database user).
QString operatingSystemUser();
// A new edit id: the changes of one OK share it.
QString newEditId();

// The history table and its indexes, and what keeps it insert-only; on a server also the triggers that
// record the writes made straight on the tables.
QStringList historyStatements(SqlDialect dialect);

// Gives a project made before the history existed its history table (nothing else is changed), in a
// transaction of its own unless one is open. True when the table is there.
bool ensureHistory(const QSqlDatabase &db, QString *error);

// SQLite: the connection's own context table and the temporary triggers that record the writes made
// through it (on a server the database's triggers do). Writes nothing to the project file.
bool installHistoryRecorder(const QSqlDatabase &db, QString *error);

struct HistoryContext {
    QString who; // SQLite only; a server takes its current user
    QString program;
    QString edit;
};

// What the connection's next changes are recorded under.
bool applyHistoryContext(const QSqlDatabase &db, const HistoryContext &context, QString *error);
// Silences the triggers for the rest of the open transaction (quiet) or lets them record again.
bool setHistoryQuiet(const QSqlDatabase &db, bool quiet, QString *error);

struct HistoryChange {
    qint64 seq = 0;
    QString when; // "2027-01-02T03:04:05.678Z"
    QString who;
    QString program;
    QString edit;
    QString keytag; // the component the change belongs to
    QString tagNo;  // its tag number at the time
    QString item;   // "Edesc", "NOZKEY|K000012 Ndirect", "DOC_ID|D000001", "TAG_NO", "stream|K000040 FLOW_NORM"
    automation::Variant oldValue; // Null, a text or a number
    automation::Variant newValue;
    QString target;    // what was written: "component" (through the store) or a table name
    QString targetKey; // the item's path in the data list, or the written row's key
    QString operation; // "update", "insert" or "delete"
};

// Records one change on the connection, inside the caller's transaction; false with the reason.
bool recordChange(const QSqlDatabase &db, const HistoryContext &context, const HistoryChange &change, QString *error);
// The same for many changes, in order.
bool recordChanges(const QSqlDatabase &db, const HistoryContext &context, const QList<HistoryChange> &changes,
                   QString *error);

struct HistoryFilter {
    QString keytag;   // empty: every component
    QString since;    // an ISO 8601 UTC time ("" for all); changes at or after it
    QString edit;     // empty: every edit
    qint64 limit = 0; // the newest that many (0: all)
};

// The recorded changes in the order they were made; *error set (and an empty list) when the project's
// history cannot be read. A project without a history table has none.
QList<HistoryChange> readHistory(const QSqlDatabase &db, const HistoryFilter &filter, QString *error);

// "2027-01-02", "2027-01-02T03:04", "2027-01-02 03:04:05", with an optional zone or "Z" (local time
// without one): the UTC text the history compares with; empty when the text is no date.
QString historyTimeOf(const QString &text);

} // namespace hostkit
