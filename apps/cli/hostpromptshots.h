#pragma once
// Pictures of the host kit's own prompts that the dialogs open: the tag-number prompt as renumbering
// the pump shows it, and the tag picker as the motor's "..." shows it.
#include "hostkit/projectdb.h"

#include <QString>
#include <QStringList>

namespace cli {

// Writes tag-number-prompt.png and tag-picker.png into the folder; the files written, and in *problems
// what could not be pictured.
QStringList shootHostPrompts(hostkit::ProjectDatabase &db, const QString &outDir, QStringList *problems);

} // namespace cli
