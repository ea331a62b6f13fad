/*
 * Hands the form's window handle to the help module with one fixed topic.
 */
#include "help/dialoghelp.h"

#include "help/helputilities.h"

namespace ZodeUtil {

void ShowDialogHelp(forms::Form &dialog) { HelpUtilities::ShowHelpContext(dialog.hWnd(), ComponentDialogHelpContext); }

} // namespace ZodeUtil
