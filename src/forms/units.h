#pragma once
// Twips and colour values of the control tables, and the dialog font the layouts were drawn for.
#include <ComponentDialogs/componentdialogs_export.h>

#include <QColor>
#include <QFont>
#include <QPalette>
#include <cstdint>

namespace forms {

constexpr int TwipsPerPixel = 15;

// The one conversion between table units and logical pixels; Qt's high-DPI scaling does the rest.
COMPONENTDIALOGS_EXPORT int twipsToPixels(int twips);
COMPONENTDIALOGS_EXPORT int pixelsToTwips(int pixels);

// 0x00BBGGRR, or a system colour (high bit set, low byte the system colour index) from the palette.
COMPONENTDIALOGS_EXPORT QColor colourOf(uint32_t value, const QPalette &palette);

// An 8-point sans-serif face at 15 twips per pixel.
COMPONENTDIALOGS_EXPORT QFont dialogFont();

} // namespace forms
