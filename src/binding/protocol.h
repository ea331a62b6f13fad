#pragma once
// What the dispatcher and the binding engine need of every component dialog: its public fields and
// LocalInitialize. The engine reaches them through this base, as a late-bound caller would by name.
#include "automation/error.h"
#include "forms/control.h"
#include "forms/form.h"

#include <optional>

namespace ZodeUtil {

class DialogProtocol : public forms::Form {
    Q_OBJECT
public:
    using forms::Form::Form;

    bool ClosedWithOK = false;
    bool FocusUpdated = false;
    forms::ControlRef InitialFocus;
    // What ended the display instead of the person: a host component the dialog needs is missing. The
    // dispatcher hands it to the caller of the edit.
    std::optional<automation::AutomationError> failure;

    // Fills the lists that show the project rather than the data list (the stream lists), once the data
    // list is loaded and before the field state is applied.
    virtual void FillProjectLists() {}
    // The dialog's own last preparation; false keeps it from being shown.
    virtual bool LocalInitialize() = 0;
};

// The protocol of a form, or raises "Object doesn't support this property or method".
DialogProtocol &protocolOf(forms::Form &form);

} // namespace ZodeUtil
