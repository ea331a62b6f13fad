#pragma once
// What a person reads off a control.
#include "forms/control.h"

#include <QStringList>

namespace testsupport {

// The entries of a list or combo box, in order.
inline QStringList entriesOf(const forms::Control &list)
{
    QStringList entries;
    for (int i = 0; i < list.listCount(); ++i) entries << list.list(i);
    return entries;
}

} // namespace testsupport
