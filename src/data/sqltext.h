#pragma once
// The one way text from data reaches a SQL statement: a value as a quoted literal, a name only when it is a
// plain identifier.
#include <ComponentDialogs/componentdialogs_export.h>

#include <QString>

namespace data {

// The value as a SQL text literal: single quotes, inner quotes doubled.
COMPONENTDIALOGS_EXPORT QString sqlText(const QString &value);
// Whether sqlText of the value makes a literal a statement can carry: a U+0000 ends a statement's text,
// so no literal can hold one.
COMPONENTDIALOGS_EXPORT bool isSqlWritable(const QString &value);
// Whether a name taken from data can stand in a statement as a plain identifier (a letter or underscore,
// then letters, digits and underscores).
COMPONENTDIALOGS_EXPORT bool isPlainIdentifier(const QString &name);

} // namespace data
