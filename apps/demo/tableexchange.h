#pragma once
// The browser's export and import of a tag type's components as a table file (CSV or .xlsx), with a
// progress window that cancels the work.
#include "hostkit/tableimport.h"

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace browser {

class BrowserWindow;
class ImportPreviewWindow;

// The dialog the project shows a tag type's components in: its fields are the table's columns.
using DialogNameOf = std::function<QString(const QString &tagType)>;

// Steps the progress window and tells whether the person cancelled it.
hostkit::TableProgress progressOf(QProgressDialog &progress);
// The table's columns for the tag type, from the fields of the dialog the project shows it in.
QList<hostkit::TableColumn> tableColumnsOf(hostkit::ProjectDatabase &db, const DialogNameOf &dialogNameOf,
                                           const QString &tagType);

// The components of the tag type (only `keytags`, when given) to the file; false with *error (nothing
// written) when it fails or the person cancelled.
bool exportTableTo(hostkit::ProjectDatabase &db, const DialogNameOf &dialogNameOf, const QString &tagType,
                   const QStringList &keytags, const QString &path, QProgressDialog &progress, QString *error);
// The preview of the file's import, not shown yet; null with *error when the file cannot be read or the
// person cancelled.
std::unique_ptr<ImportPreviewWindow> previewTableImport(hostkit::ProjectDatabase &db, const DialogNameOf &dialogNameOf,
                                                        const QString &path, QProgressDialog &progress, QWidget *parent,
                                                        QString *error);

// File > Export Table...: the kind shown (or the selected component's), as filtered, to a chosen file.
void exportFromMenu(BrowserWindow &window);
// File > Import Table...: a chosen file, its preview, and the store of what the person checks.
void importFromMenu(BrowserWindow &window);

} // namespace browser
