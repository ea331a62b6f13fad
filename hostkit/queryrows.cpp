/*
 * Runs one query through the host's project database interface and copies the named columns of
 * each record out as trimmed text. Rows are appended, so what the caller's list already holds
 * stays in front of them.
 */
#include "hostkit/queryrows.h"

#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/host/recordset.h>

namespace hostkit {

bool queryRows(host::ProjectDB &db, const QString &sql, const QStringList &columns, QList<QStringList> *rows,
               QString *error)
{
    // Callers run inside handlers and prompts, where no error may escape.
    try {
        automation::Variant result;
        // The query can also fail without throwing, by returning false or by handing back no
        // object.
        if (!db.ExecuteSQL(sql, result) || !result.isObject() || result.isNothing()) {
            if (error) *error = QStringLiteral("the query failed");
            return false;
        }
        auto rs = result.as<host::Recordset>();
        while (!rs->eof()) {
            QStringList row;
            for (const QString &c : columns) row.append(rs->value(c).toTextOr().trimmed());
            rows->append(row);
            rs->MoveNext();
        }
        rs->Close();
        return true;
    } catch (const automation::AutomationError &e) {
        if (error) *error = e.description();
        return false;
    }
}

} // namespace hostkit
