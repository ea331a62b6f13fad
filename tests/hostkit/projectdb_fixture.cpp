/*
 * Gives each test its own sample project in a temporary folder, with the host's environment
 * variables pointing there while the test runs. SetUp saves both variables before it changes them,
 * and TearDown puts them back once the database object is gone. Direct connections come from
 * other(), which records their names so that the destructor can close and remove them. exec() and
 * scalar() share one such connection, opened on first use.
 */
#include "projectdb_fixture.h"

#include "hostkit/diagnostics.h"
#include "hostkit/sampleproject.h"
#include "support/testbackend.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace projectdb_test {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

void ProjectDbTest::SetUp()
{
    ASSERT_TRUE(home.isValid());
    // A variable that was not set is saved as a null array; TearDown tells that apart from a saved
    // value and leaves the variable unset.
    previousHome_ = qgetenv("COMPONENTDIALOGS_HOME");
    previousProjects_ = qgetenv("COMPONENTDIALOGS_PROJECTS");
    qputenv("COMPONENTDIALOGS_HOME", home.path().toLocal8Bit());
    qunsetenv("COMPONENTDIALOGS_PROJECTS");
    hostkit::diagnostics().clear();

    QString error;
    ASSERT_TRUE(testsupport::createSampleProject(home.path(), &error)) << error.toStdString();
    projectDir = QDir(home.path()).filePath(QStringLiteral("Sample"));
    dbFile = QDir(projectDir).filePath(QStringLiteral("project.db"));
    db = open();
    ASSERT_TRUE(db->isOpen()) << logged().toStdString();
}

void ProjectDbTest::TearDown()
{
    db.reset();
    if (previousHome_.isNull())
        qunsetenv("COMPONENTDIALOGS_HOME");
    else
        qputenv("COMPONENTDIALOGS_HOME", previousHome_);
    if (!previousProjects_.isNull()) qputenv("COMPONENTDIALOGS_PROJECTS", previousProjects_);
}

ProjectDbTest::~ProjectDbTest()
{
    for (const QString &name : connections_) {
        // With false, the lookup does not open a closed connection. The temporary handle ends with
        // this statement, because removeDatabase() warns while a handle is still in use.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

std::shared_ptr<hostkit::ProjectDatabase> ProjectDbTest::open()
{
    auto p = std::make_shared<hostkit::ProjectDatabase>();
    p->setBusyTimeout(100);
    p->Init(QStringLiteral("Sample"), 0);
    return p;
}

QSqlDatabase ProjectDbTest::other()
{
    // Qt keeps connection names for the whole program, so the object's address and the list size
    // make each one distinct: the first ends in -0, the next in -1.
    const QString name =
        QStringLiteral("projectdb-test-%1-%2").arg(reinterpret_cast<quintptr>(this)).arg(connections_.size());
    QSqlDatabase c;
    QString where;
    QString error;
    EXPECT_TRUE(hostkit::openProjectConnection(QStringLiteral("Sample"), name, 100, &c, &where, &error))
        << error.toStdString();
    connections_ << name;
    return c;
}

QSqlDatabase ProjectDbTest::checker()
{
    if (checker_.isEmpty()) checker_ = other().connectionName();
    return QSqlDatabase::database(checker_);
}

void ProjectDbTest::exec(const QString &sql)
{
    QSqlQuery q(checker());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

QVariant ProjectDbTest::scalar(const QString &sql)
{
    QSqlQuery q(checker());
    // A failure comes back as text, so a comparison in a test shows the reason; after toInt() it
    // would be 0.
    if (!q.exec(sql)) return QStringLiteral("<error: %1>").arg(q.lastError().text());
    if (!q.next()) return QStringLiteral("<no row>");
    return q.value(0);
}

QString ProjectDbTest::keytagOf(const QString &tagNo)
{
    return scalar(QStringLiteral("SELECT KEYTAG FROM tag_reg WHERE TAG_NO = '%1'").arg(tagNo)).toString();
}

QString ProjectDbTest::logged() const { return hostkit::diagnostics().entries().join(QLatin1Char('\n')); }

} // namespace projectdb_test
