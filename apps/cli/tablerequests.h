#pragma once
// Export and import of a tag type's components as a table file, for serve and the command line: the
// requests' members in, the answers' objects out (docs/table-exchange.md).
#include "hostkit/tableimport.h"

#include <QJsonObject>

namespace cli {

// The table's columns for the tag type, from the fields of the dialog of that name.
QList<hostkit::TableColumn> tableColumnsFor(hostkit::ProjectDatabase &db, const QString &tagType,
                                            const QString &dialogName);

// {"tagType", "path", "keytags"?, "tagNos"?}: {"ok": true, "path", "tagType", "rows", "columns"}.
QJsonObject exportTable(hostkit::ProjectDatabase &db, const QJsonObject &request,
                        const std::function<QString(const QString &)> &dialogNameOf);
// {"path", "tagType"?, "accept"?, "dryRun"?}: the preview ("changes", "refused", ...) and, when something was
// accepted and it is no dry run, "stored" with the ids stored.
QJsonObject importTable(hostkit::ProjectDatabase &db, const QJsonObject &request,
                        const std::function<QString(const QString &)> &dialogNameOf);

// The ids the accept list names: "all" (every change without a conflict), an id, a row by tag number or
// keytag, or a cell as ROW:ITEM (a conflict is taken only when named by id, row or cell). False with *error
// for an entry that names no change.
bool acceptedChanges(const hostkit::ImportPreview &preview, const QStringList &accept, QList<int> *ids, QString *error);

// The preview as lines for people; values in JSON string form, so that line breaks and tabs show.
QString previewText(const hostkit::ImportPreview &preview);
QString shownCell(const hostkit::TableCell &cell);

} // namespace cli
