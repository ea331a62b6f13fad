// Values an OK cannot write to the project: a keytag that is no text, a keytag or tag code that holds a
// U+0000 (which no statement can carry). OK says which item is wrong and writes nothing, and Cancel still
// leaves. A tag code that the register holds already is not written again, so OK also succeeds on a
// project that another program is writing. A read keyed by such a value finds nothing without a statement.
#include "support/doclinkactions.h"
#include "support/projectcopy.h"

#include "core/state.h"
#include "hostkit/componentstore.h"
#include "hostkit/diagnostics.h"
#include "support/sqlitewritelock.h"

#include <QJsonObject>
#include <QTimer>

using namespace librarytest;
using automation::Variant;

namespace {

const QString PumpKeytag = QStringLiteral("K000005"); // P-101A in the sample plant
const QString Nul = QString(QChar(u'\0'));

struct UnstorableCase {
    const char *what;
    const char *tagType;
    QVector<Pair> items;
    bool renumbered;  // the line's number was changed in the dialog, so OK records its relationships
    QStringList said; // what the message names besides "not saved"
};
void PrintTo(const UnstorableCase &c, std::ostream *os) { *os << c.what; }

class UnstorableTest : public ProjectCopyTest, public ::testing::WithParamInterface<UnstorableCase> {
protected:
    QString registerCodes() { return scalar("SELECT group_concat(TAG_CODE, '|') FROM tag_reg").toString(); }
    int relationships() { return scalar("SELECT count(*) FROM RelationshipInstance").toInt(); }
};

TEST_P(UnstorableTest, OkNamesTheItemWritesNothingAndCancelLeaves)
{
    const UnstorableCase &c = GetParam();
    const QString codes = registerCodes();
    const int rows = relationships();
    host::VariablesPtr list = dataListOf(c.items);

    QStringList shown;
    bool openAfterOk = false;
    Person person({[&](forms::Form &form) {
        if (c.renumbered) {
            // What a renumbering through the tag-number button leaves for the save.
            ZodeUtil::state().tags.TagNoChanged = true;
            ZodeUtil::state().tags.PreviousTagNo = form.at(QStringLiteral("Tag_no")).text();
        }
        click(form, QStringLiteral("btnOk"));
        shown = messages();
        openAfterOk = form.isVisible();
        click(form, QStringLiteral("btnCancel"));
    }});
    QString tagType = QString::fromLatin1(c.tagType);
    EXPECT_FALSE(dialogs().EditByTagType(tagType, list));

    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("were not saved"))) << shown.first().toStdString();
    for (const QString &part : c.said) EXPECT_TRUE(shown.first().contains(part)) << shown.first().toStdString();
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(list->count(), 0) << "Cancel empties the data list";
    EXPECT_EQ(registerCodes(), codes);
    EXPECT_EQ(relationships(), rows);
}

INSTANTIATE_TEST_SUITE_P(
    Values, UnstorableTest,
    ::testing::Values(
        UnstorableCase{"KeytagIsAnEmptyNestedList",
                       "QM_EQPMP",
                       {{"TAG_NO", "P-101A"}, {"KEYTAG", nested({})}, {"TAG_CODE", "NEW"}, {"Edesc", "Feed"}},
                       false,
                       {"[KEYTAG]", "nested data list"}},
        UnstorableCase{"KeytagIsANestedList",
                       "QM_EQPMP",
                       {{"TAG_NO", "P-101A"}, {"#keytag|1", nested({{"KEYTAG", "K000005"}})}, {"TAG_CODE", "NEW"}},
                       false,
                       {"[#keytag|1]", "nested data list"}},
        UnstorableCase{"TagCodeHoldsANul",
                       "QM_EQPMP",
                       {{"TAG_NO", "P-101A"}, {"KEYTAG", "K000005"}, {"TAG_CODE", "QM_EQPMP|P" + Nul + "|101|A"}},
                       false,
                       {"[TAG_CODE]", "U+0000"}},
        UnstorableCase{"KeytagHoldsANul",
                       "QM_EQPMP",
                       {{"TAG_NO", "P-101A"}, {"KEYTAG", "K000005" + Nul}, {"TAG_CODE", "NEW"}},
                       false,
                       {"[KEYTAG]", "U+0000"}},
        UnstorableCase{"RenumberedLineKeytagHoldsANul",
                       "QM_PROCESS",
                       {{"Tag_no", "4-P-1001-CS1"}, {"KEYTAG", "K0" + Nul + "01"}, {"PREV_TAG", ""}},
                       true,
                       {"[KEYTAG]", "U+0000"}}),
    [](const ::testing::TestParamInfo<UnstorableCase> &param) { return std::string(param.param.what); });

using KeytagKindTest = ProjectCopyTest;

TEST_F(KeytagKindTest, AKeytagOfTheWrongKindStopsNoOkThatNeedsNoKeytag)
{
    host::VariablesPtr list = dataList({{"TAG_NO", "P-101A"}, {"KEYTAG", nested({})}, {"Edesc", "Feed"}});
    Person person({[](forms::Form &form) {
        typeInto(form, QStringLiteral("Edesc"), QStringLiteral("Feed pump"));
        click(form, QStringLiteral("btnOk"));
    }});
    QString tagType = QStringLiteral("QM_EQPMP");
    EXPECT_TRUE(dialogs().EditByTagType(tagType, list));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(valueOf(*list, QStringLiteral("Edesc")), Variant("Feed pump"));
}

TEST_F(KeytagKindTest, AddLinkRefusesAKeytagWithANulBeforeADocumentIsChosen)
{
    const int links = scalar("SELECT count(*) FROM doc_link").toInt();
    bool selectOpened = false;
    Person person({[&](forms::Form &form) {
        showDocs(form);
        // Should the select-document dialog open, the person leaves it at once (its modal loop would
        // otherwise hold the click).
        QTimer leave;
        leave.setInterval(1);
        QObject::connect(&leave, &QTimer::timeout, [&] {
            forms::Form *top = forms::Form::activeModal();
            if (!top || top->name() != QLatin1String("frmSelectDocFromReg") || !top->isVisible()) return;
            selectOpened = true;
            click(*top, QStringLiteral("btnCancel"));
        });
        leave.start();
        click(form, QStringLiteral("btnAddLink"));
        leave.stop();
        click(form, QStringLiteral("btnCancel"));
    }});
    QString tagType = QStringLiteral("QM_EQPMP");
    host::VariablesPtr list = dataList({{"TAG_NO", "P-101A"}, {"KEYTAG", "K000005" + Nul}});
    EXPECT_FALSE(dialogs().EditByTagType(tagType, list));
    ASSERT_EQ(messages().size(), 1) << messages().join('\n').toStdString();
    EXPECT_TRUE(messages().first().contains(QStringLiteral("No document can be linked")))
        << messages().first().toStdString();
    EXPECT_TRUE(messages().first().contains(QStringLiteral("U+0000")));
    EXPECT_FALSE(selectOpened) << "no document is chosen for a link that cannot be written";
    EXPECT_EQ(scalar("SELECT count(*) FROM doc_link").toInt(), links);
}

// The failed statements the project reported since the log was last cleared.
QStringList failedStatements()
{
    QStringList failed = hostkit::diagnostics().entries();
    failed.removeIf([](const QString &entry) { return !entry.contains(QLatin1String("statement failed")); });
    return failed;
}

// What the dialogs read by a value of the data list or of the host, when the value holds a U+0000: no row
// can hold it, so the read finds nothing and sends no statement that the project would refuse.
TEST_F(KeytagKindTest, AReadByAValueWithANulFindsNothingAndSendsNoStatement)
{
    const struct {
        const char *what;
        QString tagType;
        QVector<Pair> items;
        std::function<void(forms::Form &)> look; // null: no dialog opens
    } cases[] = {
        {"the documents tab, by the keytag",
         "QM_EQPMP",
         {{"TAG_NO", "P-101A"}, {"KEYTAG", PumpKeytag + Nul}},
         [](forms::Form &form) {
             showDocs(form);
             EXPECT_EQ(entriesOf(form, "Doc_name"), QStringList());
         }},
        {"the operating modes, by the stream id",
         "QM_PROCESS",
         {{"Tag_no", "4-P-1001-CS1"}, {"STREAM_NO", "S-101"}, {"STREAM_ID", "K000062" + Nul}},
         [](forms::Form &form) {
             EXPECT_EQ(form.at(QStringLiteral("StreamNoList")).text(), QStringLiteral("S-101"));
             EXPECT_EQ(entriesOf(form, "Oper_mode"), QStringList());
         }},
        {"the tag code the tag-number prompt starts from, by the keytag",
         "QM_EQPMP",
         {{"TAG_NO", "P-101A"}, {"KEYTAG", PumpKeytag + Nul}},
         [](forms::Form &form) { click(form, QStringLiteral("ctrlbtn")); }},
        {"the dialog of a tag type", "QM_EQPMP" + Nul, {{"TAG_NO", "P-101A"}}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        answers().clear();
        hostkit::diagnostics().clear();
        answers().queuePromptAnswer(QJsonObject{{"cancel", true}});
        host::VariablesPtr list = dataListOf(c.items);
        QString tagType = c.tagType;
        if (c.look) {
            Person person({[&](forms::Form &form) {
                c.look(form);
                click(form, QStringLiteral("btnCancel"));
            }});
            EXPECT_FALSE(dialogs().EditByTagType(tagType, list));
            EXPECT_EQ(person.displays(), 1);
        } else {
            EXPECT_FALSE(dialogs().EditByTagType(tagType, list));
            ASSERT_EQ(messages().size(), 1);
            EXPECT_TRUE(messages().first().contains(QStringLiteral("not found")));
        }
        EXPECT_EQ(failedStatements(), QStringList());
        for (const auto &call : answers().calls()) {
            if (call.what != QLatin1String("prompt")) continue;
            EXPECT_EQ(call.data.value("request").toObject().value("tagCode").toString(), QString());
        }
    }
}

// Another program holds the project's write lock: an OK whose tag code is the register's writes nothing
// and ends; one whose code differs meets the lock and says so, the dialog staying open.
TEST_F(KeytagKindTest, OkWritesTheTagCodeOnlyWhenItDiffersFromTheRegisters)
{
    const struct {
        const char *what;
        const char *code; // nullptr: the register's own
        bool saved;
    } cases[] = {{"the register's code", nullptr, true}, {"another code", "QM_EQPMP|P|102|A", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        answers().clear();
        host::VariablesPtr list = hostkit::buildDataList(*db, PumpKeytag);
        ASSERT_TRUE(list);
        const QString registered = valueOf(*list, QStringLiteral("TAG_CODE")).toText();
        ASSERT_FALSE(registered.isEmpty());
        if (c.code) testsupport::itemNamed(*list, QStringLiteral("TAG_CODE"))->setValue(QString::fromUtf8(c.code));

        testsupport::SqliteWriteLock lock(dbFile);
        ASSERT_TRUE(lock.held());
        bool saved = false;
        Person person({[&](forms::Form &form) {
            click(form, QStringLiteral("btnOk"));
            saved = !form.isVisible();
            if (!saved) click(form, QStringLiteral("btnCancel"));
        }});
        QString tagType = QStringLiteral("QM_EQPMP");
        EXPECT_EQ(dialogs().EditByTagType(tagType, list), c.saved);
        EXPECT_EQ(saved, c.saved) << messages().join('\n').toStdString();
        EXPECT_EQ(messages().isEmpty(), c.saved) << messages().join('\n').toStdString();
        lock.release();
        EXPECT_EQ(scalar(QStringLiteral("SELECT TAG_CODE FROM tag_reg WHERE KEYTAG = '%1'").arg(PumpKeytag)).toString(),
                  registered);
    }
}

} // namespace
