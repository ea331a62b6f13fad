#pragma once
// The browser's File > Import DEXPI and Export DEXPI: a file chosen by the person, an import shown as a
// preview before it writes, and a message that says what was done or why not.
#include "hostkit/projectdb.h"

#include <QString>
#include <functional>

class QWidget;

namespace browser {

class DexpiPreview;

// Reads the file as a dry run and shows its preview; when `decide` (by default the person, in the preview
// window) accepts it, imports the file. True when the project was written; *message says what happened.
bool importDexpiWithPreview(QWidget *parent, hostkit::ProjectDatabase &db, const QString &path, QString *message,
                            const std::function<bool(DexpiPreview &)> &decide = {});
bool exportDexpiTo(hostkit::ProjectDatabase &db, const QString &path, QString *message);

// The menu entries: ask for the file, then the above, with the outcome in a message box.
bool askAndImportDexpi(QWidget *parent, hostkit::ProjectDatabase &db);
void askAndExportDexpi(QWidget *parent, hostkit::ProjectDatabase &db);

} // namespace browser
