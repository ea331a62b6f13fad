/*
 * Lists the piping specs of a project by reading its PIPING_SPEC table. setProjDb has to come
 * first, as Specs runs its query on the database stored there. The names are copied out before the
 * recordset is closed, so the returned list stands on its own.
 */
#include "hostkit/specserver.h"

#include <ComponentDialogs/host/recordset.h>

namespace hostkit {

void SpecServer::setProjDb(const automation::ObjectPtr &projectDb)
{
    if (!projectDb) throw automation::AutomationError::notSet();
    auto db = std::dynamic_pointer_cast<host::ProjectDB>(projectDb);
    if (!db) throw automation::AutomationError::typeMismatch();
    db_ = db;
}

QList<host::SpecElement> SpecServer::Specs()
{
    if (!db_) throw automation::AutomationError::notSet();
    automation::Variant result;
    if (!db_->ExecuteSQL(QStringLiteral("select NAME from PIPING_SPEC order by SEQ"), result) || !result.isObject()
        || result.isNothing())
        throw automation::AutomationError(automation::ErrHostCallFailed,
                                          QStringLiteral("The piping specs (PIPING_SPEC) cannot be read."));
    auto rs = result.as<host::Recordset>();
    QList<host::SpecElement> specs;
    while (!rs->eof()) {
        const QString name = rs->value(QStringLiteral("NAME")).toTextOr().trimmed();
        // Rows whose name is empty after trimming are left out; a name that occurs twice is listed
        // twice.
        if (!name.isEmpty()) specs.append(host::SpecElement{name});
        rs->MoveNext();
    }
    rs->Close();
    return specs;
}

host::SpecServerPtr newSpecServer() { return std::make_shared<SpecServer>(); }

} // namespace hostkit
