/*
 * Forwards calls to the project database and records the failures of the ones defined here.
 * Failures arrive in two ways: a false result is recorded by note(), an exception by watched(),
 * which then throws it on. The caller sees the same result or exception as without this layer.
 */
#include "watchedproject.h"

#include "automation/error.h"
#include "hostkit/diagnostics.h"

namespace cli {

using automation::Variant;

void WatchedProject::note(const QString &what)
{
    // The project database logged the reason as it failed.
    const QString reason = hostkit::diagnostics().last();
    // With no logged reason the description itself is kept, for ExecuteSQL the whole statement.
    failed_.append(reason.isEmpty() ? what : reason);
}

// Stands before its callers because its return type is deduced from the body. It also serves calls
// that return void.
template <typename Call>
auto WatchedProject::watched(const QString &what, Call call)
{
    try {
        return call();
    } catch (const automation::AutomationError &e) {
        failed_.append(what + QStringLiteral(": ") + e.description());
        throw;
    }
}

bool WatchedProject::ExecuteSQL(const QString &sql)
{
    const bool ok = db_->ExecuteSQL(sql);
    if (!ok) note(sql);
    return ok;
}

Variant WatchedProject::Append(const QString &table, const QString &columns, const QString &values)
{
    const Variant result = db_->Append(table, columns, values);
    // Only a Boolean false counts as a failure; a result of another type is passed on unrecorded.
    if (result.type() == Variant::Type::Boolean && !result.toBool()) note(QStringLiteral("Append to ") + table);
    return result;
}

Variant WatchedProject::Delete(const QString &table, const QString &condition, int16_t mode)
{
    const Variant result = db_->Delete(table, condition, mode);
    if (result.type() == Variant::Type::Boolean && !result.toBool()) note(QStringLiteral("Delete from ") + table);
    return result;
}

QString WatchedProject::GetNextID(const QString &kind)
{
    return watched(QStringLiteral("GetNextID"), [&] { return db_->GetNextID(kind); });
}

void WatchedProject::BeginTrans()
{
    watched(QStringLiteral("BeginTrans"), [&] { db_->BeginTrans(); });
}

void WatchedProject::CommitTrans()
{
    watched(QStringLiteral("CommitTrans"), [&] { db_->CommitTrans(); });
}

} // namespace cli
