#pragma once
// The width a text takes in a font, a letter the font lacks counted as wide as a full-width letter of a
// font that has it (one em), as Japanese letters are: without such a font installed the measure would be
// that of the narrow box drawn in their place.
#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace testsupport {

inline int drawnWidth(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    const int em = font.pixelSize() > 0 ? font.pixelSize() : metrics.height();
    int width = 0;
    QString run; // the font's own letters are measured together, with their kerning
    for (const char32_t c : text.toUcs4()) {
        if (metrics.inFontUcs4(c)) {
            run += QString::fromUcs4(&c, 1);
            continue;
        }
        width += metrics.horizontalAdvance(run) + em;
        run.clear();
    }
    return width + metrics.horizontalAdvance(run);
}

} // namespace testsupport
