#pragma once
// The back end the database suites run on, chosen per ctest registration by COMPONENTDIALOGS_TEST_BACKEND:
// "sqlite" (or unset) a project.db file, "postgresql" Qt's PostgreSQL driver, "odbc" Qt's ODBC driver with
// the PostgreSQL ODBC driver. The server ones need the test server scripts/test starts (see
// scripts/pgcluster); without it the test program exits with SkipExitCode.
#include <QSqlDatabase>
#include <QString>

namespace testsupport {

enum class Backend { SQLite, PostgreSQL, Odbc };

Backend backend();
bool onServer();
// The exit code ctest reads as "skipped".
inline constexpr int SkipExitCode = 77;
// Empty when the selected back end (or the one named) can run here; otherwise why not.
QString backendUnavailable();
QString backendUnavailable(Backend which);

// An empty database on the test server, owned by the engineers' role, dropped when the program ends.
bool createEmptyDatabase(QString *name, QString *error);

// The sample project in DIR (as hostkit::createSampleProject) on the selected back end: on a server, in a
// database of its own, created here and dropped when the test program ends.
bool createSampleProject(const QString &dir, QString *error);

// On a server: an empty database and FOLDER/project.ini naming it (the folder is made), so that the
// folder's path opens the project. *connectType is what the settings say.
bool createServerProjectFolder(const QString &folder, QString *error);

// Drops the databases createSampleProject made on the server.
void dropTestDatabases();

// "ORDER BY <this>" gives rows in the order they were written (on a server: as long as none was updated).
QString insertionOrder();
// "ORDER BY <this>" gives a stream's records in the order the sample wrote them, also after edits.
QString streamRecordOrder();

} // namespace testsupport

// Skips a test whose subject is the project file itself (its bytes, its locks, its path).
#define SKIP_ON_SERVER()                                                                                               \
    do {                                                                                                               \
        if (testsupport::onServer())                                                                                   \
            GTEST_SKIP() << "tests the project's file, and a project on a database server has none";                   \
    } while (0)
