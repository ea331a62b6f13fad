#pragma once
// The one place where a dialog name becomes a prepared, shown and unloaded dialog.
#include "forms/form.h"
#include "host/variables.h"

#include <QString>
#include <functional>

class ComponentDialogs;

namespace ZodeUtil {

// Shows the dialog of that name modally for the data list; true when the user closed it with OK.
// An unknown name is reported in a message box and gives false.
// beforeShow, when given, runs on the prepared dialog right before it shows; when it fails the dialog is not
// shown and its error passes to the caller.
bool EditComponent(QString dialogName, host::VariablesPtr &dataList, ComponentDialogs *caller,
                   const std::function<void(forms::Form &)> &beforeShow = {});

// Points ToFromList at the dialog's list box named exactly "ToFromList", or at nothing.
void FindToFromList(forms::Form &dialog);

} // namespace ZodeUtil
