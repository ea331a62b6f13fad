#pragma once
// What every component dialog shares: the protocol with the dispatcher and the binding engine, the
// creation step, and the standard handlers (OK, Cancel, close box, first paint, document list, help).
#include "binding/protocol.h"
#include "forms/controltable.h"

#include <QString>
#include <functional>

namespace ZodeUtil {

// Whether a failure to translate the dialog at load is ignored or ends the loading.
enum class LoadErrors { Ignored, Raised };

class ComponentDialog : public DialogProtocol {
public:
    ComponentDialog(
        QString className, forms::FormDef def, forms::ControlTable table, LoadErrors loadErrors = LoadErrors::Ignored);

    // Resets the per-display fields; dialogs add their own steps after calling it.
    bool LocalInitialize() override;

protected:
    void Form_Load() override;
    void Form_Paint() override;
    void Form_Unload() override;
    void tabChanged(forms::Control &tabControl) override;

    // Wires a click handler. An AutomationError that escapes it is shown in a message box (48) instead
    // of reaching the host's event loop: the person sees what failed and the host carries on.
    void onClick(const QString &controlName, std::function<void()> handler);
    // The same boundary for handlers the form calls itself (load excepted: its errors are the caller's).
    void guarded(const std::function<void()> &handler);

    void btnOk_Click();
    void btnCancel_Click();
    void btnHelp_Click();
    void btnView_Click();
    void btnAddLink_Click();
    void btnDeleteLink_Click();
    // Makes the chosen row's entry of a nested list the current one.
    void selectListRow(const QString &fieldName, const QString &listName);

private:
    LoadErrors loadErrors_;
};

} // namespace ZodeUtil
