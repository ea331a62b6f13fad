// The public class on the sample project: initialisation with an object or a project name, and the
// tag-type lookup through the application's view.
#include "support/librarytest.h"

#include "support/testproject.h"

#include "core/state.h"
#include "forms/platform.h"
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

using namespace librarytest;
using automation::Variant;

namespace {

class ProjectTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        db = std::make_shared<hostkit::ProjectDatabase>();
        ASSERT_TRUE(db->Init(SampleProject, 0));
    }
    void TearDown() override
    {
        LibraryTest::TearDown();
        db.reset();
    }

    void exec(const QString &sql)
    {
        QSqlQuery q(db->connection());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    bool init(Variant obj, QString app = SampleApp) { return dialogs().Init(obj, app); }
    bool editByTagType(QString tagType, host::VariablesPtr list = nullptr)
    {
        if (!list) list = dataList({});
        return dialogs().EditByTagType(tagType, list);
    }
    QString notFound(const QString &name) const
    {
        return QStringLiteral("0|%1|Form [%2] not found.").arg(forms::defaultTitle(), name);
    }

    hostkit::ProjectDatabasePtr db;
};

TEST_F(ProjectTest, InitWithTheHostsProjectObject)
{
    EXPECT_TRUE(init(Variant(db)));
    EXPECT_EQ(dialogs().projDb(), db);
    EXPECT_EQ(ZodeUtil::state().entry.CurrentProjDb, db);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ProjectTest, InitWithAProjectNameOpensItsOwnDatabase)
{
    EXPECT_TRUE(init(Variant(SampleProject)));
    ASSERT_NE(dialogs().projDb(), nullptr);
    EXPECT_NE(dialogs().projDb(), db);
    EXPECT_EQ(dialogs().projDb()->typeName(), QStringLiteral("ProjectDB"));
    EXPECT_EQ(ZodeUtil::state().entry.CurrentProjDb, dialogs().projDb());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ProjectTest, InitWithAnUnknownProjectReportsAndKeepsTheNewObject)
{
    EXPECT_FALSE(init(Variant("No Such Project")));
    EXPECT_EQ(
        messages(),
        QStringList{
            QStringLiteral("16|%1|Initialization of project [No Such Project] failed").arg(forms::defaultTitle())});
    ASSERT_NE(dialogs().projDb(), nullptr);
    EXPECT_EQ(ZodeUtil::state().entry.CurrentProjDb, dialogs().projDb());
}

// Neither a project object nor a name: false, nothing stored, nothing shown.
TEST_F(ProjectTest, InitWithAnythingElseIsRefusedSilently)
{
    ASSERT_TRUE(init(Variant(db)));
    Variant recordset;
    ASSERT_TRUE(db->ExecuteSQL(QStringLiteral("select * from app_reg"), recordset));
    ASSERT_EQ(recordset.typeName(), QStringLiteral("Recordset"));
    for (const Variant &other :
         {recordset, Variant(int16_t(7)), Variant(), Variant::nothing(), Variant(dataList({}))}) {
        EXPECT_FALSE(init(other, QStringLiteral("OTHER"))) << other.typeName().toStdString();
        EXPECT_EQ(dialogs().projDb(), db);
        EXPECT_EQ(ZodeUtil::state().entry.CurrentProjDb, db);
    }
    EXPECT_TRUE(messages().isEmpty());
    // The application name stayed too: the view of PID still answers.
    Person person({[](forms::Form &form) { click(form, QStringLiteral("btnCancel")); }});
    EXPECT_FALSE(editByTagType(QStringLiteral("QM_EQPMP")));
    EXPECT_TRUE(messages().isEmpty());
}

// Setting projDb from outside passes the initialisation test, but the database in use is what Init stored.
TEST_F(ProjectTest, AssignedProjDbOnlyPassesTheCheck)
{
    automation::ObjectPtr object = db;
    dialogs().setProjDb(object);
    EXPECT_EQ(dialogs().projDb(), db);
    EXPECT_EQ(ZodeUtil::state().entry.CurrentProjDb, nullptr);
    EXPECT_THROW(editByTagType(QStringLiteral("QM_EQPMP")), automation::AutomationError);
    EXPECT_TRUE(messages().isEmpty());
}

// Which dialog a tag type opens. Dialog names outside the dispatcher's table make the choice visible in
// the not-found message; names inside it open their dialog.
TEST_F(ProjectTest, TagTypeLooksUpTheDialogInTheApplicationsView)
{
    exec("INSERT OR REPLACE INTO pid_tagdef (TAG_TYPE, VIEW_DEF, DLG_NAME) VALUES "
         "('QM_T_NAMED', 'T', ' QM_NAMED_BY_VIEW '), ('QM_T_FREE', ' f ', 'QM_FREE_BY_VIEW'), "
         "('QM_T_OTHER', 'N', 'QM_NOT_USED'), ('QM_T_BLANK', 'T', '   '), ('QM_T_DRUM', 'T', 'qm_eqdrm')");
    // A second application whose view has several rows per tag type, and an app_code with blanks around.
    exec("INSERT OR REPLACE INTO app_reg (REGAPP, APP_CODE) VALUES ('SECOND', ' TWO ')");
    exec("DROP TABLE IF EXISTS TWO_view");
    exec("CREATE TABLE TWO_view (tag_type TEXT, view_def TEXT, dlg_name TEXT)");
    exec("INSERT INTO TWO_view VALUES ('QM_T_MANY', 'X', 'QM_NOT_QUALIFIED'), ('QM_T_MANY', 'F', ' '), "
         "('QM_T_MANY', 'T', 'QM_FIRST_NAMED'), ('QM_T_MANY', 'F', 'QM_SECOND_NAMED')");

    const struct {
        const char *app;
        const char *tagType;
        const char *dialogName;
    } cases[] = {
        {"PID", "QM_T_NAMED", "QM_NAMED_BY_VIEW"},
        {"PID", "qm_t_free", "QM_FREE_BY_VIEW"},   // view_def trimmed and upper-cased
        {"PID", "QM_T_OTHER", "QM_T_OTHER"},       // a view_def other than T or F does not count
        {"PID", "QM_T_BLANK", "QM_T_BLANK"},       // a blank dlg_name names nothing
        {"PID", "QM_T_NONE", "QM_T_NONE"},         // no row of the tag type
        {"NOAPP", "QM_T_NAMED", "QM_T_NAMED"},     // no app_reg row for the application
        {"O'Neil", "QM_T_NAMED", "QM_T_NAMED"},    // a quote in the name is text, not SQL
        {"SECOND", "QM_T_MANY", "QM_FIRST_NAMED"}, // the first qualifying row with a name wins
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.app) + " " + c.tagType);
        answers().clear();
        ASSERT_TRUE(init(Variant(db), QString::fromLatin1(c.app)));
        EXPECT_FALSE(editByTagType(QString::fromLatin1(c.tagType)));
        EXPECT_EQ(messages(), QStringList{notFound(QString::fromLatin1(c.dialogName))});
    }

    // A name from the view opens its dialog, whatever its case.
    ASSERT_TRUE(init(Variant(db)));
    QString opened;
    Person person({[&](forms::Form &form) {
        opened = form.name();
        click(form, QStringLiteral("btnCancel"));
    }});
    editByTagType(QStringLiteral("QM_T_DRUM"));
    EXPECT_EQ(opened, QStringLiteral("Qm_EqDrm"));
}

// Every call reads the view and the application table as they are then, however often the same tag type
// was looked up before, also when another program changed them and when the project's connection went.
TEST_F(ProjectTest, TagTypeLookupReadsTheProjectAsItIsAtEachCall)
{
    ASSERT_TRUE(init(Variant(db)));
    const struct {
        const char *change;
        const char *dialogName;
    } steps[] = {
        {"INSERT OR REPLACE INTO pid_tagdef (TAG_TYPE, VIEW_DEF, DLG_NAME) VALUES ('QM_T_LATER', 'T', 'QM_FIRST')",
         "QM_FIRST"},
        {"UPDATE pid_tagdef SET DLG_NAME = 'QM_SECOND' WHERE TAG_TYPE = 'QM_T_LATER'", "QM_SECOND"},
        {"UPDATE pid_tagdef SET VIEW_DEF = 'N' WHERE TAG_TYPE = 'QM_T_LATER'", "QM_T_LATER"},
        {"UPDATE pid_tagdef SET VIEW_DEF = 'F' WHERE TAG_TYPE = 'QM_T_LATER'", "QM_SECOND"},
        {"UPDATE app_reg SET APP_CODE = 'NONE' WHERE REGAPP = 'PID'", "QM_T_LATER"},
        {"UPDATE app_reg SET APP_CODE = 'PID' WHERE REGAPP = 'PID'", "QM_SECOND"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.change);
        exec(step.change);
        for (int call = 0; call < 2; ++call) {
            answers().clear();
            EXPECT_FALSE(editByTagType(QStringLiteral("QM_T_LATER")));
            EXPECT_EQ(messages(), QStringList{notFound(QString::fromLatin1(step.dialogName))});
        }
    }
    // The project closed and opened again under the same object: the lookup reads it anew.
    db->connection().close();
    answers().clear();
    EXPECT_FALSE(editByTagType(QStringLiteral("QM_T_LATER")));
    EXPECT_EQ(messages(), QStringList{notFound(QStringLiteral("QM_T_LATER"))});
    ASSERT_TRUE(db->Init(SampleProject, 0));
    exec("UPDATE pid_tagdef SET DLG_NAME = 'QM_THIRD' WHERE TAG_TYPE = 'QM_T_LATER'");
    answers().clear();
    EXPECT_FALSE(editByTagType(QStringLiteral("QM_T_LATER")));
    EXPECT_EQ(messages(), QStringList{notFound(QStringLiteral("QM_THIRD"))});
}

// An app_code is data; one that is no plain name never becomes part of a statement.
TEST_F(ProjectTest, AnAppCodeThatIsNoPlainNameIsNotUsed)
{
    exec("INSERT OR REPLACE INTO app_reg (REGAPP, APP_CODE) VALUES ('HOSTILE', 'PID_view; DROP TABLE tag_reg; --')");
    exec("INSERT OR REPLACE INTO app_reg (REGAPP, APP_CODE) VALUES ('SPACED', 'PID view')");
    for (const char *app : {"HOSTILE", "SPACED"}) {
        answers().clear();
        ASSERT_TRUE(init(Variant(db), QString::fromLatin1(app)));
        EXPECT_NO_THROW(EXPECT_FALSE(editByTagType(QStringLiteral("QM_T_X"))));
        EXPECT_EQ(messages(), QStringList{notFound(QStringLiteral("QM_T_X"))}) << app;
    }
    exec("SELECT COUNT(*) FROM tag_reg");
}

// A Null cell of the lookup reads as the empty text: a Null view_def does not qualify its row, a Null
// dlg_name is blank, a Null app_code names no view; the tag type is then the dialog name.
TEST_F(ProjectTest, NullCellsInTheLookupReadAsEmpty)
{
    exec("INSERT OR REPLACE INTO pid_tagdef (TAG_TYPE, VIEW_DEF, DLG_NAME) VALUES ('QM_T_NULLNAME', 'T', NULL), "
         "('QM_T_NULLDEF', NULL, 'QM_EQDRM')");
    ASSERT_TRUE(init(Variant(db)));
    for (const char *tagType : {"QM_T_NULLNAME", "QM_T_NULLDEF"}) {
        answers().clear();
        EXPECT_NO_THROW(EXPECT_FALSE(editByTagType(QString::fromLatin1(tagType)))) << tagType;
        EXPECT_EQ(messages(), QStringList{notFound(QString::fromLatin1(tagType))}) << tagType;
    }
}

// A host's application table may hold a Null app_code (ours refuses one): it names no view.
TEST_F(ProjectTest, ANullAppCodeNamesNoView)
{
    testsupport::TestProject project;
    project.exec("DROP VIEW PID_view");
    project.exec("DROP TABLE app_reg");
    project.exec("CREATE TABLE app_reg (REGAPP TEXT, APP_CODE TEXT)");
    project.exec("INSERT INTO app_reg VALUES ('PID', NULL)");
    ASSERT_TRUE(init(Variant(project.shared())));
    EXPECT_NO_THROW(EXPECT_FALSE(editByTagType(QStringLiteral("QM_T_X"))));
    EXPECT_EQ(messages(), QStringList{notFound(QStringLiteral("QM_T_X"))});
}

TEST_F(ProjectTest, TagTypeIsUpperCasedInTheCallersVariable)
{
    ASSERT_TRUE(init(Variant(db)));
    QString tagType = QStringLiteral("qm_eqPmp");
    auto list = dataList({});
    Person person({[](forms::Form &form) {
        EXPECT_EQ(form.name(), QStringLiteral("Qm_EqPmp"));
        EXPECT_EQ(ZodeUtil::state().entry.CurrentTagType, QStringLiteral("QM_EQPMP"));
        click(form, QStringLiteral("btnCancel"));
    }});
    dialogs().EditByTagType(tagType, list);
    EXPECT_EQ(tagType, QStringLiteral("QM_EQPMP"));
}

// The host's own data list of a sample pump: its nozzles in the list, and OK taking the tag code, quotes
// and all, into the tag register.
TEST_F(ProjectTest, SamplePumpEditedWithOk)
{
    ASSERT_TRUE(init(Variant(db)));
    QString keytag;
    for (const hostkit::ComponentRow &row : hostkit::listComponents(*db))
        if (row.tagType == QLatin1String("QM_EQPMP") && keytag.isEmpty()) keytag = row.keytag;
    ASSERT_FALSE(keytag.isEmpty());
    host::VariablesPtr list = hostkit::buildDataList(*db, keytag);
    ASSERT_NE(list, nullptr);
    int nozzles = 0;
    QString registered;
    for (const host::ItemPtr &item : list->items()) {
        if (item->name().startsWith(QLatin1String("NOZKEY|"))) ++nozzles;
        if (item->name() == QLatin1String("TAG_CODE")) {
            registered = item->value().toText();
            item->setValue(Variant("P'101 'A'"));
        }
    }
    ASSERT_GT(nozzles, 0);

    Person person({[&](forms::Form &form) {
        EXPECT_EQ(form.at(QStringLiteral("Noztag")).listCount(), nozzles);
        EXPECT_FALSE(form.at(QStringLiteral("Edesc")).text().isEmpty());
        typeInto(form, QStringLiteral("Model"), QStringLiteral("AP-100"));
        click(form, QStringLiteral("btnOk"));
    }});
    QString tagType = QStringLiteral("QM_EQPMP");
    EXPECT_TRUE(dialogs().EditByTagType(tagType, list));
    EXPECT_EQ(valueOf(*list, QStringLiteral("Model")), Variant("AP-100"));

    QSqlQuery q(db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT TAG_CODE FROM tag_reg WHERE KEYTAG = '%1'").arg(keytag)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("P'101 'A'"));
    // The sample is shared by the tests of this program: its code goes back.
    exec(QStringLiteral("UPDATE tag_reg SET TAG_CODE = '%1' WHERE KEYTAG = '%2'").arg(registered, keytag));
}

} // namespace

// What the programs need of the library's state is the public class's: the dialog names EditByFormName knows,
// each found in any case, and a release that leaves the library as it started.
TEST_F(ProjectTest, TheDialogNamesAreTheOnesEditByFormNameFinds)
{
    const QStringList names = ComponentDialogs::dialogNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), QStringLiteral("QM_EQDRM")); // the table's comparison order
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(' ').toStdString();
    for (const QString &name : names) {
        EXPECT_TRUE(ComponentDialogs::hasDialog(name)) << name.toStdString();
        EXPECT_TRUE(ComponentDialogs::hasDialog(name.toLower())) << name.toStdString();
    }
    for (const char *none : {"", "QM_NOSUCH", "QM_EQPMP "})
        EXPECT_FALSE(ComponentDialogs::hasDialog(QString::fromLatin1(none))) << '"' << none << '"';

    Variant obj(db);
    ASSERT_TRUE(init(obj));
    ASSERT_NE(ZodeUtil::state().entry.CurrentProjDb, nullptr);
    ComponentDialogs::releaseDialogs();
    EXPECT_EQ(ZodeUtil::state().entry.CurrentProjDb, nullptr);
    EXPECT_EQ(ComponentDialogs::dialogNames(), names);
}
