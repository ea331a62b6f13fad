/*
 * Builds a whole QPalette from eight colours and looks palettes up by name. namedPalette passes a
 * fixed colour set to make, which spreads it over the active, inactive and disabled groups; the
 * platform's own palette comes from the running style instead. A name added to paletteNames needs
 * a branch of its own in namedPalette, since the two lists are kept separately.
 */
#include "hostkit/palettes.h"

#include <QApplication>
#include <QStyle>

namespace hostkit {

namespace {

QPalette make(QColor window, QColor text, QColor base, QColor button, QColor highlight, QColor highlighted,
              QColor greyed, QColor link)
{
    // This constructor works out the bevel shades (Light, Mid, Dark and so on) from button; the
    // roles set below replace its other guesses.
    QPalette p(button, window);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        // Raises the brightness by 15 percent: 0x1e (30) becomes about 34. Black has brightness 0
        // and stays black, so alternate rows of the contrast palette look alike.
        p.setColor(group, QPalette::AlternateBase, base.lighter(115));
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, button);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Highlight, highlight);
        p.setColor(group, QPalette::HighlightedText, highlighted);
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, greyed);
        p.setColor(group, QPalette::Link, link);
        p.setColor(group, QPalette::BrightText, highlight);
    }
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    // A disabled field takes the window colour as its ground, so it no longer looks open for
    // input.
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Button, button);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, greyed);
    p.setColor(QPalette::Disabled, QPalette::Highlight, greyed);
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, window);
    return p;
}

} // namespace

QStringList paletteNames() { return {QStringLiteral("dark"), QStringLiteral("contrast")}; }

bool namedPalette(const QString &name, QPalette *palette)
{
    // Names are compared with regard to case: "Dark" matches no branch and returns false.
    if (name.isEmpty() || name == QLatin1String("default")) {
        *palette = QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
        return true;
    }
    if (name == QLatin1String("dark")) {
        *palette = make(QColor(0x2b, 0x2b, 0x2b), QColor(0xec, 0xec, 0xec), QColor(0x1e, 0x1e, 0x1e),
                        QColor(0x3c, 0x3c, 0x3c), QColor(0x3a, 0x6e, 0xc0), QColor(0xff, 0xff, 0xff),
                        QColor(0xbd, 0xbd, 0xbd), QColor(0x8a, 0xb4, 0xf8));
        return true;
    }
    if (name == QLatin1String("contrast")) {
        *palette = make(Qt::black, Qt::white, Qt::black, Qt::black, QColor(0xff, 0xff, 0x00), Qt::black,
                        QColor(0x3f, 0xf2, 0x3f), QColor(0xff, 0xff, 0x00));
        return true;
    }
    return false;
}

} // namespace hostkit
