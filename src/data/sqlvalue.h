#pragma once
// Conversions between the values a SQL driver hands out and automation variants.
#include "automation/variant.h"

#include <QVariant>

namespace data {

// Null stays Null; integers become Long (Double when they do not fit 32 bits); reals Double; text String.
automation::Variant fromSql(const QVariant &value);
// For parameter binding: Empty and Null bind as SQL NULL, Booleans as the host's -1 / 0.
QVariant toSql(const automation::Variant &value);

} // namespace data
