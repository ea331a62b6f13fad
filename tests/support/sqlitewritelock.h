#pragma once
// Another program writing the project: a connection of its own that holds the SQLite file's write lock
// from construction until release() or destruction.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <atomic>

namespace testsupport {

class SqliteWriteLock {
public:
    explicit SqliteWriteLock(const QString &file)
    {
        static std::atomic<int> counter{0};
        name_ = QStringLiteral("test-write-lock-%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(file);
        held_ = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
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
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        held_ = false;
    }

private:
    QString name_;
    bool held_ = false;
};

} // namespace testsupport
