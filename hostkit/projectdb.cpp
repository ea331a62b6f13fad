/*
 * Opens a project's database, a SQLite file or a server, and carries the host's statements,
 * transactions, new keytags and document lookups to it. Init resolves the project, connects,
 * checks the tables and registers the database; closeConnection undoes this and also runs before
 * each Init. Writes sent through ExecuteSQL and BeginTrans pass prepareWrite first, which readies
 * the history and sends the edit id they are recorded under. Failed writes gather in one list,
 * from which an Edit reports the part added since it began. The first lock timeout within an edit
 * cuts the wait for the rest of it.
 */
#include "hostkit/projectdb.h"
#include "hostkit/schema.h"

#include "hostkit/boundtext.h"
#include "hostkit/diagnostics.h"
#include "hostkit/history.h"
#include "hostkit/inifile.h"
#include "hostkit/openprojects.h"
#include "hostkit/projects.h"
#include "hostkit/queryrecordset.h"
#include "hostkit/serverdb.h"
#include "hostkit/sqlite.h"
#include "hostkit/statements.h"
#include "hostkit/tagnumber.h"
#include "hostkit/tagregister.h"
#include "hostkit/transactions.h"

#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/data/recordset.h>
#include <ComponentDialogs/data/sqltext.h>
#include <ComponentDialogs/forms/form.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <utility>

namespace hostkit {

using automation::AutomationError;
using automation::Variant;

namespace {

// Qt keeps connections in one registry for the process, and adding a name again replaces the
// connection that had it. The counter gives each database object a name of its own:
// "hostkit-project-1", then "hostkit-project-2".
QString newConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("hostkit-project-%1").arg(++counter);
}

// "(a, b, c)": plain identifiers in parentheses, separated by commas.
bool isColumnList(const QString &columns)
{
    const QString text = columns.trimmed();
    if (text.size() < 2 || !text.startsWith(QLatin1Char('(')) || !text.endsWith(QLatin1Char(')'))) return false;
    const QStringList names = text.mid(1, text.size() - 2).split(QLatin1Char(','));
    return std::all_of(names.begin(), names.end(),
                       [](const QString &name) { return data::isPlainIdentifier(name.trimmed()); });
}

// Another program held the project longer than the connection waits: SQLite's busy timeout ran out, or a
// server's lock timeout did.
bool isLockFailure(const QString &why)
{
    // The words are looked for anywhere in the text, so a message with a lead such as "Project
    // database: ..." is recognised as well as the bare driver text.
    return why.contains(QLatin1String("database is locked"), Qt::CaseInsensitive)
           || why.contains(QLatin1String("database table is locked"), Qt::CaseInsensitive)
           || why.contains(QLatin1String("lock timeout"), Qt::CaseInsensitive);
}

// Holds a copy of the connection handle, not a second connection: statements run through DB()
// share the transaction state of the project database. Let go of it before the project closes, or
// Qt warns that the connection is still in use when its name is removed.
class ProjectDataPath : public host::DatabasePaths {
public:
    ProjectDataPath(QString type, QSqlDatabase db) : type_(std::move(type)), db_(std::move(db)) {}
    QString connecttype() const override { return type_; }
    QSqlDatabase DB() const override { return db_; }

private:
    QString type_;
    QSqlDatabase db_;
};

} // namespace

ProjectDatabase::ProjectDatabase() : connectionName_(newConnectionName()) {}

// Closing also takes the object out of the register of open projects, so a lookup by id cannot
// return a pointer to a destroyed database.
ProjectDatabase::~ProjectDatabase() { closeConnection(); }

// Just stores the number, with a negative one taken as 0. An open connection keeps its wait until
// the next Init, or until an edit in which the wait was cut ends.
void ProjectDatabase::setBusyTimeout(int milliseconds) { busyTimeoutMs_ = qMax(0, milliseconds); }

void ProjectDatabase::closeConnection()
{
    // Unregistered before anything is torn down, so a lookup by id does not find a half-closed
    // database. The failure list and initFailure_ are left alone here; fail relies on that, as it
    // sets its message before closing.
    unregisterOpenProject(this);
    if (db_.isValid()) db_.close();
    // The member must drop its handle before removeDatabase, which expects that no QSqlDatabase
    // object refers to the connection any more.
    db_ = QSqlDatabase();
    if (QSqlDatabase::contains(connectionName_)) QSqlDatabase::removeDatabase(connectionName_);
    settings_.reset();
    settingsProblem_.clear();
    // Emptied in place rather than deleted, so a reference got from tagRegisterCache stays usable
    // after another project is opened.
    if (tagRegisterCache_) tagRegisterCache_->clear();
    dbFile_.clear();
    projectDir_.clear();
    projectId_.clear();
    inHostTransaction_ = false;
    lockWaitSpent_ = false;
}

// mark_ remembers how long the failure list was, so this edit reports just what is added later:
// with 3 entries at the start, its own begin at index 3.
ProjectDatabase::Edit::Edit(ProjectDatabase &db) : db_(db), mark_(db.failures_.size())
{
    // Edits nest. The outermost one starts a new history id, and those inside it write under the
    // same id.
    if (++db_.editDepth_ == 1) db_.startHistoryEdit();
}

ProjectDatabase::Edit::~Edit()
{
    // The end of an inner edit changes nothing more: the id and the shortened lock wait belong to
    // the outermost edit.
    if (--db_.editDepth_ > 0) return;
    // The next write outside an edit is an edit of its own.
    db_.editIdSpent_ = true;
    // The next edit waits for a lock again.
    if (db_.lockWaitSpent_ && db_.isOpen()) db_.applyLockWait(db_.busyTimeoutMs_);
    db_.lockWaitSpent_ = false;
}

// Strikes failures of this edit that a later success has made up for. An entry qualifies when it
// was recorded for a host transaction while exactly one form was on the modal stack. A failure
// outside a transaction, or one under a second form (depth 2), goes on counting.
void ProjectDatabase::Edit::closedWithOk()
{
    for (qsizetype i = mark_; i < db_.failures_.size(); ++i) {
        WriteFailure &f = db_.failures_[i];
        if (f.hostTransaction && f.modalDepth == 1) f.madeGood = true;
    }
}

QStringList ProjectDatabase::Edit::failedWrites() const
{
    QStringList out;
    for (qsizetype i = mark_; i < db_.failures_.size(); ++i)
        if (!db_.failures_[i].madeGood) out << db_.failures_[i].why;
    return out;
}

// Reads the whole list, whichever edit an entry came from. Init and closeConnection do not empty
// it, so entries of a project opened earlier are still in it.
QStringList ProjectDatabase::failedWrites() const
{
    QStringList out;
    for (const WriteFailure &f : failures_)
        if (!f.madeGood) out << f.why;
    return out;
}

// The depth of the modal stack is taken now, because closedWithOk judges the entry later, when
// other forms may be open. The text also goes to noteLockFailure, so callers need not report a
// lock timeout separately.
void ProjectDatabase::recordFailure(const QString &why, bool hostTransaction)
{
    failures_.append({why, hostTransaction, forms::Form::modalStack().size(), false});
    noteLockFailure(why);
}

void ProjectDatabase::noteWriteFailure(const QString &why) { recordFailure(why, inHostTransaction_); }

// Keeps one held lock from stalling an edit at each statement. With a wait of 5000 ms, ten blocked
// statements would take 50 seconds; after the first timeout the wait drops to 0 and the other nine
// fail almost at once.
void ProjectDatabase::noteLockFailure(const QString &why)
{
    if (!isLockFailure(why) || lockWaitSpent_) return;
    // With a wait of 0 no time has run out, so the failure is not counted.
    if (busyTimeoutMs_ > 0) ++lockWaitsRunOut_;
    // Outside an edit the wait stays as it is, since it is the end of the outermost Edit that
    // restores it.
    if (editDepth_ == 0) return;
    lockWaitSpent_ = true;
    applyLockWait(0);
}

void ProjectDatabase::applyLockWait(int milliseconds)
{
    // A server takes 0 for no limit at all: the least it knows is one millisecond.
    const QString sql = dialectOf(db_) == SqlDialect::SQLite
                            ? QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds)
                            : QStringLiteral("SET lock_timeout = %1").arg(qMax(1, milliseconds));
    // A failure here is logged and goes no further: the connection keeps the wait it had, and the
    // caller's own result stands.
    QSqlQuery q(db_);
    noteStatement(sql);
    if (!q.exec(sql))
        diagnostics().add(QStringLiteral("Project database: the lock wait cannot be set: %1 -- %2")
                              .arg(sql, q.lastError().text().trimmed()));
}

// Ends a failed Init: logs the full message, keeps a shorter one in initFailure_ and closes what
// was opened. It returns false, so Init can return its result directly.
bool ProjectDatabase::fail(const QString &project, const QString &message)
{
    diagnostics().add(QStringLiteral("Project database: ") + message);
    initFailure_ = message;
    // The lead that names the project is cut or replaced: "Project [P1] cannot be read: X" becomes
    // "its database cannot be read: X". The first match wins, so the bare "Project [P1] " must
    // stay last; it is also the beginning of the two "cannot be" leads.
    const std::pair<QString, QString> lead[] = {
        {QStringLiteral("Project [%1] cannot be opened: ").arg(project), QString()},
        {QStringLiteral("Project [%1] cannot be read: ").arg(project), QStringLiteral("its database cannot be read: ")},
        {QStringLiteral("Project [%1]: ").arg(project), QString()},
        {QStringLiteral("Project [%1] ").arg(project), QStringLiteral("it ")},
    };
    for (const auto &[named, instead] : lead)
        if (initFailure_.startsWith(named)) {
            initFailure_.replace(0, named.size(), instead);
            break;
        }
    closeConnection();
    return false;
}

// project.ini of a project folder, or nullptr when there is none or it is malformed (logged).
static std::unique_ptr<IniFile> loadProjectSettings(const QString &projectDir, QString *problem = nullptr)
{
    const QString ini = QDir(projectDir).filePath(ProjectSettingsFileName);
    // A project folder without the file is normal: nothing is logged and *problem stays untouched.
    // Callers get nullptr here as for a malformed file, and *problem tells the two apart.
    if (!QFileInfo::exists(ini)) return nullptr;
    auto settings = std::make_unique<IniFile>();
    QString why;
    if (!settings->load(ini, &why)) {
        const QString text =
            QStringLiteral("The project settings file is malformed: %1; its settings read as empty.").arg(why);
        diagnostics().add(QStringLiteral("Project database: ") + text);
        if (problem) *problem = text;
        return nullptr;
    }
    return settings;
}

// Connects to whichever database the project's settings lead to. *db must be a valid pointer,
// while where, error and fault may be null. *where is filled before the connection is tried, so a
// message about a failure can name the place.
bool openProjectConnection(const QString &project, const QString &connectionName, int busyTimeoutMs, QSqlDatabase *db,
                           QString *where, QString *error, ConnectFault *fault)
{
    if (fault) *fault = ConnectFault::None;
    noteRecordsetStatements();
    ProjectLocation location;
    if (!resolveProject(project, &location, error)) {
        if (fault) *fault = ConnectFault::Settings;
        return false;
    }
    const std::unique_ptr<IniFile> settings = loadProjectSettings(location.projectDir);
    // The settings file decides: if it names a server, the database file of the location is not
    // looked at, not even when the server cannot be reached.
    if (settings && namesServer(*settings)) {
        ServerConnection server;
        QString why;
        if (!serverConnectionFrom(*settings, &server, &why)) {
            if (fault) *fault = ConnectFault::Settings;
            if (error) *error = QStringLiteral("Project [%1] cannot be opened: %2.").arg(project, why);
            return false;
        }
        if (where) *where = server.describe();
        if (!openServerConnection(server, connectionName, busyTimeoutMs, db, fault, &why)) {
            if (error) *error = QStringLiteral("Project [%1] cannot be opened: %2.").arg(project, why);
            return false;
        }
        return true;
    }
    if (where) *where = location.databaseFile;
    // Shared way out for the SQLite branch. It leaves *db invalid and the connection name free, so
    // the same name can be used for the next try, and it also works before the connection was
    // added. Each refusal made here is reported as MissingDatabase.
    auto refuse = [&](const QString &why) {
        if (db->isValid()) db->close();
        *db = QSqlDatabase();
        if (QSqlDatabase::contains(connectionName)) QSqlDatabase::removeDatabase(connectionName);
        if (fault) *fault = ConnectFault::MissingDatabase;
        if (error) *error = why;
        return false;
    };
    if (!QFileInfo(location.databaseFile).isFile())
        return refuse(QStringLiteral("Project [%1] cannot be opened: its database %2 does not exist.")
                          .arg(project, location.databaseFile));
    *db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    if (!db->isValid()) return refuse(QStringLiteral("The SQLite driver of Qt SQL is not available."));
    // mode=rw: open the file that is there, never create an empty one in its place.
    db->setDatabaseName(QUrl::fromLocalFile(location.databaseFile).toString(QUrl::FullyEncoded)
                        + QStringLiteral("?mode=rw"));
    // Without the URI option SQLite would take the whole "file:...?mode=rw" text for a file name.
    // The timeout is given in milliseconds.
    db->setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!db->open())
        return refuse(QStringLiteral("Project [%1] cannot be opened: %2 (%3).")
                          .arg(project, db->lastError().text().trimmed(), location.databaseFile));
    QString why;
    // SQL functions belong to one connection, so they are registered again for each one opened. A
    // connection without them is refused here rather than failing later in the middle of some
    // statement.
    if (!registerSqlFunctions(*db, &why))
        return refuse(QStringLiteral("Project [%1]: the SQL function cint cannot be provided: %2").arg(project, why));
    return true;
}

// Opens a project in place of the one open before. The second argument is not used. Whatever step
// fails, fail closes the connection again, so a false result means that no project is open, the
// earlier one included.
bool ProjectDatabase::Init(const QString &project, int16_t)
{
    closeConnection();
    initFailure_.clear();
    ProjectLocation location;
    QString error;
    if (!resolveProject(project, &location, &error)) return fail(project, error);
    QString where;
    if (!openProjectConnection(project, connectionName_, busyTimeoutMs_, &db_, &where, &error, &lastFault_))
        return fail(project, error);

    // Table and view names are gathered in lower case, so the checks below find "TAG_REG" as well
    // as "tag_reg".
    QStringList tables;
    {
        QSqlQuery q(db_);
        const QString list = dialectOf(db_) == SqlDialect::SQLite
                                 ? QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view')")
                                 : QStringLiteral("SELECT table_name FROM information_schema.tables "
                                                  "WHERE table_schema = current_schema()");
        noteStatement(list);
        if (!q.exec(list)) {
            // When the driver's error points to a damaged SQLite file, that text replaces the
            // general one.
            if (const QString damaged = damagedFileText(where, q.lastError());
                !damaged.isEmpty() && dialectOf(db_) == SqlDialect::SQLite)
                return fail(project, QStringLiteral("Project [%1]: %2.").arg(project, damaged));
            return fail(project, QStringLiteral("Project [%1] cannot be read: %2 (%3).")
                                     .arg(project, q.lastError().text().trimmed(), where));
        }
        while (q.next()) tables.append(q.value(0).toString().toLower());
    }
    // SQLite opens any database file, so this table is what marks a project. The connection itself
    // succeeded, which is why the fault has to be set here.
    if (!tables.contains(QStringLiteral("tag_reg"))) {
        lastFault_ = ConnectFault::MissingDatabase;
        return fail(project,
                    QStringLiteral("Project [%1]: %2 is not a project database (it has no tag register tag_reg).")
                        .arg(project, where));
    }

    // The table may be absent or have no row: the id then stays empty and the project opens all
    // the same. A table that is there but cannot be read refuses the project.
    if (tables.contains(QStringLiteral("project"))) {
        QSqlQuery q(db_);
        const QString read = QStringLiteral("SELECT PROJ_ID FROM project LIMIT 1");
        noteStatement(read);
        // Without its id every stream and record written would carry none.
        if (!q.exec(read)) {
            if (const QString damaged = damagedFileText(where, q.lastError());
                !damaged.isEmpty() && dialectOf(db_) == SqlDialect::SQLite)
                return fail(project, QStringLiteral("Project [%1]: %2.").arg(project, damaged));
            return fail(project, QStringLiteral("Project [%1] cannot be read: its id (PROJ_ID of table project) "
                                                "cannot be read: %2 (%3).")
                                     .arg(project, q.lastError().text().trimmed(), where));
        }
        if (q.next()) projectId_ = q.value(0).toString().trimmed();
    }

    addLaterIndexes(db_, tables);
    addTagRegisterStamp(db_);
    // Empty for a server project, so databaseFile() gives a path just for SQLite.
    dbFile_ = dialectOf(db_) == SqlDialect::SQLite ? location.databaseFile : QString();
    projectDir_ = location.projectDir;
    settingsProblem_.clear();
    // Read again because openProjectConnection does not hand out its copy. This one answers
    // projectSetting, and its problem text is kept for later.
    settings_ = loadProjectSettings(projectDir_, &settingsProblem_);
    // Done after the last step that can refuse the project, so a lookup by id finds it fully
    // opened. The id must have been read by now.
    registerOpenProject(projectId_, this);
    // The history is readied on the first write: a project only read is left as it is.
    historyReady_ = dialectOf(db_) != SqlDialect::SQLite && tables.contains(QStringLiteral("change_history"));
    // The recorder is installed anew after each Init, even where the history table already exists.
    recorderReady_ = false;
    // A name given through setProgram before Init, or for an earlier project, is kept.
    if (program_.isEmpty()) program_ = historyProgram();
    startHistoryEdit();
    return true;
}

// Writes nothing to the database. It picks a new id and marks the context as unsent, so the next
// prepareWrite sends it.
void ProjectDatabase::startHistoryEdit()
{
    editId_ = newEditId();
    editIdSpent_ = false;
    contextSent_ = false;
}

void ProjectDatabase::setProgram(const QString &name)
{
    // An empty name goes back to the default one. A new name reaches the connection with the next
    // prepareWrite, and writes already made keep the old one.
    program_ = name.isEmpty() ? historyProgram() : name;
    contextSent_ = false;
}

HistoryContext ProjectDatabase::historyContext() const
{
    // SQLite has no login, so the user of the operating system is given; for a server the field
    // stays empty.
    return {dialectOf(db_) == SqlDialect::SQLite ? operatingSystemUser() : QString(), program_, editId_};
}

// Readies the connection so that the next write is recorded in the history: the table, the
// recorder, the edit id and the context, in this order. The flags make later calls cheap. On false
// the caller must not write, or the change would lack its history.
bool ProjectDatabase::prepareWrite(QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error) *error = QStringLiteral("the project's history cannot be written (%1)").arg(why);
        return false;
    };
    if (!isOpen()) return refuse(QStringLiteral("the project is not open"));
    QString why;
    if (!historyReady_) {
        if (!ensureHistory(db_, &why)) return refuse(why);
        historyReady_ = true;
    }
    if (!recorderReady_) {
        if (!installHistoryRecorder(db_, &why)) return refuse(why);
        recorderReady_ = true;
    }
    // Outside an edit and a transaction each write gets its own id. After Init the first write
    // uses id A and marks it spent; the second finds it spent and starts id B. BeginTrans comes
    // through here before its transaction is open, so all its statements share one id.
    if (editDepth_ == 0 && !transactionOpen(db_)) {
        if (editIdSpent_) startHistoryEdit();
        editIdSpent_ = true;
    }
    // Must follow the step above, which clears contextSent_ when it starts a new id.
    if (!contextSent_) {
        if (!applyHistoryContext(db_, historyContext(), &why)) return refuse(why);
        contextSent_ = true;
    }
    return true;
}

TagRegisterCache &ProjectDatabase::tagRegisterCache()
{
    if (!tagRegisterCache_) tagRegisterCache_ = std::make_unique<TagRegisterCache>();
    return *tagRegisterCache_;
}

ConnectFault ProjectDatabase::lastConnectFault() const { return lastFault_; }

bool ProjectDatabase::isOpen() const { return db_.isValid() && db_.isOpen(); }

// The copy shares the one connection, so a transaction begun on it is seen by transactionOpen(db_)
// here too.
QSqlDatabase ProjectDatabase::connection() const { return db_; }

QString ProjectDatabase::projectId() const { return projectId_; }

QString ProjectDatabase::projectDir() const { return projectDir_; }

QString ProjectDatabase::databaseFile() const { return dbFile_; }

// Reports a failed statement and undoes a transaction it may have left open.
bool ProjectDatabase::statementFailed(bool transactionBefore, const QString &sql, const QString &why, bool write)
{
    // A transaction that was open before the statement belongs to the caller and is left alone.
    // Callers pass true as well when nothing was run, as there is nothing to undo then.
    if (!transactionBefore && transactionOpen(db_)) rollbackWrite(db_);
    const QString text = QStringLiteral("Project database: the statement failed: %1 -- %2").arg(sql, why);
    diagnostics().add(text);
    // A failed write joins the list that failedWrites reports. A failed read is checked for a lock
    // timeout and nothing more.
    if (write)
        noteWriteFailure(text);
    else
        noteLockFailure(why);
    return false;
}

// BEGIN/COMMIT/ROLLBACK as statement texts: a server connection keeps its transactions through
// BeginTrans and CommitTrans only, so that the state it reports stays true.
static bool controlsTransaction(const QSqlDatabase &db, const QString &sql)
{
    // The word must end there: "  Begin;" matches, "beginning" does not. "end" is listed because
    // PostgreSQL takes it as COMMIT. On SQLite such texts go through, and ExecuteSQL looks
    // afterwards at whether a transaction was left open.
    static const QRegularExpression control(
        QStringLiteral("^\\s*(begin|start\\s+transaction|commit|end|rollback|abort)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return dialectOf(db) != SqlDialect::SQLite && control.match(sql).hasMatch();
}

bool ProjectDatabase::ExecuteSQL(const QString &sql)
{
    if (!isOpen()) return statementFailed(true, sql, QStringLiteral("the project is not open"), true);
    if (controlsTransaction(db_, sql))
        return statementFailed(
            true, sql, QStringLiteral("transactions are begun and ended with BeginTrans and CommitTrans"), true);
    QString error;
    if (!prepareWrite(&error)) return statementFailed(true, sql, error, true);
    // Taken after prepareWrite and just before the statement, so the comparison below covers what
    // the statement itself did.
    const bool before = transactionOpen(db_);
    bool ok;
    {
        // The block ends the query and the savepoint before the transaction state is looked at
        // again; otherwise the check could see the savepoint instead of the statement's own
        // effect.
        StatementSavepoint savepoint(db_);
        QSqlQuery q(db_);
        noteStatement(sql);
        ok = q.exec(sql);
        if (!ok) error = q.lastError().text().trimmed();
        q.finish();
        savepoint.end(ok);
    }
    // "BEGIN" run on SQLite succeeds but leaves a transaction open: it is rolled back and reported
    // as a failure. If the statement failed too, its own error is the one reported.
    if (!before && transactionOpen(db_))
        return statementFailed(before, sql,
                               ok ? QStringLiteral("it left a transaction open, which was rolled back") : error, true);
    if (!ok) return statementFailed(before, sql, error, true);
    return true;
}

// The reading form: it skips prepareWrite, so reading does not create the history, and its
// failures are not counted as failed writes. On failure recordset holds Nothing, set before the
// first check.
bool ProjectDatabase::ExecuteSQL(const QString &sql, Variant &recordset)
{
    recordset = Variant::nothing();
    if (!isOpen()) return statementFailed(true, sql, QStringLiteral("the project is not open"), false);
    if (controlsTransaction(db_, sql))
        return statementFailed(
            true, sql, QStringLiteral("transactions are begun and ended with BeginTrans and CommitTrans"), false);
    const bool before = transactionOpen(db_);
    auto rows = std::make_shared<data::Recordset>();
    try {
        StatementSavepoint savepoint(db_);
        rows->open(sql, db_, data::CursorType::Static, data::LockType::ReadOnly);
        savepoint.end(true);
    } catch (const AutomationError &e) {
        // The savepoint has already gone out of scope without end(true) when this runs, so
        // statementFailed sees the connection as the failed read left it.
        return statementFailed(before, sql, e.description(), false);
    }
    if (!before && transactionOpen(db_))
        return statementFailed(before, sql, QStringLiteral("it left a transaction open, which was rolled back"), false);
    // The wrapper shares ownership of the rows, which therefore live as long as the caller keeps
    // the recordset.
    recordset = Variant(std::make_shared<QueryRecordset>(rows));
    return true;
}

// Puts an insert statement together from its three parts: "tag_reg", "(A, B)" and "('1', '2')"
// give "insert into tag_reg (A, B) values ('1', '2')". Of the values just the outer parentheses
// are checked; the caller must have written them as SQL literals.
Variant ProjectDatabase::Append(const QString &table, const QString &columns, const QString &values)
{
    const QString v = values.trimmed();
    if (!data::isPlainIdentifier(table) || !isColumnList(columns) || !v.startsWith(QLatin1Char('('))
        || !v.endsWith(QLatin1Char(')'))) {
        const QString text = QStringLiteral("Project database: Append refused: table [%1], columns [%2], values [%3] "
                                            "are not a table name, a column list and a values list.")
                                 .arg(table, columns, values);
        diagnostics().add(text);
        // Refusals are recorded like failed statements, so a caller that ignores the returned
        // False still finds them in failedWrites.
        noteWriteFailure(text);
        return Variant(false);
    }
    return Variant(ExecuteSQL(QStringLiteral("insert into %1 %2 values %3").arg(table, columns.trimmed(), v)));
}

Variant ProjectDatabase::Delete(const QString &table, const QString &condition, int16_t)
{
    // A blank must follow the word, so an empty condition, a bare "where" and "where(ID=1)" are
    // refused. An empty condition would otherwise delete all rows of the table.
    static const QRegularExpression where(QStringLiteral("^where\\s"), QRegularExpression::CaseInsensitiveOption);
    const QString c = condition.trimmed();
    if (!data::isPlainIdentifier(table) || !where.match(c).hasMatch()) {
        const QString text = QStringLiteral("Project database: Delete refused: table [%1] with condition [%2] "
                                            "(a table name and a condition beginning with where are required).")
                                 .arg(table, condition);
        diagnostics().add(text);
        noteWriteFailure(text);
        return Variant(false);
    }
    return Variant(ExecuteSQL(QStringLiteral("delete from %1 %2").arg(table, c)));
}

// Hands out the next free keytag in a short transaction of its own. Problems are thrown, not
// returned; refuse logs and records the reason and builds the error for the caller to throw.
QString ProjectDatabase::GetNextID(const QString &kind)
{
    if (kind.trimmed().compare(QLatin1String("KEYTAG"), Qt::CaseInsensitive) != 0)
        throw AutomationError(automation::ErrInvalidProcedureCall,
                              QStringLiteral("GetNextID knows the kind KEYTAG, not [%1].").arg(kind));
    auto refuse = [&](const QString &why) {
        const QString text = QStringLiteral("Project database: no new keytag: ") + why;
        diagnostics().add(text);
        noteWriteFailure(text);
        return AutomationError(automation::ErrHostCallFailed, QStringLiteral("No new keytag: ") + why);
    };
    if (!isOpen()) throw refuse(QStringLiteral("the project is not open"));

    // The write lock is taken before the counter is read, so two connections never read the same value.
    if (transactionOpen(db_)) throw refuse(QStringLiteral("a transaction is open on this connection"));
    QString why;
    if (!beginWrite(db_, &why)) throw refuse(why);
    const QString keytag = nextKeytagInWrite(&why);
    // An empty keytag means failure, with the reason in why. Rolling back also takes back the
    // counter steps made so far.
    if (keytag.isEmpty()) {
        rollbackWrite(db_);
        throw refuse(why);
    }
    if (!commitWrite(db_, &why)) throw refuse(why);
    return keytag;
}

// Needs a write transaction already open on this connection, which it neither begins nor ends. The
// number becomes final with the caller's commit; after a rollback the same one may be given out
// again.
QString ProjectDatabase::nextKeytagInWrite(QString *error)
{
    QStringList keyed;
    noteStatement(QStringLiteral("-- catalogue: the tables"));
    // Just the tables that exist are probed below, under the names the catalogue gives them.
    for (const QString &t : db_.tables(QSql::Tables))
        if (t.compare(QLatin1String("tag_reg"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("stream"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("component"), Qt::CaseInsensitive) == 0)
            keyed.append(t);

    // Each turn moves the counter on by one until a key is free. With LAST_ID 41 the first try is
    // K000042; if a component has that key, the next is K000043, and 42 stays used up.
    for (;;) {
        QSqlQuery step(db_);
        auto run = [&step](const QString &sql) {
            noteStatement(sql);
            return step.exec(sql);
        };
        auto failed = [&] {
            *error = step.lastError().text().trimmed();
            return QString();
        };
        if (!run(QStringLiteral("UPDATE id_counter SET LAST_ID = LAST_ID + 1 WHERE NAME = 'KEYTAG'"))) return failed();
        // No row changed means the counter does not exist yet: it starts at 1, which gives
        // K000001.
        if (step.numRowsAffected() == 0
            && !run(QStringLiteral("INSERT INTO id_counter (NAME, LAST_ID) VALUES ('KEYTAG', 1)")))
            return failed();
        if (!run(QStringLiteral("SELECT LAST_ID FROM id_counter WHERE NAME = 'KEYTAG'")) || !step.next())
            return failed();
        // Six digits are the least, padded with zeros: 42 becomes K000042, while 1234567 becomes
        // K1234567 and is not cut.
        const QString keytag = QStringLiteral("K%1").arg(step.value(0).toLongLong(), 6, 10, QLatin1Char('0'));
        step.finish();

        // Keys written by other means (an import, an older counter) are stepped over.
        bool taken = false;
        for (const QString &t : keyed) {
            QSqlQuery probe(db_);
            probe.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE KEYTAG = :k LIMIT 1").arg(t));
            bindText(probe, QStringLiteral(":k"), keytag);
            noteStatement(probe.lastQuery());
            if (probe.exec() && probe.next()) {
                taken = true;
                break;
            }
        }
        if (!taken) return keytag;
    }
}

QString ProjectDatabase::ID() const { return projectId_; }

QString ProjectDatabase::connectType() const
{
    // The setting is passed on as written, apart from blanks around it; a project without it
    // reports SQLITE.
    const QString t = projectSetting(QStringLiteral("Database"), QStringLiteral("ConnectType")).trimmed();
    return t.isEmpty() ? QStringLiteral("SQLITE") : t;
}

host::DatabasePathsPtr ProjectDatabase::databasepaths(const QString &which)
{
    if (which.trimmed().compare(QLatin1String("projdata"), Qt::CaseInsensitive) != 0)
        throw AutomationError(automation::ErrInvalidProcedureCall,
                              QStringLiteral("The project has no database path [%1]; it has projdata.").arg(which));
    // The stream manager writes on this connection itself: the history table must be there for it.
    QString why;
    if (isOpen() && !prepareWrite(&why)) diagnostics().add(QStringLiteral("Project database: ") + why);
    // Handed out even when the history could not be readied, which is logged but does not stop a
    // reader. Writes made through it go under the edit id in force at the time of this call.
    return std::make_shared<ProjectDataPath>(connectType(), db_);
}

QString ProjectDatabase::projectSetting(const QString &section, const QString &key) const
{
    return settings_ ? settings_->value(section, key) : QString();
}

QString ProjectDatabase::getini(const QString &section, const QString &key) { return projectSetting(section, key); }

// Finds the file of a registered document. An empty result covers a closed project, an unknown id,
// an entry without a file name, a failed lookup and a file that is not on disk; of these the
// failed lookup is logged.
QString ProjectDatabase::GetDocFilename(QString &docId)
{
    if (!isOpen()) return QString();
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT LOCATION, DOC_FNAME FROM doc_reg WHERE DOC_ID = :id"));
    bindText(q, QStringLiteral(":id"), docId);
    noteStatement(q.lastQuery());
    if (!q.exec()) {
        diagnostics().add(QStringLiteral("Project database: the file of document [%1] cannot be looked up: %2")
                              .arg(docId, q.lastError().text().trimmed()));
        // This is a read, so it is not listed as a failed write, but a lock timeout still cuts the
        // wait for the rest of the edit.
        noteLockFailure(q.lastError().text());
        return QString();
    }
    if (!q.next()) return QString();
    QString location = q.value(0).toString().trimmed();
    QString name = q.value(1).toString().trimmed();
    q.finish();
    if (name.isEmpty()) return QString();
    // Registers written on other systems separate folders with backslashes.
    location.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With the location "docs\pid", the name "a.dwg" and the project folder /p the result is
    // /p/docs/pid/a.dwg. An absolute name overrides the location, and an absolute location
    // overrides the project folder.
    QString path = location.isEmpty() ? name : QDir(location).filePath(name);
    if (QDir::isRelativePath(path)) path = QDir(projectDir_).filePath(path);
    const QFileInfo file(path);
    return file.isFile() ? file.absoluteFilePath() : QString();
}

// The setting is looked at before the kept object, so a project set to "none" gets nullptr even if
// an object was made for a project opened earlier.
host::TagNumberObjectPtr ProjectDatabase::TagObject()
{
    // A project set up as a host without a tag service is: no object at all, so that what a host's
    // missing component does can be tried on the kit.
    if (projectSetting(QStringLiteral("Services"), QStringLiteral("TagNumberObject"))
            .trimmed()
            .compare(QLatin1String("none"), Qt::CaseInsensitive)
        == 0)
        return nullptr;
    // One object for the life of the database: callers set its members one call at a time.
    if (!tagObject_) tagObject_ = makeTagNumberObject(*this);
    return tagObject_;
}

void ProjectDatabase::BeginTrans()
{
    auto refuse = [this](const QString &why) {
        const QString text = QStringLiteral("Project database: no transaction: ") + why;
        diagnostics().add(text);
        // Recorded as a host transaction's failure although inHostTransaction_ is still false, so
        // that closedWithOk can strike it after a later success.
        recordFailure(text, true);
        return AutomationError(automation::ErrHostCallFailed,
                               QStringLiteral("The project database cannot be written now: ") + why);
    };
    if (!isOpen()) throw refuse(QStringLiteral("the project is not open"));
    if (transactionOpen(db_)) throw refuse(QStringLiteral("a transaction is already open"));
    QString why;
    // Must come before beginWrite. Created inside the transaction, the history table would vanish
    // with a rollback while historyReady_ still said it was there.
    if (!prepareWrite(&why)) throw refuse(why);
    if (!beginWrite(db_, &why)) throw refuse(why);
    // Set last, so a transaction that could not be begun leaves the flag false.
    inHostTransaction_ = true;
}

void ProjectDatabase::CommitTrans()
{
    if (!isOpen() || !transactionOpen(db_)) {
        recordFailure(QStringLiteral("Project database: CommitTrans without an open transaction"), true);
        throw AutomationError(automation::ErrHostCallFailed,
                              QStringLiteral("The project database has no open transaction to commit"));
    }
    QString why;
    if (commitWrite(db_, &why)) {
        inHostTransaction_ = false;
        return;
    }
    // SQLite may keep the transaction open after a failed COMMIT (busy); nothing of it is kept.
    RollbackTrans();
    // Recorded after the rollback on purpose: a lock timeout makes recordFailure change the lock
    // wait, and a server would undo that setting with the transaction. The flag is false by now,
    // hence the explicit true.
    const QString text = QStringLiteral("Project database: the transaction could not be committed: ") + why;
    diagnostics().add(text);
    recordFailure(text, true);
    throw AutomationError(automation::ErrHostCallFailed,
                          QStringLiteral("The project database could not keep the changes: ") + why);
}

// May be called with no transaction open: it then just clears the flag. CommitTrans uses it too
// after a failed commit.
void ProjectDatabase::RollbackTrans()
{
    if (isOpen() && transactionOpen(db_)) rollbackWrite(db_);
    inHostTransaction_ = false;
    // A server undoes a setting made inside the transaction with it.
    if (lockWaitSpent_ && isOpen() && dialectOf(db_) != SqlDialect::SQLite) applyLockWait(0);
}

} // namespace hostkit
