/*
 * Halves the space left over on each axis to place the form; one larger than the screen gets a
 * negative position.
 */
#include "forms/placement.h"

#include "forms/platform.h"

#include <cmath>

namespace forms {

// In the default rounding mode halves go to the even number: 2.5 gives 2, 3.5 gives 4.
static int twips(float value) { return static_cast<int>(std::nearbyint(value)); }

void CentreOnScreen(Form &form)
{
    const float left = (static_cast<float>(screenWidthTwips()) - static_cast<float>(form.width())) / 2.0f;
    const float top = (static_cast<float>(screenHeightTwips()) - static_cast<float>(form.height())) / 2.0f;
    form.move(twips(left), twips(top));
}

} // namespace forms
