// Relationship instances: a process line whose tag number changed gets a type-95 row to every component
// it is related to by a type-2 row.
#include "links/relationships.h"

#include "automation/resume.h"
#include "entry/state.h"
#include "entry/translatemod.h"
#include "host/recordset.h"
#include "links/sql.h"

#include <QStringList>
#include <functional>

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
                                .arg(SqlText(keytag)),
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

    for (const QString &id2 : related) {
        // No identifier, no row: an identifier that does not fit would repeat an existing one.
        run([&] {
            const int16_t id = NextRelationshipId();
            if (!db->ExecuteSQL(QStringLiteral("INSERT INTO RelationshipInstance (RELATIONSHIPID,RELATIONSHIPTYPE,ID1,ID2) "
                                               "VALUES (%1,95,%2,%3)")
                                    .arg(QString::number(id), SqlText(keytag), SqlText(id2)))
                && raised)
                throw refused(TranslateMod::Translate(QStringLiteral("The relationship of the line cannot be written to"))
                              + QStringLiteral(" [%1].").arg(id2));
        });
    }
}

int16_t NextRelationshipId()
{
    const host::ProjectDBPtr db = state().entry.CurrentProjDb;
    QString connectType;
    step([&] {
        if (!db) throw automation::AutomationError::notSet();
        const host::DatabasePathsPtr paths = db->databasepaths(QStringLiteral("PROJDATA"));
        if (!paths) throw automation::AutomationError::notSet();
        connectType = paths->connecttype();
    });

    automation::Variant variable = automation::Variant::nothing();
    step([&] {
        if (!db) throw automation::AutomationError::notSet();
        db->ExecuteSQL(maximumQuery(connectType), variable);
    });
    // Without an answer the largest identifier is unknown (a database whose conversion overflows fails the
    // whole query); guessing 1 could repeat an identifier in use, so there is none.
    const host::RecordsetPtr rs = host::recordsetIn(variable);
    if (!rs)
        throw automation::AutomationError(automation::ErrHostCallFailed,
                                          QStringLiteral("The largest relationship identifier cannot be read"));
    bool atEnd = true;
    step([&] { atEnd = rs->eof(); });
    if (atEnd) {
        step([&] { rs->Close(); });
        return 1;
    }

    // The largest identifier must fit 16 bits, and so must the next one; otherwise the caller gets
    // Overflow instead of an identifier that already exists.
    int16_t n = 0;
    bool overflow = false;
    step([&] {
        try {
            n = rs->value(0).toInt16();
        } catch (const automation::AutomationError &e) {
            if (e.number() == automation::ErrOverflow) overflow = true;
            throw;
        }
    });
    if (!overflow && n == 0) {
        int32_t count = 0;
        step([&] { count = rs->RecordCount(); });
        if (count > INT16_MAX) overflow = true;
        n = count > 0 && !overflow ? static_cast<int16_t>(count) : 1;
    }
    step([&] { rs->Close(); });
    if (overflow || n == INT16_MAX) throw automation::AutomationError::overflow();
    return static_cast<int16_t>(n + 1);
}

} // namespace ZodeUtil
