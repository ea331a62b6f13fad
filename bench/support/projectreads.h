#pragma once
// The rows a dialog reads from the project when it opens: its lookup lists, the spec server's specs, its
// stream lists. Any implementation of such a window has to read them, so its twin reads the same rows
// with plain Qt SQL on the same connection (the statements the dialog's fills run) inside its timed
// display, instead of being handed them.
#include "twin.h"

#include "host/projectdb.h"
#include "host/variables.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace bench {

// Where one read's rows stand in a control's entries.
struct ReadPlace {
    int control = -1; // position in the content
    int at = 0;       // the first of the rows
    int count = 0;    // how many of the shown entries they are (all the rows read at setup)
    int read = -1;    // which read
};

class ProjectReads {
public:
    ProjectReads() = default;
    // The reads of the dialog of that name (none for most dialogs), placed where the content shows their
    // rows. A read whose rows the content does not show as one run stops the program: the twin would
    // then no longer be the dialog's window.
    ProjectReads(const QString &dialogName, host::ProjectDB &project, const DialogContent &content,
                 const host::VariablesPtr &list);
    bool isEmpty() const { return statements_.isEmpty(); }
    // Runs every read and gives, by position in the content, the entries of each control that shows
    // read rows: the content's own entries with the rows just read in their place.
    QHash<int, QStringList> read() const;

private:
    QStringList rows(int read) const;
    QSqlDatabase db_;
    QStringList statements_;
    QStringList columns_;
    QList<ReadPlace> places_;
    QHash<int, QStringList> shown_; // the entries of the controls that hold read rows, as the dialog showed them
};

} // namespace bench
