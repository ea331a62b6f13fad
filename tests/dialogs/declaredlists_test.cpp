// A dialog that only declares a lookup family and the stream lists gets them filled and wired by the
// common dialog, on a real project database: the family lists the project's areas and shows the stored
// one, a choice in the family or the stream list reaches the hidden field that OK hands back.
#include "support/controls.h"
#include "support/librarytest.h"

#include "core/state.h"
#include "dialogs/componentdialog.h"
#include "dialogs/dialogtable.h"
#include "forms/control.h"
#include "streams/streamlists.h"
#include "support/testproject.h"

#include <QApplication>
#include <QTest>
#include <memory>

using namespace librarytest;
using ZodeUtil::Field;
using ZodeUtil::FieldKind;
using ZodeUtil::place;

namespace {

const QString DeclaredName = QStringLiteral("QM_DECLAREDLISTS");

Field field(FieldKind kind, const char *name, const char *caption = "", int maxLength = 0)
{
    return Field{kind, QString::fromLatin1(name), QString::fromLatin1(caption), maxLength};
}

// The area family and the stream lists with their hidden fields and detail labels, and nothing else:
// no handler of the dialog's own.
ZodeUtil::DialogDecl declaredLists()
{
    ZodeUtil::TabDecl first;
    first.rows << place(field(FieldKind::ComboFamily, "cmbAreas", "Area"), 1380, 480, 1392)
               << place(field(FieldKind::TextBox, "Parea", "", 4), 960, 2640, 195).hidden()
               << place(field(FieldKind::DropDownList, "StreamNoList", "Stream No:"), 1380, 900, 2955)
               << place(field(FieldKind::DropDownList, "DesignCondition", "Design Case:"), 1380, 1320, 2955)
               << place(field(FieldKind::ListBox, "Oper_mode"), 120, 1740, 1100).withHeight(1200);
    int top = 1740;
    for (const QString &detail : ZodeUtil::StreamDetailFields()) {
        first.rows << place(Field{FieldKind::ValueLabel, detail, QString(), 0}, 4560, top, 1200).withHeight(90);
        top += 100;
    }
    for (const char *hidden : {"Stream_no", "Stream_id", "StrCond_ID"})
        first.rows << place(field(FieldKind::TextBox, hidden, "", 16), 120, 3200, 195).hidden();
    ZodeUtil::DialogDecl decl;
    decl.className = QStringLiteral("Qm_DeclaredLists");
    decl.caption = QStringLiteral("Declared Lists");
    decl.tabs << first;
    return decl;
}

using testsupport::entriesOf;

class DeclaredListsTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        project = std::make_unique<testsupport::TestProject>();
        project->exec("INSERT INTO AREA3D (NAME) VALUES ('A300'), ('A100'), ('A200')");
        project->exec("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE) VALUES ('KS1', 'S-1', 'QM_STREAM')");
        project->exec("INSERT INTO stream (KEYTAG, STREAM_ID, OPER_MODE) VALUES ('M1', 'KS1', 'Normal')");
        automation::Variant db(std::static_pointer_cast<automation::Object>(project->shared()));
        QString app = SampleApp;
        ASSERT_TRUE(dialogs().Init(db, app));
        ZodeUtil::addDialog({DeclaredName, QStringLiteral("Qm_DeclaredLists"),
                             [] { return std::make_shared<ZodeUtil::ComponentDialog>(declaredLists()); }});
    }
    void TearDown() override
    {
        LibraryTest::TearDown();
        project.reset();
    }

    std::unique_ptr<testsupport::TestProject> project;
};

TEST_F(DeclaredListsTest, TheCommonDialogFillsAndWiresTheListsTheDeclarationPlaces)
{
    const struct Case {
        const char *list;     // the control a person uses
        int member;           // its member of a control array; -1 for none
        const char *typed;    // what the person types into it; empty: one entry down
        const char *item;     // the data list item that OK hands back
        const char *expected; // what that item holds then
    } cases[] = {
        {"cmbAreas", 0, "A300", "PAREA", "A300"},
        {"StreamNoList", -1, "", "STREAM_ID", "KS1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        host::VariablesPtr list =
            dataList({{"Tag_no", "L-1"}, {"PAREA", "A100"}, {"STREAM_NO", ""}, {"STREAM_ID", ""}, {"STRCOND_ID", ""}});
        QStringList areas;
        QString areaShown;
        Person person({[&](forms::Form &form) {
            forms::Control &family = form.at("cmbAreas", 0);
            areas = entriesOf(family);
            areaShown = family.text();
            forms::Control &chosen = c.member < 0 ? form.at(c.list) : form.at(c.list, c.member);
            chosen.setFocus();
            if (*c.typed) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), c.typed);
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            }
            click(form, "btnOk");
        }});
        ASSERT_TRUE(editByName(DeclaredName, list));
        EXPECT_EQ(areas, QStringList({"A100", "A200", "A300"}));
        EXPECT_EQ(areaShown, "A100");
        EXPECT_EQ(valueOf(*list, c.item).toText(), c.expected);
    }
}

} // namespace
