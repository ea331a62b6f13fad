// An edit on a project another program holds waits for it at most once: the first statement that waits the
// busy timeout out reports the lock, and the edit's later statements fail without waiting again. The next
// edit waits once more. Counted, not timed.
#include "support/projectcopy.h"

#include "hostkit/componentstore.h"
#include "streams/frmstreammanager.h"
#include "support/sqlitewritelock.h"

#include <QJsonObject>

using namespace librarytest;

namespace {

class LockWaitsTest : public ProjectCopyTest {
protected:
    hostkit::ComponentRow firstOf(const QString &tagType)
    {
        for (const auto &row : hostkit::listComponents(*db))
            if (row.tagType == tagType) return row;
        ADD_FAILURE() << "the sample project has no " << tagType.toStdString();
        return {};
    }
};

TEST_F(LockWaitsTest, AnEditWaitsForAHeldProjectOnce)
{
    const hostkit::ComponentRow pump = firstOf(QStringLiteral("QM_EQPMP"));
    // The host read the component before the other program took the project.
    QList<host::VariablesPtr> pumpLists{hostkit::buildDataList(*db, pump.keytag),
                                        hostkit::buildDataList(*db, pump.keytag)};
    const struct {
        const char *what;
        std::function<void()> edit; // one edit of many statements, each of which would wait
        const char *reported;       // in a message box the person was shown
    } cases[] = {
        {"the tag-number button and OK of a pump",
         [&] {
             answers().queuePromptAnswer(QJsonObject{{"tagno", pump.tagNo}});
             Person person({[](forms::Form &form) {
                 click(form, QStringLiteral("ctrlbtn"));
                 click(form, QStringLiteral("btnOk"));
                 click(form, QStringLiteral("btnCancel"));
             }});
             host::VariablesPtr list = pumpLists.takeFirst();
             QString tagType = QStringLiteral("QM_EQPMP");
             EXPECT_FALSE(dialogs().EditByTagType(tagType, list));
         },
         "cannot be written now"},
        {"two new streams in the stream manager",
         [&] {
             answers().queuePromptAnswer(QJsonObject{{"tagno", "S-901"}});
             answers().queuePromptAnswer(QJsonObject{{"tagno", "S-902"}});
             Person person({[](forms::Form &form) {
                 click(form, QStringLiteral("btnNew"));
                 click(form, QStringLiteral("btnNew"));
                 click(form, QStringLiteral("btnClose"));
             }});
             ZodeUtil::ShowStreamManager();
         },
         "could not be registered"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::SqliteWriteLock lock(dbFile, true);
        ASSERT_TRUE(lock.held());
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round == 1 ? "an edit" : "the next edit waits again");
            answers().clear();
            const int before = db->lockWaitsRunOut();
            QStringList failed;
            {
                hostkit::ProjectDatabase::Edit edit(*db);
                c.edit();
                failed = edit.failedWrites();
            }
            EXPECT_EQ(db->lockWaitsRunOut() - before, 1);
            // What happened is reported: to the person, and to the host as a failed write.
            const QStringList shown = messages();
            EXPECT_TRUE(shown.filter(QLatin1String(c.reported)).size() >= 1) << shown.join('\n').toStdString();
            ASSERT_FALSE(failed.isEmpty());
            EXPECT_TRUE(failed.filter(QStringLiteral("locked")).size() >= 1) << failed.join('\n').toStdString();
        }
    }
    // Nothing was written under the lock.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM tag_reg WHERE TAG_NO IN ('S-901', 'S-902')")).toInt(), 0);
}

} // namespace
