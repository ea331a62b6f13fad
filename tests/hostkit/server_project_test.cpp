// A project on a database server: every way its connection can fail says which, creates nothing and
// never shows the password; the password comes from the environment or an owner-only credentials file.
#include "projectdb_fixture.h"
#include "support/testbackend.h"

#include "hostkit/diagnostics.h"
#include "hostkit/inifile.h"
#include "hostkit/projectdb.h"
#include "hostkit/sampleproject.h"
#include "hostkit/serverdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <functional>

namespace projectdb_test {
namespace {

// Opens a project whose records live on a database server, under settings and passwords that are
// wrong in one way at a time, and checks the reported fault, the logged text and that no local
// database appears. The helpers steer a connection from three places: project.ini in the project
// folder, environment variables, and credentials or odbc.ini files written to the test's home
// folder. Environment variables belong to the whole process, so SetUp keeps the values it finds
// and TearDown puts them back. Tests that loop over cases also restore the working state after
// each one, since every case starts from it.
class ServerProjectTest : public ProjectDbTest {
protected:
    void SetUp() override
    {
        if (!testsupport::onServer())
            GTEST_SKIP() << "needs a project on a database server: runs as postgresql.* and odbc.*";
        ProjectDbTest::SetUp();
        password_ = qgetenv("COMPONENTDIALOGS_DB_PASSWORD");
        credentials_ = qgetenv("COMPONENTDIALOGS_DB_CREDENTIALS");
        odbcIni_ = qgetenv("ODBCINI");
    }
    void TearDown() override
    {
        qputenv("COMPONENTDIALOGS_DB_PASSWORD", password_);
        restore("COMPONENTDIALOGS_DB_CREDENTIALS", credentials_);
        restore("ODBCINI", odbcIni_);
        ProjectDbTest::TearDown();
    }
    // A null value means the variable was not set at all, which differs from set but empty. Such a
    // variable is removed again, so that code testing for its presence sees what it saw before the
    // test.
    static void restore(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Reads the file anew on each call, so it returns what the last setSetting wrote.
    QString setting(const QString &key)
    {
        hostkit::IniFile ini;
        QString why;
        EXPECT_TRUE(ini.load(QDir(projectDir).filePath("project.ini"), &why)) << why.toStdString();
        return ini.value("Database", key);
    }
    // Changes one key of the Database section and keeps the rest by loading the file first.
    // Without a folder it works on the fixture's project. A failed ASSERT leaves only this helper,
    // and the calling test goes on.
    void setSetting(const QString &key, const QString &value, const QString &folder = {})
    {
        const QString file = QDir(folder.isEmpty() ? projectDir : folder).filePath("project.ini");
        hostkit::IniFile ini;
        QString why;
        ASSERT_TRUE(ini.load(file, &why)) << why.toStdString();
        ini.setValue("Database", key, value);
        ASSERT_TRUE(ini.save(file, &why)) << why.toStdString();
    }
    void writeCredentials(const QByteArray &text, QFileDevice::Permissions permissions)
    {
        const QString file = home.filePath("credentials");
        QFile f(file);
        // Truncating lets a test call this twice, with the second text replacing the first.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        // Set explicitly, because the mode a new file gets depends on the umask of whoever runs
        // the tests, and the cases turn on the exact permissions.
        ASSERT_TRUE(f.setPermissions(permissions));
        qputenv("COMPONENTDIALOGS_DB_CREDENTIALS", QFile::encodeName(file));
    }
    // An odbc.ini of this test's own (never the user's) with one data source on the test server.
    void writeDataSource(const QString &dsn, const QString &database)
    {
        const QString file = home.filePath("odbc.ini");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Server and port come from the test server's environment variables, so the data source
        // leads to the same server as the other tests. The two zeros keep the driver from writing
        // its logs.
        f.write(QStringLiteral("[%1]\nDriver=PostgreSQL Unicode\nServername=%2\nPort=%3\nDatabase=%4\n"
                               "CommLog=0\nDebug=0\n")
                    .arg(dsn, QString::fromLocal8Bit(qgetenv("COMPONENTDIALOGS_TEST_PGHOST")),
                         QString::fromLocal8Bit(qgetenv("COMPONENTDIALOGS_TEST_PGPORT")), database)
                    .toUtf8());
        f.close();
        qputenv("ODBCINI", QFile::encodeName(file));
    }
    QByteArray password_;
    QByteArray credentials_;
    QByteArray odbcIni_;
};

TEST_F(ServerProjectTest, AFailedConnectionSaysWhichAndNeverShowsThePassword)
{
    using Fault = hostkit::ConnectFault;
    const QString projectIni = QDir(projectDir).filePath("project.ini");
    QFile ini(projectIni);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Kept as raw bytes and written back whole after each case. Setting single keys back would not
    // do, because one case adds a Password entry that should be gone afterwards.
    const QByteArray settings = ini.readAll();
    ini.close();
    struct Case {
        const char *name;
        std::function<void()> prepare;
        Fault fault;
        const char *says;
    };
    const Case cases[] = {
        {"a wrong password", [] { qputenv("COMPONENTDIALOGS_DB_PASSWORD", "not-the-password;x}"); }, Fault::Password,
         "refused the password of"},
        {"an unreachable server", [&] { setSetting("Server", home.filePath("no-server-here")); }, Fault::Unreachable,
         "cannot be reached"},
        {"a missing database", [&] { setSetting("Database", "cd_no_such_database"); }, Fault::MissingDatabase,
         "has no database cd_no_such_database"},
        {"a password in the project settings", [&] { setSetting("Password", "in-the-clear"); }, Fault::Settings,
         "a password is not kept there"},
        {"a credentials file others may read",
         [&] {
             // With the password gone from the environment, the credentials file is the only
             // source left. Its line matches everything, so the group's read permission is what
             // the refusal must name.
             qunsetenv("COMPONENTDIALOGS_DB_PASSWORD");
             writeCredentials("*:*:*:*:whatever\n",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
         },
         Fault::Credentials, "may be read or written by others"},
        {"a port that is no number", [&] { setSetting("Port", "54x"); }, Fault::Settings, "is not a port number"},
        // A wrong database matches no credentials line: that is said, not a refused password.
        {"a database no credentials line matches",
         [&] {
             qunsetenv("COMPONENTDIALOGS_DB_PASSWORD");
             // Written before the setting changes, because the line takes the database name from
             // the settings as they still are. It then matches in every field but the database.
             writeCredentials(
                 QStringLiteral("*:*:%1:*:%2\n").arg(setting("Database"), QString::fromUtf8(password_)).toUtf8(),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
             setSetting("Database", "cd_not_this_one");
         },
         Fault::Credentials, "none was found: no line of the credentials file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the log checks below cannot be met by a message of the
        // case before.
        hostkit::diagnostics().clear();
        c.prepare();
        hostkit::ProjectDatabase p;
        EXPECT_FALSE(p.Init("Sample", 0));
        EXPECT_FALSE(p.isOpen());
        EXPECT_EQ(p.lastConnectFault(), c.fault);
        EXPECT_TRUE(logged().contains(QLatin1String(c.says))) << logged().toStdString();
        // Two cases end in this fault. The database name, read again from the changed settings,
        // picks out the one where no line matched.
        if (c.fault == Fault::Credentials && setting("Database") == "cd_not_this_one") {
            // The message must give the four values that were looked for, in the order of a
            // credentials line: server, port, database, user. That lets a user see which field of
            // the line to correct.
            const QString lookedFor = QStringLiteral("matched server %1, port %2, database cd_not_this_one, user %3")
                                          .arg(setting("Server"), setting("Port"), setting("User"));
            EXPECT_TRUE(logged().contains(lookedFor)) << logged().toStdString();
            EXPECT_FALSE(logged().contains("refused the password")) << logged().toStdString();
        }
        // Every case is checked against all three passwords, the working one included, whichever
        // of them it used.
        for (const QByteArray &secret : {QByteArray("not-the-password"), QByteArray("in-the-clear"), password_})
            EXPECT_FALSE(logged().contains(QString::fromUtf8(secret))) << logged().toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir(projectDir).filePath("project.db"))); // nothing made in its place
        // Back to the working settings for the next case.
        qputenv("COMPONENTDIALOGS_DB_PASSWORD", password_);
        qunsetenv("COMPONENTDIALOGS_DB_CREDENTIALS");
        QFile restore(projectIni);
        // The file closes when this object goes out of scope at the end of the pass, so the
        // settings are complete on disk before the next case reads them.
        ASSERT_TRUE(restore.open(QIODevice::WriteOnly | QIODevice::Truncate));
        restore.write(settings);
    }
    // Opening now shows that the settings were truly put back, and that the failures above came
    // from the cases and not from the server.
    EXPECT_TRUE(open()->isOpen()) << logged().toStdString();
}

TEST_F(ServerProjectTest, ThePasswordComesFromAnOwnerOnlyCredentialsFile)
{
    // Both credentials files below need the name the project connects as, because their lines are
    // matched by user.
    const QString user = setting("User");
    qunsetenv("COMPONENTDIALOGS_DB_PASSWORD");
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The first matching line wins; another user's line and a comment do not match.
    writeCredentials(QStringLiteral("# team server\n*:*:*:someone_else:nope\n*:*:*:%1:%2\n*:*:*:%1:later\n")
                         .arg(user, QString::fromUtf8(password_))
                         .toUtf8(),
                     ownerOnly);
    auto p = open();
    EXPECT_TRUE(p->isOpen()) << logged().toStdString();

    // Replaces the whole file, so no line with the right password remains. A new connection has to
    // read the file again and fail.
    writeCredentials(QStringLiteral("*:*:*:%1:wrong\n").arg(user).toUtf8(), ownerOnly);
    EXPECT_FALSE(open()->isOpen());
    EXPECT_FALSE(logged().contains("wrong\n")) << logged().toStdString();
}

TEST_F(ServerProjectTest, AServerWithoutStandardConformingStringsIsRefused)
{
    // Text literals double single quotes only; a server that also reads backslashes would let text
    // change the statement.
    exec("SET standard_conforming_strings = off"); // this connection only: the server default stays
    // A new connection has its own session and starts from the server's default, so it still
    // opens.
    EXPECT_TRUE(open()->isOpen());
    QSqlDatabase c = other();
    QSqlQuery q(c);
    ASSERT_TRUE(q.exec("SELECT current_database()") && q.next());
    const QString database = q.value(0).toString();
    // A database-wide setting applies to sessions that start after it. The connections already
    // open keep their value, and the project opened next is the first to meet the change.
    ASSERT_TRUE(q.exec(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(database)));
    hostkit::ProjectDatabase late;
    EXPECT_FALSE(late.Init("Sample", 0));
    EXPECT_TRUE(logged().contains("standard_conforming_strings")) << logged().toStdString();
    // Must run before the test ends, because the setting stays with the database and any later
    // connection to it would be refused too.
    ASSERT_TRUE(q.exec(QStringLiteral("ALTER DATABASE %1 RESET standard_conforming_strings").arg(database)));
}

// A data source names the server, port and database; the project settings name only it and the user. The
// sample is written through it (sample-project --dsn) and the project opens by its settings, the password
// coming from the environment or from a credentials line of the data source's name.
TEST_F(ServerProjectTest, AnOdbcDataSourceCarriesTheProject)
{
    // Only this backend goes through odbc.ini; with the other one there is no data source to test.
    if (testsupport::backend() != testsupport::Backend::Odbc) GTEST_SKIP() << "an ODBC data source: runs as odbc.*";
    QString database;
    QString error;
    // A fresh database, so that rows found later can only have come from the sample written
    // through the data source.
    ASSERT_TRUE(testsupport::createEmptyDatabase(&database, &error)) << error.toStdString();
    // Carrying the database's name makes the data source's name as unique as the database itself.
    const QString dsn = QStringLiteral("cd_plant_%1").arg(database);
    writeDataSource(dsn, database);
    // Only the kind, the data source and the user are filled in. The server's address and the
    // database come from odbc.ini, and the password is still in the environment when the sample is
    // created.
    hostkit::ServerConnection server;
    server.connectType = QStringLiteral("ODBC");
    server.dsn = dsn;
    server.user = QString::fromLocal8Bit(qgetenv("COMPONENTDIALOGS_TEST_PGUSER"));
    const QString dir = home.filePath("by-dsn");
    ASSERT_TRUE(hostkit::createSampleProject(dir, &server, &error)) << error.toStdString();
    const QString project = QDir(dir).filePath("Sample");

    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QString user = server.user;
    const QString password = QString::fromUtf8(password_);
    using Fault = hostkit::ConnectFault;
    struct Case {
        const char *name;
        std::function<void()> prepare;
        Fault fault; // None: the project opens
        const char *says;
    };
    const Case cases[] = {
        {"the password from the environment", [] {}, Fault::None, ""},
        {"the password from a credentials line of the data source's name",
         [&] {
             qunsetenv("COMPONENTDIALOGS_DB_PASSWORD");
             // The data source's name stands in the first field, where the server's would be. The
             // line before it matches any server but another user, so it has to be passed over.
             writeCredentials(
                 QStringLiteral("*:*:*:someone_else:nope\n%1:*:*:%2:%3\n").arg(dsn, user, password).toUtf8(),
                 ownerOnly);
         },
         Fault::None, ""},
        {"a wrong password", [] { qputenv("COMPONENTDIALOGS_DB_PASSWORD", "not-the-password"); }, Fault::Password,
         "refused the password of"},
        {"a data source odbc.ini does not define", [&] { setSetting("DSN", dsn + "_elsewhere", project); },
         Fault::Settings, "no ODBC data source"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hostkit::diagnostics().clear();
        c.prepare();
        hostkit::ProjectDatabase p;
        // One comparison covers both outcomes: Init must return true exactly when the case expects
        // no fault.
        EXPECT_EQ(p.Init(project, 0), c.fault == Fault::None) << logged().toStdString();
        if (c.fault == Fault::None) {
            QSqlQuery q(p.connection());
            // Asking the server for its database shows where the data source really led, and the
            // row count shows that the sample was written there.
            ASSERT_TRUE(q.exec("SELECT current_database(), COUNT(*) FROM tag_reg") && q.next());
            EXPECT_EQ(q.value(0).toString(), database);
            EXPECT_GT(q.value(1).toInt(), 0);
            EXPECT_EQ(p.databasepaths("PROJDATA")->connecttype(), "ODBC");
        } else {
            EXPECT_EQ(p.lastConnectFault(), c.fault);
            EXPECT_TRUE(logged().contains(QLatin1String(c.says))) << logged().toStdString();
            EXPECT_TRUE(logged().contains(dsn)) << logged().toStdString();
            EXPECT_FALSE(logged().contains("not-the-password")) << logged().toStdString();
        }
        qputenv("COMPONENTDIALOGS_DB_PASSWORD", password_);
        qunsetenv("COMPONENTDIALOGS_DB_CREDENTIALS");
        // The data source is the only setting a case changes here, so putting back this one key is
        // enough.
        setSetting("DSN", dsn, project);
    }
}

// The ODBC driver's own logging is off in the test server's driver settings: a run of the suites leaves no
// psqlodbc_*.log files behind in the temporary folder.
TEST_F(ServerProjectTest, AnOdbcConnectionLeavesNoDriverLogBehind)
{
    if (testsupport::backend() != testsupport::Backend::Odbc) GTEST_SKIP() << "the ODBC driver: runs as odbc.*";
    // Held in a variable so that the connection stays open for the query and while the folder is
    // searched.
    auto p = open();
    ASSERT_TRUE(p->isOpen()) << logged().toStdString();
    QSqlQuery q(p->connection());
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM tag_reg") && q.next());
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // The driver names its log after the program, the user and the process id: a log another program left,
    // or one of a process whose id ends in ours, is not this one's.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // With process id 123, a name ending in _ann123.log is found, while _ann4123.log is not,
    // because the character before the id must not be a digit.
    const QStringList logs =
        QDir(QDir::tempPath()).entryList({QStringLiteral("psqlodbc_%1_*[!0-9]%2.log").arg(program, pid)});
    EXPECT_EQ(logs, QStringList()) << "ODBCSYSINI=" << qgetenv("ODBCSYSINI").toStdString();
}

} // namespace
} // namespace projectdb_test
