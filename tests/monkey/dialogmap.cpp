/*
 * Turns snapshots from serve into maps of a dialog's controls and finds out what its buttons lead
 * to. A probe sends init, then an edit that only takes a snapshot, then one edit for each button
 * it tries, with the script tab, click, snapshot. The transcript of each press is read for
 * prompts, message boxes and a form other than the main one. One snapshot reader serves the main
 * form and the nested ones, and the control names of both end up in a single sorted list.
 */
#include "dialogmap.h"

#include "serveprocess.h"

#include <QSet>

namespace monkey {

namespace {

// Kept in lower case because closes() lowers the name before looking it up: "CmdOK" becomes
// "cmdok" and is found. An entry with a capital in it would never match.
const QSet<QString> Closers{QStringLiteral("btnok"),     QStringLiteral("btncancel"), QStringLiteral("cmdok"),
                            QStringLiteral("cmdcancel"), QStringLiteral("okbutton"),  QStringLiteral("cancelbutton")};

bool closes(const QString &name) { return Closers.contains(name.toLower()); }

} // namespace

FormMap formFromSnapshot(const QJsonObject &snapshot)
{
    FormMap map;
    map.form = snapshot.value(QStringLiteral("form")).toString();
    // Filled before the second loop, since a control may be listed ahead of its container. Where
    // several controls share a name, the first one listed stands for it.
    QHash<QString, QJsonObject> byName;
    const QJsonArray controls = snapshot.value(QStringLiteral("controls")).toArray();
    for (const QJsonValue &v : controls) {
        const QJsonObject c = v.toObject();
        if (!byName.contains(c.value(QStringLiteral("name")).toString()))
            byName.insert(c.value(QStringLiteral("name")).toString(), c);
    }
    for (const QJsonValue &v : controls) {
        const QJsonObject c = v.toObject();
        ControlInfo info;
        info.name = c.value(QStringLiteral("name")).toString();
        info.index = c.value(QStringLiteral("index")).toInt(-1);
        info.kind = c.value(QStringLiteral("kind")).toString();
        info.enabled = c.value(QStringLiteral("enabled")).toBool(true);
        info.visible = c.value(QStringLiteral("visible")).toBool(true);
        // Up the containers to the tab control the control stands on.
        QJsonObject at = c;
        // The cap of eight levels ends the walk should containers name each other in a circle. A
        // container that the snapshot lacks gives an empty object, whose own container is empty,
        // so the next round stops.
        for (int depth = 0; depth < 8; ++depth) {
            const QString container = at.value(QStringLiteral("container")).toString();
            if (container.isEmpty()) break;
            const QJsonObject holder = byName.value(container);
            if (holder.value(QStringLiteral("kind")).toString() == QLatin1String("SSTab")) {
                info.tabControl = container;
                // The page comes from the control directly on the tab control, which need not be
                // the one being described. For a button in Frame1 on SSTab1, the first round moves
                // up to Frame1 and the second reads Frame1's "tab".
                info.tab = at.value(QStringLiteral("tab")).toInt(-1);
                break;
            }
            at = holder;
        }
        for (const QJsonValue &entry : c.value(QStringLiteral("list")).toArray()) info.list << entry.toString();
        info.rows = c.contains(QStringLiteral("rows")) ? int(c.value(QStringLiteral("rows")).toArray().size())
                                                       : int(info.list.size());
        if (info.kind == QLatin1String("SSTab")) {
            map.tabCounts.insert(info.name, int(c.value(QStringLiteral("tabs")).toArray().size()));
            map.initialTab.insert(info.name, c.value(QStringLiteral("tab")).toInt(0));
        }
        map.controls << info;
    }
    return map;
}

QJsonArray tabStepsFor(const ControlInfo &c)
{
    // Both parts must be known to name a page. Otherwise the result is an empty array, which
    // callers can extend with their own steps as it is.
    if (c.tabControl.isEmpty() || c.tab < 0) return {};
    return QJsonArray{QJsonObject{{QStringLiteral("tab"), c.tab}, {QStringLiteral("control"), c.tabControl}}};
}

DialogMap probeDialog(ServeProcess &serve, const QString &projectFolder, const QString &tagType,
                      const QJsonArray &dataList)
{
    DialogMap map;
    map.tagType = tagType;
    const Answer init = serve.request(
        QJsonObject{{QStringLiteral("request"), QStringLiteral("init")}, {QStringLiteral("project"), projectFolder}});
    if (init.outcome != Answer::Outcome::Answered || !init.response.value(QStringLiteral("ok")).toBool()) {
        map.error = QStringLiteral("init failed: ") + init.problem;
        return map;
    }
    const Answer opened = serve.request(editRequest(
        tagType, dataList, QJsonArray{QJsonObject{{QStringLiteral("snapshot"), QStringLiteral("opened")}}}));
    // Reading this ahead of the outcome check does no harm: a missing level of the JSON gives an
    // empty object.
    const QJsonObject snapshot = opened.response.value(QStringLiteral("transcript"))
                                     .toObject()
                                     .value(QStringLiteral("snapshots"))
                                     .toObject()
                                     .value(QStringLiteral("opened"))
                                     .toObject();
    if (opened.outcome != Answer::Outcome::Answered) {
        map.error = QStringLiteral("%1 did not open: %2").arg(tagType, opened.problem);
        return map;
    }
    // A dialog that only says something and shows no window has no controls to act on; the sessions
    // still hand it data lists and answer its message.
    if (snapshot.isEmpty()) return map;
    map.main = formFromSnapshot(snapshot);
    QSet<QString> names;
    for (const ControlInfo &c : map.main.controls) names.insert(c.name);
    for (const ControlInfo &c : map.main.controls) {
        if (c.kind != QLatin1String("CommandButton") || closes(c.name)
            || c.name.compare(QLatin1String("btnHelp"), Qt::CaseInsensitive) == 0)
            continue;
        QJsonObject click{{QStringLiteral("click"), c.name}};
        if (c.index >= 0) click.insert(QStringLiteral("index"), c.index);
        // The page is selected before the click, and the snapshot comes last so that it shows what
        // the click brought up.
        QJsonArray script = tabStepsFor(c);
        script << click << QJsonObject{{QStringLiteral("snapshot"), QStringLiteral("after")}};
        // Each press is an edit of its own with the same data list, but the folder is not copied
        // again in between. Pass a copy that may be changed.
        const Answer pressed = serve.request(editRequest(tagType, dataList, script));
        ButtonEffect effect;
        const QJsonObject transcript = pressed.response.value(QStringLiteral("transcript")).toObject();
        for (const QJsonValue &m : transcript.value(QStringLiteral("messages")).toArray()) {
            const QJsonObject message = m.toObject();
            if (message.value(QStringLiteral("what")).toString() == QLatin1String("prompt")) {
                const QJsonObject request = message.value(QStringLiteral("request")).toObject();
                const QString kind = message.value(QStringLiteral("kind")).toString();
                effect.prompts << kind;
                // A picker's tags come either as objects with a "tagno" or as plain strings; both
                // end up as strings.
                for (const QJsonValue &t : request.value(QStringLiteral("tags")).toArray())
                    effect.offered << (t.isObject() ? t.toObject().value(QStringLiteral("tagno")).toString()
                                                    : t.toString());
            } else if (message.contains(QStringLiteral("style"))) {
                ++effect.boxes;
            }
        }
        const QJsonObject after =
            transcript.value(QStringLiteral("snapshots")).toObject().value(QStringLiteral("after")).toObject();
        const QString form = after.value(QStringLiteral("form")).toString();
        if (!form.isEmpty() && form != map.main.form) {
            effect.subForm = form;
            // Several buttons can open the same form. The first snapshot of it is kept, and later
            // buttons only refer to it by name.
            if (!map.subForms.contains(form)) {
                map.subForms.insert(form, formFromSnapshot(after));
                for (const ControlInfo &s : map.subForms.value(form).controls) names.insert(s.name);
            }
        }
        map.buttons.insert(c.key(), effect);
    }
    // The order of a QSet can differ from process to process. Sorting makes a random pick from
    // these names repeatable for a given seed.
    map.controlNames = QStringList(names.begin(), names.end());
    map.controlNames.sort();
    return map;
}

} // namespace monkey
