#pragma once
// A table of text cells as the exchange files hold it: a cell is text or Null (no value at all), which the
// files keep apart where they can.
#include <QList>
#include <QString>
#include <optional>

namespace hostkit {

using TableCell = std::optional<QString>; // nullopt: Null
using TableLine = QList<TableCell>;

// Text that reads as a number: an optional sign, digits with an optional decimal point, an optional exponent.
bool isNumberText(const QString &text);
// A number whose text a workbook keeps exactly: no sign but "-", no leading zero, no trailing zero after the
// point, no exponent, at most 15 significant digits. Other number texts go into a workbook as text.
bool isExactNumberText(const QString &text);
// The text of a number read from a workbook: the shortest decimal that reads back as the same double.
QString numberText(double value);

} // namespace hostkit
