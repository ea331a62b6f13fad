#pragma once
// The grid's columns for a tag type: the fields its dialog shows that the type's components hold, with
// the caption, the limit, the choices and the read-only state the dialog gives them.
#include "hostkit/projectdb.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace browser {

struct GridColumn {
    QString item;            // the data list item ("TAG_NO", "Proj_stat", "Edesc")
    QString caption;         // as the dialog shows it, in the host language
    int maxLength = 0;       // 0: no limit
    bool readOnly = false;   // the dialog shows it and never edits it
    bool choiceOnly = false; // only `choices` (or the value the component holds) may be chosen
    bool multiLine = false;  // takes line breaks
    bool offersChoices = false;
    QStringList choices;
};

// The columns of the dialog of that name, in the dialog's order (the tag frame first), of the items in
// `stored` (upper-cased field names the type's components hold); the tag number and status always.
QList<GridColumn> gridColumnsOf(hostkit::ProjectDatabase &db, const QString &dialogName, const QSet<QString> &stored);

} // namespace browser
