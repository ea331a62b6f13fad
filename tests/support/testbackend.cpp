/*
 * Chooses the database back end from environment variables and makes databases and projects on it
 * for the tests. On a server, every project first gets its own database through
 * createEmptyDatabase(), which notes the name in a list shared by the whole process.
 * dropTestDatabases() works through that list, so it has to run after the last test. Creating and
 * dropping go through adminExec() on a short-lived admin connection, while the projects themselves
 * connect as the ordinary test user.
 */
#include "testbackend.h"

#include "hostkit/sampleproject.h"
#include "hostkit/serverdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <atomic>

namespace testsupport {

namespace {

// An unset variable gives an empty string, so a port read through toInt() becomes 0.
QString env(const char *name) { return QString::fromLocal8Bit(qgetenv(name)); }

// The databases made so far by this process. Being a local static, the list exists from its first
// use on.
QStringList &created()
{
    static QStringList names;
    return names;
}

// The role that creates and drops the test databases (trusted on the test server's socket).
bool adminExec(const QStringList &statements, QString *error)
{
    const QString name = QStringLiteral("testsupport-admin");
    bool ok = true;
    {
        // The handle and the query live in this inner block because QSqlDatabase::removeDatabase()
        // needs every copy of the connection gone; otherwise Qt warns that it is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(env("COMPONENTDIALOGS_TEST_PGHOST"));
        db.setPort(env("COMPONENTDIALOGS_TEST_PGPORT").toInt());
        db.setUserName(env("COMPONENTDIALOGS_TEST_PGADMIN"));
        // The connection goes to another database than the ones handled here, since PostgreSQL
        // can't drop the database a session is connected to.
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) {
            if (error) *error = db.lastError().text();
            ok = false;
        } else {
            QSqlQuery q(db);
            // Statements are sent one at a time, because CREATE DATABASE and DROP DATABASE can't
            // run inside a transaction block. The first failure ends the loop; what ran before it
            // stays done.
            for (const QString &s : statements)
                if (!q.exec(s)) {
                    if (error) *error = s + QStringLiteral(": ") + q.lastError().text();
                    ok = false;
                    break;
                }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

// Case and surrounding blanks don't matter: " ODBC " selects Odbc. Any value not recognised, like
// an unset one, selects SQLite.
Backend backend()
{
    const QString b = env("COMPONENTDIALOGS_TEST_BACKEND").trimmed().toLower();
    if (b == QLatin1String("postgresql")) return Backend::PostgreSQL;
    if (b == QLatin1String("odbc")) return Backend::Odbc;
    return Backend::SQLite;
}

bool onServer() { return backend() != Backend::SQLite; }

QString backendUnavailable() { return backendUnavailable(backend()); }

// Looks only at the settings and the installed drivers; it doesn't connect, so a server that is
// down shows up later, when a database is created.
QString backendUnavailable(Backend which)
{
    if (which == Backend::SQLite) return {};
    if (env("COMPONENTDIALOGS_TEST_PGHOST").isEmpty())
        return QStringLiteral("no test server (scripts/test starts one and sets COMPONENTDIALOGS_TEST_PGHOST)");
    const QString driver = which == Backend::Odbc ? QStringLiteral("QODBC") : QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driver))
        return QStringLiteral("the Qt SQL driver %1 is not installed").arg(driver);
    return {};
}

bool createEmptyDatabase(QString *name, QString *error)
{
    static std::atomic<int> counter{0};
    // The process id keeps test programs running at the same time apart, the counter the databases
    // within one: the second database of process 4711 is cd_test_4711_2.
    const QString database = QStringLiteral("cd_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    if (!adminExec({QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(database, env("COMPONENTDIALOGS_TEST_PGUSER"))},
                   error))
        return false;
    // Noted only once the database exists, and before the caller does anything more, so it is
    // dropped at the end even if setting up the project fails.
    created() << database;
    *name = database;
    return true;
}

bool createSampleProject(const QString &dir, QString *error)
{
    if (!onServer()) return hostkit::createSampleProject(dir, error);
    // Checked first so that the caller gets the readable reason instead of a connection error.
    if (const QString why = backendUnavailable(); !why.isEmpty()) {
        if (error) *error = why;
        return false;
    }
    QString database;
    if (!createEmptyDatabase(&database, error)) return false;
    hostkit::ServerConnection server;
    server.connectType = backend() == Backend::Odbc ? QStringLiteral("ODBC") : QStringLiteral("POSTGRESQL");
    server.server = env("COMPONENTDIALOGS_TEST_PGHOST");
    server.port = env("COMPONENTDIALOGS_TEST_PGPORT").toInt();
    server.database = database;
    server.user = env("COMPONENTDIALOGS_TEST_PGUSER");
    return hostkit::createSampleProject(dir, &server, error);
}

// The database is made before the folder and the settings file. When one of those fails, the
// database stays in the list and goes with the others at the end.
bool createServerProjectFolder(const QString &folder, QString *error)
{
    QString database;
    if (!createEmptyDatabase(&database, error)) return false;
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("the folder %1 cannot be made").arg(folder);
        return false;
    }
    QFile ini(QDir(folder).filePath(QStringLiteral("project.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = ini.errorString();
        return false;
    }
    // All five values go into one arg() call, which replaces the placeholders in a single pass; a
    // "%1" inside a value would not be replaced again.
    ini.write(QStringLiteral("[Database]\nConnectType=%1\nServer=\"%2\"\nPort=%3\nDatabase=%4\nUser=%5\n")
                  .arg(backend() == Backend::Odbc ? QStringLiteral("ODBC") : QStringLiteral("POSTGRESQL"),
                       env("COMPONENTDIALOGS_TEST_PGHOST"), env("COMPONENTDIALOGS_TEST_PGPORT"), database,
                       env("COMPONENTDIALOGS_TEST_PGUSER"))
                  .toUtf8());
    return ini.error() == QFileDevice::NoError;
}

// WITH (FORCE) ends sessions still connected to a database, which would otherwise block the drop.
// The list is emptied before the statements run, so a second call does nothing, and errors are not
// reported.
void dropTestDatabases()
{
    QStringList drops;
    for (const QString &d : std::as_const(created()))
        drops << QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(d);
    created().clear();
    if (!drops.isEmpty()) adminExec(drops, nullptr);
}

// ctid is a row's physical place in a PostgreSQL table and changes when the row is updated;
// SQLite's rowid stays with the row.
QString insertionOrder() { return onServer() ? QStringLiteral("ctid") : QStringLiteral("rowid"); }

QString streamRecordOrder()
{
    // A server moves an updated row to the end of its table; the sample's keytags rise as it wrote them.
    return onServer() ? QStringLiteral("KEYTAG") : QStringLiteral("rowid");
}

} // namespace testsupport
