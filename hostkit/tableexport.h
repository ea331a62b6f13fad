#pragma once
// A tag type's components as a table, written to a CSV file or an Excel workbook. The first columns are
// "KEYTAG" and "^TAG_TYPE", then one per field, and last "^BASELINE": per row the values as exported, which
// an import compares with the project to tell changes made in the project since the export from changes
// made in the file.
#include "hostkit/tablecells.h"
#include "hostkit/tablecolumns.h"

#include <QHash>
#include <functional>

namespace hostkit {

// Called as rows are read or written; returning false cancels the work.
using TableProgress = std::function<bool(qsizetype done, qsizetype total)>;

struct TableRow {
    QString keytag;
    QString tagNo;
    TableLine values;     // per column
    QList<bool> readOnly; // per column: stored read-only for this component
};

struct ComponentTable {
    QString tagType;
    QList<TableColumn> columns;
    QList<TableRow> rows;
};

// The components of the tag type (those of `keytags` only, when it is not empty), in the order they were
// placed. False with *error when the project cannot be read, a keytag names no component of the type, or
// the progress cancelled.
bool readComponentTable(ProjectDatabase &db, const QString &tagType, const QList<TableColumn> &columns,
                        const QStringList &keytags, ComponentTable *table, QString *error,
                        const TableProgress &progress = {});

enum class TableFormat { Csv, Xlsx };
// .xlsx is a workbook, anything else CSV.
TableFormat tableFormatOf(const QString &path);

inline const QString BaselineColumn = QStringLiteral("^BASELINE");
inline const QString TagTypeColumn = QStringLiteral("^TAG_TYPE");
inline const QString KeytagColumn = QStringLiteral("KEYTAG");

// The row's baseline cell, and back: false for a text that is not one.
QString baselineText(const QString &keytag, const QString &tagType, const QList<TableColumn> &columns,
                     const TableLine &values);
struct Baseline {
    QString keytag;
    QString tagType;
    QHash<QString, TableCell> values; // by upper-case item
};
bool readBaseline(const QString &text, Baseline *baseline);

// Writes the table; false with *error (nothing left at the path) when it cannot be written or was cancelled.
bool writeComponentTable(const ComponentTable &table, const QString &path, QString *error,
                         const TableProgress &progress = {});

} // namespace hostkit
