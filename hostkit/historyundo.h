#pragma once
// Undoing a stored edit: the old values of its changes put back, as a new edit of its own, in one
// transaction. Refused whole, naming the component and the item, when any of them changed again since.
#include "hostkit/projectdb.h"

#include <QString>

namespace hostkit {

struct UndoResult {
    bool ok = false;
    QString error;    // why nothing was written
    QString edit;     // the edit id the undo was recorded under
    int restored = 0; // changes put back
};

UndoResult undoEdit(ProjectDatabase &db, const QString &editId);

} // namespace hostkit
