/*
 * Keeps one process-wide table of factories by ProgID and makes objects from it. A factory must be
 * added before createObject() asks for it; an unknown ProgID or a failing factory ends in the same
 * error number.
 */
#include "automation/registry.h"

#include "automation/error.h"

namespace automation {

Registry &Registry::instance()
{
    static Registry registry;
    return registry;
}

// Upper-casing here and in each lookup makes ProgIDs case-insensitive; adding one again replaces
// its factory.
void Registry::add(const QString &progId, Factory factory) { factories_.insert(progId.toUpper(), std::move(factory)); }

void Registry::remove(const QString &progId) { factories_.remove(progId.toUpper()); }

bool Registry::contains(const QString &progId) const { return factories_.contains(progId.toUpper()); }

ObjectPtr Registry::create(const QString &progId) const
{
    const auto it = factories_.constFind(progId.toUpper());
    const QString cannot = QStringLiteral("ActiveX component can't create object: %1").arg(progId);
    if (it == factories_.constEnd()) throw AutomationError(ErrCannotCreateObject, cannot);
    ObjectPtr object;
    try {
        object = (*it)();
    } catch (const AutomationError &e) {
        // The factory's own number gives way to 429 and only its description survives, in
        // brackets. This handler must precede the std::exception one, which would match too.
        throw AutomationError(ErrCannotCreateObject,
                              cannot + QStringLiteral(" (") + e.description() + QLatin1Char(')'));
    } catch (const std::exception &e) {
        throw AutomationError(ErrCannotCreateObject,
                              cannot + QStringLiteral(" (") + QString::fromUtf8(e.what()) + QLatin1Char(')'));
    }
    if (!object) throw AutomationError(ErrCannotCreateObject, cannot);
    return object;
}

ObjectPtr createObject(const QString &progId) { return Registry::instance().create(progId); }

} // namespace automation
