#pragma once
// Twips and colour values of the control tables, and the dialog font the layouts were drawn for.
#include <ComponentDialogs/componentdialogs_export.h>

#include <QColor>
#include <QFont>
#include <QPalette>
#include <cstdint>

namespace forms {

constexpr int TwipsPerPixel = 15;

// The size of the dialogs, in percent of the layout as drawn (100 to 200; other values are brought into
// that range): positions, sizes and the dialog font scale together. Windows loaded afterwards use it.
constexpr int MinimumScale = 100, MaximumScale = 200;
COMPONENTDIALOGS_EXPORT void setDialogScale(int percent);
COMPONENTDIALOGS_EXPORT int dialogScale();

// The one conversion between table units and logical pixels, at the dialog scale; Qt's high-DPI scaling
// does the rest.
COMPONENTDIALOGS_EXPORT int twipsToPixels(int twips);
COMPONENTDIALOGS_EXPORT int pixelsToTwips(int pixels);

// 0x00BBGGRR, or a system colour (high bit set, low byte the system colour index) from the palette.
COMPONENTDIALOGS_EXPORT QColor colourOf(uint32_t value, const QPalette &palette);

// An 8-point sans-serif face at 15 twips per pixel: DialogFontPixels high at 100 %.
constexpr int DialogFontPixels = 10;
COMPONENTDIALOGS_EXPORT QFont dialogFont();

} // namespace forms
