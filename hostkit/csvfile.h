#pragma once
// Comma-separated files as RFC 4180 has them, in UTF-8 without a byte order mark. Every text cell is
// written in double quotes, so that a Null (an empty field without quotes) and an empty text ("") stay
// apart; commas, quotes, line breaks, tabs and a leading U+FEFF inside a value are kept as they are.
#include "hostkit/tablecells.h"

#include <QByteArray>

namespace hostkit {

QByteArray csvText(const QList<TableLine> &lines);

// The lines of the file's text; false with *error (naming the line) for text that is not UTF-8 or a
// quote that is not closed. A byte order mark before the first line is not part of it.
bool readCsv(const QByteArray &text, QList<TableLine> *lines, QString *error);

} // namespace hostkit
