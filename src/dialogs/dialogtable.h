#pragma once
// The dialogs the dispatcher knows, in the order their names are compared, and the one dialog object of
// each, created on first use.
#include "core/dialogentry.h"
#include "forms/form.h"

#include <QString>
#include <QVector>

namespace ZodeUtil {

// Every dialog of the library, in comparison order (also the order in which every dialog is preloaded); the
// host names each by its class name in upper case.
const QVector<DialogEntry> &dialogTable();
// The entry whose name equals the upper-cased name; nullptr otherwise. Dialogs added with addDialog come
// before the built-in ones.
const DialogEntry *findDialog(const QString &dialogName);
// Puts a dialog under a name of its own, in front of the built-in table, until the library state is reset:
// a dialog for a test (one that vetoes its display, one with a stream list) or one that stands in for a
// built-in dialog of the same name. A later entry of the same name replaces it.
void addDialog(DialogEntry entry);
// The dialog object of an entry; the first use creates it, which runs its creation step once.
forms::Form &dialogObject(const DialogEntry &entry);

} // namespace ZodeUtil
