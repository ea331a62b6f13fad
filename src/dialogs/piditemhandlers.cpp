// What sets three of the P&ID item dialogs apart: the specialty item's associated tag, the reducer's
// message instead of a display, and the drawing document's help topic.
#include "dialogs/piditems.h"

#include "automation/error.h"
#include "core/state.h"
#include "core/translatemod.h"
#include "forms/platform.h"
#include "help/helputilities.h"

namespace ZodeUtil {

Qm_Spec_Item::Qm_Spec_Item() : ComponentDialog(declared::Qm_Spec_Item()) {}

bool Qm_Spec_Item::LocalInitialize()
{
    ClosedWithOK = false;
    FocusUpdated = false;
    ShowAssociatedTag();
    // The field state has been applied: the picker follows Atag, disabled when Atag is read-only.
    return ComponentDialog::LocalInitialize();
}

void Qm_Spec_Item::ShowAssociatedTag()
{
    try {
        forms::Control &atag = at(declared::Atag);
        if (!atag.text().isEmpty()) return;
        const host::VariablesPtr list = state().load.CurrentDataList;
        if (!list) return;
        for (const host::ItemPtr &item : list->items()) {
            if (item->name() != declared::ASSOC_KEY) continue;
            const automation::Variant key = item->value();
            // An empty or Null key names no component.
            if (key.isEmpty() || key.isNull() || key.toText().isEmpty()) return;
            const host::ProjectDBPtr db = state().entry.CurrentProjDb;
            if (!db) return;
            const host::TagNumberObjectPtr tags = db->TagObject();
            if (!tags) return;
            const QString tagNo = tags->TagNoFromKeyTag(key.toText());
            if (!tagNo.isEmpty()) atag.setText(tagNo);
            return;
        }
    } catch (const automation::AutomationError &) {
        // No project, no tag object or a failing lookup: Atag shows what the data list gave it.
    }
}

Qm_Pid_Reducer::Qm_Pid_Reducer() : ComponentDialog(declared::Qm_Pid_Reducer()) {}

bool Qm_Pid_Reducer::LocalInitialize()
{
    ClosedWithOK = false;
    FocusUpdated = false;
    forms::MsgBox(TranslateMod::Translate(QStringLiteral("This datatype does not include any editable data.")),
                  forms::vbOKOnly, TranslateMod::Translate(QStringLiteral("Reducer Data")));
    return false;
}

Qm_Dwg_Name::Qm_Dwg_Name() : ComponentDialog(declared::Qm_Dwg_Name()) {}

void Qm_Dwg_Name::btnHelp_Click() { HelpUtilities::ShowHelpContext(hWnd(), HelpContext); }

} // namespace ZodeUtil
