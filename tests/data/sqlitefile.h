#pragma once
// A SQLite file in a temporary folder, and as many connections to it as a test needs: two connections
// on one file behave as two users of one project.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace data_test {

class SqliteFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("records.db"));
    }

    // After the test's own members, which hold copies of the connections, are gone.
    ~SqliteFile() override
    {
        for (const QString &name : names_) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    // A new connection of its own to the file.
    QSqlDatabase connect()
    {
        const QString name = QStringLiteral("data-test-%1-%2").arg(reinterpret_cast<quintptr>(this)).arg(names_.size());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
        names_ << name;
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        return db;
    }

    static void exec(const QSqlDatabase &db, const QString &sql)
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    static QVariant scalar(const QSqlDatabase &db, const QString &sql)
    {
        QSqlQuery q(db);
        if (!q.exec(sql) || !q.next()) return QStringLiteral("<no row>");
        return q.value(0);
    }

    QTemporaryDir dir;
    QString file;

private:
    QStringList names_;
};

} // namespace data_test
