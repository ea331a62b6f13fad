#pragma once
// A random session a person might play on a dialog: typing, choosing rows, clicking buttons and pickers,
// the nested forms they open, tabs and keys, the prompts and message boxes answered as they come, and an
// ending with OK, Cancel, Esc or the close box.
#include "dialogmap.h"
#include "rng.h"

#include <QHash>
#include <QJsonArray>
#include <QStringList>

namespace monkey {

struct ScriptContext {
    QStringList tagNosOfType; // the tag type's numbers in the project, for renumbers that collide
    QStringList allTagNos;
};

QJsonArray randomScript(Rng &rng, const DialogMap &dialog, const ScriptContext &context);

} // namespace monkey
