#pragma once
// The project as the dialogs see it from the command line: every call goes to the host kit's project
// database, and the writes that fail are noted, so that an edit whose own writes to the project did not
// all succeed does not end as a success.
#include "hostkit/projectdb.h"

#include <QStringList>

namespace cli {

class WatchedProject : public host::ProjectDB {
public:
    explicit WatchedProject(hostkit::ProjectDatabasePtr db) : db_(std::move(db)) {}

    // Why each failed write failed, in order.
    QStringList failedWrites() const { return failed_; }

    bool Init(const QString &project, int16_t mode) override { return db_->Init(project, mode); }
    bool ExecuteSQL(const QString &sql) override;
    bool ExecuteSQL(const QString &sql, automation::Variant &recordset) override
    {
        return db_->ExecuteSQL(sql, recordset);
    }
    automation::Variant Append(const QString &table, const QString &columns, const QString &values) override;
    automation::Variant Delete(const QString &table, const QString &condition, int16_t mode) override;
    QString GetNextID(const QString &kind) override;
    QString ID() const override { return db_->ID(); }
    host::DatabasePathsPtr databasepaths(const QString &which) override { return db_->databasepaths(which); }
    QString getini(const QString &section, const QString &key) override { return db_->getini(section, key); }
    QString GetDocFilename(QString &docId) override { return db_->GetDocFilename(docId); }
    host::TagNumberObjectPtr TagObject() override { return db_->TagObject(); }
    void BeginTrans() override;
    void CommitTrans() override;
    void RollbackTrans() override { db_->RollbackTrans(); }

private:
    template <typename Call>
    auto watched(const QString &what, Call call);
    void note(const QString &what);

    hostkit::ProjectDatabasePtr db_;
    QStringList failed_;
};

} // namespace cli
