#include "forms/units.h"

#include <QtMath>

namespace forms {

namespace {

int &scalePercent()
{
    static int percent = 100;
    return percent;
}

} // namespace

void setDialogScale(int percent) { scalePercent() = qBound(MinimumScale, percent, MaximumScale); }

int dialogScale() { return scalePercent(); }

// At 100 % the conversion is exact: 15 twips per pixel, as the tables were drawn.
int twipsToPixels(int twips)
{
    const int percent = scalePercent();
    if (percent == 100) return qRound(twips / double(TwipsPerPixel));
    return qRound(twips * percent / (100.0 * TwipsPerPixel));
}

int pixelsToTwips(int pixels)
{
    const int percent = scalePercent();
    if (percent == 100) return pixels * TwipsPerPixel;
    return qRound(pixels * 100.0 * TwipsPerPixel / percent);
}

QColor colourOf(uint32_t value, const QPalette &palette)
{
    if (value & 0x80000000u) {
        switch (value & 0xFFu) {
        case 0x05: return palette.color(QPalette::Active, QPalette::Base);
        case 0x08: return palette.color(QPalette::Active, QPalette::Text);
        case 0x0D: return palette.color(QPalette::Active, QPalette::Highlight);
        case 0x0E: return palette.color(QPalette::Active, QPalette::HighlightedText);
        case 0x0F: return palette.color(QPalette::Active, QPalette::Button);
        case 0x10: return palette.color(QPalette::Active, QPalette::Dark);
        case 0x12: return palette.color(QPalette::Active, QPalette::ButtonText);
        case 0x14: return palette.color(QPalette::Active, QPalette::Light);
        default: return palette.color(QPalette::Active, QPalette::Window);
        }
    }
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

QFont dialogFont()
{
    // The layouts were drawn for an 8-point face; DejaVu Sans Condensed at 10 pixels fits them: "Enclosure
    // Class" in its 1212-twip label, "Doc Number:" in 972 twips, a line tag such as 4-P-1001-CS1 in 1032.
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // Scaled with the layout, so that the captions keep the room they were given.
    font.setPixelSize(qRound(DialogFontPixels * scalePercent() / 100.0));
    return font;
}

} // namespace forms
