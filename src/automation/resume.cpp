/*
 * Runs a callable, turns an AutomationError into a false return and keeps a copy of the latest
 * one.
 */
#include "automation/resume.h"

#include <QLoggingCategory>
#include <optional>

Q_LOGGING_CATEGORY(lcResume, "automation.resume", QtWarningMsg)

namespace automation {

static std::optional<AutomationError> &dropped()
{
    static std::optional<AutomationError> last;
    return last;
}

// Points into the shared slot: a later drop overwrites it, clearLastDropped() invalidates it.
const AutomationError *lastDropped() { return dropped() ? &*dropped() : nullptr; }
void clearLastDropped() { dropped().reset(); }

bool step(const std::function<void()> &f)
{
    try {
        f();
        return true;
    } catch (const AutomationError &e) {
        dropped() = e;
        qCDebug(lcResume) << "step dropped error" << e.number() << e.description();
        return false;
    }
}

} // namespace automation
