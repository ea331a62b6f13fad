#pragma once
// The project databases that are open in this process, by project id. Host services that are handed
// only a project id (the tag picker) find the project's database here. A project database registers
// itself when its Init succeeds and unregisters when it closes or is destroyed.
#include <ComponentDialogs/host/projectdb.h>

#include <QString>

namespace hostkit {

void registerOpenProject(const QString &projectId, host::ProjectDB *db);
// Forgets the database under every id it was registered with.
void unregisterOpenProject(host::ProjectDB *db);
// The database opened last for that id (without regard to case); nullptr when none is open.
host::ProjectDB *findOpenProject(const QString &projectId);

} // namespace hostkit
