#pragma once
// Another program writing the project: a connection of its own that holds the project's write lock from
// construction until release() or destruction. On SQLite that is the file's write lock; on a server the
// project's writer lock and exclusive locks on the tables the library writes, so that every write of
// another connection waits (and fails after its lock timeout) as it would on the file. With readsWait,
// reads wait too, as while another program commits a large change: SQLite's exclusive lock, or on a
// server locks that no reader passes, also on the tag types the tag-number object reads.
#include "hostkit/projectdb.h"
#include "hostkit/transactions.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <atomic>

namespace testsupport {

class SqliteWriteLock {
public:
    // project: the database file, or (on a server) the project folder or name.
    explicit SqliteWriteLock(const QString &project, bool readsWait = false)
    {
        static std::atomic<int> counter{0};
        name_ = QStringLiteral("test-write-lock-%1").arg(++counter);
        QSqlDatabase db;
        QString where;
        QString error;
        if (!hostkit::openProjectConnection(project, name_, 2000, &db, &where, &error)) return;
        if (hostkit::dialectOf(db) == hostkit::SqlDialect::SQLite) {
            if (readsWait) {
                held_ = QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
                return;
            }
            held_ = hostkit::beginWrite(db, &error);
            return;
        }
        if (!hostkit::beginWrite(db, &error)) return;
        held_ = QSqlQuery(db).exec(
            readsWait ? QStringLiteral("LOCK TABLE tag_reg, doc_link, stream, component, component_field, "
                                       "component_link, RelationshipInstance, pid_tagdef IN ACCESS EXCLUSIVE MODE")
                      : QStringLiteral("LOCK TABLE tag_reg, doc_link, stream, component, component_field, "
                                       "component_link, RelationshipInstance IN EXCLUSIVE MODE"));
    }
    ~SqliteWriteLock()
    {
        release();
        QSqlDatabase::removeDatabase(name_);
    }
    SqliteWriteLock(const SqliteWriteLock &) = delete;
    SqliteWriteLock &operator=(const SqliteWriteLock &) = delete;

    bool held() const { return held_; }
    void release()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (!db.isOpen()) return;
            hostkit::rollbackWrite(db);
            db.close();
        }
        held_ = false;
    }

private:
    QString name_;
    bool held_ = false;
};

} // namespace testsupport
