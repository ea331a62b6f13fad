#pragma once
// The checkout the tests were built from. The build names it, so that it does not depend on how the
// compiler was called (a compiler cache may hand it relative paths).
#include <QString>

namespace testsupport {

inline QString sourceDir() { return QString::fromUtf8(COMPONENTDIALOGS_SOURCE_DIR); }

} // namespace testsupport
