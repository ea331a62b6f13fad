#pragma once
// A block of cells as a spreadsheet copies it: rows by line, cells by tab; a cell in double quotes may
// hold tabs, line breaks and doubled quotes.
#include <QList>
#include <QString>
#include <QStringList>

namespace browser {

QList<QStringList> cellBlockOf(const QString &text);

} // namespace browser
