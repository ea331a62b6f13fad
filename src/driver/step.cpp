/*
 * Turns one JSON value of a script into a Step, or returns a readable message at the first thing
 * wrong. parseStep finds the single action key in the actionKeys table, lets that row say which
 * other keys may stand beside it, reads the shared numbers, then checks what the action itself
 * needs. Fields the script leaves out keep what the Step came in with, so callers must pass a
 * freshly made one: -1 and empty text are how the checks see that something was not given.
 */
#include "driver/step.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <cmath>

namespace driver {

namespace {

// Error messages list the names in this order. Qt reports Shift+Tab as Key_Backtab, not as Key_Tab
// with Shift, so that row needs its own key code.
const KeyName keyNames[] = {
    {"Enter", Qt::Key_Return, Qt::NoModifier}, {"Esc", Qt::Key_Escape, Qt::NoModifier},
    {"Tab", Qt::Key_Tab, Qt::NoModifier},      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"F2", Qt::Key_F2, Qt::NoModifier},        {"Space", Qt::Key_Space, Qt::NoModifier},
    {"Up", Qt::Key_Up, Qt::NoModifier},        {"Down", Qt::Key_Down, Qt::NoModifier},
};

QString keyList()
{
    QStringList names;
    for (const auto &k : keyNames) names << QLatin1String(k.name);
    return names.join(QStringLiteral(", "));
}

// Script numbers arrive as doubles, so 3 and 3.0 pass while 2.5, -1 and the string "3" do not. The
// limit of 1e9 fits an int, which keeps the toInt calls made after this check exact.
bool isCount(const QJsonValue &v)
{
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    return d >= 0 && d <= 1e9 && std::floor(d) == d;
}

using Action = Step::Action;

struct ActionKey {
    const char *key;
    Action action;
    QSet<QString> extras; // the other keys the step may have
};
const QList<ActionKey> &actionKeys()
{
    // Built on the first call and kept, so parseStep can hold a pointer to a row. The action key's
    // own value is the main operand, such as the control name in {"type": "Name", "text": "x"}.
    static const QList<ActionKey> keys = {
        {"type", Action::Type, {"text", "index"}},
        {"typeCell", Action::TypeCell, {"row", "column", "text", "index"}},
        {"click", Action::Click, {"index"}},
        {"choose", Action::Choose, {"row", "index"}},
        {"doubleClick", Action::DoubleClick, {"row", "index"}},
        {"mouseMove", Action::MouseMove, {"index"}},
        {"tab", Action::Tab, {"control"}},
        {"key", Action::Key, {}},
        {"close", Action::Close, {}},
        {"snapshot", Action::Snapshot, {}},
        {"answer", Action::Answer, {}},
        {"prompt", Action::Prompt, {}},
        {"wait", Action::Wait, {}},
    };
    return keys;
}

} // namespace

const KeyName *findKey(const QString &name)
{
    for (const auto &k : keyNames)
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

QString parseStep(const QJsonValue &value, Step &step)
{
    if (!value.isObject()) return QStringLiteral("a step must be a JSON object");
    const QJsonObject o = value.toObject();
    const ActionKey *found = nullptr;
    // The search goes on after a match, so {"click": "Ok", "wait": "Main"} is refused whichever
    // key the script wrote first.
    for (const auto &a : actionKeys()) {
        if (!o.contains(QLatin1String(a.key))) continue;
        if (found)
            return QStringLiteral("a step does one thing; \"%1\" and \"%2\" are both given")
                .arg(QLatin1String(found->key), QLatin1String(a.key));
        found = &a;
    }
    if (!found) {
        QStringList names;
        for (const auto &a : actionKeys()) names << QLatin1String(a.key);
        return QStringLiteral("no action; a step has one of: %1").arg(names.join(QStringLiteral(", ")));
    }
    const QString key = QLatin1String(found->key);
    // A misspelt or misplaced key is an error and is not ignored: {"click": "Ok", "row": 2} fails
    // because the click row allows index alone.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key() != key && !found->extras.contains(it.key()))
            return QStringLiteral("\"%1\" does not belong in a \"%2\" step").arg(it.key(), key);

    step.action = found->action;
    const QJsonValue v = o.value(key);
    if (o.contains(QStringLiteral("index"))) {
        if (!isCount(o.value(QStringLiteral("index"))))
            return QStringLiteral("\"index\" must be a whole number, 0 or more");
        step.index = o.value(QStringLiteral("index")).toInt();
    }
    if (o.contains(QStringLiteral("row"))) {
        if (!isCount(o.value(QStringLiteral("row"))))
            return QStringLiteral("\"row\" must be a whole number, 0 or more");
        step.row = o.value(QStringLiteral("row")).toInt();
    }
    if (o.contains(QStringLiteral("column"))) {
        if (!isCount(o.value(QStringLiteral("column"))))
            return QStringLiteral("\"column\" must be a whole number, 0 or more");
        step.column = o.value(QStringLiteral("column")).toInt();
    }

    switch (step.action) {
    // A row or column not given is still -1 here, as isCount lets no negative through. TypeCell
    // then shares the text check with Type, and both go on to the control name check.
    case Action::TypeCell:
        if (step.row < 0 || step.column < 0)
            return QStringLiteral("a \"typeCell\" step needs a \"row\" and a \"column\"");
        [[fallthrough]];
    case Action::Type:
        if (!o.value(QStringLiteral("text")).isString())
            return QStringLiteral("a \"%1\" step needs a \"text\" string").arg(key);
        step.text = o.value(QStringLiteral("text")).toString();
        [[fallthrough]];
    case Action::Click:
    case Action::MouseMove:
    case Action::Choose:
    case Action::DoubleClick:
        if (!v.isString() || v.toString().isEmpty()) return QStringLiteral("\"%1\" must name a control").arg(key);
        step.control = v.toString();
        // A doubleClick without a row passes, with row left at -1.
        if (step.action == Action::Choose && step.row < 0) return QStringLiteral("a \"choose\" step needs a \"row\"");
        return QString();
    case Action::Tab:
        // The JSON type decides: 2 is a position, "2" is a caption. A number that is no count,
        // such as -1, is no string either and ends in the error.
        if (isCount(v)) {
            step.tab = v.toInt();
        } else if (v.isString() && !v.toString().isEmpty()) {
            step.tabCaption = v.toString();
        } else {
            return QStringLiteral("\"tab\" must be a tab's position (0 or more) or its caption");
        }
        if (o.contains(QStringLiteral("control"))) {
            if (!o.value(QStringLiteral("control")).isString())
                return QStringLiteral("\"control\" must name a tab control");
            step.control = o.value(QStringLiteral("control")).toString();
        }
        return QString();
    case Action::Key:
        if (!v.isString() || !findKey(v.toString())) return QStringLiteral("\"key\" must be one of: %1").arg(keyList());
        // Keeps the script's spelling, so "f2" stays "f2" and needs findKey again to give its key.
        step.text = v.toString();
        return QString();
    case Action::Close:
        if (v != QJsonValue(true)) return QStringLiteral("\"close\" must be true");
        return QString();
    case Action::Snapshot:
        if (!v.isString() || v.toString().isEmpty()) return QStringLiteral("\"snapshot\" must be a label");
        step.text = v.toString();
        return QString();
    case Action::Answer: {
        static const QStringList answers = {QStringLiteral("OK"), QStringLiteral("Yes"), QStringLiteral("No")};
        // Stores the listed spelling, so "yes" becomes "Yes". Text still empty after the loop
        // means that nothing matched.
        for (const auto &a : answers)
            if (v.isString() && v.toString().compare(a, Qt::CaseInsensitive) == 0) step.text = a;
        if (step.text.isEmpty()) return QStringLiteral("\"answer\" must be \"OK\", \"Yes\" or \"No\"");
        return QString();
    }
    case Action::Prompt:
        if (!v.isObject()) return QStringLiteral("\"prompt\" must be a JSON object, the prompt's answer");
        step.prompt = v.toObject();
        return QString();
    case Action::Wait:
        if (!v.isString() || v.toString().isEmpty()) return QStringLiteral("\"wait\" must be a form's name or caption");
        step.text = v.toString();
        return QString();
    }
    return QString();
}

bool needsForm(Action a) { return a != Action::Answer && a != Action::Prompt; }

} // namespace driver
