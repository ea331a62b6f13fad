/*
 * Builds one sample project in a temporary folder and reads its data lists, tag numbers and
 * keytags into memory. The first call to instance() does this work and keeps either the finished
 * plant or the failure text for later calls. freshCopy() duplicates the project folder, so that a
 * session can write without touching the original. projectProblems() then inspects a project's
 * database through a read-only connection, and ProjectLock wraps a write lock on the same file.
 */
#include "sampleplant.h"

#include "driver/datalistjson.h"
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "hostkit/sampleproject.h"
#include "support/dialognames.h"
#include "support/sqlitewritelock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>

namespace monkey {

namespace {

// Works from the top down, so a folder exists before its files are copied. QFile::copy does not
// overwrite: a file already present at the target ends the copy with false, and what was copied so
// far stays.
bool copyFolder(const QString &from, const QString &to, QString *error)
{
    if (!QDir().mkpath(to)) {
        *error = QStringLiteral("cannot make ") + to;
        return false;
    }
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // With from as /t/Sample, the path /t/Sample/a/b.db leaves /a/b.db to append to the
        // target, so from must not end in a slash.
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
        } else if (!QFile::copy(path, target)) {
            *error = QStringLiteral("cannot copy %1 to %2").arg(path, target);
            return false;
        }
    }
    return true;
}

} // namespace

const SamplePlant *SamplePlant::instance(QString *error)
{
    static std::unique_ptr<SamplePlant> plant;
    // A failure is final for the program: later calls get the same text and no new attempt is
    // made.
    static QString failure;
    if (plant) return plant.get();
    if (!failure.isEmpty()) {
        *error = failure;
        return nullptr;
    }
    std::unique_ptr<SamplePlant> made(new SamplePlant);
    if (!made->dir_.isValid() || !hostkit::createSampleProject(made->dir_.path(), &failure)) {
        if (failure.isEmpty()) failure = QStringLiteral("no temporary folder for the sample project");
        *error = failure;
        return nullptr;
    }
    hostkit::ProjectDatabase db;
    if (!db.Init(QDir(made->dir_.path()).filePath(QStringLiteral("Sample/project.db")), 0)) {
        *error = failure = QStringLiteral("the sample project does not open");
        return nullptr;
    }
    made->tagTypes_ = testsupport::dialogNames();
    for (const hostkit::ComponentRow &row : hostkit::listComponents(db)) {
        made->tagNos_[row.tagType] << row.tagNo;
        // A component without a data list is skipped, so lists_ may be shorter than tagNos_ for
        // the same type and positions in the two need not match.
        if (const host::VariablesPtr list = hostkit::buildDataList(db, row.keytag))
            made->lists_[row.tagType] << driver::dataListToJson(*list);
    }
    // Every tag of the register, streams included: the keys a tag picker hands over.
    {
        // The block ends the life of the handle and the query before removeDatabase, which Qt
        // needs to drop a connection that is no longer in use.
        QSqlDatabase tags = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("monkey-tags"));
        tags.setDatabaseName(QDir(made->dir_.path()).filePath(QStringLiteral("Sample/project.db")));
        if (tags.open()) {
            QSqlQuery q(tags);
            if (q.exec(QStringLiteral("SELECT TAG_NO, KEYTAG FROM tag_reg")))
                while (q.next()) made->keytags_.insert(q.value(0).toString(), q.value(1).toString());
        }
        tags.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("monkey-tags"));
    plant = std::move(made);
    return plant.get();
}

QString SamplePlant::freshCopy(QString *error) const
{
    // The first call gives copies/1/Sample. The third makes copies/3 and removes copies/1, so the
    // two newest copies stay on disk.
    const QString folder = QDir(dir_.path()).filePath(QStringLiteral("copies/%1/Sample").arg(++copies_));
    QDir(folder).removeRecursively();
    if (!copyFolder(QDir(dir_.path()).filePath(QStringLiteral("Sample")), folder, error)) return {};
    // The copy before the one just made is no longer open in any session.
    if (copies_ > 2) QDir(QDir(dir_.path()).filePath(QStringLiteral("copies/%1").arg(copies_ - 2))).removeRecursively();
    return folder;
}

QStringList projectProblems(const QString &projectFolder)
{
    static std::atomic<int> counter{0};
    // Connection names are global in Qt; the counter keeps two checks from replacing each other's
    // connection.
    const QString name = QStringLiteral("monkey-check-%1").arg(++counter);
    QStringList problems;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(projectFolder).filePath(QStringLiteral("project.db")));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            problems << QStringLiteral("the project database does not open");
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
                problems << QStringLiteral("integrity_check could not run");
            } else {
                // SQLite answers with the single row "ok" or with one row for each problem found.
                while (q.next())
                    if (q.value(0).toString() != QLatin1String("ok"))
                        problems << QStringLiteral("integrity_check: ") + q.value(0).toString();
            }
            QSqlQuery dup(db);
            // Rows without a number are left out, since they would otherwise group together as
            // duplicates. The same number under two tag types is no problem.
            if (dup.exec(QStringLiteral("SELECT TAG_TYPE, TAG_NO, COUNT(*) FROM tag_reg WHERE TAG_NO IS NOT NULL "
                                        "AND TAG_NO <> '' GROUP BY TAG_TYPE, TAG_NO HAVING COUNT(*) > 1")))
                while (dup.next())
                    problems << QStringLiteral("tag register holds %1 %2 %3 times")
                                    .arg(dup.value(0).toString(), dup.value(1).toString(), dup.value(2).toString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return problems;
}

struct ProjectLock::Impl {
    testsupport::SqliteWriteLock lock;
    explicit Impl(const QString &file) : lock(file) {}
};

ProjectLock::ProjectLock(const QString &projectFolder)
    : d(std::make_unique<Impl>(QDir(projectFolder).filePath(QStringLiteral("project.db"))))
{}

// Defined here because unique_ptr needs the complete Impl to destroy it.
ProjectLock::~ProjectLock() = default;

bool ProjectLock::held() const { return d->lock.held(); }

} // namespace monkey
