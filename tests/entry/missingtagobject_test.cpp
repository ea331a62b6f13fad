// A host whose project database has no tag-number object: OK of a component that carries a tag code
// ends the edit with an error naming the missing object, and nothing of the edit is written, neither to
// the project nor to the data list. Played by a scripted session, the edit ends the same way and never
// waits on a message box.
#include "support/librarytest.h"

#include "automation/error.h"
#include "core/state.h"
#include "driver/session.h"
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "hostkit/projects.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

using namespace librarytest;
using automation::Variant;

namespace {

const QString PumpKeytag = QStringLiteral("K000005"); // P-101A in the sample plant

enum class Lack { Nothing, Raises };

// The host kit's project database as a host without a tag service has it: TagObject gives nothing, or
// raises as a component that cannot be created does.
class ProjectWithoutTagObject : public hostkit::ProjectDatabase {
public:
    explicit ProjectWithoutTagObject(Lack lack) : lack_(lack) {}
    host::TagNumberObjectPtr TagObject() override
    {
        if (lack_ == Lack::Raises)
            throw automation::AutomationError(automation::ErrCannotCreateObject,
                                              QStringLiteral("ActiveX component can't create object"));
        return nullptr;
    }

private:
    Lack lack_;
};

class MissingTagObjectTest : public LibraryTest, public ::testing::WithParamInterface<Lack> {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        const QDir sample(QDir(sampleProjectHome()).filePath(SampleProject));
        const QString file = dir.filePath(hostkit::ProjectDatabaseFileName);
        ASSERT_TRUE(QFile::copy(sample.filePath(hostkit::ProjectDatabaseFileName), file));
        db = std::make_shared<ProjectWithoutTagObject>(GetParam());
        ASSERT_TRUE(db->Init(file, 0));
        Variant projectDb(std::static_pointer_cast<host::ProjectDB>(db));
        QString app = SampleApp;
        ASSERT_TRUE(dialogs().Init(projectDb, app));
    }
    void TearDown() override
    {
        LibraryTest::TearDown();
        db.reset();
    }

    // The sample pump's data list with a tag code the register does not hold, so that OK must write it.
    host::VariablesPtr pump()
    {
        host::VariablesPtr list = hostkit::buildDataList(*db, PumpKeytag);
        EXPECT_TRUE(list);
        bool coded = false;
        for (const host::ItemPtr &item : list->items()) {
            if (item->name() != QLatin1String("TAG_CODE")) continue;
            item->setValue(QStringLiteral("QM_EQPMP|P|999|Z"));
            coded = true;
        }
        EXPECT_TRUE(coded) << "the sample pump carries a tag code";
        return list;
    }
    QString registerCode()
    {
        QSqlQuery q(db->connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT TAG_CODE FROM tag_reg WHERE KEYTAG = '%1'").arg(PumpKeytag)));
        return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
    }
    static QList<std::pair<QString, Variant>> itemsOf(const host::Variables &list)
    {
        QList<std::pair<QString, Variant>> items;
        for (const host::ItemPtr &item : list.items()) items.append({item->name(), item->value()});
        return items;
    }
    // The edit's error; fails the test when the edit returned instead.
    std::optional<automation::AutomationError> failureOf(host::VariablesPtr list)
    {
        QString tagType = QStringLiteral("QM_EQPMP");
        try {
            const bool result = dialogs().EditByTagType(tagType, list);
            ADD_FAILURE() << "the edit returned " << result << " instead of failing";
        } catch (const automation::AutomationError &e) {
            return e;
        }
        return std::nullopt;
    }
    static void expectNamesTheTagObject(const std::optional<automation::AutomationError> &e)
    {
        ASSERT_TRUE(e);
        EXPECT_EQ(e->number(), automation::ErrHostComponentMissing);
        EXPECT_TRUE(e->description().contains(QStringLiteral("tag-number object (TagObject)")))
            << e->description().toStdString();
        EXPECT_TRUE(e->description().contains(QStringLiteral("not saved"))) << e->description().toStdString();
    }

    QTemporaryDir dir;
    std::shared_ptr<ProjectWithoutTagObject> db;
};

TEST_P(MissingTagObjectTest, OkEndsTheEditWithAnErrorNamingTheTagObjectAndWritesNothing)
{
    const host::VariablesPtr list = pump();
    const auto before = itemsOf(*list);
    const QString code = registerCode();
    bool openAfterOk = true;
    int displays = 0;
    {
        // Gone before the next edit, whose window it would otherwise take for one of its own.
        Person person({[&](forms::Form &form) {
            typeInto(form, QStringLiteral("Edesc"), QStringLiteral("Typed, never saved"));
            click(form, QStringLiteral("btnOk"));
            openAfterOk = form.isVisible();
        }});
        expectNamesTheTagObject(failureOf(list));
        displays = person.displays();
    }

    EXPECT_FALSE(openAfterOk) << "nobody can mend the host from the dialog";
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(itemsOf(*list), before) << "the data list is handed back as it came";
    EXPECT_EQ(registerCode(), code);
    EXPECT_EQ(ZodeUtil::state().dispatch.CurrentDialog, nullptr);
    EXPECT_EQ(displays, 1);

    // The library goes on: an edit that needs no tag-number object ends with OK as ever.
    host::VariablesPtr plain = dataList({{"TAG_NO", "P-101A"}, {"KEYTAG", PumpKeytag}, {"Edesc", "Feed"}});
    Person next({[](forms::Form &form) {
        typeInto(form, QStringLiteral("Edesc"), QStringLiteral("Feed pump"));
        click(form, QStringLiteral("btnOk"));
    }});
    QString tagType = QStringLiteral("QM_EQPMP");
    EXPECT_TRUE(dialogs().EditByTagType(tagType, plain));
    EXPECT_EQ(valueOf(*plain, QStringLiteral("Edesc")), Variant("Feed pump"));
}

TEST_P(MissingTagObjectTest, AScriptedSessionGetsTheErrorAndWaitsOnNothing)
{
    const host::VariablesPtr list = pump();
    const QString code = registerCode();
    driver::Session session;
    ASSERT_TRUE(session.start(QByteArray(R"([{"type": "Edesc", "text": "Typed"}, {"click": "btnOk"}])")));
    expectNamesTheTagObject(failureOf(list));
    session.stop();

    const QJsonObject transcript = session.transcript();
    const std::string text = QJsonDocument(transcript).toJson().toStdString();
    EXPECT_TRUE(session.succeeded()) << text;
    EXPECT_TRUE(transcript.value(QStringLiteral("messages")).toArray().isEmpty()) << text;
    EXPECT_TRUE(transcript.value(QStringLiteral("closed")).toArray().isEmpty()) << "the display ended by itself";
    EXPECT_EQ(registerCode(), code);
}

INSTANTIATE_TEST_SUITE_P(Hosts, MissingTagObjectTest, ::testing::Values(Lack::Nothing, Lack::Raises),
                         [](const ::testing::TestParamInfo<Lack> &param) {
                             return param.param == Lack::Nothing ? "TagObjectIsNothing" : "TagObjectRaises";
                         });

} // namespace
