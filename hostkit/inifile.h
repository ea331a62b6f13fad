#pragma once
// The shape of a settings file read through QSettings. QSettings reports a malformed file only to the
// first reader of it in a process and reads later ones leniently, so readers check the shape themselves.
#include <QString>

namespace hostkit {

// True for [sections], key=value lines, comments and blank lines, and nothing binary; false with
// "line N: reason" (or why the file cannot be read).
bool iniFileWellFormed(const QString &path, QString *why = nullptr);

} // namespace hostkit
