#pragma once
// The host's project database on Qt SQL. A project name resolves to a project folder through the projects
// settings file (hostkit/projects.h); the folder holds the project's settings (project.ini) and either
// project.db (SQLite) or, when its [Database] section names a server, nothing more (hostkit/serverdb.h). Every object has its own uniquely named connection, so two objects on one project behave
// like two processes: they share only the file and its locks.
#include "inifile.h"
#include "serverdb.h"

#include <ComponentDialogs/host/projectdb.h>

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>


namespace hostkit {

class TagRegisterCache;
struct HistoryContext; // history.h

class ProjectDatabase : public host::ProjectDB {
public:
    ProjectDatabase();
    ~ProjectDatabase() override;
    ProjectDatabase(const ProjectDatabase &) = delete;
    ProjectDatabase &operator=(const ProjectDatabase &) = delete;

    // How long a statement waits for another connection's lock before it fails; set before Init.
    void setBusyTimeout(int milliseconds);

    // One edit of the dialogs on this project, from the host's call to its return. It waits for another
    // program's lock at most once: after a statement of the edit waited the whole busy timeout out, the
    // edit's later statements wait no more (they fail at once while the project is held) until it ends.
    // Outside an edit each statement waits on its own. Edits do not overlap; an inner one joins the outer.
    class Edit {
    public:
        explicit Edit(ProjectDatabase &db);
        ~Edit();
        Edit(const Edit &) = delete;
        Edit &operator=(const Edit &) = delete;
        // The edit ended with OK, which the dialog gives only after its save went through: the save's
        // earlier attempts that failed (a transaction the dialog itself began, while it was the only
        // modal window) were made good by that one.
        void closedWithOk();
        // Why each write of this edit failed that was not made good, in order.
        QStringList failedWrites() const;

    private:
        ProjectDatabase &db_;
        qsizetype mark_;
    };

    // Why each write made on this project failed, in order, without those made good (see Edit).
    // Every write counts: the statements, Append and Delete, transactions, the keytag counter and the
    // tag register rows the tag-number object creates.
    QStringList failedWrites() const;
    // Notes a write of the host kit that failed (the reason, as the person or the log is told).
    void noteWriteFailure(const QString &why);
    // Statements that waited the whole busy timeout for another program's lock, since Init.
    int lockWaitsRunOut() const { return lockWaitsRunOut_; }

    // project: a name listed in the projects settings file, or the path of an existing .db file.
    // The second argument is the host's open mode; this kit opens every project the same way.
    bool Init(const QString &project, int16_t mode) override;
    bool ExecuteSQL(const QString &sql) override;
    bool ExecuteSQL(const QString &sql, automation::Variant &recordset) override;
    automation::Variant Append(const QString &table, const QString &columns, const QString &values) override;
    automation::Variant Delete(const QString &table, const QString &condition, int16_t mode) override;
    // "KEYTAG": "K" and six digits, unique within the project across connections and processes.
    QString GetNextID(const QString &kind) override;
    // The next keytag inside the write transaction the caller holds on this connection; "" with *error.
    QString nextKeytagInWrite(QString *error);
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

    // The program this object's changes are recorded under (hostkit::historyProgram() when not set).
    void setProgram(const QString &name);
    // Who, which program and which edit the next change is recorded under.
    HistoryContext historyContext() const;
    // Before a write: the project's history table is there (given to an old project now), and a write
    // outside an edit gets an edit id of its own. False with the reason when the history cannot be written,
    // and the write must not be made.
    bool prepareWrite(QString *error);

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
    // What the tag picker keeps of this project's register while it does not change; emptied at every Init.
    TagRegisterCache &tagRegisterCache();
    // "SQLITE", or what the project's [Database] ConnectType says.
    QString connectType() const;
    // Why the last Init failed to connect (ConnectFault::None after a success or a failure of another kind).
    ConnectFault lastConnectFault() const;
    // Why the last Init failed, in words that follow a host's own "cannot open project X" ("" after a
    // success): the log's entry without its prefix and without the project's name in front.
    QString initFailure() const { return initFailure_; }

private:
    struct WriteFailure {
        QString why;
        bool hostTransaction = false; // in a BeginTrans transaction, or BeginTrans or CommitTrans itself
        qsizetype modalDepth = 0;     // modal windows up when it failed
        bool madeGood = false;
    };

    void closeConnection();
    bool fail(const QString &project, const QString &message);
    bool statementFailed(bool transactionBefore, const QString &sql, const QString &why, bool write);
    void recordFailure(const QString &why, bool hostTransaction);
    // After a failure: one that ran out the lock wait of an edit ends the edit's waiting.
    void noteLockFailure(const QString &why);
    void applyLockWait(int milliseconds);

    void startHistoryEdit();

    QList<WriteFailure> failures_;
    QString program_;
    QString editId_;
    bool editIdSpent_ = false;   // a write outside an edit used the current edit id
    bool historyReady_ = false;  // the history table is known to be there
    bool recorderReady_ = false; // SQLite: this connection's triggers are in place
    bool contextSent_ = false;   // the connection records under program_ and editId_
    bool inHostTransaction_ = false;
    int editDepth_ = 0;
    bool lockWaitSpent_ = false; // in this edit a statement waited the busy timeout out
    int lockWaitsRunOut_ = 0;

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
    std::unique_ptr<TagRegisterCache> tagRegisterCache_;
};

using ProjectDatabasePtr = std::shared_ptr<ProjectDatabase>;

// A connection of the given name to a project's database, as another program on the project would open
// it: the project.db file, or the server the project's settings name. *where says which (for messages);
// on failure nothing is left registered under the name.
bool openProjectConnection(const QString &project, const QString &connectionName, int busyTimeoutMs, QSqlDatabase *db,
                           QString *where, QString *error, ConnectFault *fault = nullptr);

} // namespace hostkit
