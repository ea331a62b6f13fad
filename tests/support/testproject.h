#pragma once
// A small project on a real SQLite file, opened through the host kit's project database.
#include "core/state.h"
#include "hostkit/projectdb.h"
#include "hostkit/schema.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>

namespace testsupport {

class TestProject {
public:
    // The text of the project's settings file (project.ini); none is written when it is empty.
    struct Settings {
        QString text;
    };

    // connectType: what the project's settings report as its kind of database ("" for the default).
    // busyTimeoutMs: how long the project waits for another program's lock.
    explicit TestProject(const QString &connectType = QString(), int busyTimeoutMs = 2000)
        : TestProject(Settings{connectType.isEmpty() ? QString() : "[Database]\nConnectType=" + connectType + "\n"},
                      busyTimeoutMs)
    {}

    explicit TestProject(const Settings &settings, int busyTimeoutMs = 2000)
    {
        const QString file = dir_.filePath("project.db");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test-project-schema");
            db.setDatabaseName(file);
            QString error;
            EXPECT_TRUE(db.open());
            EXPECT_TRUE(hostkit::createSchema(db, &error)) << error.toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase("test-project-schema");
        if (!settings.text.isEmpty()) {
            QFile ini(dir_.filePath("project.ini"));
            EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
            QTextStream(&ini) << settings.text;
        }
        db_ = std::make_shared<hostkit::ProjectDatabase>();
        db_->setBusyTimeout(busyTimeoutMs);
        EXPECT_TRUE(db_->Init(file, 0));
        ZodeUtil::state().entry.CurrentProjDb = db_;
    }

    hostkit::ProjectDatabase &db() { return *db_; }
    std::shared_ptr<hostkit::ProjectDatabase> shared() const { return db_; }

    void exec(const QString &sql)
    {
        QSqlQuery q(db_->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    // Every row of a query, each as its column texts ("<null>" for a null).
    QList<QStringList> rows(const QString &sql)
    {
        QList<QStringList> result;
        QSqlQuery q(db_->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            result << row;
        }
        return result;
    }

private:
    QTemporaryDir dir_;
    std::shared_ptr<hostkit::ProjectDatabase> db_;
};

} // namespace testsupport
