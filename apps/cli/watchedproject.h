#pragma once
// The project as the dialogs see it from the command line: every call goes to the host kit's project
// database, which notes the writes that fail (its own and its tag-number object's too), so that an edit
// whose writes to the project did not all succeed does not end as a success.
#include "hostkit/projectdb.h"

#include <QStringList>

namespace cli {

class WatchedProject : public host::ProjectDB {
public:
    explicit WatchedProject(hostkit::ProjectDatabasePtr db) : db_(std::move(db)) {}

    hostkit::ProjectDatabase &database() const { return *db_; }
    // Why each failed write failed, in order, without those made good.
    QStringList failedWrites() const { return db_->failedWrites(); }

    bool Init(const QString &project, int16_t mode) override { return db_->Init(project, mode); }
    bool ExecuteSQL(const QString &sql) override { return db_->ExecuteSQL(sql); }
    bool ExecuteSQL(const QString &sql, automation::Variant &recordset) override
    {
        return db_->ExecuteSQL(sql, recordset);
    }
    automation::Variant Append(const QString &table, const QString &columns, const QString &values) override
    {
        return db_->Append(table, columns, values);
    }
    automation::Variant Delete(const QString &table, const QString &condition, int16_t mode) override
    {
        return db_->Delete(table, condition, mode);
    }
    QString GetNextID(const QString &kind) override { return db_->GetNextID(kind); }
    QString ID() const override { return db_->ID(); }
    host::DatabasePathsPtr databasepaths(const QString &which) override { return db_->databasepaths(which); }
    QString getini(const QString &section, const QString &key) override { return db_->getini(section, key); }
    QString GetDocFilename(QString &docId) override { return db_->GetDocFilename(docId); }
    host::TagNumberObjectPtr TagObject() override { return db_->TagObject(); }
    void BeginTrans() override { db_->BeginTrans(); }
    void CommitTrans() override { db_->CommitTrans(); }
    void RollbackTrans() override { db_->RollbackTrans(); }

private:
    hostkit::ProjectDatabasePtr db_;
};

} // namespace cli
