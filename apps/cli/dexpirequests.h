#pragma once
// The DEXPI exchange as serve requests: exportDexpi writes the project's components to a file (or answers
// with the XML text), importDexpi reads a file (or the XML text) and answers with what it added, changed,
// left and skipped.
#include "hostkit/projectdb.h"

#include <QJsonObject>

namespace cli {

// {"file": PATH or none, "tagTypes": [...]}: {"ok", "components", "file"} or {"ok", "components", "xml"}.
QJsonObject exportDexpi(hostkit::ProjectDatabase &db, const QJsonObject &request);
// {"file": PATH | "xml": TEXT, "dryRun": bool}: {"ok", "written", "added", "changed", "left", "entries",
// "skipped"}, or {"ok": false, "error"} with nothing written.
QJsonObject importDexpi(hostkit::ProjectDatabase &db, const QJsonObject &request);

} // namespace cli
