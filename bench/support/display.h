#pragma once
// One display from call to close, timed the same way for the library and for its twin: the clock runs from
// the call until the window has had its first paint, was closed, and its widgets are gone.
#include "twin.h"

#include "host/variables.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>

class ComponentDialogs;

namespace bench {

// Watches for the first paint of the next top-level dialog; two event-loop rounds later (the library's own
// first-paint work runs in the first of them) it runs the closing action on that window.
class FirstPaintCloser : public QObject {
public:
    explicit FirstPaintCloser(std::function<void(QWidget *)> close);
    ~FirstPaintCloser() override;
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(QWidget *)> close_;
    bool painted_ = false;
};

// How the library's display ends: the Cancel button, or OK (which saves the data list).
enum class Close { Cancel, Ok };

struct LibraryDisplay {
    double ms = 0;      // call to return, widgets destroyed
    double closeMs = 0; // the click on OK or Cancel alone (its handler's work: the save, or emptying the list)
    bool result = false;
    DialogContent content; // what the dialog showed, when asked for
    QImage image;          // the window as painted, when asked for
};

// What a person does between the first paint and the close (bring a tab to the front); empty for nothing.
using LibraryAction = std::function<void(forms::Form &)>;
using TwinAction = std::function<void(QDialog &)>;

// Edits the list in the dialog of the tag type and closes it at its first paint, after the action.
LibraryDisplay openLibrary(ComponentDialogs &dialogs, const QString &tagType, host::VariablesPtr list,
                           Close close = Close::Cancel, bool capture = false, const LibraryAction &action = {});

struct TwinDisplay {
    double ms = 0;
    double closeMs = 0; // OK: every text box's text read into a plain list of pairs, then hidden
};

class ProjectReads;

// Builds, shows modally and closes the twin at its first paint. With reads, the twin first reads those rows
// from the project and lists them where the dialog did.
TwinDisplay openTwin(const forms::FormDef &def, const forms::ControlTable &table, const DialogContent &content,
                     Close close = Close::Cancel, QImage *image = nullptr, const TwinAction &action = {},
                     const ProjectReads *reads = nullptr);

// The actions of both that bring the tab of that caption to the front and paint it.
LibraryAction libraryTab(const QString &caption);
TwinAction twinTab(const QString &caption);

// Deferred deletions run now, so that a closed window's widgets are gone inside the measured time.
void flushDeletions();

} // namespace bench
