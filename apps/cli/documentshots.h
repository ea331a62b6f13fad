#pragma once
// Pictures of the windows around a component's documents: the select-document dialog on the sample
// register and the help window at the component dialogs' topic.
#include <QString>
#include <QStringList>

namespace cli {

// Needs the library initialised on the sample project. Returns the files written.
QStringList shootDocumentWindows(const QString &outDir, QStringList *problems);

} // namespace cli
