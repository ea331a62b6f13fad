#pragma once
// What the project holds about a component besides its data list: the documents linked to it and the
// relationship rows that name it, as the dialogs write them.
#include <ComponentDialogs/host/projectdb.h>

#include <QList>
#include <QString>

namespace browser {

struct ProjectRow {
    QString group; // "Documents", "Streams" (process lines only) or "Relationships" (English; the window translates it)
    QString text;  // one line: "D0001  P&ID Feed and Pumping", "type 2: 4-P-1001-CS1 -> 4-P-1001-CS1/R1"
};

// In the order the project keeps them; a table that cannot be read gives a row that says so.
QList<ProjectRow> projectRowsOf(host::ProjectDB &db, const QString &keytag);

} // namespace browser
