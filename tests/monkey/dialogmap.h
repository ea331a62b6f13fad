#pragma once
// What a person sees of a dialog before acting on it: its controls as a snapshot shows them, and what
// each of its buttons brings up (a host prompt, a message box, a nested form), learnt by pressing each
// once on a copy of the project.
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace monkey {

class ServeProcess;

struct ControlInfo {
    QString name;
    int index = -1;
    QString kind;
    bool enabled = true;
    bool visible = true;
    QString tabControl; // the tab control it stands on, through its frames; "" when on none
    int tab = -1;
    int rows = 0;     // list entries, or grid rows with the heading row
    QStringList list; // a list's or combo box's entries
    QString key() const { return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index); }
};

struct FormMap {
    QString form;
    QList<ControlInfo> controls;
    QHash<QString, int> tabCounts;  // tab control -> number of tabs
    QHash<QString, int> initialTab; // tab control -> the tab in front when it opens
    bool isEmpty() const { return controls.isEmpty(); }
};

FormMap formFromSnapshot(const QJsonObject &snapshot);

// What pressing a button once brought up.
struct ButtonEffect {
    QStringList prompts; // host prompt kinds: "tag-number", "tag-picker", "document-viewer"
    int boxes = 0;       // message boxes
    QString subForm;     // the nested form that came up on top, by name
    QStringList offered; // tag numbers a tag picker offered
};

struct DialogMap {
    QString tagType;
    FormMap main;
    QHash<QString, ButtonEffect> buttons; // by ControlInfo::key()
    QHash<QString, FormMap> subForms;     // by form name
    QStringList controlNames;             // of the dialog and the forms it opens
    QString error;                        // why the dialog could not be looked at
};

// Opens the dialog with the data list (once, then once per button) through serve on the project folder.
DialogMap probeDialog(ServeProcess &serve, const QString &projectFolder, const QString &tagType,
                      const QJsonArray &dataList);

// The steps that bring a control's tab to the front, if it stands on a tab not in front.
QJsonArray tabStepsFor(const ControlInfo &c);

} // namespace monkey
