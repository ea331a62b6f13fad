#pragma once
// Holds back the Click and Change of a set of controls while code fills them. Whether a change made
// by code raises a notification is a property of the toolkit; a fill that is to leave the same
// result either way (a lookup family whose handlers mirror the chosen text into a hidden field and
// into a partner family) runs under this guard, and its handlers see only what the person does.
#include "forms/control.h"

#include <QList>
#include <QPointer>

namespace forms {

class Form;

class HeldNotifications {
public:
    explicit HeldNotifications(const QList<Control *> &controls);
    // Every control of that name on the form (all members of a control array).
    HeldNotifications(const Form &form, const QStringList &names);
    ~HeldNotifications();
    HeldNotifications(const HeldNotifications &) = delete;
    HeldNotifications &operator=(const HeldNotifications &) = delete;

private:
    void hold(Control *control);
    QList<QPointer<Control>> held_;
};

} // namespace forms
