// Lookup families on a real project database: the edit options read from the project's settings, the
// area, service and spec lists filled and showing the stored value, the spec fields kept in step or
// not, and fills that fail part-way.
#include "support/controls.h"
#include "support/librarytest.h"
#include "support/testproject.h"

#include "automation/error.h"
#include "automation/registry.h"
#include "core/state.h"
#include "forms/control.h"
#include "forms/form.h"
#include "host/progids.h"
#include "hostkit/specserver.h"
#include "links/lookups.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

using namespace librarytest;
using testsupport::entriesOf;
using namespace forms;

namespace {

// A project on a SQLite file with the two edit settings in its settings file.
class LookupProject : public testsupport::TestProject {
public:
    // Both values go into the settings text as they stand, one key per line, so they must not
    // contain a line break. An empty string leaves the key present with nothing after its equals
    // sign.
    LookupProject(const QString &noEdit, const QString &inSync)
        : TestProject(
            Settings{"[General]\nNoEditOfZodePullDownList=" + noEdit + "\nSpecFieldsInSyncInZode=" + inSync + "\n"})
    {}

    // Areas out of name order, specs whose listing order is not their name order.
    void addLookups()
    {
        // Inserted as A300, A100, A200, so a list that reads A100, A200, A300 shows that the query
        // sorts and does not echo the insertion order.
        exec("INSERT INTO AREA3D (NAME) VALUES ('A300'), ('A100'), ('A200')");
        exec("INSERT INTO SERVICE3D (NAME) VALUES ('Steam'), ('Cooling water')");
        // By SEQ the order is CS150, A1, SS300, while by name it would be A1, CS150, SS300. The
        // two orders must stay different for the spec order test to mean anything.
        exec("INSERT INTO PIPING_SPEC (SEQ, NAME) VALUES (1, 'CS150'), (2, 'A1'), (3, 'SS300')");
    }
};

// The four families of the dialogs and their hidden fields, wired as the dialogs wire them.
ControlTable familyTable()
{
    ControlTable t;
    int top = 120;
    // The rows are built from the library's own family list, so the form has the control names
    // that the wiring in FamilyForm looks for.
    for (const ZodeUtil::ComboFamily &f : ZodeUtil::ComboFamilies()) {
        for (int member = 0; member < 2; ++member) {
            ControlDef def = controlRow(Kind::ComboBox, f.family, "", -1, 120, top, 2200, 315);
            def.index = member;
            // Member 0 accepts typed text, whereas member 1 is a drop-down list that can show
            // nothing but one of its entries. That is why a stored value missing from the lookup
            // has to be added to member 1 but can simply be the text of member 0.
            def.flags = member == 1 ? DropDownList : NoFlags;
            t.append(def);
        }
        t.append(controlRow(Kind::TextBox, f.hiddenField, "", -1, 2600, top, 1200, 312));
        // Both members of a family share one position, and the next family starts 420 lower, which
        // clears the box height of 315.
        top += 420;
    }
    return t;
}

class FamilyForm : public Form {
public:
    FamilyForm() : Form("FamilyForm", FormDef{"Families", 4200, 2400}, familyTable())
    {
        // Wiring happens in the constructor, so the change handlers are already in place when a
        // test sets a hidden field or runs a fill.
        for (const ZodeUtil::ComboFamily &f : ZodeUtil::ComboFamilies()) ZodeUtil::ConnectComboFamily(*this, f);
    }
};

// The typing tests send keys to the application's focus widget, which is null while no window is
// active. Activation happens asynchronously, so this waits for it and returns false on a timeout.
bool shownAndActive(Form &form)
{
    form.window()->activateWindow();
    return QTest::qWaitForWindowActive(form.window());
}

// Turns the "no choice" index of -1 into a visible word, so the tests compare plain strings and do
// not ask the list for an entry at -1.
QString chosenIn(Control &c) { return c.listIndex() >= 0 ? c.list(c.listIndex()) : QStringLiteral("<none>"); }

// Adds nothing to the base fixture except a suite name of its own.
class LookupTest : public LibraryTest {};

// The same text is written to both settings, so each row shows how the two keys read it
// differently: "edit" turns on the first flag alone, "insync" the second alone, and "yes please"
// or "2" neither.
TEST_F(LookupTest, TheEditOptionsFollowTheSettingsValues)
{
    struct Case {
        const char *value;
        bool noEdit, inSync;
    } cases[] = {
        {"yes", true, true},     {"On", true, true},           {"1", true, true},     {"true", true, true},
        {"TRUE", true, true},    {"edit", true, false},        {"Edit", true, false}, {"insync", false, true},
        {"InSync", false, true}, {"no", false, false},         {"0", false, false},   {"", false, false},
        {"off", false, false},   {"yes please", false, false}, {"2", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // The reset comes before the flags are set, so that it cannot undo them, and it keeps one
        // case from leaking into the next.
        ZodeUtil::resetState();
        // The flags are set beforehand, so that an unchanged flag shows as a wrong one.
        ZodeUtil::state().options = {!c.noEdit, !c.inSync};
        LookupProject project(c.value, c.value);
        // For "edit" the flags start as false and true and must end as true and false, so the read
        // has to write both of them, including the one it turns off.
        ZodeUtil::ReadEditOptions();
        EXPECT_EQ(ZodeUtil::state().options.NoEditOfPullDownLists, c.noEdit);
        EXPECT_EQ(ZodeUtil::state().options.SpecFieldsInSync, c.inSync);
    }
}

TEST_F(LookupTest, AFailingReadOfTheOptionsPassesToTheCallerAndKeepsTheFlags)
{
    // Both flags start as true, so a read that cleared them before failing would be noticed.
    ZodeUtil::state().options = {true, true};
    ZodeUtil::state().entry.CurrentProjDb.reset();
    // With no project database the read throws. The fills behave differently: they end without
    // passing their failure on.
    EXPECT_THROW(ZodeUtil::ReadEditOptions(), automation::AutomationError);
    EXPECT_TRUE(ZodeUtil::state().options.NoEditOfPullDownLists);
    EXPECT_TRUE(ZodeUtil::state().options.SpecFieldsInSync);
}

// Member 0 lists just the rows of the query and shows the stored value as text, while member 1
// also gets the value as an entry if it is missing. The match is case-sensitive: a stored "a100"
// does not choose A100 but becomes a fourth entry. An empty value adds nothing and chooses
// nothing.
TEST_F(LookupTest, TheAreaListShowsTheStoredValueAndAddsAnUnlistedOneOnceAtTheEnd)
{
    struct Case {
        const char *name;
        QString stored;
        QStringList choices; // member 1 after the fill
        QString chosen;
    } cases[] = {
        {"listed", "A200", {"A100", "A200", "A300"}, "A200"},
        {"not listed", "A999", {"A100", "A200", "A300", "A999"}, "A999"},
        {"differs in letter case only", "a100", {"A100", "A200", "A300", "a100"}, "a100"},
        {"empty", "", {"A100", "A200", "A300"}, "<none>"},
        {"hostile text", "x' or '1'='1", {"A100", "A200", "A300", "x' or '1'='1"}, "x' or '1'='1"},
    };
    // The in-step option must make no difference to an area fill, so the expected lists are the
    // same for both settings.
    for (bool inSync : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(QString("%1, in step %2").arg(c.name).arg(inSync).toStdString());
            LookupProject project("0", inSync ? "1" : "0");
            project.addLookups();
            ZodeUtil::ReadEditOptions();
            FamilyForm form;
            form.load();
            // The fill takes the stored value from the hidden field, so the field has to be set
            // first.
            form.at("Parea").setText(c.stored);
            // Twice, as after a run switch: the list is emptied first, so nothing is added twice.
            for (int fill = 0; fill < 2; ++fill)
                ZodeUtil::FillComboFamilyFromQuery(form, "cmbAreas", "Parea", ZodeUtil::AreaQuery, QString());
            EXPECT_FALSE(form.at("Parea").visible());
            EXPECT_EQ(form.at("Parea").text(), c.stored);
            // Even for a stored A999 this list keeps three entries, because the extra one goes to
            // member 1 alone.
            EXPECT_EQ(entriesOf(form.at("cmbAreas", 0)), QStringList({"A100", "A200", "A300"}));
            EXPECT_EQ(form.at("cmbAreas", 0).text(), c.stored);
            EXPECT_EQ(entriesOf(form.at("cmbAreas", 1)), c.choices);
            EXPECT_EQ(chosenIn(form.at("cmbAreas", 1)), c.chosen);
        }
    }
}

// The query returns both columns sorted by name, so the column argument alone decides which texts
// are listed. An empty argument falls back to the name column.
TEST_F(LookupTest, TheColumnIsNamedOrNameByDefault)
{
    LookupProject project("0", "0");
    project.exec("INSERT INTO SERVICE3D (NAME, DESCRIPTION) VALUES ('CW', 'Cooling water'), ('ST', 'Steam')");
    struct Case {
        const char *column;
        QStringList entries;
    } cases[] = {{"", {"CW", "ST"}}, {"name", {"CW", "ST"}}, {"DESCRIPTION", {"Cooling water", "Steam"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        FamilyForm form;
        form.load();
        // Pserv is left empty, so no stored value is added and both members can be compared with
        // the same entries.
        ZodeUtil::FillComboFamilyFromQuery(form, "cmbService", "Pserv",
                                           "select name, description from SERVICE3D order by name", c.column);
        EXPECT_EQ(entriesOf(form.at("cmbService", 0)), c.entries);
        EXPECT_EQ(entriesOf(form.at("cmbService", 1)), c.entries);
    }
}

// The three cases fail at different points: running the query, finding the column and reading a
// row. In the last one the order by description gives A100, A200, null, A300, so the fill stops at
// the null and A300 is not listed.
TEST_F(LookupTest, AFillThatFailsKeepsWhatItListedAndShowsTheValueInTheTypingMember)
{
    struct Case {
        const char *name;
        QString query;
        QStringList entries;
    } cases[] = {
        {"no such table", "select name from NO_SUCH_TABLE", {}},
        {"no such column", "select description from AREA3D", {}},
        {"a null name after two rows", "select name from AREA3D order by description", {"A100", "A200"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LookupProject project("0", "0");
        project.exec("INSERT INTO AREA3D (NAME, DESCRIPTION) VALUES ('A100', 'a'), ('A200', 'b'), (NULL, 'c'), "
                     "('A300', 'd')");
        FamilyForm form;
        form.load();
        form.at("Parea").setText("A200");
        // No column is given, so the fill looks for the name column, which the second query does
        // not return.
        ZodeUtil::FillComboFamilyFromQuery(form, "cmbAreas", "Parea", c.query);
        EXPECT_EQ(entriesOf(form.at("cmbAreas", 0)), c.entries);
        EXPECT_EQ(entriesOf(form.at("cmbAreas", 1)), c.entries);
        EXPECT_EQ(form.at("cmbAreas", 0).text(), "A200");
        // Member 1 has no choice even in the last case, where A200 is among its entries. The value
        // can be seen in member 0 alone.
        EXPECT_EQ(form.at("cmbAreas", 1).listIndex(), -1);
        EXPECT_EQ(form.at("Parea").text(), "A200");
    }
}

// The service table has no rows, so the stored value becomes the single entry of member 1. This is
// a successful fill with no results, unlike a failed one, which adds no entry for the value.
TEST_F(LookupTest, AnEmptyLookupStillShowsTheStoredValueInTheList)
{
    LookupProject project("1", "0");
    FamilyForm form;
    form.load();
    form.at("Pserv").setText("Steam");
    ZodeUtil::FillComboFamilyFromQuery(form, "cmbService", "Pserv", ZodeUtil::ServiceQuery);
    EXPECT_EQ(entriesOf(form.at("cmbService", 1)), QStringList{"Steam"});
    EXPECT_EQ(chosenIn(form.at("cmbService", 1)), "Steam");
}

TEST_F(LookupTest, SpecsAreListedInTheSpecServersOrder)
{
    LookupProject project("0", "0");
    project.addLookups();
    FamilyForm form;
    form.load();
    // SS300 is the last entry in the server's order, so choosing it shows that the fill searches
    // the list and does not settle on the first entry.
    form.at("Pspec").setText("SS300");
    ZodeUtil::FillComboFamilyFromSpecServer(form, "cmbSpecs", "Pspec");
    EXPECT_EQ(entriesOf(form.at("cmbSpecs", 0)), QStringList({"CS150", "A1", "SS300"}));
    EXPECT_EQ(entriesOf(form.at("cmbSpecs", 1)), QStringList({"CS150", "A1", "SS300"}));
    EXPECT_EQ(chosenIn(form.at("cmbSpecs", 1)), "SS300");
    EXPECT_EQ(form.at("cmbSpecs", 0).text(), "SS300");
}

TEST_F(LookupTest, WithoutASpecServerTheFillEndsQuietlyShowingTheValueToType)
{
    LookupProject project("0", "0");
    project.addLookups();
    FamilyForm form;
    form.load();
    form.at("Pspec").setText("A1");
    auto &registry = automation::Registry::instance();
    // The registry is shared by the whole process, so the server is registered again as soon as
    // the fill returns, before later tests need it.
    registry.remove(host::progid::SpecServer);
    ZodeUtil::FillComboFamilyFromSpecServer(form, "cmbSpecs", "Pspec");
    registry.add(host::progid::SpecServer, [] { return hostkit::newSpecServer(); });
    EXPECT_EQ(form.at("cmbSpecs", 0).listCount(), 0);
    // The stored A1 is not added here, in contrast to a lookup that succeeds but finds nothing.
    EXPECT_EQ(form.at("cmbSpecs", 1).listCount(), 0);
    EXPECT_EQ(form.at("cmbSpecs", 0).text(), "A1");
    EXPECT_EQ(form.at("Pspec").text(), "A1");
    EXPECT_TRUE(messages().isEmpty());
}

// What a person does to the spec families once they are filled, with the specs kept in step or not.
TEST_F(LookupTest, ChoosingOrTypingASpecKeepsTheOtherInStepOnlyWhenSet)
{
    struct Case {
        const char *name;
        bool inSync;
        const char *family; // where the person acts
        bool typing;        // types "9" at the end of member 0; otherwise chooses the next entry of member 1
        // The texts expected in Pspec and Pspec_nom afterwards. They start as A1 and CS150 in the
        // list CS150, A1, SS300, so the next spec is SS300 and the next nominal spec is A1. Both
        // rows that choose a nominal spec end with A1 twice because Pspec already held A1.
        QString spec, nominal;
    } cases[] = {
        {"choose a spec, in step", true, "cmbSpecs", false, "SS300", "SS300"},
        {"choose a spec, not in step", false, "cmbSpecs", false, "SS300", "CS150"},
        {"choose a nominal spec, in step", true, "cmbPspecNom", false, "A1", "A1"},
        {"choose a nominal spec, not in step", false, "cmbPspecNom", false, "A1", "A1"},
        {"type a spec, in step", true, "cmbSpecs", true, "A19", "A19"},
        {"type a spec, not in step", false, "cmbSpecs", true, "A19", "CS150"},
        {"type a nominal spec, in step", true, "cmbPspecNom", true, "CS1509", "CS1509"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LookupProject project("0", c.inSync ? "InSync" : "no");
        project.addLookups();
        ZodeUtil::ReadEditOptions();
        FamilyForm form;
        form.load();
        // The two fields start with different values, so a fill that copied one into the other
        // would show.
        form.at("Pspec").setText("A1");
        form.at("Pspec_nom").setText("CS150");
        ZodeUtil::FillComboFamilyFromSpecServer(form, "cmbPspecNom", "Pspec_nom");
        ZodeUtil::FillComboFamilyFromSpecServer(form, "cmbSpecs", "Pspec");
        // The fills themselves leave both values alone, in step or not.
        EXPECT_EQ(form.at("Pspec").text(), "A1");
        EXPECT_EQ(form.at("Pspec_nom").text(), "CS150");

        form.show();
        // Stops the test if the window does not become active, since the key events below would
        // have no widget to go to.
        ASSERT_TRUE(shownAndActive(form));
        Control &member = form.at(c.family, c.typing ? 0 : 1);
        member.setFocus();
        if (c.typing) {
            // The caret is put at the end so that the "9" is appended: A1 becomes A19, and CS150
            // becomes CS1509.
            member.setSelStart(member.text().size());
            QTest::keyClicks(QApplication::focusWidget(), "9");
        } else {
            // The Down key moves the choice on by one entry, as a person at the keyboard would, so
            // the change passes through the wired handlers.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        }
        EXPECT_EQ(form.at("Pspec").text(), c.spec);
        EXPECT_EQ(form.at("Pspec_nom").text(), c.nominal);
        // Both members of both families show their hidden field's value.
        for (const auto &[family, hidden] : {std::pair{"cmbSpecs", "Pspec"}, std::pair{"cmbPspecNom", "Pspec_nom"}}) {
            SCOPED_TRACE(family);
            // The member acted on and both members of the partner show the value.
            const bool acted = std::string(family) == c.family;
            // In the family acted on, just the member used is checked; its sibling is left out.
            // After typing a spec, for example, cmbSpecs is checked at member 0 and cmbPspecNom at
            // both members.
            if (!acted || c.typing) {
                EXPECT_EQ(form.at(family, 0).text(), form.at(hidden).text());
            }
            if (!acted || !c.typing) {
                EXPECT_EQ(chosenIn(form.at(family, 1)), form.at(hidden).text());
            }
            // At most one value beyond the three specs.
            EXPECT_LE(form.at(family, 1).listCount(), 4);
            // Member 0 keeps the three specs from the fill. A value such as A19 appears there as
            // text and is not added as an entry.
            EXPECT_EQ(form.at(family, 0).listCount(), 3);
        }
        form.hide();
    }
}

TEST_F(LookupTest, TypingAValueTheListLacksLeavesOneAddedEntryInThePartner)
{
    LookupProject project("0", "1");
    project.addLookups();
    ZodeUtil::ReadEditOptions();
    FamilyForm form;
    form.load();
    // Both hidden fields are still empty, so the fills add no stored value and the partner list
    // starts with exactly the three specs.
    ZodeUtil::FillComboFamilyFromSpecServer(form, "cmbPspecNom", "Pspec_nom");
    ZodeUtil::FillComboFamilyFromSpecServer(form, "cmbSpecs", "Pspec");
    form.show();
    ASSERT_TRUE(shownAndActive(form));
    form.at("cmbSpecs", 0).setFocus();
    // Each key is a change of its own, so the partner sees X, XS, XS6, XS60 and XS600 in turn. The
    // list must end with XS600 as its one extra entry, which means the partial values do not pile
    // up.
    QTest::keyClicks(QApplication::focusWidget(), "XS600");
    EXPECT_EQ(form.at("Pspec_nom").text(), "XS600");
    EXPECT_EQ(entriesOf(form.at("cmbPspecNom", 1)), QStringList({"CS150", "A1", "SS300", "XS600"}));
    EXPECT_EQ(chosenIn(form.at("cmbPspecNom", 1)), "XS600");
    // Emptying the spec empties the nominal spec and leaves its list without a choice.
    form.at("cmbSpecs", 0).setFocus();
    // Five backspaces remove the five characters of XS600, passing through the same partial values
    // on the way to empty.
    for (int i = 0; i < 5; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(form.at("Pspec").text(), "");
    EXPECT_EQ(form.at("Pspec_nom").text(), "");
    EXPECT_EQ(form.at("cmbPspecNom", 1).listIndex(), -1);
    form.hide();
}

// Visibility depends on the option alone: member 0 is shown when typing is allowed, member 1 when
// it is not. Enabling follows the hidden field and applies to both members, whichever one is
// visible.
TEST_F(LookupTest, TheVisibleMemberFollowsTheNoEditingOptionAndTheFamilyItsField)
{
    for (bool choiceOnly : {false, true}) {
        for (bool fieldEnabled : {true, false}) {
            SCOPED_TRACE(QString("choice only %1, field enabled %2").arg(choiceOnly).arg(fieldEnabled).toStdString());
            LookupProject project(choiceOnly ? "yes" : "no", "0");
            // The option has to be read into the shared state before the members are shown,
            // because the settings text has no effect until then.
            ZodeUtil::ReadEditOptions();
            FamilyForm form;
            form.load();
            form.at("Parea").setEnabled(fieldEnabled);
            ZodeUtil::ShowComboFamilyMembers(form, {"cmbAreas", "cmbService"});
            for (const char *family : {"cmbAreas", "cmbService"}) {
                EXPECT_EQ(form.at(family, 0).visible(), !choiceOnly);
                EXPECT_EQ(form.at(family, 1).visible(), choiceOnly);
            }
            EXPECT_EQ(form.at("cmbAreas", 0).enabled(), fieldEnabled);
            EXPECT_EQ(form.at("cmbAreas", 1).enabled(), fieldEnabled);
            // Pserv was not disabled, so the service family must stay enabled even when the area
            // family is not.
            EXPECT_TRUE(form.at("cmbService", 0).enabled());
        }
    }
}

TEST_F(LookupTest, ClearingTheSelectionsLeavesNoComboTextHighlighted)
{
    LookupProject project("0", "0");
    project.addLookups();
    FamilyForm form;
    form.load();
    form.at("Parea").setText("A200");
    form.at("Pserv").setText("Steam");
    ZodeUtil::FillComboFamilyFromQuery(form, "cmbAreas", "Parea", ZodeUtil::AreaQuery);
    ZodeUtil::FillComboFamilyFromQuery(form, "cmbService", "Pserv", ZodeUtil::ServiceQuery);
    for (const char *family : {"cmbAreas", "cmbService"}) {
        // Selects the first three characters, "A20" and "Ste", so there is a highlight in both
        // families to be cleared.
        form.at(family, 0).setSelStart(0);
        form.at(family, 0).setSelLength(3);
    }
    // One call covers both families, since it takes the form and no family names.
    ZodeUtil::ClearComboSelections(form);
    for (const auto &[family, value] : {std::pair{"cmbAreas", "A200"}, std::pair{"cmbService", "Steam"}}) {
        SCOPED_TRACE(family);
        EXPECT_EQ(form.at(family, 0).selLength(), 0);
        EXPECT_EQ(form.at(family, 0).selStart(), 0);
        // Clearing the highlight must change neither the text of member 0 nor the choice in member
        // 1.
        EXPECT_EQ(form.at(family, 0).text(), value);
        EXPECT_EQ(chosenIn(form.at(family, 1)), value);
    }
}

} // namespace
