#include "forms/heldnotifications.h"

#include "forms/controlimpl.h"
#include "forms/form.h"

namespace forms {

HeldNotifications::HeldNotifications(const QList<Control *> &controls)
{
    for (Control *control : controls) hold(control);
}

HeldNotifications::HeldNotifications(const Form &form, const QStringList &names)
{
    // Through the form's index of names: a fill runs under a guard for every family it fills.
    for (const QString &name : names)
        for (Control *control : form.controls(name)) hold(control);
}

void HeldNotifications::hold(Control *control)
{
    if (!control || held_.contains(control)) return;
    ++control->d->quietClick;
    ++control->d->quietChange;
    held_.append(control);
}

HeldNotifications::~HeldNotifications()
{
    // A control unloaded meanwhile is gone with its counters.
    for (const QPointer<Control> &control : std::as_const(held_)) {
        if (!control) continue;
        --control->d->quietClick;
        --control->d->quietChange;
    }
}

} // namespace forms
