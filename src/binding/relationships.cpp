// Relationship instances: a process line whose tag number changed gets a type-95 row to every component
// it is related to by a type-2 row.
#include "binding/relationships.h"

#include "automation/resume.h"
#include "core/state.h"
#include "core/translatemod.h"
#include "data/sqltext.h"
#include "host/recordset.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace ZodeUtil {

using automation::step;

namespace {

QString maximumQuery(const QString &connectType)
{
    if (connectType == QLatin1String("ORACLE"))
        return QStringLiteral("SELECT max(TO_Number(RELATIONSHIPID)) FROM RelationshipInstance ");
    if (connectType == QLatin1String("SQLSERVER") || connectType == QLatin1String("MSDE"))
        return QStringLiteral("SELECT max(convert(integer,RELATIONSHIPID)) FROM RelationshipInstance ");
    return QStringLiteral("SELECT max(cint(RELATIONSHIPID)) FROM RelationshipInstance ");
}

// Beyond this a double no longer holds every integer: two identifiers could read as one.
constexpr double MaxExactIdentifier = 9007199254740992.0;

// The largest identifier, read row by row where the database's own maximum cannot give it: each
// identifier, held as text or number, converted to an integer here; identifiers that are no number are
// passed over. 0 for a table without numeric identifiers; raises when the table cannot be read.
int64_t largestIdentifierRead(host::ProjectDB &db)
{
    automation::Variant variable = automation::Variant::nothing();
    if (!db.ExecuteSQL(QStringLiteral("SELECT RELATIONSHIPID FROM RelationshipInstance"), variable))
        throw automation::AutomationError(automation::ErrHostCallFailed,
                                          QStringLiteral("The largest relationship identifier cannot be read"));
    const host::RecordsetPtr rs = host::recordsetIn(variable);
    if (!rs)
        throw automation::AutomationError(automation::ErrHostCallFailed,
                                          QStringLiteral("The largest relationship identifier cannot be read"));
    int64_t largest = 0;
    while (!rs->eof()) {
        const automation::Variant id = rs->value(0);
        if (id.isNumeric()) {
            const double value = std::round(id.toDouble());
            if (std::abs(value) >= MaxExactIdentifier) {
                step([&] { rs->Close(); });
                throw automation::AutomationError::overflow();
            }
            largest = std::max(largest, static_cast<int64_t>(value));
        }
        rs->MoveNext();
    }
    step([&] { rs->Close(); });
    return largest;
}

// As with the database's maximum: a table without a positive identifier gives 2.
int64_t nextAfter(int64_t largest) { return (largest > 0 ? largest : 1) + 1; }

} // namespace

void WriteRelationshipInstances(const QString &keytag, RelationshipFailures failures)
{
    if (keytag.isEmpty()) return;
    const bool raised = failures == RelationshipFailures::Raised;
    // Each step either drops its error or, for a save that must be all or nothing, lets it end the call.
    const auto run = [raised](const std::function<void()> &f) {
        if (!raised) return step(f);
        f();
        return true;
    };
    const auto refused = [](const QString &what) {
        return automation::AutomationError(automation::ErrHostCallFailed, what);
    };
    const host::ProjectDBPtr db = state().entry.CurrentProjDb;

    automation::Variant variable = automation::Variant::nothing();
    run([&] {
        if (!db) throw automation::AutomationError::notSet();
        if (!db->ExecuteSQL(QStringLiteral("SELECT * FROM RelationshipInstance WHERE id1 = %1 AND RelationshipType = 2")
                                .arg(data::sqlText(keytag)),
                            variable)
            && raised)
            throw refused(TranslateMod::Translate(QStringLiteral("The relationships of the line cannot be read.")));
    });
    const host::RecordsetPtr rs = host::recordsetIn(variable);
    if (!rs) return;
    bool atEnd = true;
    run([&] { atEnd = rs->eof(); });
    if (atEnd) {
        step([&] { rs->Close(); });
        return;
    }

    QStringList related;
    for (;;) {
        run([&] {
            const automation::Variant id2 = rs->value(QStringLiteral("id2"));
            if (id2.isNull()) return;
            const QString value = id2.toText().trimmed();
            if (!value.isEmpty() && !related.contains(value)) related.append(value);
        });
        // A recordset that cannot move on or tell its end would never let the walk finish.
        if (!run([&] { rs->MoveNext(); })) break;
        bool end = true;
        run([&] { end = rs->eof(); });
        if (end) break;
    }
    step([&] { rs->Close(); });

    // Inside the save's transaction nobody else writes, and each row written holds the new largest
    // identifier: the largest is read once and counted on, giving what a read before every row would give
    // without a read of the table per row. Outside one, another program may write between the rows, so
    // the identifier is read afresh for each.
    std::optional<int64_t> next;
    for (const QString &id2 : related) {
        // No identifier, no row: a guessed one could repeat an identifier in use.
        run([&] {
            const int64_t id = next ? *next : NextRelationshipId();
            if (!db->ExecuteSQL(
                    QStringLiteral("INSERT INTO RelationshipInstance (RELATIONSHIPID,RELATIONSHIPTYPE,ID1,ID2) "
                                   "VALUES (%1,95,%2,%3)")
                        .arg(QString::number(id), data::sqlText(keytag), data::sqlText(id2)))
                && raised)
                throw refused(
                    TranslateMod::Translate(QStringLiteral("The relationship of the line cannot be written to"))
                    + QStringLiteral(" [%1].").arg(id2));
            // A refused row throws in a raised save, so here the row was written. A read after a row of
            // identifier n > 0 gives n + 1; for other identifiers, and near the end of the exact range, the
            // read decides.
            if (raised && id > 0 && double(id) + 1 < MaxExactIdentifier) next = id + 1;
        });
    }
}

int64_t NextRelationshipId()
{
    const host::ProjectDBPtr db = state().entry.CurrentProjDb;
    if (!db) throw automation::AutomationError::notSet();
    QString connectType;
    step([&] {
        const host::DatabasePathsPtr paths = db->databasepaths(QStringLiteral("PROJDATA"));
        if (!paths) throw automation::AutomationError::notSet();
        connectType = paths->connecttype();
    });

    automation::Variant variable = automation::Variant::nothing();
    bool answered = false;
    step([&] { answered = db->ExecuteSQL(maximumQuery(connectType), variable); });
    const host::RecordsetPtr rs = answered ? host::recordsetIn(variable) : nullptr;
    if (!rs) return nextAfter(largestIdentifierRead(*db));

    bool atEnd = true;
    step([&] { atEnd = rs->eof(); });
    if (atEnd) {
        step([&] { rs->Close(); });
        return 1;
    }

    int64_t n = 0;
    bool readable = true;
    step([&] {
        const automation::Variant largest = rs->value(0);
        if (largest.isNull() || largest.isEmpty()) return;
        readable = false;
        if (!largest.isNumeric()) return;
        const double value = std::round(largest.toDouble());
        if (std::abs(value) >= MaxExactIdentifier) return;
        n = static_cast<int64_t>(value);
        readable = true;
    });
    if (readable && n == 0) {
        int32_t count = 0;
        step([&] { count = rs->RecordCount(); });
        n = count > 0 ? count : 1;
    }
    step([&] { rs->Close(); });
    // A largest value this query could not give as a number is read the other way.
    if (!readable) return nextAfter(largestIdentifierRead(*db));
    return n + 1;
}

} // namespace ZodeUtil
