#pragma once
// The palettes a host may run in besides the platform's own: a dark one and a high-contrast one (white
// text on black, yellow marks), by name.
#include <QPalette>
#include <QString>
#include <QStringList>

namespace hostkit {

// "dark" and "contrast"; the platform's own palette is "" (or "default").
QStringList paletteNames();
// False for an unknown name; *palette is left alone then.
bool namedPalette(const QString &name, QPalette *palette);

} // namespace hostkit
