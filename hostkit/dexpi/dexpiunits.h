#pragma once
// Conversion of a quantity read from a file into the project's unit.
#include <QString>

namespace hostkit::dexpi {

// The value in unit `to`; for a pair of units it does not know, the value with its own unit ("14 PSI"), so
// that nothing is lost.
QString convertUnit(const QString &value, const QString &from, const QString &to);

} // namespace hostkit::dexpi
