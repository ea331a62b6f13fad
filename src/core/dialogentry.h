#pragma once
// One dialog the dispatcher knows: the name the host uses, the class and how to create its object.
#include "forms/form.h"

#include <QString>
#include <functional>
#include <memory>

namespace ZodeUtil {

struct DialogEntry {
    QString dialogName;                                   // upper case, as the host names it
    QString className;                                    // the dialog class, "Qm_EqPmp"
    std::function<std::shared_ptr<forms::Form>()> create; // empty while the dialog is not built
};

} // namespace ZodeUtil
