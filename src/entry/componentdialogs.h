#pragma once
// The host's whole entry to the library: one object, initialised once with the project database, then
// asked for one component dialog per call, by tag type or by dialog name.
#include <ComponentDialogs/automation/object.h>
#include <ComponentDialogs/automation/variant.h>
#include <ComponentDialogs/componentdialogs_export.h>
#include <ComponentDialogs/host/projectdb.h>
#include <ComponentDialogs/host/variables.h>

#include <QString>
#include <QStringList>
#include <QVector>

class COMPONENTDIALOGS_EXPORT ComponentDialogs : public automation::Object {
public:
    static inline const QString ProgId = QStringLiteral("OrvelComponentDialogs.ComponentDialogs");

    // Initialises the host's translator; raises AutomationError when it cannot, and no object exists.
    ComponentDialogs();
    ~ComponentDialogs() override;
    ComponentDialogs(const ComponentDialogs &) = delete;
    ComponentDialogs &operator=(const ComponentDialogs &) = delete;

    QString typeName() const override { return QStringLiteral("ComponentDialogs"); }

    // The project database, or nothing. Setting it changes only this object's initialisation test.
    automation::ObjectPtr projDb() const;
    void setProjDb(automation::ObjectPtr &db);

    // Creates and loads every dialog without showing it; errors pass to the caller. Always Empty.
    automation::Variant LoadAllForms();
    // Edits the data list in the dialog of that name; true when the user pressed OK.
    bool EditByFormName(QString &sFormName, host::VariablesPtr &vDataList);
    // Edits the data list in the dialog of the tag type (upper-cased in place); database errors pass.
    bool EditByTagType(QString &sTagType, host::VariablesPtr &vDataList);
    // Edits several data lists of the tag type (upper-cased in place) in one display of its dialog: a field
    // whose value every list shares shows it; one they do not share shows "(several values)" and keeps each
    // list's own value unless the person changes it. The fields of one component alone (tag number, picked
    // keys, nested lists, documents) are greyed. True when the person pressed OK: then every list has exactly
    // the fields the person changed changed; otherwise no list is touched. No list, a list of another tag
    // type, one without a keytag or two of one component raise AutomationError before anything opens.
    bool EditMany(QString &sTagType, QVector<host::VariablesPtr> &vDataLists);
    // obj: a "ProjectDB" object, or a project name to open; app: the host application's regapp name.
    bool Init(automation::Variant &obj, QString &app);

    // The dialog name EditByTagType looks for: the one the application's view names for the tag type,
    // else the upper-cased tag type itself. Database errors pass.
    QString dialogNameFor(const QString &tagType) const;

    // A field of a dialog and the caption label the dialog shows for it.
    struct FieldLabel {
        QString field; // the data list item the field shows, as the dialog names it ("Edesc")
        QString label; // the caption standing left of the field on its row, without its '&' ("Description")
    };
    // The captioned fields of the dialog of that name (any case), in the dialog's own order; empty for a
    // name no dialog has. The captions are the dialog's English texts; the host translates them as it shows them.
    static QVector<FieldLabel> fieldLabels(const QString &dialogName);

    // A field of a dialog as a host needs it to build a form of its own.
    struct DescribedField {
        QString item;            // the data list item ("Edesc"; a lookup family's hidden field, "Pspec")
        QString label;           // the caption label as the dialog shows it, as fieldLabels gives it; "" for none
        QString kind;            // "text", "multiLineText", "value", "list", "combo", "choice", "lookup", "grid"
        int maxLength = 0;       // text boxes: 0 for no limit
        bool choiceOnly = false; // a drop-down that only offers a choice; its entries come from the project
        bool readOnly = false;   // shown, never edited (a value label, a disabled control)
        // The entries of a choice-only list or a lookup, as the dialog lists them from the project when it
        // opens; hasChoices is false when they were not read (no project asked for, or its fill failed).
        bool hasChoices = false;
        QStringList choices;
    };
    struct DescribedTab {
        QString caption;
        QVector<DescribedField> fields;
    };
    struct DialogDescription {
        QString form;                        // the dialog's name; empty for a name no dialog has
        QString caption;                     // the dialog's English caption
        QVector<DescribedField> frameFields; // above the tabs: the tag frame's or the dialog's own
        QVector<DescribedTab> tabs;          // in order, the documents tab included
    };
    // The tabs and fields of the dialog of that name (any case), read off its control table. With
    // projectChoices the choice-only lists and lookups get their entries from the library's current
    // project (after Init), filled by the dialog's own fills on the dialog loaded unseen.
    static DialogDescription describe(const QString &dialogName, bool projectChoices = false);

    // The dialog names EditByFormName knows, in the order they are compared (the order LoadAllForms loads them).
    static QStringList dialogNames();
    // Whether EditByFormName has a dialog of that name (any case).
    static bool hasDialog(const QString &dialogName);
    // The stream manager on the project, modal, as the process line's Streams button opens it; returns when it
    // has closed. Every change is written to the project at once. The project stays the library's current one.
    static void showStreamManager(const host::ProjectDBPtr &project);
    // Destroys every dialog the library keeps and forgets its state (the current project, the host objects it
    // created). The dialogs are Qt objects: a host calls this while its QApplication still exists.
    static void releaseDialogs();

private:
    QString dialogNameOf(const QString &tagType) const;

    automation::ObjectPtr projDb_;
    QString appName_;
};
