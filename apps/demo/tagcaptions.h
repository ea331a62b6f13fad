#pragma once
// What a person calls each tag type: the caption the project gives it (pid_tagdef), "Pump" for QM_EQPMP.
#include <ComponentDialogs/host/projectdb.h>

#include <QHash>
#include <QString>

namespace browser {

// Upper-cased tag type -> caption; empty when the definitions cannot be read (the codes then show).
QHash<QString, QString> tagCaptions(host::ProjectDB &db);

} // namespace browser
