// Filling lookup families under held notifications: the fill leaves the hidden fields as they were,
// whatever the toolkit raises for changes made by code, with the spec fields kept in step or not;
// what the person then chooses or types is mirrored and kept in step as before.
#include "testform.h"

#include "forms/heldnotifications.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace formstest;

namespace {

// Three families as the pipe run and process line dialogs have them: member 0 takes typing,
// member 1 is a choice-only list, a hidden text box holds the value.
ControlTable familyTable()
{
    ControlTable t;
    int top = 120;
    for (const char *family : {"cmbSpecs", "cmbPspecNom", "cmbAreas"}) {
        for (int member = 0; member < 2; ++member) {
            ControlDef def = controlRow(Kind::ComboBox, family, "", -1, 120 + member * 2400, top, 2200, 315);
            def.index = member;
            def.flags = member == 1 ? DropDownList : NoFlags;
            t.append(def);
        }
        top += 420;
    }
    for (const char *hidden : {"Pspec", "Pspec_nom", "Parea"})
        t.append(controlRow(Kind::TextBox, hidden, "", -1, 5000, 120, 1200, 315));
    return t;
}

class FamilyForm : public Form {
public:
    FamilyForm() : Form("FamilyForm", FormDef{"Families", 6600, 2400}, familyTable())
    {
        mirror("cmbSpecs", "Pspec", "cmbPspecNom");
        mirror("cmbPspecNom", "Pspec_nom", "cmbSpecs");
        mirror("cmbAreas", "Parea", "");
    }
    bool specsInSync = false;

    // Shows the hidden field's value in a family: member 0 takes the text, member 1 selects the
    // first equal entry or gets the value added and selected.
    void showValue(const QString &family, const QString &value)
    {
        at(family, 0).setText(value);
        if (value.isEmpty()) return;
        Control &choice = at(family, 1);
        for (int i = 0; i < choice.listCount(); ++i) {
            if (choice.list(i) == value) {
                choice.setListIndex(i);
                return;
            }
        }
        choice.addItem(value);
        choice.setListIndex(choice.listCount() - 1);
    }

    // A family's fill from a lookup, held as the dialogs will hold it.
    void fill(const QString &family, const QString &hidden, const QStringList &entries)
    {
        HeldNotifications held(*this, {family});
        at(hidden).setVisible(false);
        for (int member = 0; member < 2; ++member) {
            at(family, member).clear();
            if (member == 0) at(family, 0).setText(at(hidden).text());
        }
        for (const QString &entry : entries)
            for (int member = 0; member < 2; ++member) at(family, member).addItem(entry);
        showValue(family, at(hidden).text());
    }

private:
    // Choosing in either member, or the text of member 0 changing, goes into the hidden field, and
    // a spec family then brings its partner in step.
    void mirror(const QString &family, const QString &hidden, const QString &partner)
    {
        auto take = [this, hidden, partner](const QString &text) {
            at(hidden).setText(text);
            if (!partner.isEmpty() && specsInSync) showValue(partner, at(hidden).text());
        };
        on(family, Event::Click, [take](Control &c) {
            if (c.listIndex() >= 0) take(c.list(c.listIndex()));
        });
        on(family, Event::Change, [take](Control &c) {
            if (c.index() == 0) take(c.text());
        });
    }
};

const QStringList Specs = {"A1", "B2", "C3"};
const QStringList Areas = {"AREA-100", "AREA-200"};

// The process line's order at open, then a run switch's refill of the spec and area families.
void fillAtOpen(FamilyForm &form)
{
    form.fill("cmbPspecNom", "Pspec_nom", Specs);
    form.fill("cmbSpecs", "Pspec", Specs);
    form.fill("cmbAreas", "Parea", Areas);
}
void fillAtRunSwitch(FamilyForm &form)
{
    form.fill("cmbSpecs", "Pspec", Specs);
    form.fill("cmbAreas", "Parea", Areas);
}

TEST(FormsHeldFill, AFillLeavesTheHiddenFieldsAsTheyWereWithTheSpecsInStepOrNot)
{
    struct Case {
        const char *name;
        QString spec, nominal, area;
    } cases[] = {
        {"listed, different specs", "B2", "C3", "AREA-200"},
        {"values the lookups do not list", "X9", "b2", "AREA-300"},
        {"empty values", "", "", ""},
        {"one empty, one listed", "", "A1", "AREA-100"},
    };
    for (bool inSync : {false, true}) {
        for (const Case &test : cases) {
            SCOPED_TRACE(QString("%1, specs in step: %2").arg(test.name).arg(inSync).toStdString());
            FamilyForm form;
            form.specsInSync = inSync;
            form.load();
            form.at("Pspec").setText(test.spec);
            form.at("Pspec_nom").setText(test.nominal);
            form.at("Parea").setText(test.area);
            fillAtOpen(form);
            fillAtRunSwitch(form);
            fillAtRunSwitch(form);

            const QString expected[][2] = {
                {"cmbSpecs", test.spec}, {"cmbPspecNom", test.nominal}, {"cmbAreas", test.area}};
            EXPECT_EQ(form.at("Pspec").text(), test.spec);
            EXPECT_EQ(form.at("Pspec_nom").text(), test.nominal);
            EXPECT_EQ(form.at("Parea").text(), test.area);
            for (const auto &[family, value] : expected) {
                SCOPED_TRACE(family.toStdString());
                EXPECT_EQ(form.at(family, 0).text(), value);
                Control &choice = form.at(family, 1);
                EXPECT_EQ(choice.text(), value);
                EXPECT_EQ(choice.listIndex() >= 0, !value.isEmpty());
                // A value the lookup does not list is added once, however often the family is filled.
                const QStringList &listed = family == "cmbAreas" ? Areas : Specs;
                const int added = !value.isEmpty() && !listed.contains(value) ? 1 : 0;
                EXPECT_EQ(choice.listCount(), listed.size() + added);
                EXPECT_EQ(form.at(family, 0).listCount(), listed.size());
            }
        }
    }
}

TEST(FormsHeldFill, WhatThePersonChoosesOrTypesAfterTheFillIsMirroredAndKeptInStep)
{
    struct Case {
        const char *name;
        bool inSync;
        bool typing; // type into member 0; otherwise choose in member 1 with the keyboard
        QString spec, nominal;
    } cases[] = {
        {"choose, in step", true, false, "C3", "C3"},
        {"choose, not in step", false, false, "C3", "A1"},
        {"type, in step", true, true, "B2x", "B2x"},
        {"type, not in step", false, true, "B2x", "A1"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        FamilyForm form;
        form.specsInSync = test.inSync;
        form.load();
        form.at("Pspec").setText("B2");
        form.at("Pspec_nom").setText("A1");
        fillAtOpen(form);
        form.show();
        ASSERT_TRUE(activate(form.window()));
        Control &member = form.at("cmbSpecs", test.typing ? 0 : 1);
        member.setFocus();
        if (test.typing) {
            member.setSelStart(2);
            QTest::keyClicks(QApplication::focusWidget(), "x");
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        }
        EXPECT_EQ(form.at("Pspec").text(), test.spec);
        EXPECT_EQ(form.at("Pspec_nom").text(), test.nominal);
        EXPECT_EQ(form.at("cmbPspecNom", 0).text(), test.nominal);
        form.hide();
    }
}

TEST(FormsHeldFill, TheGuardHoldsOnlyWhileItLivesAndOutlivesAnUnload)
{
    FamilyForm form;
    form.load();
    form.at("cmbAreas", 1).addItem("AREA-100");
    {
        HeldNotifications held(form, {"cmbAreas"});
        form.at("cmbAreas", 1).setListIndex(0);
        form.at("cmbAreas", 0).setText("typed by code");
        EXPECT_EQ(form.at("Parea").text(), "");
    }
    form.at("cmbAreas", 0).setText("AREA-7");
    EXPECT_EQ(form.at("Parea").text(), "AREA-7");

    std::optional<HeldNotifications> held;
    held.emplace(form, QStringList{"cmbAreas"});
    form.unload();
    held.reset(); // the controls it held are gone; nothing to give back
    form.load();
    form.at("cmbAreas", 0).setText("AREA-8");
    EXPECT_EQ(form.at("Parea").text(), "AREA-8");
}

} // namespace
