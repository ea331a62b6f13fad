// The P&ID item dialogs through the public class on the sample project: each opens for its name with its
// caption and tabs, the reducer only says that it has nothing to edit, the specialty item shows and picks
// its associated tag, the dialogs without a tag frame get no tag-number button and query nothing when a
// tab comes to the front, and the drawing document has a help topic of its own.
#include "support/librarytest.h"

#include "core/state.h"
#include "forms/control.h"
#include "forms/platform.h"
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "hostkit/sampleproject.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

using namespace librarytest;
using automation::Variant;

namespace {

// The tag-number object of the project, counting the lookups of a tag number by key.
class CountingTagObject : public host::TagNumberObject {
public:
    // Each override passes straight through to real_, so a dialog behaves as it would with the
    // project's own object. TagNoFromKeyTag is the exception: it also notes the key and can be
    // made to fail.
    explicit CountingTagObject(host::TagNumberObjectPtr real) : real_(std::move(real)) {}
    void setTagType(const QString &v) override { real_->setTagType(v); }
    void setTagCaption(const QString &v) override { real_->setTagCaption(v); }
    void setTagCode(const QString &v) override { real_->setTagCode(v); }
    QString tagno() const override { return real_->tagno(); }
    void setTagno(const QString &v) override { real_->setTagno(v); }
    void setCreateRecord(bool on) override { real_->setCreateRecord(on); }
    void setAdvanceTagNo(bool on) override { real_->setAdvanceTagNo(on); }
    void setExistingTag(bool on) override { real_->setExistingTag(on); }
    void setCreateTagLink(int16_t mode) override { real_->setCreateTagLink(mode); }
    void setPromptMode(int16_t mode) override { real_->setPromptMode(mode); }
    void CreateTagNo() override { real_->CreateTagNo(); }
    bool TagCreated() const override { return real_->TagCreated(); }
    QString LastTagNumber() const override { return real_->LastTagNumber(); }
    QString Tag_Codes() const override { return real_->Tag_Codes(); }
    QList<host::TagPart> ParseTagNoList() const override { return real_->ParseTagNoList(); }
    QString tagreg_tab() const override { return real_->tagreg_tab(); }
    QString TagNoFromKeyTag(const QString &keytag) override
    {
        // The key is noted before the throw, so a lookup that fails still counts as asked for; the
        // "a failing lookup" case expects exactly that.
        lookups << keytag;
        if (failLookups)
            throw automation::AutomationError(automation::ErrHostCallFailed, QStringLiteral("lookup failed"));
        return real_->TagNoFromKeyTag(keytag);
    }

    // Keys in the order asked, repeats included. The object lives as long as the test, so a test
    // that runs several cases clears this between them.
    QStringList lookups;
    // While set, each lookup throws in place of reaching real_, which stands for a host call that
    // goes wrong.
    bool failLookups = false;

private:
    host::TagNumberObjectPtr real_;
};

// The sample project as the host opens it, with a record of every statement the library runs on it.
class RecordingProject : public host::ProjectDB {
public:
    // The parameter is moved into real_, so tags must be built from the member and not from the
    // parameter, which is null by then. That works only because real_ is declared before tags:
    // members are initialised in declaration order, whatever the order written here.
    explicit RecordingProject(std::shared_ptr<hostkit::ProjectDatabase> real)
        : real_(std::move(real)), tags(std::make_shared<CountingTagObject>(real_->TagObject()))
    {}
    bool Init(const QString &project, int16_t mode) override { return real_->Init(project, mode); }
    bool ExecuteSQL(const QString &sql) override
    {
        // Noted before it runs, so a statement that fails or throws is in the record too.
        statements << sql;
        return real_->ExecuteSQL(sql);
    }
    bool ExecuteSQL(const QString &sql, Variant &recordset) override
    {
        statements << sql;
        return real_->ExecuteSQL(sql, recordset);
    }
    Variant Append(const QString &table, const QString &columns, const QString &values) override
    {
        // Only the verb and the table are kept, not columns or values: enough to tell that
        // something ran, and on which table.
        statements << QStringLiteral("append ") + table;
        return real_->Append(table, columns, values);
    }
    Variant Delete(const QString &table, const QString &condition, int16_t mode) override
    {
        statements << QStringLiteral("delete ") + table;
        return real_->Delete(table, condition, mode);
    }
    QString GetNextID(const QString &kind) override { return real_->GetNextID(kind); }
    QString ID() const override { return real_->ID(); }
    host::DatabasePathsPtr databasepaths(const QString &which) override
    {
        // Asking for the database paths counts as a statement too, so a tab that merely does this
        // no longer passes as running nothing.
        statements << QStringLiteral("databasepaths ") + which;
        return real_->databasepaths(which);
    }
    QString getini(const QString &section, const QString &key) override { return real_->getini(section, key); }
    QString GetDocFilename(QString &docId) override { return real_->GetDocFilename(docId); }
    // The same counting object is handed out at each call, so what a dialog looks up can be read
    // through recording->tags. The real project is asked for its tag object once, in the
    // constructor.
    host::TagNumberObjectPtr TagObject() override { return tags; }
    // Transactions, like getini, GetNextID and GetDocFilename, are forwarded without a record; an
    // empty statements list does not rule them out.
    void BeginTrans() override { real_->BeginTrans(); }
    void CommitTrans() override { real_->CommitTrans(); }
    void RollbackTrans() override { real_->RollbackTrans(); }

    QStringList statements;

private:
    std::shared_ptr<hostkit::ProjectDatabase> real_;

public:
    // Must stay below real_, which its initialiser in the constructor reads.
    std::shared_ptr<CountingTagObject> tags;
};

// Sets up a fresh sample project for each test and gives the dialogs the recording wrapper around
// it. The helpers read through db instead, so listing components or building a data list adds
// nothing to recording->statements.
class PidItemTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(project.isValid());
        QString error;
        ASSERT_TRUE(hostkit::createSampleProject(project.path(), &error)) << error.toStdString();
        db = std::make_shared<hostkit::ProjectDatabase>();
        // Opened before it is wrapped, because the wrapper takes the tag object from it at once.
        ASSERT_TRUE(db->Init(project.filePath(QStringLiteral("Sample/project.db")), 0));
        recording = std::make_shared<RecordingProject>(db);
        Variant p(recording);
        QString app = SampleApp;
        ASSERT_TRUE(dialogs().Init(p, app));
    }
    void TearDown() override
    {
        // The base class goes first, while the project still exists. After it both pointers are
        // dropped: recording holds a reference to the same database, so resetting db alone would
        // not release it.
        LibraryTest::TearDown();
        recording.reset();
        db.reset();
    }

    // The data list the host hands over for the first component of a tag type in the sample plant.
    host::VariablesPtr sampleOf(const QString &tagType)
    {
        for (const hostkit::ComponentRow &row : hostkit::listComponents(*db))
            if (row.tagType == tagType) return hostkit::buildDataList(*db, row.keytag);
        // A non-fatal failure, since a function that returns a value cannot use the fatal kind.
        // The empty list lets callers that dereference the result carry on to their own checks.
        ADD_FAILURE() << "no sample component of type " << tagType.toStdString();
        return dataList({});
    }
    QString keytagOf(const QString &tagNo)
    {
        for (const hostkit::ComponentRow &row : hostkit::listComponents(*db))
            if (row.tagNo == tagNo) return row.keytag;
        // Text that is no key, so a comparison with it fails and its output names the missing tag,
        // as in "<no component FV-101>".
        return QStringLiteral("<no component %1>").arg(tagNo);
    }
    static QStringList tabsOf(forms::Form &form)
    {
        QStringList tabs;
        forms::Control *tabControl = form.control(QStringLiteral("MainTab"));
        if (!tabControl) return tabs;
        for (int i = 0; i < tabControl->tabs(); ++i) tabs << tabControl->tabCaption(i);
        return tabs;
    }
    static QString text(const host::Variables &list, const QString &name)
    {
        bool found = false;
        const Variant v = valueOf(list, name, &found);
        return found ? v.toTextOr(QStringLiteral("<null>")) : QStringLiteral("<none>");
    }

    // Declared first and so destroyed last: the directory is removed after the database objects
    // that use files in it are gone.
    QTemporaryDir project;
    std::shared_ptr<hostkit::ProjectDatabase> db;
    std::shared_ptr<RecordingProject> recording;
};

// ---- each dialog for its name

struct Shown {
    const char *dialogName;
    const char *caption;
    QStringList tabs;
    bool tagFrame;
};

// The help test walks this table too, so a new row also needs a sample component and is held to
// the help context expected there. A tab titled "Associated Docs" is what makes a row expect
// statements when its tabs come to the front.
const Shown shownDialogs[] = {
    {"QM_PID_NOZZLE", "Nozzle Data", {"Nozzle Data", "Equipment Data", "Run Data", "Associated Docs"}, true},
    {"QM_PID_RUNTERM", "Run Terminator Data", {"Run Terminator Data", "Run Data"}, false},
    {"QM_PID_TOFROM", "To/From Arrow Data", {"To/From Arrow Data"}, false},
    {"QM_SPEC_ITEM", "Specialty Item Data", {"Specialty Item Data", "Associated Docs"}, true},
    {"QM_TIEIN", "Tie-In Data", {"Tie-In Data", "Associated Docs"}, true},
    {"QM_DWG_NAME", "Document Data", {"Document Data"}, false},
};

// Opened on its sample component, every dialog shows its caption and tabs; one with a tag frame gets the
// tag-number button beside Tag_no, one without gets none, and bringing each of its tabs to the front runs
// no statement. The documents tab of the others is read when it first comes to the front.
TEST_F(PidItemTest, EachOpensWithItsCaptionTabsAndTagFrame)
{
    for (const Shown &c : shownDialogs) {
        SCOPED_TRACE(c.dialogName);
        const QString name = QString::fromLatin1(c.dialogName);
        QString caption;
        QStringList tabs;
        bool tagButton = false;
        QStringList statementsOnTabs;
        Person person({[&](forms::Form &form) {
            caption = form.caption();
            tabs = tabsOf(form);
            tagButton = form.control(QStringLiteral("ctrlbtn")) != nullptr;
            // Drops what opening the dialog ran, so that only the tab changes below are counted.
            recording->statements.clear();
            forms::Control &tabControl = form.at(QStringLiteral("MainTab"));
            // Walks from the last tab to the first: the nozzle's four go 3, 2, 1, 0. The documents
            // tab, last wherever the table has one, is therefore reached by a real change from
            // another tab.
            for (int i = tabControl.tabs() - 1; i >= 0; --i) tabControl.setTab(i);
            // Copied before Cancel is clicked, so statements run while closing do not count.
            statementsOnTabs = recording->statements;
            click(form, QStringLiteral("btnCancel"));
        }});
        // The tag type of each of these is its dialog name.
        EXPECT_FALSE(editByName(name.toLower(), sampleOf(name)));
        // Guards the checks below: had the dialog not opened, the captured variables would still
        // hold their initial values.
        EXPECT_EQ(person.displays(), 1);
        EXPECT_EQ(caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(tabs, c.tabs);
        EXPECT_EQ(tagButton, c.tagFrame);
        if (c.tabs.contains(QStringLiteral("Associated Docs")))
            EXPECT_FALSE(statementsOnTabs.isEmpty()) << "the documents tab was not read";
        else
            EXPECT_EQ(statementsOnTabs, QStringList());
    }
}

// ---- the reducer

TEST_F(PidItemTest, ReducerSaysItHasNothingToEditAndHandsTheListBackUntouched)
{
    // The two added items, a text with inch marks and a Null, widen what has to come back
    // unchanged.
    const host::VariablesPtr list = sampleOf(QStringLiteral("QM_PID_REDUCER"));
    list->add(QStringLiteral("Psz"), Variant(QStringLiteral("3\"x2\"")));
    list->add(QStringLiteral("Note"), Variant::null());
    const QStringList before = namesOf(*list);
    QList<Variant> values;
    // The values are copied out because the edit gets this very list and could change its items in
    // place.
    for (const host::ItemPtr &item : list->items()) values << item->value();

    Person nobody({});
    EXPECT_FALSE(editByName(QStringLiteral("QM_PID_REDUCER"), list));
    EXPECT_EQ(nobody.displays(), 0);
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("0|Reducer Data|This datatype does not include any editable data.")});
    EXPECT_EQ(namesOf(*list), before);
    // Items count from 1 and the copied values from 0, so values[0] is compared with item(1).
    for (int i = 0; i < values.size(); ++i) EXPECT_EQ(list->item(i + 1)->value(), values[i]) << i;
    // Refusing must also leave the dialog unloaded. The table of dialogs is asked with this
    // mixed-case spelling, unlike the names given to editByName.
    EXPECT_FALSE(ZodeUtil::state().dialogs.byClass.value(QStringLiteral("Qm_Pid_Reducer"))->isLoaded());

    // A second edit says it again: the dialog's own fields were reset, nothing was kept from the first.
    EXPECT_FALSE(editByName(QStringLiteral("qm_pid_reducer"), list));
    // Messages add up over the test: one from the first edit, a second from this one. The
    // lower-case name has to find the same dialog.
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(nobody.displays(), 0);
}

// ---- the specialty item's associated tag

struct AssociatedCase {
    const char *what;
    // Appended to the two items common to all cases. Their order matters where ASSOC_KEY is given
    // twice.
    QVector<Pair> items;
    bool failLookup;
    const char *shown;    // Atag when the dialog is shown
    QStringList lookedUp; // the keys asked for
};

// Written out, not looked up with keytagOf, so the sample project has to go on giving P-101A this
// key.
const QString PumpKey = QStringLiteral("K000005"); // P-101A

TEST_F(PidItemTest, SpecialtyItemLooksUpItsAssociatedTagOnlyWhenAtagIsEmpty)
{
    // The last column separates not asking from asking in vain: "K999999" is looked up and finds
    // nothing, while a Null key or one named "assoc_key" must cause no lookup at all. The number 5
    // is asked for as the text "5".
    const AssociatedCase cases[] = {
        {"empty Atag", {{"Atag", ""}, {"ASSOC_KEY", PumpKey}}, false, "P-101A", {PumpKey}},
        {"no Atag item", {{"ASSOC_KEY", PumpKey}}, false, "P-101A", {PumpKey}},
        {"a key the register lacks", {{"Atag", ""}, {"ASSOC_KEY", "K999999"}}, false, "", {"K999999"}},
        {"Atag given", {{"Atag", "E-101"}, {"ASSOC_KEY", PumpKey}}, false, "E-101", {}},
        {"empty key", {{"Atag", ""}, {"ASSOC_KEY", ""}}, false, "", {}},
        {"Null key", {{"Atag", ""}, {"ASSOC_KEY", Variant::null()}}, false, "", {}},
        {"the item's name differs in case", {{"Atag", ""}, {"assoc_key", PumpKey}}, false, "", {}},
        {"the first of two keys", {{"ASSOC_KEY", PumpKey}, {"ASSOC_KEY", "K000004"}}, false, "P-101A", {PumpKey}},
        {"a number as key", {{"ASSOC_KEY", 5}}, false, "", {"5"}},
        {"a failing lookup", {{"Atag", ""}, {"ASSOC_KEY", PumpKey}}, true, "", {PumpKey}},
    };
    for (const AssociatedCase &c : cases) {
        SCOPED_TRACE(c.what);
        recording->tags->lookups.clear();
        // Set for each case, not just the failing one, so a failure cannot carry over to the next.
        recording->tags->failLookups = c.failLookup;
        QVector<Pair> items{{"TAG_NO", "SP-101"}, {"Descript", "Y-type strainer"}};
        items << c.items;
        QString shown;
        Person person({[&](forms::Form &form) {
            shown = form.at(QStringLiteral("Atag")).text();
            click(form, QStringLiteral("btnCancel"));
        }});
        editByName(QStringLiteral("QM_SPEC_ITEM"), dataListOf(items));
        // Holds for the failing lookup as well: the error must not keep the dialog from opening.
        EXPECT_EQ(person.displays(), 1);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        // Compares the whole list, so a repeated lookup of the same key fails too. With two
        // ASSOC_KEY items, K000005 is asked for once and K000004 not at all.
        EXPECT_EQ(recording->tags->lookups, c.lookedUp);
    }
    // Checked once for all the cases: even the lookup that throws must not put a message before
    // the user.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

// The "..." button follows Atag; picking puts the tag number into Atag and the key into ASSOC_KEY, from
// tags of every type.
TEST_F(PidItemTest, SpecialtyItemPicksItsAssociatedTagOfAnyType)
{
    const struct {
        const char *what;
        QVector<Pair> items;
        bool enabled;
    } states[] = {
        {"writable", {{"Atag", ""}, {"ASSOC_KEY", PumpKey}}, true},
        {"read-only", {{"#Atag", ""}, {"ASSOC_KEY", PumpKey}}, false},
    };
    for (const auto &c : states) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of what is expected, so the check fails if the action never runs:
        // false for the writable case, which expects true.
        bool enabled = !c.enabled;
        Person person({[&](forms::Form &form) {
            enabled = form.at(QStringLiteral("cmdATag")).enabled();
            click(form, QStringLiteral("btnCancel"));
        }});
        editByName(QStringLiteral("QM_SPEC_ITEM"), dataListOf(c.items));
        EXPECT_EQ(enabled, c.enabled);
    }

    // Cleared so that the first call recorded below is the picker's own request and not one left
    // by the two dialogs above.
    answers().clear();
    // Queued before the dialog opens, as the prompt is answered during the click on cmdATag. The
    // answer carries only the tag number, so the key checked in ASSOC_KEY is not simply copied
    // from it.
    answers().queuePromptAnswer(QJsonObject{{"tagno", "FV-101"}});
    const host::VariablesPtr list = sampleOf(QStringLiteral("QM_SPEC_ITEM"));
    QString shown;
    Person person({[&](forms::Form &form) {
        click(form, QStringLiteral("cmdATag"));
        // Read between the pick and OK: the box must show the new tag at once, while the list is
        // checked only after OK has closed the dialog.
        shown = form.at(QStringLiteral("Atag")).text();
        click(form, QStringLiteral("btnOk"));
    }});
    EXPECT_TRUE(editByName(QStringLiteral("QM_SPEC_ITEM"), list));
    EXPECT_EQ(shown, QStringLiteral("FV-101"));
    EXPECT_EQ(text(*list, QStringLiteral("Atag")), QStringLiteral("FV-101"));
    EXPECT_EQ(text(*list, QStringLiteral("ASSOC_KEY")), keytagOf(QStringLiteral("FV-101")));
    // Fatal, because first() on an empty list is not allowed.
    ASSERT_FALSE(answers().calls().isEmpty());
    const QJsonObject request = answers().calls().first().data.value("request").toObject();
    EXPECT_EQ(request.value("filter").toString(), QString());
}

// ---- help

TEST_F(PidItemTest, TheDrawingDocumentHasAHelpTopicOfItsOwn)
{
    for (const Shown &c : shownDialogs) {
        SCOPED_TRACE(c.dialogName);
        // Leaves only this dialog's calls to be counted.
        answers().clear();
        Person person({[](forms::Form &form) {
            click(form, QStringLiteral("btnHelp"));
            click(form, QStringLiteral("btnCancel"));
        }});
        const QString name = QString::fromLatin1(c.dialogName);
        editByName(name, sampleOf(name));
        // Other host calls are skipped. Comparing the whole list also demands exactly one help
        // request for the one click: a second would give {1016, 1016}.
        QList<int> contexts;
        for (const auto &call : answers().calls())
            if (call.what == QLatin1String("help")) contexts << call.data.value(QLatin1String("context")).toInt();
        EXPECT_EQ(contexts, QList<int>{name == QLatin1String("QM_DWG_NAME") ? 1015 : 1016});
    }
}

// ---- in the host's language

using GermanPidItemTest = GermanHost<>;

TEST_F(GermanPidItemTest, TheReducersMessageAndTitleAreTranslated)
{
    Person nobody({});
    // An empty list will do, since the refusal does not depend on what the list holds.
    EXPECT_FALSE(editByName(QStringLiteral("QM_PID_REDUCER"), dataList({})));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("0|Reduzierungsdaten|Dieser Datentyp enthält keine bearbeitbaren Daten.")});
}

} // namespace
