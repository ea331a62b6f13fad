#pragma once
// One dialog the dispatcher knows: the name the host uses, the class and how to create its object.
#include "automation/error.h"
#include "forms/form.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>

namespace ZodeUtil {

using DialogFactory = std::function<std::shared_ptr<forms::Form>()>;

struct DialogEntry {
    // Every name the dispatcher knows opens a dialog: an entry without a factory is an invalid call.
    DialogEntry(const QString &name, QString dialogClass, DialogFactory factory)
        : dialogName(name.toUpper()), className(std::move(dialogClass)), create(std::move(factory))
    {
        if (!create) throw automation::AutomationError::invalidCall();
    }

    QString dialogName;   // upper case, as the host names it
    QString className;    // the dialog class, "Qm_EqPmp"
    DialogFactory create; // creates the one dialog object of the class
};

} // namespace ZodeUtil
