// A whole edit (open the project, build the data list, the dialog's load and OK, the store) with the k-th
// file operation of SQLite failing, for every k the edit makes, once as a passing error and once as a disk
// that stays gone. After each run the project must pass SQLite's integrity check and hold either the whole
// edit or nothing of it, matching what the edit reported; and a failed edit must have said so.
#include "failingvfs.h"
#include "projectdb_fixture.h"
#include "support/testbackend.h"

#include "automation/error.h"
#include "core/state.h"
#include "driver/session.h"
#include "entry/componentdialogs.h"
#include "hostkit/componentstore.h"
#include "hostkit/diagnostics.h"

#include <QFile>
#include <QJsonArray>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <limits>

namespace projectdb_test {
namespace {

using automation::Variant;

struct Outcome {
    bool stored = false;
    QStringList reported; // what the person or the host was told
};

const QByteArray Script =
    R"([{"type": "Edesc", "text": "Faulted edit"}, {"type": "Model", "text": "AP-9"}, {"click": "btnOk"}])";

class StoreFaultsTest : public ProjectDbTest {
protected:
    // The edit as the browser makes it, on its own copy of the project.
    Outcome edit(const QString &file, const QString &keytag)
    {
        Outcome o;
        const qsizetype logged = hostkit::diagnostics().entries().size();
        {
            auto project = std::make_shared<hostkit::ProjectDatabase>();
            project->setBusyTimeout(100);
            if (project->Init(file, 0)) {
                run(project, keytag, o);
            } else {
                o.reported << QStringLiteral("the project did not open");
            }
        }
        ZodeUtil::resetState();
        // The host kit's log is where a host learns of a failure that no box showed.
        for (const QString &entry : hostkit::diagnostics().entries().mid(logged)) o.reported << entry;
        return o;
    }

    void run(const std::shared_ptr<hostkit::ProjectDatabase> &project, const QString &keytag, Outcome &o)
    {
        ComponentDialogs dialogs;
        Variant projectObject(project);
        QString app = QStringLiteral("PID");
        try {
            if (!dialogs.Init(projectObject, app)) {
                o.reported << QStringLiteral("the dialogs did not start");
                return;
            }
            hostkit::ComponentStore store(*project);
            QString error;
            host::VariablesPtr list = store.open(keytag, &error);
            if (!list) {
                o.reported << error;
                return;
            }
            driver::Session session;
            EXPECT_TRUE(session.start(Script));
            QString tagType = QStringLiteral("QM_EQPMP");
            bool ok = false;
            try {
                ok = dialogs.EditByTagType(tagType, list);
            } catch (const automation::AutomationError &e) {
                o.reported << e.description();
            }
            session.stop();
            for (const QJsonValue &m : session.transcript().value(QStringLiteral("messages")).toArray())
                o.reported << m.toObject().value(QStringLiteral("text")).toString();
            if (!ok) return;
            const hostkit::StoreResult r = store.store(keytag, *list);
            if (!r.ok) {
                o.reported << r.error;
                return;
            }
            o.stored = true;
        } catch (const automation::AutomationError &e) {
            o.reported << e.description();
        }
    }

    // Every row of the tables an edit may touch, in one text; "" when the file fails SQLite's own check.
    QString contents(const QString &file)
    {
        QString out;
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("faults-check"));
            c.setDatabaseName(file);
            EXPECT_TRUE(c.open()) << c.lastError().text().toStdString();
            QSqlQuery q(c);
            EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
            const QString check = q.value(0).toString();
            EXPECT_EQ(check, QStringLiteral("ok"));
            if (check == QLatin1String("ok")) {
                for (const char *table : {"component", "component_field", "component_link", "tag_reg", "id_counter"}) {
                    QSqlQuery rows(c);
                    EXPECT_TRUE(rows.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table))))
                        << rows.lastError().text().toStdString();
                    out += QLatin1String(table) + QLatin1Char('\n');
                    while (rows.next()) {
                        QStringList values;
                        for (int i = 0; i < rows.record().count(); ++i) values << rows.value(i).toString();
                        out += values.join(QLatin1Char('|')) + QLatin1Char('\n');
                    }
                }
            }
            q.finish();
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("faults-check"));
        return out;
    }

    QString copyOfPristine(const QString &pristine)
    {
        const QString file = home.filePath(QStringLiteral("run.db"));
        for (const char *suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(file + QLatin1String(suffix));
        EXPECT_TRUE(QFile::copy(pristine, file));
        return file;
    }
};

TEST_F(StoreFaultsTest, EveryFailingFileOperationOfAnEditLeavesTheProjectWholeAndIsReported)
{
    SKIP_ON_SERVER();
    const QString pump = keytagOf("P-101A");
    db.reset();
    const QString pristine = home.filePath(QStringLiteral("pristine.db"));
    ASSERT_TRUE(QFile::copy(dbFile, pristine));
    const QString before = contents(pristine);

    faults::FailingVfs vfs;
    // A clean run: how many operations the edit makes, and the project as a whole edit leaves it.
    QString file = copyOfPristine(pristine);
    vfs.arm(std::numeric_limits<int>::max(), false);
    const Outcome clean = edit(file, pump);
    const int operations = vfs.counted();
    vfs.disarm();
    ASSERT_TRUE(clean.stored) << clean.reported.join('\n').toStdString();
    const QString after = contents(file);
    ASSERT_NE(after, before);
    ASSERT_TRUE(after.contains(QStringLiteral("Faulted edit")));
    ASSERT_GT(operations, 10);

    for (const bool persistent : {false, true}) {
        for (int k = 1; k <= operations; ++k) {
            SCOPED_TRACE(QStringLiteral("operation %1 of %2 fails%3")
                             .arg(k)
                             .arg(operations)
                             .arg(persistent ? QStringLiteral(", and all after it") : QString())
                             .toStdString());
            file = copyOfPristine(pristine);
            vfs.arm(k, persistent);
            const Outcome o = edit(file, pump);
            const bool fired = vfs.fired();
            vfs.disarm();
            const QString now = contents(file);
            const std::string told = o.reported.join(QStringLiteral("\n")).toStdString();
            if (o.stored) {
                EXPECT_EQ(now, after) << "the edit said it was stored; it was told:\n" << told;
            } else {
                EXPECT_EQ(now, before) << "the edit said it was not stored; it was told:\n" << told;
                EXPECT_FALSE(o.reported.isEmpty()) << "a failed edit says so";
            }
            EXPECT_TRUE(fired);
        }
    }
}

} // namespace
} // namespace projectdb_test
