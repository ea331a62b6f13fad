#pragma once
// What a recordset sends to its connection is reported here before it goes, so that the program owning the
// connection can count (and trace) its statements in one place, those of recordsets included.
#include <ComponentDialogs/componentdialogs_export.h>

#include <QString>

namespace data {

// sql: the statement's text, or for a read of the database's catalogue a comment saying what it reads.
using StatementObserver = void (*)(const QString &sql);

// Installs the observer (nullptr: none); a program sets it once, before it opens recordsets.
COMPONENTDIALOGS_EXPORT void setStatementObserver(StatementObserver observer);
COMPONENTDIALOGS_EXPORT void reportStatement(const QString &sql);

} // namespace data
