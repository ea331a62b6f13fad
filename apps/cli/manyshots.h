#pragma once
// A picture of one dialog for several components: the sample's pumps, their differing fields shown as
// several values and the fields of one pump alone greyed.
#include "hostkit/componentstore.h"

#include <QString>
#include <QStringList>

class ComponentDialogs;

namespace cli {

// Needs the library initialised on the sample project. Returns the files written.
QStringList shootManyComponents(ComponentDialogs &dialogs, hostkit::ProjectDatabase &db,
                                const QList<hostkit::ComponentRow> &rows, const QString &outDir, QStringList *problems);

} // namespace cli
