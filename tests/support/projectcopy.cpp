/*
 * Gives each test a project of its own to write to, then checks its contents with plain SQL. SetUp
 * copies the shared sample's files or, on a server, creates a new database, opens it as db and
 * hands that to the public object. The SQL helpers run on db's connection, while other() opens
 * separate ones that are recorded by name for TearDown to close.
 */
#include "projectcopy.h"

#include "automation/variant.h"
#include "hostkit/projects.h"
#include "hostkit/transactions.h"
#include "support/testbackend.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace librarytest {

// The base part runs first because it creates the public object that Init is called on at the end.
void ProjectCopyTest::SetUp()
{
    LibraryTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    if (testsupport::onServer()) {
        // A database of its own on the server; the folder holds the project's settings naming it and the
        // documents, as the copied file's folder does.
        QString error;
        const QString made = dir.filePath(QStringLiteral("made"));
        ASSERT_TRUE(testsupport::createSampleProject(made, &error)) << error.toStdString();
        const QDir project(QDir(made).filePath(SampleProject));
        // Moves the project's contents up one level: made/Sample/x becomes x in the test's folder,
        // the same layout as in the other branch.
        for (const QString &entry : project.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QDir().rename(project.filePath(entry), dir.filePath(entry)));
        dbFile = dir.path();
    } else {
        const QDir sample(QDir(sampleProjectHome()).filePath(SampleProject));
        dbFile = dir.filePath(hostkit::ProjectDatabaseFileName);
        ASSERT_TRUE(QFile::copy(sample.filePath(hostkit::ProjectDatabaseFileName), dbFile));
        // QFile::copy creates no folders, so this one must exist before the documents are copied.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("docs")));
        const QDir docs(sample.filePath(QStringLiteral("docs")));
        for (const QString &file : docs.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(docs.filePath(file), dir.filePath(QStringLiteral("docs/") + file)));
    }

    db = std::make_shared<hostkit::ProjectDatabase>();
    db->setBusyTimeout(50); // a locked project answers soon
    ASSERT_TRUE(db->Init(dbFile, 0));
    // The fixture keeps its own share of the database, so the SQL helpers still work after a test
    // has released the public object.
    automation::Variant projectDb(db);
    QString app = SampleApp;
    ASSERT_TRUE(dialogs().Init(projectDb, app));
}

// The public object goes first, then the fixture's share of the database, then the extra
// connections. The temporary folder is removed later, with the fixture itself.
void ProjectCopyTest::TearDown()
{
    LibraryTest::TearDown();
    db.reset();
    for (const QString &name : std::as_const(connections_)) {
        // The false keeps Qt from opening a closed connection just to close it. The temporary
        // handle is gone by the next statement, as removeDatabase needs no handle left in use.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    connections_.clear();
}

void ProjectCopyTest::exec(const QString &sql)
{
    // A server connection keeps its transactions through the host kit, which knows they are open.
    QString why;
    // Only the bare word matches, in either case: "begin" does, while "BEGIN IMMEDIATE" would run
    // as an ordinary statement below.
    if (sql.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0) {
        ASSERT_TRUE(hostkit::beginWrite(db->connection(), &why)) << why.toStdString();
        return;
    }
    if (sql.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
        ASSERT_TRUE(hostkit::commitWrite(db->connection(), &why)) << why.toStdString();
        return;
    }
    QSqlQuery q(db->connection());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// First column of the first row. A query without rows is a failure as well and gives an invalid
// value, while an SQL NULL is returned without one.
QVariant ProjectCopyTest::scalar(const QString &sql)
{
    QSqlQuery q(db->connection());
    if (!q.exec(sql) || !q.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    return q.value(0);
}

QStringList ProjectCopyTest::linkedDocs(const QString &keytag)
{
    QSqlQuery q(db->connection());
    // The sort expression depends on the backend and is part of the statement's text, as only
    // values can be bound.
    q.prepare(
        QStringLiteral("SELECT DOC_ID FROM doc_link WHERE KEYTAG = ? ORDER BY %1").arg(testsupport::insertionOrder()));
    q.addBindValue(keytag);
    QStringList ids;
    // No return is needed here: next() is false on a query that did not run, so the list stays
    // empty.
    if (!q.exec()) ADD_FAILURE() << q.lastError().text().toStdString();
    while (q.next()) ids << (q.value(0).isNull() ? QStringLiteral("(null)") : q.value(0).toString());
    return ids;
}

QString ProjectCopyTest::text(const host::Variables &list, const QString &name)
{
    bool found = false;
    // A missing item also gives Empty, so only found tells it from an item whose value is Empty.
    const automation::Variant v = valueOf(list, name, &found);
    return found ? v.toTextOr(QStringLiteral("<null>")) : QStringLiteral("<none>");
}

QString ProjectCopyTest::keytagOf(const QString &tagNo)
{
    QSqlQuery q(db->connection());
    q.prepare(QStringLiteral("SELECT KEYTAG FROM tag_reg WHERE TAG_NO = ?"));
    q.addBindValue(tagNo);
    if (!q.exec() || !q.next()) {
        ADD_FAILURE() << "no tag " << tagNo.toStdString();
        return {};
    }
    return q.value(0).toString();
}

QSqlDatabase ProjectCopyTest::other()
{
    // Qt replaces a connection added under a name already in use; a fresh name per call lets a
    // test hold several at once.
    const QString name = QStringLiteral("other-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase c;
    QString where;
    QString error;
    EXPECT_TRUE(hostkit::openProjectConnection(dbFile, name, 2000, &c, &where, &error)) << error.toStdString();
    connections_ << name;
    return c;
}

} // namespace librarytest
