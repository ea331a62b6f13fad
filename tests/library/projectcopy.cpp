/*
 * Gives each test its own copy of the sample project, database and docs folder, so that tests can
 * write to it freely. SetUp copies the files, opens the copy and hands it to the dialogs. The
 * query helpers go through that same connection, while other() opens further ones to the same
 * file, which TearDown closes and removes.
 */
#include "projectcopy.h"

#include "automation/variant.h"
#include "hostkit/projects.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace librarytest {

void ProjectCopyTest::SetUp()
{
    LibraryTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    const QDir sample(QDir(sampleProjectHome()).filePath(SampleProject));
    dbFile = dir.filePath(hostkit::ProjectDatabaseFileName);
    ASSERT_TRUE(QFile::copy(sample.filePath(hostkit::ProjectDatabaseFileName), dbFile));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("docs")));
    const QDir docs(sample.filePath(QStringLiteral("docs")));
    for (const QString &file : docs.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(docs.filePath(file), dir.filePath(QStringLiteral("docs/") + file)));

    db = std::make_shared<hostkit::ProjectDatabase>();
    db->setBusyTimeout(50);   // a locked project answers soon
    ASSERT_TRUE(db->Init(dbFile, 0));
    automation::Variant projectDb(db);
    QString app = SampleApp;
    ASSERT_TRUE(dialogs().Init(projectDb, app));
}

void ProjectCopyTest::TearDown()
{
    LibraryTest::TearDown();
    // The dialogs were handed a Variant made from this shared pointer, so the base class is torn
    // down first; reset gives up only the fixture's own reference.
    db.reset();
    for (const QString &name : std::as_const(connections_)) {
        // Passing false keeps Qt from reopening a closed connection. The temporary handle is gone
        // by the end of the statement, as removeDatabase needs.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    connections_.clear();
}

// A failing statement marks the test as failed but leaves only this helper; the calling test
// carries on.
void ProjectCopyTest::exec(const QString &sql)
{
    QSqlQuery q(db->connection());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

QVariant ProjectCopyTest::scalar(const QString &sql)
{
    QSqlQuery q(db->connection());
    // No row counts as a failure too, whereas a row holding NULL is returned as a null value
    // without one.
    if (!q.exec(sql) || !q.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    return q.value(0);
}

// Keeps one entry per row, so a document linked twice appears twice, and a NULL id shows as
// "(null)" instead of an empty string.
QStringList ProjectCopyTest::linkedDocs(const QString &keytag)
{
    QSqlQuery q(db->connection());
    q.prepare(QStringLiteral("SELECT DOC_ID FROM doc_link WHERE KEYTAG = ? ORDER BY rowid"));
    q.addBindValue(keytag);
    QStringList ids;
    if (!q.exec()) ADD_FAILURE() << q.lastError().text().toStdString();
    while (q.next()) ids << (q.value(0).isNull() ? QStringLiteral("(null)") : q.value(0).toString());
    return ids;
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

// addDatabase replaces a connection of the same name, so a fresh UUID lets one test hold several
// at once.
QSqlDatabase ProjectCopyTest::other()
{
    const QString name = QStringLiteral("other-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    c.setDatabaseName(dbFile);
    EXPECT_TRUE(c.open()) << c.lastError().text().toStdString();
    connections_ << name;
    return c;
}

} // namespace librarytest
