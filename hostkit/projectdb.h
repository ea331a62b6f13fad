#pragma once
// The host's project database on Qt SQL. A project name resolves to a project folder through the projects
// settings file (hostkit/projects.h); the folder holds the project's settings (project.ini) and either
// project.db (SQLite) or, when its [Database] section names a server, nothing more (hostkit/serverdb.h). Every object has its own uniquely named connection, so two objects on one project behave
// like two processes: they share only the file and its locks.
#include "host/projectdb.h"
#include "hostkit/inifile.h"
#include "hostkit/serverdb.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>


namespace hostkit {

class ProjectDatabase : public host::ProjectDB {
public:
    ProjectDatabase();
    ~ProjectDatabase() override;
    ProjectDatabase(const ProjectDatabase &) = delete;
    ProjectDatabase &operator=(const ProjectDatabase &) = delete;

    // How long a statement waits for another connection's lock before it fails; set before Init.
    void setBusyTimeout(int milliseconds);

    // project: a name listed in the projects settings file, or the path of an existing .db file.
    // The second argument is the host's open mode; this kit opens every project the same way.
    bool Init(const QString &project, int16_t mode) override;
    bool ExecuteSQL(const QString &sql) override;
    bool ExecuteSQL(const QString &sql, automation::Variant &recordset) override;
    automation::Variant Append(const QString &table, const QString &columns, const QString &values) override;
    automation::Variant Delete(const QString &table, const QString &condition, int16_t mode) override;
    // "KEYTAG": "K" and six digits, unique within the project across connections and processes.
    QString GetNextID(const QString &kind) override;
    QString ID() const override;
    host::DatabasePathsPtr databasepaths(const QString &which) override;
    // A value of project.ini; "" when the key, the section or a readable file is missing.
    QString getini(const QString &section, const QString &key) override;
    // The document's file (doc_reg LOCATION + DOC_FNAME, relative to the project folder); "" when unknown.
    QString GetDocFilename(QString &docId) override;
    // Nothing when the project's settings say [Services] TagNumberObject=none.
    host::TagNumberObjectPtr TagObject() override;
    // BEGIN IMMEDIATE: the write lock is taken at once (waiting the busy timeout), so a project another
    // program is writing refuses here, before anything was written.
    void BeginTrans() override;
    void CommitTrans() override;
    void RollbackTrans() override;

    // For the host kit's own components.
    bool isOpen() const;
    QSqlDatabase connection() const;
    QString projectId() const;
    QString projectDir() const;
    QString databaseFile() const;
    QString projectSetting(const QString &section, const QString &key) const;
    // Why the project's settings file could not be read at the last Init ("" when it was read or is not
    // there): the host tells the person, since the project then opens with its settings empty.
    QString settingsProblem() const { return settingsProblem_; }
    // "SQLITE", or what the project's [Database] ConnectType says.
    QString connectType() const;
    // Why the last Init failed to connect (ConnectFault::None after a success or a failure of another kind).
    ConnectFault lastConnectFault() const;
    // Why the last Init failed, in words that follow a host's own "cannot open project X" ("" after a
    // success): the log's entry without its prefix and without the project's name in front.
    QString initFailure() const { return initFailure_; }

private:
    void closeConnection();
    bool fail(const QString &project, const QString &message);

    QString connectionName_;
    QSqlDatabase db_;
    QString dbFile_;
    QString projectDir_;
    QString projectId_;
    int busyTimeoutMs_ = 2000;
    ConnectFault lastFault_ = ConnectFault::None;
    std::unique_ptr<IniFile> settings_; // project.ini, when it is there and readable
    QString settingsProblem_;
    QString initFailure_;
    host::TagNumberObjectPtr tagObject_;
};

using ProjectDatabasePtr = std::shared_ptr<ProjectDatabase>;

// A connection of the given name to a project's database, as another program on the project would open
// it: the project.db file, or the server the project's settings name. *where says which (for messages);
// on failure nothing is left registered under the name.
bool openProjectConnection(const QString &project, const QString &connectionName, int busyTimeoutMs, QSqlDatabase *db,
                           QString *where, QString *error, ConnectFault *fault = nullptr);

} // namespace hostkit
