#pragma once
// The engine tells control kinds apart by their run-time type names, as the dialogs were written against.
#include "forms/control.h"

#include <QLatin1String>

namespace ZodeUtil::kinds {

inline bool is(const forms::Control &control, QLatin1String kindName) { return control.kindName() == kindName; }
inline bool isTextBox(const forms::Control &c) { return is(c, QLatin1String("TextBox")); }
inline bool isLabel(const forms::Control &c) { return is(c, QLatin1String("Label")); }
inline bool isComboBox(const forms::Control &c) { return is(c, QLatin1String("ComboBox")); }
inline bool isListBox(const forms::Control &c) { return is(c, QLatin1String("ListBox")); }

} // namespace ZodeUtil::kinds
