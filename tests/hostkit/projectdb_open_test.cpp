// Opening a project: by name or file, and every way it can fail without touching the project.
#include "projectdb_fixture.h"
#include "support/testbackend.h"

#include "hostkit/diagnostics.h"
#include "hostkit/projects.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <functional>

namespace projectdb_test {
namespace {

// A file that cannot be read gives an empty digest, so one that is absent both before and after
// compares as unchanged.
QByteArray digestOf(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST_F(ProjectDbTest, AProjectOpensByItsListedNameOrByItsFile)
{
    EXPECT_EQ(db->ID(), "SAMPLE");
    EXPECT_EQ(db->projectDir(), projectDir);
    EXPECT_EQ(db->typeName(), "ProjectDB");

    // Listed names are matched without regard to letter case.
    hostkit::ProjectDatabase byCase;
    EXPECT_TRUE(byCase.Init("sAMPLE", 0)) << logged().toStdString();
    hostkit::ProjectDatabase byFile;
    EXPECT_TRUE(byFile.Init(dbFile, 0)) << logged().toStdString();
    EXPECT_EQ(byFile.ID(), "SAMPLE");

    // The projects file may also be named by the environment, and may list paths relative to itself.
    const QString listing = home.filePath("elsewhere.ini");
    // "Plant A" stands only in this listing, so opening it proves the variable was followed. Its
    // value "Sample" is relative and resolves against the listing's own folder, which is the
    // temporary home.
    QFile f(listing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Projects]\nPlant A=Sample\n");
    f.close();
    qputenv("COMPONENTDIALOGS_PROJECTS", listing.toLocal8Bit());
    hostkit::ProjectDatabase relative;
    EXPECT_TRUE(relative.Init("Plant A", 0)) << logged().toStdString();
    // TearDown puts this variable back only if it was set before the test, so without this line it
    // would stay set for later code in the process.
    qunsetenv("COMPONENTDIALOGS_PROJECTS");
}

TEST_F(ProjectDbTest, AProjectThatCannotBeOpenedGivesFalseAndSaysWhy)
{
    SKIP_ON_SERVER();
    const QString missingDir = home.filePath("Gone");
    // `prepare` runs inside the loop, not when the table is built, so the files of a case come
    // into being just before its Init call.
    struct Case {
        const char *name;
        std::function<QString()> prepare; // returns the Init argument
        const char *reason;
    };
    const Case cases[] = {
        {"a name no projects file lists", [] { return QStringLiteral("Nowhere"); }, "not listed"},
        {"a listed project whose database is missing",
         [&] {
             // Adds an entry for a folder that is never made, so the name is found but the
             // database behind it is not.
             QFile f(home.filePath("projects.ini"));
             f.open(QIODevice::Append);
             f.write(QStringLiteral("Gone=%1\n").arg(missingDir).toUtf8());
             return QStringLiteral("Gone");
         },
         "does not exist"},
        {"a database file that is not there", [this] { return home.filePath("missing.db"); }, "does not exist"},
        {"a file that is no database",
         [this] {
             const QString path = home.filePath("garbage.db");
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             // The file exists and has a size, but does not begin with the header SQLite expects.
             f.write(QByteArray(4096, '\x5a'));
             return path;
         },
         "not a database"},
        {"a database that is not a project",
         [this] {
             const QString path = home.filePath("other.db");
             // Borrows a fixture connection and points it at a new path. The name takes effect
             // only at the next open, hence the close first. Creating a table makes a valid SQLite
             // file that holds no project tables.
             QSqlDatabase c = other();
             c.close();
             c.setDatabaseName(path);
             c.open();
             QSqlQuery(c).exec("CREATE TABLE unrelated (A TEXT)");
             c.close();
             return path;
         },
         "not a project database"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString argument = c.prepare();
        // Taken after prepare(), so it covers the file as the case made it. Where the argument is
        // a listed name and no such file exists, both digests are empty.
        const QByteArray before = digestOf(argument);
        hostkit::ProjectDatabase p;
        EXPECT_FALSE(p.Init(argument, 0));
        EXPECT_FALSE(p.isOpen());
        EXPECT_TRUE(logged().contains(QLatin1String(c.reason))) << logged().toStdString();
        EXPECT_EQ(digestOf(argument), before); // a corrupt file is left as it was
    }
    // SQLite by default creates a missing database file when it opens it, so these checks show
    // that Init did not let that happen.
    EXPECT_FALSE(QFileInfo::exists(missingDir + "/project.db")); // a missing project is never created
    EXPECT_FALSE(QFileInfo::exists(home.filePath("missing.db")));
}

// The projects settings file is judged by its shape on every open, not only by the first reader of it.
TEST_F(ProjectDbTest, AMalformedProjectsFileOpensNoProjectAndIsLeftAsItWas)
{
    const QString listing = home.filePath("projects.ini");
    const QByteArray good = [&] {
        QFile f(listing);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The first content loses the closing bracket of its first line and keeps the rest, the second
    // adds a line without "=", and the third is raw bytes with the length given: 4 escaped plus 8
    // plain make 12.
    for (const QByteArray &content : {QByteArray("[Projects\n") + good.mid(good.indexOf('\n') + 1),
                                      good + "stray words\n", QByteArray("\x01\x02\xff\xfe garbage", 12)}) {
        SCOPED_TRACE(content.toStdString());
        QFile f(listing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Cleared for each attempt, so the second one has to report the malformed file itself
            // and cannot pass on the first one's message.
            hostkit::diagnostics().clear();
            hostkit::ProjectDatabase p;
            EXPECT_FALSE(p.Init("Sample", 0)) << "attempt " << attempt;
            EXPECT_TRUE(logged().contains("malformed")) << logged().toStdString();
            EXPECT_TRUE(logged().contains(listing)) << logged().toStdString();
        }
        EXPECT_EQ(digestOf(listing), QCryptographicHash::hash(content, QCryptographicHash::Sha256));
    }
    hostkit::ProjectDatabase byFile; // the database itself is still reachable by its path
    EXPECT_TRUE(byFile.Init(dbFile, 0)) << logged().toStdString();
}

TEST_F(ProjectDbTest, ALockedProjectFailsCleanlyAndLosesNothing)
{
    SKIP_ON_SERVER();
    // Read before the lock is taken, since the checking connection would be shut out afterwards as
    // well.
    const QString before = keytagOf("P-101A");
    QSqlDatabase holder = other();
    QSqlQuery lock(holder);
    // Held on a connection of its own, as another user would, until the ROLLBACK below.
    ASSERT_TRUE(lock.exec("BEGIN EXCLUSIVE"));

    hostkit::ProjectDatabase late;
    // A short wait keeps the expected failure quick; `db` already has the fixture's 100 ms.
    late.setBusyTimeout(50);
    EXPECT_FALSE(late.Init("Sample", 0));
    EXPECT_TRUE(logged().contains("locked")) << logged().toStdString();

    EXPECT_FALSE(db->ExecuteSQL("UPDATE tag_reg SET TAG_NO = 'P-999' WHERE TAG_NO = 'P-101A'"));
    automation::Variant rs;
    EXPECT_FALSE(db->ExecuteSQL("select * from tag_reg", rs));
    EXPECT_TRUE(rs.isNothing());

    ASSERT_TRUE(lock.exec("ROLLBACK"));
    // Also proves the refused UPDATE was not applied late: had the tag been renamed, the lookup
    // would give "<no row>" in place of the old keytag.
    EXPECT_EQ(keytagOf("P-101A"), before);
    EXPECT_TRUE(db->ExecuteSQL("select * from tag_reg", rs)); // usable again once the lock is gone
    hostkit::ProjectDatabase now;
    EXPECT_TRUE(now.Init("Sample", 0));
}

} // namespace
} // namespace projectdb_test
