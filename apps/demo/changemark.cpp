/*
 * Picks a background and a readable text colour for a changed tree cell by measuring contrast
 * between palette colours, then paints both onto the row's column.
 */
#include "changemark.h"

#include <cmath>

namespace browser {

namespace {

double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Runs from 1 for equal colours to 21 for black on white, (1 + 0.05) / (0 + 0.05); the order of
// the arguments does not matter.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Moves each channel the given share of the way from under to over: at 0.35 a channel going from
// 1.0 to 0.0 ends at 0.65. Alpha is not carried over.
QColor blend(const QColor &under, const QColor &over, double share)
{
    return QColor::fromRgbF(float(under.redF() + (over.redF() - under.redF()) * share),
                            float(under.greenF() + (over.greenF() - under.greenF()) * share),
                            float(under.blueF() + (over.blueF() - under.blueF()) * share));
}

} // namespace

// The first candidate reaching a contrast of 4.5 wins, so the order of the list is the order of
// preference.
ChangeMark changeMarkOf(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor tint = blend(base, palette.color(QPalette::Active, QPalette::Highlight), 0.35);
    // The list's own text where it reads on the tint; else the text made for the selection colour; else
    // black or white, whichever reads better.
    for (const QColor &text :
         {palette.color(QPalette::Active, QPalette::Text), palette.color(QPalette::Active, QPalette::HighlightedText)})
        if (contrast(tint, text) >= 4.5) return {tint, text};
    const QColor plain = contrast(tint, Qt::black) >= contrast(tint, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
    return {tint, plain};
}

void markChanged(QTreeWidgetItem *row, int column, const QPalette &palette)
{
    const ChangeMark mark = changeMarkOf(palette);
    row->setBackground(column, mark.background);
    row->setForeground(column, mark.foreground);
}

} // namespace browser
