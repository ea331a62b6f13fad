#pragma once
// Pictures of the stream manager on the sample project: with no stream chosen, with a stream's records
// in the grid, and with a cell open for typing.
#include <QString>
#include <QStringList>

namespace cli {

// Needs the library initialised on the sample project. Returns the files written.
QStringList shootStreamManager(const QString &outDir, QStringList *problems);

} // namespace cli
