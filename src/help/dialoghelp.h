#pragma once
#include "forms/form.h"

namespace ZodeUtil {

// The help topic of the component dialogs.
constexpr int ComponentDialogHelpContext = 1016;

// Opens the help file at the component dialogs' topic, over the dialog.
void ShowDialogHelp(forms::Form &dialog);

} // namespace ZodeUtil
