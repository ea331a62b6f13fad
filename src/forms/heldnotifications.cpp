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
    for (Control *control : form.controls())
        for (const QString &name : names)
            if (control->name().compare(name, Qt::CaseInsensitive) == 0) hold(control);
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
