#pragma once
// An import of a table file written by the export (and perhaps edited since): what it would change, cell by
// cell, and the store of the changes a person accepts. A cell counts as edited in the file when it differs
// from the row's baseline (the value exported); a cell the project changed since the export and the file
// did not is left as the project holds it; a cell both changed differently is a conflict. Null and empty
// text compare alike, as the store compares them.
#include "hostkit/componentstore.h"
#include "hostkit/tableexport.h"

namespace hostkit {

struct ImportChange {
    int id = 0;   // 1, 2, ... in file order
    int line = 0; // the file's line (the header is 1)
    QString keytag;
    QString tagNo;
    QString item;
    QString caption;
    TableCell current;     // what the project holds now
    TableCell exported;    // what the file was exported with
    TableCell value;       // what the file gives
    bool conflict = false; // the project changed the cell since the export
};

struct ImportRefusal {
    int line = 0;   // 1 for a column of the header
    QString keytag; // empty for a column
    QString tagNo;
    QString item; // empty for a whole row
    TableCell value;
    QString reason;
};

struct ImportPreview {
    QString path;
    QString tagType;
    QList<TableColumn> columns;
    QList<ImportChange> changes;
    QList<ImportRefusal> refused;
    qsizetype rows = 0;
    qsizetype keptFromProject = 0; // cells the project changed since the export and the file did not
};

using TableColumnsOf = std::function<QList<TableColumn>(const QString &tagType)>;

// Reads the file (a workbook when it ends in .xlsx, CSV otherwise) and compares it with the project. The
// tag type is the file's, or `tagType` when given (rows of another type are then refused). False with
// *error for a file that cannot be read or holds no table of an export; refusals are no error.
bool previewImport(ProjectDatabase &db, const QString &path, const QString &tagType, const TableColumnsOf &columnsOf,
                   ImportPreview *preview, QString *error, const TableProgress &progress = {});

// Stores the changes of the preview whose ids are listed, in one transaction through the optimistic store:
// when the project changed one of those cells after the preview, nothing is stored.
StoreResult applyImport(ProjectDatabase &db, const ImportPreview &preview, const QList<int> &accepted);

// A change's, a refusal's and a cell's text for people: "\"text\"" or "Null".
QString cellText(const TableCell &cell);

} // namespace hostkit
