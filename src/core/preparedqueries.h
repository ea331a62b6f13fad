#pragma once
// Queries a library call runs again and again (the dialog-name lookup of every edit), kept prepared on the
// project's connection. Each run reads the project as it is at that moment: only the prepared statement
// is kept, never an answer.
#include "host/projectdb.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <memory>

namespace ZodeUtil {

class PreparedQueries {
public:
    // Runs the query on the connection of the project's "projdata" and hands each row to the reader until
    // it returns false; false when it could not be run that way (no such connection, a statement that is no
    // select, one that does not prepare or whose run fails), and the caller then runs it through the
    // project database as before. What the reader raises passes to the caller.
    bool run(const host::ProjectDBPtr &project, const QString &sql, const std::function<bool(const QSqlQuery &)> &row);

private:
    // The project's connection, open; an invalid one when there is none.
    QSqlDatabase connection(const host::ProjectDBPtr &project);

    std::weak_ptr<host::ProjectDB> project_;
    // By name only: a kept copy of the connection would keep the host from closing it cleanly.
    QString connectionName_;
    QHash<QString, QSqlQuery> statements_;
};

} // namespace ZodeUtil
