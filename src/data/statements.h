#pragma once
// What a recordset sends to its connection is reported here before it goes, so that the program owning the
// connection can count (and trace) its statements in one place, those of recordsets included.
#include <QString>

namespace data {

// sql: the statement's text, or for a read of the database's catalogue a comment saying what it reads.
using StatementObserver = void (*)(const QString &sql);

// Installs the observer (nullptr: none); a program sets it once, before it opens recordsets.
void setStatementObserver(StatementObserver observer);
void reportStatement(const QString &sql);

} // namespace data
