/*
 * Edits several data lists in one dialog on behalf of a JSON request and answers with a JSON
 * object. The lists are read from the project for the components in "tagNos", or taken from
 * "dataLists" in the request. Once the request has been checked, a script or a person works the
 * dialog and the lists go into the answer. With "store", the project's components are written back
 * after an OK, together with copies taken before the edit.
 */
#include "editmany.h"

#include "hostrequests.h"

#include "driver/datalistjson.h"
#include "driver/scriptjson.h"
#include "driver/session.h"
#include "hostkit/itemvalues.h"

#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/entry/componentdialogs.h>

#include <QJsonArray>

namespace cli {

namespace {

QJsonObject failure(const QString &error)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

// The first item of that name decides, in upper or lower case; without one the result is an empty
// text.
QString tagTypeOf(const host::Variables &list)
{
    for (const host::ItemPtr &item : list.items())
        if (item->name().compare(QLatin1String("^TAG_TYPE"), Qt::CaseInsensitive) == 0) return item->value().toTextOr();
    return {};
}

} // namespace

// command is put in front of the error texts. nobodySees is empty when a person can see a dialog;
// otherwise it holds the words that complete "nobody can see a dialog ...", and then only a
// scripted request is accepted.
QJsonObject editMany(ComponentDialogs &dialogs, hostkit::ProjectDatabase &db, const QJsonObject &request,
                     const QString &nobodySees, const QString &command)
{
    const QString prefix = command + QStringLiteral(": ");
    const QJsonValue typeValue = request.value(QStringLiteral("tagType"));
    // A null is treated like a missing field: both become an empty text below.
    if (!typeValue.isUndefined() && !typeValue.isNull() && !typeValue.isString())
        return failure(prefix + QStringLiteral("\"tagType\" must be a text"));
    QString tagType = typeValue.toString();
    const QJsonValue storeValue = request.value(QStringLiteral("store"));
    if (!storeValue.isUndefined() && !storeValue.isBool())
        return failure(prefix + QStringLiteral("\"store\" must be true or false"));
    const bool storing = storeValue.toBool();
    // The presence of the field decides, not its value, so "tagNos": null takes this branch and is
    // refused as not being an array.
    const bool fromProject = request.contains(QStringLiteral("tagNos"));

    // Every input is read and checked before a dialog shows.
    QVector<host::VariablesPtr> lists;
    QStringList keytags;
    QList<host::VariablesPtr> handedOut;
    if (fromProject) {
        if (request.contains(QStringLiteral("dataLists")))
            return failure(prefix
                           + QStringLiteral("components named by \"tagNos\" take no \"dataLists\"; their data "
                                            "lists are read from the project"));
        const QJsonValue tagNos = request.value(QStringLiteral("tagNos"));
        if (!tagNos.isArray()) return failure(prefix + QStringLiteral("\"tagNos\" must be an array of tag numbers"));
        if (tagNos.toArray().isEmpty())
            return failure(prefix + QStringLiteral("\"tagNos\" is empty; name at least one"));
        for (const QJsonValue &tagNo : tagNos.toArray()) {
            if (!tagNo.isString()) return failure(prefix + QStringLiteral("\"tagNos\" must hold texts"));
            QJsonObject find{{QStringLiteral("tagNo"), tagNo}};
            if (!tagType.isEmpty()) find.insert(QStringLiteral("tagType"), tagType);
            QString error;
            const QString keytag = findComponent(db, find, &error);
            if (keytag.isEmpty()) return failure(prefix + error);
            // The keytags found are compared, not the texts given, so two texts that lead to the
            // same component are refused too.
            if (keytags.contains(keytag))
                return failure(prefix + QStringLiteral("tag number \"%1\" is named twice").arg(tagNo.toString()));
            const host::VariablesPtr list = hostkit::buildDataList(db, keytag, &error);
            if (!list) return failure(prefix + error);
            // keytags, handedOut and lists grow together, so index n means the same component in
            // all three. Storing relies on this.
            keytags << keytag;
            // A deep copy, because the dialog edits the list itself. With shared items the states
            // before and after would be one, and no change could be found.
            handedOut << hostkit::deepCopy(*list);
            lists << list;
        }
        // Without a "tagType" in the request, the first component's type chooses the dialog for
        // all of them.
        if (tagType.isEmpty()) tagType = tagTypeOf(*lists.first());
    } else {
        if (storing) return failure(prefix + QStringLiteral("\"store\" needs the components named by \"tagNos\""));
        if (tagType.isEmpty()) return failure(prefix + QStringLiteral("\"tagType\" is required with \"dataLists\""));
        const QJsonValue given = request.value(QStringLiteral("dataLists"));
        if (!given.isArray()) return failure(prefix + QStringLiteral("\"dataLists\" must be an array of data lists"));
        if (given.toArray().isEmpty())
            return failure(prefix + QStringLiteral("\"dataLists\" is empty; give at least one data list"));
        for (qsizetype n = 0; n < given.toArray().size(); ++n) {
            // Counted from zero, as in the JSON: an error in the second list names dataLists[1].
            const QString where = QStringLiteral("dataLists[%1]").arg(n);
            const QJsonValue list = given.toArray().at(n);
            if (!list.isArray())
                return failure(prefix + QStringLiteral("\"%1\" must be an array of [name, value] pairs").arg(where));
            const driver::DataListRead read = driver::dataListFromPairs(list.toArray(), where);
            if (!read.ok()) return failure(prefix + read.error);
            lists << read.list;
        }
    }
    const QJsonValue scriptValue = request.value(QStringLiteral("script"));
    // A null script means no script, so the request then needs somebody who can see the dialog.
    const bool scripted = !scriptValue.isUndefined() && !scriptValue.isNull();
    QJsonArray steps;
    QString error;
    if (scripted && !driver::scriptFromValue(scriptValue, QStringLiteral("script"), &steps, &error))
        return failure(prefix + error);
    const QString dialogName = dialogs.dialogNameFor(tagType);
    if (!ComponentDialogs::hasDialog(dialogName))
        return failure(
            prefix
            + QStringLiteral("there is no dialog for tag type \"%1\" (dialog name \"%2\")").arg(tagType, dialogName));
    if (!scripted && !nobodySees.isEmpty())
        return failure(prefix + QStringLiteral("nobody can see a dialog %1; give a \"script\"").arg(nobodySees));

    driver::Session session;
    // The transcript goes along with the refusal because the message points to its "errors".
    if (scripted && !session.start(steps)) {
        QJsonObject refused =
            failure(prefix + QStringLiteral("the script was refused; see \"errors\" in the transcript"));
        refused.insert(QStringLiteral("transcript"), session.transcript());
        return refused;
    }
    // It has to exist before the dialog opens, since the writes that failed during the edit are
    // asked of it afterwards.
    hostkit::ProjectDatabase::Edit projectEdit(db);
    bool ok = false;
    try {
        ok = dialogs.EditMany(tagType, lists);
    } catch (const automation::AutomationError &e) {
        session.stop();
        // Bad input the library refused: nothing opened, nothing changed.
        return failure(prefix + e.description());
    }
    if (ok) projectEdit.closedWithOk();
    if (scripted) session.stop();

    // "ok" says whether the request was carried out and "result" whether the dialog ended with OK.
    // A plain Cancel answers with "ok" true and "result" false.
    QJsonObject response{{QStringLiteral("ok"), true}, {QStringLiteral("result"), ok}};
    QJsonArray out;
    try {
        for (const host::VariablesPtr &list : lists) out.append(driver::dataListToJson(*list));
    } catch (const automation::AutomationError &e) {
        return failure(
            prefix + QStringLiteral("a data list that came back cannot be written as JSON: %1").arg(e.description()));
    }
    response.insert(QStringLiteral("dataLists"), out);
    if (scripted) response.insert(QStringLiteral("transcript"), session.transcript());
    if (fromProject) response.insert(QStringLiteral("keytags"), QJsonArray::fromStringList(keytags));

    // These problems do not end the request at once: they block storing and are reported at the
    // end, with the edited lists still in the answer.
    QStringList problems;
    const QStringList writes = projectEdit.failedWrites();
    if (!writes.isEmpty())
        problems << QStringLiteral("a write the dialog made to the project failed: %1")
                        .arg(writes.join(QStringLiteral("; ")));
    if (scripted && !session.succeeded())
        problems << QStringLiteral("the session did not run as written; see \"errors\" in the transcript");

    // Stored only after OK, all in one transaction, and only when the display itself went as written.
    if (storing) {
        // After a Cancel or a problem no store is tried, and the prepared {"ok": false} makes
        // "stored" false. A Cancel alone is still no error.
        const bool storable = ok && problems.isEmpty();
        QJsonObject stored{{QStringLiteral("ok"), false}};
        if (storable) {
            QList<host::VariablesPtr> edited;
            for (const host::VariablesPtr &list : lists) edited << list;
            stored = storeManyEdited(db, keytags, handedOut, edited);
        }
        const bool done = stored.value(QStringLiteral("ok")).toBool();
        response.insert(QStringLiteral("stored"), done);
        if (done) {
            QJsonArray items;
            // One entry for each list, in the same order: storedItems[0] belongs to keytags[0].
            for (int n = 0; n < lists.size(); ++n) items.append(changedItems(*handedOut[n], *lists[n]));
            response.insert(QStringLiteral("storedItems"), items);
            response.insert(QStringLiteral("tokens"), stored.value(QStringLiteral("tokens")));
        } else if (storable) {
            // Only a store that was tried and failed arrives here. problems is empty in that case,
            // so returning early drops no message.
            response.insert(QStringLiteral("ok"), false);
            response.insert(QStringLiteral("error"), prefix + stored.value(QStringLiteral("error")).toString());
            if (stored.contains(QStringLiteral("conflict")))
                response.insert(QStringLiteral("conflict"), stored.value(QStringLiteral("conflict")));
            return response;
        }
    }
    // Only "ok" and "error" are overwritten; the result, the lists and the transcript stay in the
    // answer.
    if (!problems.isEmpty()) {
        response.insert(QStringLiteral("ok"), false);
        response.insert(QStringLiteral("error"), prefix + problems.join(QStringLiteral("; ")));
    }
    return response;
}

} // namespace cli
