/*
 * Owns the library's single state object and hands out the dialog objects kept in it by class
 * name.
 */
#include "core/state.h"

#include <QCoreApplication>

namespace ZodeUtil {

LibraryState &state()
{
    static LibraryState s;
    return s;
}

// This also drops the kept dialogs, so references from keptDialogObject must not be used
// afterwards.
void resetState() { state() = LibraryState{}; }

forms::Form &keptDialogObject(const QString &className, const std::function<std::shared_ptr<forms::Form>()> &create)
{
    auto &objects = state().dialogs.byClass;
    auto found = objects.constFind(className);
    if (found != objects.constEnd()) return **found;

    // Dialog windows are widgets: they must go while the application object still exists.
    static bool cleanupRegistered = false;
    // Without an application object the flag stays false, and a later first use of another class
    // registers the cleanup.
    if (!cleanupRegistered && QCoreApplication::instance()) {
        qAddPostRoutine([] { state().dialogs.byClass.clear(); });
        cleanupRegistered = true;
    }
    std::shared_ptr<forms::Form> dialog = create();
    objects.insert(className, dialog);
    return *dialog;
}

} // namespace ZodeUtil
