#pragma once
// A tag type's components as the grid shows them, read in a few statements rather than one data list
// per component.
#include "gridcolumns.h"

#include "hostkit/projectdb.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace browser {

struct GridRow {
    QString keytag;
    QStringList values;   // by column
    QList<bool> readOnly; // by column: the component holds the item read-only ("#")
};

struct GridRead {
    QSet<QString> fields; // the upper-cased field names the type's components hold
    QList<GridRow> rows;  // in the order the components were placed
    QString error;        // why nothing could be read
};

// The tag type's components; `columnsFor` gives the columns from the field names the components hold.
GridRead readGridRows(hostkit::ProjectDatabase &db, const QString &tagType,
                      const std::function<QList<GridColumn>(const QSet<QString> &)> &columnsFor,
                      QList<GridColumn> *columns);

} // namespace browser
