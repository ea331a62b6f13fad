#pragma once
#include "forms/form.h"

namespace ZodeUtil {

// Centres the form on the screen, in twips and single precision; its size is unchanged.
void CentreOnScreen(forms::Form &form);

} // namespace ZodeUtil
