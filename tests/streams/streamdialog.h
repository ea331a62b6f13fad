/*
 * Assembles a dialog's control table in code and wires it to the library's stream-list functions.
 * The constructor hands the table to the base class and then connects the lists; the manager
 * button refills them once the manager has closed. add() registers a factory under a name, so
 * tests can open the dialog through the library's dispatcher.
 */
#pragma once
// A component dialog with a stream tab, as a process line has one: the stream list, the two
// operating-mode lists, the 14 detail labels, the three hidden fields and the stream manager button.
#include "dialogs/componentdialog.h"
#include "dialogs/dialogtable.h"
#include "dialogs/standardlayout.h"
#include "streams/frmstreammanager.h"
#include "streams/streamlists.h"

#include <memory>

namespace librarytest {

inline const QString StreamDialogName = QStringLiteral("QM_STREAMCASE");

class StreamCaseDialog : public ZodeUtil::ComponentDialog {
public:
    StreamCaseDialog()
        : ComponentDialog(QStringLiteral("Qm_StreamCase"), ZodeUtil::layout::dialogDef("Stream Case"), table())
    {
        ZodeUtil::ConnectStreamLists(*this);
        onClick(QStringLiteral("btnStreamManager"), [this] {
            ZodeUtil::ShowStreamManager();
            ZodeUtil::FillStreamList(*this);
        });
    }

    static forms::ControlTable table()
    {
        namespace L = ZodeUtil::layout;
        const L::Place tab = L::onTab(0);
        forms::ControlTable t = L::tagFrame();
        t += L::mainTab({QStringLiteral("Stream Data"), QStringLiteral("Associated Docs")});
        t += L::label(tab, "lblStreamNo", "Stream No:", 120, 480, 1140);
        forms::ControlDef streams =
            forms::controlRow(forms::Kind::ComboBox, "StreamNoList", L::MainTabName, 0, 1260, 420, 2400, 315);
        streams.flags = forms::DropDownList;
        t += streams;
        t += L::button(tab, "btnStreamManager", "Stream Manager...", 3840, 420, 1620);
        t += L::label(tab, "lblDesignCase", "Design Case:", 120, 900, 1140);
        // Starts as a copy of the stream list, so kind, size, tab and flags stay the same; only
        // the name and the top change.
        forms::ControlDef design = streams;
        design.name = "DesignCondition";
        design.top = 840;
        t += design;
        t += L::listBox(tab, "Oper_mode", 120, 1380, 1500, 1815);
        forms::ControlDef hidden[3] = {L::textBox(tab, "Stream_no", 3840, 840, 1200, 16),
                                       L::textBox(tab, "Stream_id", 3840, 1140, 1200, 16),
                                       L::textBox(tab, "StrCond_ID", 3840, 1440, 1200, 16)};
        for (forms::ControlDef &h : hidden) {
            // Assigning the flag, not adding it, drops any other flag textBox may have set.
            h.flags = forms::Hidden;
            t += h;
        }
        const QStringList &fields = ZodeUtil::StreamDetailFields();
        for (int i = 0; i < fields.size(); ++i) {
            // Seven details to a column: for i = 9 the column is 1 and the row 2, so the label
            // stands at left 3900, top 1980 and its value at left 4860.
            const int column = i / 7, row = i % 7;
            const int left = 1740 + column * 2160, top = 1380 + row * 300;
            t += L::label(tab, "lbl" + fields[i], fields[i] + ":", left, top, 900);
            // The value label carries the bare field name, which is how the tests look it up.
            t += L::valueLabel(tab, fields[i], left + 960, top, 1140);
        }
        t += L::associatedDocsTab(1);
        t += L::buttonRow();
        return t;
    }

    // Puts the dialog into the dispatcher's table under StreamDialogName until the library is reset.
    static void add()
    {
        ZodeUtil::addDialog(
            {StreamDialogName, QStringLiteral("Qm_StreamCase"), [] { return std::make_shared<StreamCaseDialog>(); }});
    }
};

} // namespace librarytest
