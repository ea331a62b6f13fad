#include "core/preparedqueries.h"

#include "automation/error.h"
#include "data/statements.h"

#include <QSqlDriver>

namespace ZodeUtil {

namespace {

// A lookup per tag type: a project's dialogs have a few dozen.
constexpr qsizetype KeptStatements = 64;

} // namespace

QSqlDatabase PreparedQueries::connection(const host::ProjectDBPtr &project)
{
    if (project && project_.lock() == project && !connectionName_.isEmpty()) {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen()) return db;
    }
    // Another project, or its connection went: statements prepared on the old one are of no use.
    statements_.clear();
    connectionName_.clear();
    project_ = project;
    if (!project) return {};
    QSqlDatabase db;
    try {
        if (const host::DatabasePathsPtr paths = project->databasepaths(QStringLiteral("projdata"))) db = paths->DB();
    } catch (const automation::AutomationError &) {
    }
    if (!db.isOpen() || !db.driver() || !db.driver()->hasFeature(QSqlDriver::PreparedQueries)) return {};
    connectionName_ = db.connectionName();
    return db;
}

bool PreparedQueries::run(const host::ProjectDBPtr &project, const QString &sql,
                          const std::function<bool(const QSqlQuery &)> &row)
{
    // Only reads: anything else (a transaction's begin or end among them) goes through the project.
    if (!sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive)) return false;
    const QSqlDatabase db = connection(project);
    if (!db.isOpen()) return false;
    auto kept = statements_.find(sql);
    if (kept == statements_.end()) {
        if (statements_.size() >= KeptStatements) statements_.clear();
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(sql)) return false;
        kept = statements_.insert(sql, query);
    }
    QSqlQuery &query = *kept;
    data::reportStatement(sql);
    if (!query.exec()) {
        statements_.erase(kept);
        return false;
    }
    // Done with its rows, also when the reader raises, the statement holds nothing of the database until
    // its next run.
    struct Finishing {
        QSqlQuery &query;
        ~Finishing() { query.finish(); }
    } finishing{query};
    while (query.next())
        if (!row(query)) break;
    return true;
}

} // namespace ZodeUtil
