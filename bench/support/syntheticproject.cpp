/*
 * Builds a SQLite project file on a temporary named connection, then opens it as a
 * ProjectDatabase; a failure of any checked step ends the process through qFatal.
 */
#include "support/syntheticproject.h"

#include "hostkit/schema.h"

#include <QSqlQuery>

namespace bench {

std::shared_ptr<hostkit::ProjectDatabase> syntheticProject(const QString &file,
                                                           const std::function<void(QSqlDatabase &)> &fill)
{
    const QString name = QStringLiteral("bench-synthetic-") + file;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        c.setDatabaseName(file);
        if (!c.open()) qFatal("the benchmark project %s cannot be made", qPrintable(file));
        QString error;
        if (!hostkit::createSchema(c, &error)) qFatal("%s", qPrintable(error));
        // Without an explicit transaction SQLite would commit each inserted row separately, which
        // is slow for large fills.
        QSqlQuery(c).exec(QStringLiteral("BEGIN"));
        fill(c);
        if (!QSqlQuery(c).exec(QStringLiteral("COMMIT"))) qFatal("the benchmark project's rows are not stored");
        c.close();
    }
    // Qt wants no QSqlDatabase or query left on a connection being removed, hence the block that
    // ends c first.
    QSqlDatabase::removeDatabase(name);
    auto project = std::make_shared<hostkit::ProjectDatabase>();
    if (!project->Init(file, 0)) qFatal("the benchmark project does not open");
    return project;
}

} // namespace bench
