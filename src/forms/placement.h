#pragma once
// Where a window stands on the screen, for the dialogs and the stream manager alike.
#include "forms/form.h"

namespace forms {

// Centres the form on the screen, in twips and single precision; its size is unchanged.
void CentreOnScreen(Form &form);

} // namespace forms
