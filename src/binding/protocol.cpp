/*
 * Casts a form to DialogProtocol at run time and raises notSupported when its class does not
 * derive from it.
 */
#include "binding/protocol.h"

#include "automation/error.h"

namespace ZodeUtil {

DialogProtocol &protocolOf(forms::Form &form)
{
    auto *dialog = dynamic_cast<DialogProtocol *>(&form);
    if (!dialog) throw automation::AutomationError::notSupported();
    return *dialog;
}

} // namespace ZodeUtil
