#pragma once
// The host's side of an edit: the data list it builds from a component's stored record, and the write-back
// of an edited data list. A component's record is its tag register row, its row in `component`, its fields
// by name (`component_field`) and its links (`component_link`): nozzles hang under their equipment, runs
// under their process line, instruments and valves name the runs they sit on, runs their to/from
// connections.
#include "host/variables.h"
#include "hostkit/projectdb.h"

#include <QList>
#include <QString>

namespace hostkit {

struct ComponentRow {
    QString keytag;
    QString tagType;
    QString tagNo;
    QString description;
    QString parentKeytag;
};

// The components of the project, in the order they were placed.
QList<ComponentRow> listComponents(ProjectDatabase &db);
// The rows as aligned text columns with a heading (tag type, tag number, description).
QString listingText(const QList<ComponentRow> &rows);

// The data list the host hands over for one component: "KEYTAG" first, "TAG_NO" ("#TAG_NO" when read-only),
// "Proj_stat", the stored fields ("#" for read-only ones), the nested entries (NOZKEY|, RUN_ID|, NEQUIP|),
// "TAG_CODE", "PREV_TAG" (the stored previous tag number, if any) and last "^TAG_TYPE". Null (with *error set) for an unknown keytag.
host::VariablesPtr buildDataList(ProjectDatabase &db, const QString &keytag, QString *error = nullptr);

// Writes an edited data list back: fields by name, the tag number and tag code into the tag register, the
// project status, the nested nozzle and run entries into their own components, to/from directions into the
// run's links. Read-only ("#") items, ERRORMESSAGE, PREV_TAG, ^TAG_TYPE and document entries are not
// written. All in one transaction: on any failure nothing is written and *error says why.
bool storeDataList(ProjectDatabase &db, const QString &keytag, const host::VariablesPtr &list, QString *error);

} // namespace hostkit
