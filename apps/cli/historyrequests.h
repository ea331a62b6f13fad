#pragma once
// The project's history through serve and the command line: the changes of a component (or of the whole
// project) and the undo of one stored edit. The history and undo commands print the same objects.
#include "hostkit/history.h"
#include "hostkit/projectdb.h"

#include <QJsonArray>
#include <QJsonObject>

namespace cli {

// {"when", "who", "program", "edit", "keytag", "tagNo", "item", "old", "new"}: old and new with their
// JSON types (a text, a number or null).
QJsonObject changeJson(const hostkit::HistoryChange &change);
QJsonArray changesJson(const QList<hostkit::HistoryChange> &changes);

// The changes a history request asks for; false with *error.
bool historyChanges(hostkit::ProjectDatabase &db, const QJsonObject &request, QList<hostkit::HistoryChange> *changes,
                    QString *error);
// {"tagNo": T} / {"keytag": K} (none: the whole project), optional "since": {"ok": true, "changes": [...]},
// or {"ok": false, "error"}.
QJsonObject historyOf(hostkit::ProjectDatabase &db, const QJsonObject &request);
// {"edit": ID}: {"ok": true, "edit": the undo's own edit id, "restored": n}, or {"ok": false, "error"}.
QJsonObject undoOf(hostkit::ProjectDatabase &db, const QJsonObject &request);

// The changes as text, one line each, the changes of one edit together under a line naming it.
QString historyText(const QList<hostkit::HistoryChange> &changes);

} // namespace cli
