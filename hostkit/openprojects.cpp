/*
 * Keeps one process-wide list of project ids and database pointers, in order of registration.
 * Registering a database again moves its entry to the end, and lookup runs backwards, so the
 * newest match wins. Pointers are not owned: unregister before destroying.
 */
#include "hostkit/openprojects.h"

#include <QList>
#include <QPair>

namespace hostkit {

static QList<QPair<QString, host::ProjectDB *>> &openList()
{
    static QList<QPair<QString, host::ProjectDB *>> list;
    return list;
}

void registerOpenProject(const QString &projectId, host::ProjectDB *db)
{
    if (!db) return;
    auto &list = openList();
    list.removeIf([&](const auto &e) { return e.second == db; });
    list.append({projectId, db});
}

void unregisterOpenProject(host::ProjectDB *db)
{
    openList().removeIf([&](const auto &e) { return e.second == db; });
}

host::ProjectDB *findOpenProject(const QString &projectId)
{
    const auto &list = openList();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (it->first.compare(projectId, Qt::CaseInsensitive) == 0) return it->second;
    return nullptr;
}

} // namespace hostkit
