/*
 * Supplies a complete component dialog, described as a table of controls, and a test fixture
 * around it. TestDialog passes its clicks on to the binding engine, which works on the library's
 * shared state, so the fixture resets that state before and after each test. SetUp loads only the
 * form; a test then calls load with a data list to fill it, acts on the controls and reads the
 * list or the controls back. Prompts are answered by the scripted answerer installed before the
 * dialog loads.
 */
#pragma once
// A small component dialog for the binding tests: the tag frame, a data tab, a nozzle tab and the
// document tab, wired with the standard handlers that call the engine.
#include "binding/binding.h"
#include "binding/protocol.h"
#include "core/state.h"
#include "forms/answerer.h"
#include "hostkit/variables.h"
#include "support/controls.h"
#include "support/datalists.h"

#include <gtest/gtest.h>

#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>

namespace bindingtest {

using forms::ControlDef;
using forms::Kind;

// Builds the rows in the standard layout. A toFromName other than "ToFromList" gives a dialog
// whose list the fixture does not find by its exact name, so the shared ToFromList is not set.
inline forms::ControlTable testTable(const QString &toFromName = QStringLiteral("ToFromList"))
{
    const QString tab = QStringLiteral("MainTab");
    // Places a control on page t of MainTab, counted from 0. An index of -1 marks a single
    // control; 0 and up make it an element of a control array, such as the five "labelx" labels.
    auto onTab = [&](Kind kind, const QString &name, int t, int left, int top, int width, int height,
                     const QString &caption = QString(), int index = -1) {
        ControlDef d = forms::controlRow(kind, name, tab, t, left, top, width, height);
        d.index = index;
        d.caption = caption;
        return d;
    };
    // Places a control outside the tab pages, hence the page -1. An empty container name puts it
    // on the form itself, and "Frame1" makes its place count from that frame.
    auto onForm = [](Kind kind, const QString &name, const QString &container, int left, int top, int width, int height,
                     const QString &caption = QString(), int maxLength = 0, unsigned flags = forms::NoFlags) {
        ControlDef d = forms::controlRow(kind, name, container, -1, left, top, width, height);
        d.caption = caption;
        d.maxLength = maxLength;
        d.flags = flags;
        return d;
    };

    // The rows leave room for the run-time tag button: with Tag_no 3192 wide it starts at 3592 and
    // ends at 3892, while the "Status" label starts at 120 + 3960 = 4080. Frame and tab control
    // both end at 6252, inside the form's 6405.
    forms::ControlTable t;
    t << onForm(Kind::Frame, "Frame1", "", 120, 120, 6132, 792, "Tag Number")
      << onForm(Kind::TextBox, "Tag_no", "Frame1", 180, 300, 3192, 315, "", 24)
      << onForm(Kind::Label, "Label1", "Frame1", 3960, 360, 600, 255, "Status")
      << onForm(Kind::TextBox, "Proj_stat", "Frame1", 4620, 300, 1332, 315, "", 16)
      << onForm(Kind::TabControl, "MainTab", "", 120, 1080, 6132, 3492, "Pump Data|Nozzles|Associated Docs");

    // The data tab.
    t << onTab(Kind::Label, "lblDescript", 0, 120, 510, 1300, 255, "Description:")
      << onTab(Kind::TextBox, "Descript", 0, 1500, 480, 4400, 315)
      << onTab(Kind::Label, "lblRemarks", 0, 120, 870, 1300, 255, "Remarks:")
      << onTab(Kind::TextBox, "Remarks", 0, 1500, 840, 4400, 315, "", 0) // a control array across two tabs
      << onTab(Kind::Label, "lblMaker", 0, 120, 1230, 1300, 255, "Maker:")
      << onTab(Kind::Label, "Maker", 0, 1500, 1200, 2400, 255)
      << onTab(Kind::Label, "lblArea", 0, 120, 1590, 1300, 255, "Area:")
      << onTab(Kind::ComboBox, "Area", 0, 1500, 1560, 2400, 315)
      << onTab(Kind::Label, "Tag_label", 0, 120, 1950, 1300, 255, "Tag No")
      << onTab(Kind::TextBox, "Ref_tag", 0, 1500, 1920, 2400, 315)
      << onTab(Kind::ListBox, "Oper_mode", 0, 120, 2340, 2800, 960)
      << onTab(Kind::ListBox, toFromName, 0, 3060, 2340, 2800, 960);

    // The nozzle tab.
    t << onTab(Kind::ListBox, "Noztag", 1, 120, 480, 2000, 1440)
      << onTab(Kind::Label, "lblLtag", 1, 2300, 510, 800, 255, "Tag:")
      << onTab(Kind::Label, "Ltag", 1, 3200, 480, 2400, 255)
      << onTab(Kind::Label, "lblRun", 1, 2300, 870, 800, 255, "Run:")
      << onTab(Kind::Label, "Run_name", 1, 3200, 840, 2400, 255)
      << onTab(Kind::Label, "lblSize", 1, 2300, 1230, 800, 255, "Size:")
      << onTab(Kind::TextBox, "Noz_size", 1, 3200, 1200, 2400, 315)
      << onTab(Kind::Label, "lblRemarks2", 1, 2300, 1590, 800, 255, "Remarks:")
      << onTab(Kind::TextBox, "Remarks", 1, 3200, 1560, 2400, 315, "", 1);

    // The document tab.
    ControlDef docs = onTab(Kind::ListBox, "Doc_name", 2, 120, 480, 4572, 1425);
    // onTab has no parameter for columns, so this row is kept in a variable and completed before
    // it joins the table.
    docs.columns = 3;
    t << docs << onTab(Kind::CommandButton, "btnView", 2, 4860, 480, 1140, 330, "View...")
      << onTab(Kind::CommandButton, "btnAddLink", 2, 4860, 900, 1140, 330, "Add Link...")
      << onTab(Kind::CommandButton, "btnDeleteLink", 2, 4860, 1320, 1140, 330, "Delete Link")
      << onTab(Kind::Label, "labelx", 2, 120, 2220, 1000, 255, "Description:", 0)
      << onTab(Kind::Label, "Doc_desc", 2, 1140, 2220, 3552, 255)
      << onTab(Kind::Label, "labelx", 2, 120, 2520, 1000, 255, "Filename:", 1)
      << onTab(Kind::Label, "Doc_fname", 2, 1140, 2520, 1524, 255)
      << onTab(Kind::Label, "labelx", 2, 2940, 2520, 1100, 255, "Parent App:", 2)
      << onTab(Kind::Label, "Regapp", 2, 4080, 2520, 1092, 255)
      << onTab(Kind::Label, "labelx", 2, 120, 2820, 1000, 255, "Type:", 3)
      << onTab(Kind::Label, "Doc_type", 2, 1140, 2820, 612, 255)
      << onTab(Kind::Label, "labelx", 2, 2940, 2820, 1100, 255, "Doc Number:", 4)
      << onTab(Kind::Label, "Doc_id", 2, 4080, 2820, 1092, 255);

    // The tab control ends at 1080 + 3492 = 4572, so the buttons at 4740 clear it, and they end at
    // 5070 within the form's 5175.
    t << onForm(Kind::CommandButton, "btnOk", "", 1260, 4740, 1140, 330, "OK", 0, forms::DefaultButton)
      << onForm(Kind::CommandButton, "btnCancel", "", 2700, 4740, 1140, 330, "Cancel", 0, forms::CancelButton)
      << onForm(Kind::CommandButton, "btnHelp", "", 4140, 4740, 1140, 330, "Help");
    return t;
}

// Has two ways out: OK saves the controls into the data list, anything else empties the list.
// ClosedWithOK carries that decision from the click to Form_Unload.
class TestDialog : public ZodeUtil::DialogProtocol {
public:
    explicit TestDialog(forms::ControlTable table = testTable())
        : DialogProtocol(QStringLiteral("Qm_Test"), forms::FormDef{QStringLiteral("Pump Data"), 6405, 5175},
                         std::move(table))
    {
        on(QStringLiteral("btnOk"), forms::Event::Click, [this] {
            // Without this flag Form_Unload would empty the list that the next line has just
            // saved.
            ClosedWithOK = true;
            ZodeUtil::SaveDialog(*this, nullptr);
            ZodeUtil::ReleaseSelections();
            hide();
        });
        // ClosedWithOK is left alone, so after a cancel Form_Unload empties the list once more.
        on(QStringLiteral("btnCancel"), forms::Event::Click, [this] {
            ZodeUtil::EmptyDataList();
            ZodeUtil::ReleaseSelections();
            hide();
        });
        // The list shows document names, but the selection is reported under the item DOC_ID, by
        // position. The cast to 16 bits keeps an index of -1 as -1.
        on(QStringLiteral("Doc_name"), forms::Event::Click, [](forms::Control &list) {
            ZodeUtil::SelectListEntry(QStringLiteral("DOC_ID"), QString(), QString(),
                                      static_cast<int16_t>(list.listIndex()));
        });
        // Works like the document list, with NOZKEY as the item whose entry is chosen.
        on(QStringLiteral("Noztag"), forms::Event::Click, [](forms::Control &list) {
            ZodeUtil::SelectListEntry(QStringLiteral("NOZKEY"), QString(), QString(),
                                      static_cast<int16_t>(list.listIndex()));
        });
    }

    bool LocalInitialize() override
    {
        // Clears what an earlier display left behind: a ClosedWithOK still true from a former OK
        // would make a later close without OK keep its data list.
        ClosedWithOK = false;
        FocusUpdated = false;
        return true;
    }

protected:
    void Form_Unload() override
    {
        // Catches a close that went through neither button, and then acts like Cancel.
        if (!ClosedWithOK) ZodeUtil::EmptyDataList();
        ZodeUtil::ReleaseSelections();
    }
};

using testsupport::dataList;
using testsupport::Pair;

// The list is dereferenced, so it must not be null.
inline host::ItemPtr itemNamed(const host::VariablesPtr &list, const QString &name)
{
    return testsupport::itemNamed(*list, name);
}

// The item's value as text; a test failure when there is no such item.
inline QString valueOf(const host::VariablesPtr &list, const QString &name)
{
    const host::ItemPtr item = itemNamed(list, name);
    // A missing item gives an empty text and a value that is not text gives "<not text>", so the
    // two look different in a failed comparison.
    return item ? item->value().toTextOr(QStringLiteral("<not text>")) : QString();
}

inline QStringList rowsOf(const forms::Control &list) { return testsupport::entriesOf(list); }

// A loaded test dialog, a fresh library state and a scripted answerer per test.
class BindingFixture : public ::testing::Test {
protected:
    // The order matters: the state is fresh before the dialog can use it, and the answerer is in
    // place before load can raise a prompt. table() is called here rather than in a constructor,
    // so a derived fixture's override takes effect.
    void SetUp() override
    {
        ZodeUtil::resetState();
        answers = std::make_shared<forms::ScriptedAnswerer>();
        forms::setAnswerer(answers);
        dialog = std::make_unique<TestDialog>(table());
        dialog->load();
        // As the dispatcher does: the list box named exactly "ToFromList", or nothing.
        for (forms::Control *c : dialog->controls())
            if (c->name() == QLatin1String("ToFromList")) {
                // The shared state now holds a bare pointer to a control that the dialog owns,
                // which TearDown has to clear along with the dialog.
                ZodeUtil::state().load.ToFromList = c;
                break;
            }
    }
    void TearDown() override
    {
        // A test may have unloaded the dialog itself. Otherwise it is unloaded while the state
        // still exists, because Form_Unload empties the data list and releases the selections; the
        // state is reset last, which drops the pointer to the list box.
        if (dialog->isLoaded()) dialog->unload();
        dialog.reset();
        ZodeUtil::resetState();
    }
    // Override this to run the same tests on another layout, for example testTable with a
    // different list name.
    virtual forms::ControlTable table() const { return testTable(); }

    forms::Control &ctl(const QString &name) const { return dialog->at(name); }
    // Needed for control arrays: ctl("Remarks", 1) is the box on the nozzle tab, ctl("Remarks", 0)
    // the one on the data tab.
    forms::Control &ctl(const QString &name, int index) const { return dialog->at(name, index); }
    void load(const host::VariablesPtr &list) { ZodeUtil::LoadDataList(list, *dialog); }

    // Shared with the forms library, so answers that a test adds after SetUp reach the prompts as
    // well.
    std::shared_ptr<forms::ScriptedAnswerer> answers;
    std::unique_ptr<TestDialog> dialog;
};

} // namespace bindingtest
