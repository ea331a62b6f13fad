#pragma once
// The library's module variables: one struct per owning subsystem, reached through one library-wide
// state object that tests can reset. Nothing else in the library is global.
#include "core/dialogentry.h"
#include "core/preparedqueries.h"
#include "forms/control.h"
#include "forms/form.h"
#include "host/application.h"
#include "host/projectdb.h"
#include "host/variables.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <utility>

namespace ZodeUtil {

// The public class and translation.
struct EntryState {
    host::ProjectDBPtr CurrentProjDb;
    QString CurrentTagType;
    host::ApplicationPtr TranslateApp;
    // The statements of the dialog-name lookup, prepared on the project's connection.
    PreparedQueries DialogLookup;
};

// The dispatcher.
struct DispatchState {
    QPointer<forms::Form> CurrentDialog;
    host::TagServicePtr TagService;
    host::ApplicationPtr HostApp;
};

// Loading a data list into a dialog.
struct LoadState {
    host::VariablesPtr CurrentDataList;
    QPointer<forms::Form> LoadedDialog;
    host::VariablesPtr ListSelections; // created on first use, released by ReleaseSelections
    bool FillLists = false;
    forms::ControlRef ToFromList;
    // The text each text box showed when the engine last filled it (the empty text after clearing): the
    // save writes back only what changed since, so an untouched value comes back exactly as it was loaded.
    QHash<const forms::Control *, QString> LoadedTexts;
    // Items of this display whose value no control could take; the save never writes them back.
    QSet<const host::Item *> UnloadedItems;
    // Above zero while SelectListEntry loads the chosen entry: the rows that load chooses raise no Click,
    // whose handler would select the entry again and load it without end.
    int SelectingEntry = 0;
};

// One display that edits several components at once: the save writes back only what the person changed,
// and nothing that belongs to one component alone.
struct ManyEditState {
    bool Active = false;
    // Whether the save writes a text box back into the shown list.
    std::function<bool(const forms::Control &)> WritesBack;
};

// Tag-number editing.
struct TagState {
    bool TagNoChanged = false;
    QString PreviousTagNo;
};

// Document links.
struct DocLinkState {
    bool DocListFilled = false;
    // The document id the link row of each listed entry holds, as the row holds it (blanks at its ends
    // too), by the entry's nested list: the entry carries the trimmed text, deleting needs the row's own.
    QList<std::pair<std::weak_ptr<host::Variables>, QString>> LinkIds;
};

// Stream and operating-mode lists.
struct StreamListState {
    QStringList StreamKeytags;
    QStringList ModeKeytags;
    bool FillingStreamLists = false;
};

// Lookup-list edit options.
struct EditOptions {
    bool NoEditOfPullDownLists = false;
    bool SpecFieldsInSync = false;
};

// The rows a lookup family of a dialog is filled with while the dialog is prepared for its display (by a
// handler the load runs, then by the dialog's own fill), read once for that window; once the window is up,
// every fill reads the project again.
struct LookupRows {
    QPointer<QWidget> Window;
    QHash<QString, QStringList> Rows; // by family and statement, or family and spec server
};

// Help.
struct HelpState {
    host::ApplicationPtr HelpApp;
};

// The component dialog objects: one per dialog class, created on first use, kept for the life of the
// library (only their windows load and unload per call).
struct DialogObjects {
    QHash<QString, std::shared_ptr<forms::Form>> byClass;
    QVector<DialogEntry> added; // addDialog's entries, looked up before the built-in table
};

struct LibraryState {
    EntryState entry;
    DispatchState dispatch;
    LoadState load;
    ManyEditState many;
    TagState tags;
    DocLinkState docs;
    StreamListState streams;
    EditOptions options;
    LookupRows lookupRows;
    HelpState help;
    DialogObjects dialogs;
};

LibraryState &state();
// Back to the state of a freshly loaded library (tests).
void resetState();

// The one object of a dialog class, created by create on first use and kept in the library state; the
// dialog windows are released while the application object still exists, not at exit.
forms::Form &keptDialogObject(const QString &className, const std::function<std::shared_ptr<forms::Form>()> &create);
template <class Dialog>
Dialog &keptDialog(const QString &className)
{
    return dynamic_cast<Dialog &>(keptDialogObject(className, [] { return std::make_shared<Dialog>(); }));
}

} // namespace ZodeUtil
