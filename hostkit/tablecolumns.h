#pragma once
// The columns of a tag type's table: the fields its dialog shows, as the caller describes them, narrowed to
// the items a row of the table can hold. The host kit knows no dialogs; the caller hands in what the
// dialog describes.
#include "hostkit/projectdb.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace hostkit {

struct TableColumn {
    QString item;      // the data list item ("Edesc"; "Tag_no")
    QString caption;   // as the dialog labels it; may be empty
    QString kind;      // "text", "multiLineText", "value", "combo", "choice", "lookup", ...
    int maxLength = 0; // 0: no limit
    bool choiceOnly = false;
    QStringList choices; // a choice-only column's entries; none known means the column takes no change
    bool readOnly = false;
    bool number = false; // every value the project holds in it is a number
};

// The columns of the tag type's table, in the dialog's order: one per item, lists and grids left out, value
// labels only for items the type's components store themselves. The tag number is read-only (its dialog
// renames a component and keeps the old number); a lookup whose choices the project fixes
// ("NoEditOfZodePullDownList") is choice-only with the project's areas or services. Whether a column holds
// numbers is judged from the values the project holds in it now.
QList<TableColumn> tableColumns(ProjectDatabase &db, const QString &tagType, const QList<TableColumn> &described);

} // namespace hostkit
