#pragma once
// "Errors ignored step by step": each step runs through step(); an AutomationError it raises is dropped
// and the next step runs. Nothing else is caught: a logic error in our own code still surfaces.
#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/componentdialogs_export.h>

#include <QString>
#include <functional>

namespace automation {

// The last error a step dropped (for diagnostics and tests); cleared by clearLastDropped().
COMPONENTDIALOGS_EXPORT const AutomationError *lastDropped();
COMPONENTDIALOGS_EXPORT void clearLastDropped();

// Runs f; returns true when it completed, false when it raised an AutomationError (which is dropped).
COMPONENTDIALOGS_EXPORT bool step(const std::function<void()> &f);

// Runs f and yields its result, or fallback when it raised an AutomationError.
template <class T, class F>
T stepOr(T fallback, F &&f)
{
    T result = fallback;
    step([&] { result = f(); });
    return result;
}

} // namespace automation
