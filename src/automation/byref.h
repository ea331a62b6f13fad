#pragma once
// By-reference arguments are plain C++ references: a callee that changes its argument changes the
// caller's variable, as the host expects (the upper-cased tag type, the recordset out-variable, ...).
#include <ComponentDialogs/automation/variant.h>

namespace automation {

template <class T>
using ByRef = T &;

} // namespace automation
