// Field state, the host's error message, and the initial focus.
#include "binding/binding.h"

#include "automation/resume.h"
#include "binding/kinds.h"
#include "binding/protocol.h"
#include "core/translatemod.h"
#include "forms/platform.h"

namespace ZodeUtil {

using namespace kinds;

// Greys out untagged list and text boxes, shows the data list's error message, and puts the focus
// on a control. ShowErrorMessage does not move the focus: it only leaves the named control in the
// dialog's protocol as InitialFocus, and FocusControl works on whatever control it is given.
void ApplyFieldState(forms::Form &dialog)
{
    for (forms::Control *control : dialog.controls()) {
        if (!isListBox(*control) && !isTextBox(*control)) continue;
        if (!control->tag().isEmpty()) continue;
        const QString name = control->name();
        if (name == QLatin1String("Oper_mode") || name == QLatin1String("ToFromList")) continue;
        control->setEnabled(false);
        control->setBackColor(forms::SysButtonFace);
    }
}

void ShowErrorMessage(const host::VariablesPtr &dataList, forms::Form &dialog)
{
    DialogProtocol &protocol = protocolOf(dialog);
    // Reset first, so that no control from an earlier message remains when this list has none.
    protocol.InitialFocus = nullptr;
    if (!dataList) throw automation::AutomationError::notSet();

    for (const host::ItemPtr &item : dataList->items()) {
        if (IsNestedEntry(item)) continue;
        const QString name = item->name();
        if (!name.startsWith(QLatin1String("ERRORMESSAGE"))) continue;
        const automation::Variant value = item->value();
        // A Null has to be caught here because toText() raises for it.
        const QString message = value.isNull() ? QString() : value.toText();
        if (message.isEmpty()) continue;

        forms::MsgBox(message, forms::vbExclamation, TranslateMod::Translate(QStringLiteral("Error Message")));
        // "ERRORMESSAGE|Price" has its bar at 12, so the name looked up is "Price".
        const int bar = name.indexOf(QLatin1Char('|'));
        // Any control may be named for the focus, also one that is no field of its own.
        if (bar >= 0) protocol.InitialFocus = dialog.control(name.mid(bar + 1));
        // Only the first message that is not empty is shown.
        return;
    }
}

void FocusControl(forms::Control *control)
{
    using automation::step;
    if (!control) return;
    forms::Form *dialog = control->form();

    bool hidden = false;
    // A negative left edge is taken to mean that the control lies on a tab page not in front.
    step([&] { hidden = control->left() < 0; });
    if (hidden) {
        forms::Control *mainTab = nullptr;
        int tabs = 0;
        // Without a form or a MainTab the error is dropped, mainTab stays null and no page is
        // tried.
        step([&] {
            if (!dialog) throw automation::AutomationError::notSet();
            mainTab = &dialog->at(QStringLiteral("MainTab"));
            tabs = mainTab->tabs();
        });
        // Turns the pages until the control lies within the dialog's width; if none does, the last
        // page stays in front.
        for (int i = 0; mainTab && i < tabs; ++i) {
            step([&] { mainTab->setTab(i); });
            bool inFront = false;
            step([&] { inFront = control->left() > 0 && control->left() < dialog->width(); });
            if (inFront) break;
        }
    }
    // Separate steps, so a control that raises on selection still gets the focus.
    step([&] { control->setFocus(); });
    step([&] { control->setSelStart(0); });
    step([&] { control->setSelLength(static_cast<int>(control->text().size())); });
}

} // namespace ZodeUtil
