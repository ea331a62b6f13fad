#pragma once
// A host's own work on the project, without a dialog: the data list of a component and the token that
// guards its store, the store itself, and the listing. serve answers these requests and the get, store
// and list commands print the same objects.
#include "hostkit/componentstore.h"

#include <QJsonArray>
#include <QJsonObject>

namespace cli {

// {"tagNo": T} (with "tagType" when numbers repeat across types) or {"keytag": K}: the component's keytag,
// or empty with *error set.
QString findComponent(hostkit::ProjectDatabase &db, const QJsonObject &request, QString *error);

// The token that lets a later store tell what another program changed meanwhile: the data list handed out,
// as an opaque text.
QString storeToken(const QString &keytag, const host::Variables &handedOut);

// {"ok", "keytag", "tagType", "tagNo", "dataList", "token"}, or {"ok": false, "error"}.
QJsonObject getComponent(hostkit::ProjectDatabase &db, const QJsonObject &request);
// Stores "dataList" against "token": {"ok": true, "keytag", "tagNo", "token"} (the token for a next store),
// or {"ok": false, "error"} and, when another program changed an item of this edit, "conflict".
QJsonObject storeComponent(hostkit::ProjectDatabase &db, const QJsonObject &request);
// Stores an edited list against the one handed out for it: the members store answers with.
QJsonObject storeEdited(hostkit::ProjectDatabase &db, const QString &keytag, const host::Variables &handedOut,
                        const host::Variables &edited);
// Stores several edited lists against those handed out for them, in one transaction: {"ok": true, "keytags",
// "tagNos", "tokens"} (one a list, in order), or {"ok": false, "error"} naming the component and nothing
// stored, with "conflict" as store answers it when another program changed an item of the edit.
QJsonObject storeManyEdited(hostkit::ProjectDatabase &db, const QStringList &keytags,
                            const QList<host::VariablesPtr> &handedOut, const QList<host::VariablesPtr> &edited);
// Stores "dataLists" against "tokens" (one a list, in the same order) in one transaction.
QJsonObject storeComponents(hostkit::ProjectDatabase &db, const QJsonObject &request);
// The items of `edited` whose values differ from those handed out and that a store writes, named as
// shown: "Edesc", "NOZKEY|K000006 Ndirect".
QJsonArray changedItems(const host::Variables &handedOut, const host::Variables &edited);
// {"ok": true, "components": [...]}, filtered by "tagType" and by a "tagNo" pattern (* and ?).
QJsonObject listComponents(hostkit::ProjectDatabase &db, const QJsonObject &request);
// One object per component: keytag, tagType, tagNo, description.
QJsonArray componentsJson(const QList<hostkit::ComponentRow> &rows);
// The rows of that tag type (all when empty) whose number fits the pattern (all when empty).
QList<hostkit::ComponentRow> filteredRows(const QList<hostkit::ComponentRow> &rows, const QString &tagType,
                                          const QString &pattern);

// {"ok": true, "form", "caption", "frameFields", "tabs": [{"caption", "fields": [...]}]} for the dialog of
// that name; empty when there is none. With projectChoices the choice lists' entries come from the
// library's current project.
QJsonObject describeDialog(const QString &dialogName, bool projectChoices = false);

} // namespace cli
