#pragma once
// One step of a scripted session as read from the script, and the reading of it: the JSON names of the
// actions, the keys a step may press, and the checks that refuse a malformed step before anything runs.
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <Qt>

namespace driver {

// A step as read from the script.
struct Step {
    enum class Action {
        Type,
        TypeCell,
        Click,
        Choose,
        DoubleClick,
        MouseMove,
        Tab,
        Key,
        Close,
        Snapshot,
        Answer,
        Prompt,
        Wait
    };
    Action action = Action::Click;
    QString control;    // the control acted on; for a tab step "" means the form's first tab control
    int index = -1;     // a control array member; -1 takes the first control of the name
    QString text;       // type: the text; key: the key; snapshot: the label; answer: the answer; wait: the form
    int row = -1;       // choose, doubleClick, typeCell
    int column = -1;    // typeCell
    int tab = -1;       // tab by position
    QString tabCaption; // tab by caption
    QJsonObject prompt; // prompt: the answer object
};

// The step's error text, or "" when it is well formed.
QString parseStep(const QJsonValue &value, Step &step);
// Whether the step acts on a form (answers are queued without one).
bool needsForm(Step::Action action);

// A key a "key" step may press.
struct KeyName {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
// The key of that name (without regard to case), or nullptr.
const KeyName *findKey(const QString &name);

} // namespace driver
