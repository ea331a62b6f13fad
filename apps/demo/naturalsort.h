#pragma once
// Sorting text the way people read numbers in it: "P-1999" before "P-10990", "P-2" before "P-10".
#include <QString>

namespace browser {

// A key whose plain comparison gives that order: letters without regard to case, every run of digits
// compared by its value (a run of equal value with more leading zeros after the shorter one).
QString naturalSortKey(const QString &text);

} // namespace browser
