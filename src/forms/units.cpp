#include "forms/units.h"

#include <QtMath>

namespace forms {

int twipsToPixels(int twips) { return qRound(twips / double(TwipsPerPixel)); }

int pixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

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
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);   // the 8-point layouts: "Enclosure Class" must fit its 1212-twip label
    return font;
}

} // namespace forms
