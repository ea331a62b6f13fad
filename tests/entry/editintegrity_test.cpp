// An edit changes only what the person changed, and OK saves all or nothing: values of every dialog come
// back exactly as loaded, a save the project refuses leaves no row behind, and a second OK writes each
// row once.
#include "support/librarytest.h"

#include "core/state.h"
#include "dialogs/componentdialog.h"
#include "dialogs/declared.h"
#include "dialogs/dialogtable.h"
#include "dialogs/standardlayout.h"
#include "forms/control.h"
#include "forms/platform.h"
#include "support/dialognames.h"
#include "support/sqlitewritelock.h"
#include "support/testproject.h"

#include <QDialog>

using namespace librarytest;
using automation::Variant;

namespace {

// A dialog of the equipment shape without nozzles, under a name and caption of its own.
ZodeUtil::DialogDecl equipmentShaped(const QString &className, const QString &caption)
{
    ZodeUtil::DialogDecl decl = ZodeUtil::declared::Qm_EqDrv();
    decl.className = className;
    decl.caption = caption;
    return decl;
}

// ---- every text box of every dialog, through load and OK with no edit

// Longer than any text box's maximum length, with quotes, tabs, line breaks and text beyond Latin-1.
QString longValue(const QString &field)
{
    QString value = field + QStringLiteral(": 1013.25 kPa 'quoted' \"double\" \u00e9\u4e2d\U0001F600 ");
    while (value.size() < 300) value += QStringLiteral("AREA-100 ");
    return value + QStringLiteral("end");
}

struct ValueForm {
    const char *what;
    bool readOnly;
    std::function<Variant(const QString &field)> value;
};

const ValueForm valueForms[] = {
    {"long text", false, [](const QString &f) { return Variant(longValue(f)); }},
    {"read-only long text", true, [](const QString &f) { return Variant(longValue(f)); }},
    {"number", false, [](const QString &) { return Variant(1013.25); }},
    {"Null", false, [](const QString &) { return Variant::null(); }},
    {"text with blanks at its ends", false, [](const QString &) { return Variant(QStringLiteral("  P-101A  ")); }},
};

// The names of a dialog's text boxes, read off its loaded window.
QStringList textBoxesOf(const ZodeUtil::DialogEntry &entry)
{
    forms::Form &form = ZodeUtil::dialogObject(entry);
    const bool wasLoaded = form.isLoaded();
    if (!wasLoaded) form.load();
    QStringList names;
    for (forms::Control *control : form.controls())
        if (control->kindName() == QLatin1String("TextBox") && !names.contains(control->name(), Qt::CaseInsensitive))
            names << control->name();
    if (!wasLoaded) form.unload();
    return names;
}

using RoundTripTest = LibraryTest;

TEST_F(RoundTripTest, EveryTextBoxOfEveryDialogHandsBackWhatItLoaded)
{
    int dialogsSeen = 0;
    for (const QString &name : testsupport::dialogNames()) {
        const ZodeUtil::DialogEntry *found = ZodeUtil::findDialog(name);
        ASSERT_NE(found, nullptr) << name.toStdString() << " is not in the dialog table";
        const ZodeUtil::DialogEntry &entry = *found;
        const QStringList boxes = textBoxesOf(entry);
        // The reducer's dialog has no fields at all: it is never shown and hands nothing back.
        if (entry.className == QLatin1String("Qm_Pid_Reducer")) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char(' ')).toStdString();
            continue;
        }
        ++dialogsSeen;
        ASSERT_FALSE(boxes.isEmpty()) << entry.className.toStdString();
        for (const ValueForm &form : valueForms) {
            SCOPED_TRACE(entry.className.toStdString() + ", " + form.what);
            QVector<Pair> items;
            for (const QString &box : boxes)
                items.append({(form.readOnly ? QStringLiteral("#") : QString()) + box, form.value(box)});
            const host::VariablesPtr list = dataListOf(items);

            Person person({[](forms::Form &dialog) { click(dialog, QStringLiteral("btnOk")); }});
            ASSERT_TRUE(editByName(entry.dialogName, list));
            ASSERT_EQ(list->count(), items.size());
            for (int i = 0; i < items.size(); ++i) {
                const host::ItemPtr item = list->item(i + 1);
                EXPECT_EQ(item->name(), items[i].first);
                EXPECT_EQ(item->value(), items[i].second) << items[i].first.toStdString();
            }
        }
    }
    EXPECT_GT(dialogsSeen, 0);
}

// ---- a project that refuses part of a save

// Stands in for the process line: a dialog of the standard shape under the process line's name, so that
// the save of a renumbered line records its relationship rows.
class LineStandIn : public ZodeUtil::ComponentDialog {
public:
    LineStandIn() : ComponentDialog(equipmentShaped(QStringLiteral("Qm_LineStandIn"), QStringLiteral("Process Data")))
    {}
};

class RefusedSaveTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ZodeUtil::addDialog({QStringLiteral("QM_PROCESS"), QStringLiteral("Qm_LineStandIn"),
                             [] { return std::make_shared<LineStandIn>(); }});
        project = std::make_unique<testsupport::TestProject>(QString(), 50);
        project->exec(
            "INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE, TAG_CODE) VALUES ('L1', 'L-100', 'QM_PROCESS', 'OLD')");
        project->exec("INSERT INTO RelationshipInstance VALUES ('1', 2, 'L1', 'E-1'), ('2', 2, 'L1', 'E-2')");
        // The tag register refuses new codes while the table "refusal" has a row.
        project->exec("CREATE TABLE refusal (why TEXT)");
        project->exec("INSERT INTO refusal VALUES ('held by another program')");
        project->exec("CREATE TRIGGER refuse_code BEFORE UPDATE OF TAG_CODE ON tag_reg "
                      "WHEN EXISTS (SELECT 1 FROM refusal) BEGIN SELECT RAISE(ABORT, 'tag register is held'); END");
        automation::Variant db(std::static_pointer_cast<automation::Object>(project->shared()));
        QString app = SampleApp;
        ASSERT_TRUE(dialogs().Init(db, app));
    }
    void TearDown() override
    {
        LibraryTest::TearDown();
        project.reset();
    }

    host::VariablesPtr line()
    {
        return dataList(
            {{"Tag_no", "L-100"}, {"KEYTAG", "L1"}, {"TAG_CODE", "NEW"}, {"Edesc", "Feed line"}, {"PREV_TAG", ""}});
    }
    // What a renumbering through the tag-number button leaves for the save.
    static void renumber(forms::Form &form)
    {
        ZodeUtil::state().tags.TagNoChanged = true;
        ZodeUtil::state().tags.PreviousTagNo = QStringLiteral("L-100");
        form.at(QStringLiteral("Tag_no")).setText(QStringLiteral("L-200"));
    }
    bool edit(host::VariablesPtr list)
    {
        QString tagType = QStringLiteral("qm_process");
        return dialogs().EditByTagType(tagType, list);
    }
    QList<QStringList> relationshipRows()
    {
        return project->rows("SELECT ID1, ID2 FROM RelationshipInstance WHERE RELATIONSHIPTYPE = 95 ORDER BY ID2");
    }
    QString tagCode() { return project->rows("SELECT TAG_CODE FROM tag_reg WHERE KEYTAG = 'L1'").value(0).value(0); }

    std::unique_ptr<testsupport::TestProject> project;
};

TEST_F(RefusedSaveTest, ASecondOkAfterTheProjectRefusedWritesEachRowOnce)
{
    auto list = line();
    Person person({[this](forms::Form &form) {
        renumber(form);
        click(form, QStringLiteral("btnOk"));
        // The relationship rows went into the transaction before the tag code was refused: none is kept.
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().contains(QStringLiteral("The changes were not saved")));
        EXPECT_TRUE(messages().first().contains(QStringLiteral("The tag register refused the tag code [NEW]")));
        EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
        EXPECT_TRUE(relationshipRows().isEmpty());
        EXPECT_EQ(tagCode(), QStringLiteral("OLD"));

        project->exec("DELETE FROM refusal");
        click(form, QStringLiteral("btnOk"));
    }});
    EXPECT_TRUE(edit(list));
    EXPECT_EQ(relationshipRows(), (QList<QStringList>{{"L1", "E-1"}, {"L1", "E-2"}}));
    EXPECT_EQ(tagCode(), QStringLiteral("NEW"));
    EXPECT_EQ(valueOf(*list, QStringLiteral("Tag_no")), Variant("L-200"));
    EXPECT_EQ(valueOf(*list, QStringLiteral("PREV_TAG")), Variant("L-100"));
}

TEST_F(RefusedSaveTest, LeavingAfterARefusedOkLeavesNothingOfItInTheProject)
{
    const std::pair<const char *, std::function<void(forms::Form &)>> leaves[] = {
        {"Cancel", [](forms::Form &form) { click(form, QStringLiteral("btnCancel")); }},
        {"close box", [](forms::Form &form) { form.window()->close(); }},
    };
    for (const auto &leave : leaves) {
        SCOPED_TRACE(leave.first);
        auto list = line();
        Person person({[&](forms::Form &form) {
            renumber(form);
            click(form, QStringLiteral("btnOk"));
            ASSERT_TRUE(form.isVisible());
            leave.second(form);
        }});
        EXPECT_FALSE(edit(list));
        EXPECT_EQ(list->count(), 0);
        EXPECT_TRUE(relationshipRows().isEmpty());
        EXPECT_EQ(tagCode(), QStringLiteral("OLD"));
        // The renumbering of the display left without OK does not reach the next one.
        EXPECT_FALSE(ZodeUtil::state().tags.TagNoChanged);
    }
}

TEST_F(RefusedSaveTest, AProjectAnotherProgramIsWritingRefusesBeforeAnythingIsWritten)
{
    project->exec("DELETE FROM refusal");
    testsupport::SqliteWriteLock lock(project->db().databaseFile());
    ASSERT_TRUE(lock.held());
    auto list = line();
    Person person({[&](forms::Form &form) {
        renumber(form);
        click(form, QStringLiteral("btnOk"));
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().contains(QStringLiteral("cannot be written now")))
            << messages().first().toStdString();
        EXPECT_EQ(valueOf(*list, QStringLiteral("Tag_no")), Variant("L-100")) << "the data list is as it was";
        lock.release();
        click(form, QStringLiteral("btnOk"));
    }});
    EXPECT_TRUE(edit(list));
    EXPECT_EQ(relationshipRows().size(), 2);
    EXPECT_EQ(tagCode(), QStringLiteral("NEW"));
}

// ---- the dispatcher's table takes a test dialog

class VetoingDialog : public ZodeUtil::ComponentDialog {
public:
    VetoingDialog() : ComponentDialog(equipmentShaped(QStringLiteral("Qm_Vetoing"), QStringLiteral("Vetoed"))) {}
    bool LocalInitialize() override
    {
        ComponentDialog::LocalInitialize();
        ++asked;
        return false;
    }
    static inline int asked = 0;
};

using SeamTest = LibraryTest;

TEST_F(SeamTest, AnAddedDialogIsDispatchedAndItsVetoKeepsItHidden)
{
    VetoingDialog::asked = 0;
    ZodeUtil::addDialog(
        {QStringLiteral("qm_vetoing"), QStringLiteral("Qm_Vetoing"), [] { return std::make_shared<VetoingDialog>(); }});
    auto list = dataList({{"Edesc", "kept?"}});
    EXPECT_FALSE(editByName(QStringLiteral("QM_VETOING"), list));
    EXPECT_EQ(VetoingDialog::asked, 1);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(list->count(), 0) << "a display that never happened hands back no data";

    // The library state's reset takes the added dialog away again.
    ZodeUtil::resetState();
    EXPECT_EQ(ZodeUtil::findDialog(QStringLiteral("QM_VETOING")), nullptr);
}

// ---- a click on the row that is already current

// An equipment dialog whose nozzle tab also has a text box for a nozzle field, its remarks.
class NozzleSizeDialog : public ZodeUtil::ComponentDialog {
public:
    NozzleSizeDialog()
        : ComponentDialog(QStringLiteral("Qm_NozzleSize"), ZodeUtil::layout::dialogDef(QStringLiteral("Pump Data")),
                          table())
    {
        onClick(QStringLiteral("Noztag"),
                [this] { selectListRow(QStringLiteral("NOZKEY"), QStringLiteral("Noztag")); });
    }
    static forms::ControlTable table()
    {
        forms::ControlTable t = ZodeUtil::controlTable(ZodeUtil::declared::Qm_EqPmp());
        t << ZodeUtil::layout::textBox(ZodeUtil::layout::onTab(1), QStringLiteral("Nozrem"), 4560, 2900, 1392, 8);
        return t;
    }
};

using CurrentRowTest = LibraryTest;

TEST_F(CurrentRowTest, ClickingTheCurrentRowReloadsItsEntryOverTypedText)
{
    ZodeUtil::addDialog({QStringLiteral("QM_NOZZLESIZE"), QStringLiteral("Qm_NozzleSize"),
                         [] { return std::make_shared<NozzleSizeDialog>(); }});
    auto list = dataList({{"NOZKEY|N1", nested({{"Noztag", "N1"}, {"Nozrem", "4"}})},
                          {"NOZKEY|N2", nested({{"Noztag", "N2"}, {"Nozrem", "6"}})}});
    Person person({[](forms::Form &form) {
        form.at(QStringLiteral("MainTab")).setTab(1);
        typeInto(form, QStringLiteral("Nozrem"), QStringLiteral("typed over"));
        chooseRow(form, QStringLiteral("Noztag"), 0);
        EXPECT_EQ(form.at(QStringLiteral("Nozrem")).text(), QStringLiteral("4"));
        chooseRow(form, QStringLiteral("Noztag"), 1);
        EXPECT_EQ(form.at(QStringLiteral("Nozrem")).text(), QStringLiteral("6"));
        click(form, QStringLiteral("btnOk"));
    }});
    EXPECT_TRUE(editByName(QStringLiteral("QM_NOZZLESIZE"), list));
    // Nothing was typed over what the second nozzle shows, so neither nozzle changed.
    EXPECT_EQ(valueOf(*valueOf(*list, QStringLiteral("NOZKEY|N1")).as<host::Variables>(), QStringLiteral("Nozrem")),
              Variant("4"));
    EXPECT_EQ(valueOf(*valueOf(*list, QStringLiteral("NOZKEY|N2")).as<host::Variables>(), QStringLiteral("Nozrem")),
              Variant("6"));
}

// ---- the caption labels of the document tab

using DocTabCaptionTest = LibraryTest;

TEST_F(DocTabCaptionTest, ItemsReachTheCaptionLabelsByTheirArrayNames)
{
    Person person({[](forms::Form &form) {
        EXPECT_EQ(form.at(QStringLiteral("Label22"), 1).caption(), QStringLiteral("Description: **"));
        EXPECT_EQ(form.at(QStringLiteral("Label26"), 1).caption(), QStringLiteral("Kind:"));
        EXPECT_EQ(form.at(QStringLiteral("Label18"), 1).caption(), QStringLiteral("Filename:"));
        EXPECT_EQ(form.at(QStringLiteral("labelx"), 0).caption(), QStringLiteral("Parent App:"));
        EXPECT_EQ(form.at(QStringLiteral("labelx"), 1).caption(), QStringLiteral("Doc Number:"));
        click(form, QStringLiteral("btnCancel"));
    }});
    editByName(QStringLiteral("QM_EQPMP"), dataList({{"Label22", "**"}, {"Label26", "Kind:"}}));
}

} // namespace
