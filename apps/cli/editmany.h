#pragma once
// Several components of one tag type edited in one display of their dialog, for serve's editMany request and
// the edit-many command: data lists given, or components of the project read, edited and stored together.
#include "hostkit/projectdb.h"

#include <QJsonObject>
#include <QString>

class ComponentDialogs;

namespace cli {

// {"tagType", "dataLists": [[...], ...]} or {"tagNos": [...] (with "tagType" where numbers repeat),
// "store"}, and "script". Answers {"ok", "result", "dataLists", "transcript"} and, for components of the
// project, "keytags" and, when storing, "stored", "storedItems" (one array a list) and "tokens"; or
// {"ok": false, "error"} (with "conflict" when another program changed a changed item meanwhile). Errors
// start with `command` and ": ". nobodySees: why no person could see a dialog ("" when one can).
QJsonObject editMany(ComponentDialogs &dialogs, hostkit::ProjectDatabase &db, const QJsonObject &request,
                     const QString &nobodySees, const QString &command = QStringLiteral("editMany"));

} // namespace cli
