#pragma once
// Excel workbooks (.xlsx): written with libxlsxwriter, read with libzip and an XML stream reader over the
// first sheet and the shared strings. A Null is a cell that is not there; a number cell reads back as the
// shortest decimal of its number.
#include "hostkit/tablecells.h"

#include <QSet>

namespace hostkit {

struct XlsxSheet {
    QString name;
    QList<TableLine> lines;
    QSet<int> numberColumns; // cells of these columns that hold exact numbers are written as numbers
    QSet<int> hiddenColumns;
};

// Writes the workbook; false with *error when it cannot be written (nothing is left at the path then).
bool writeXlsx(const QString &path, const XlsxSheet &sheet, QString *error);
// The first sheet's cells by row and column; false with *error for a file that is no workbook.
bool readXlsx(const QString &path, QList<TableLine> *lines, QString *error);

} // namespace hostkit
