/*
 * Passes each call on to the library's own accessor and returns its window as a plain form.
 */
#include "driver/windows.h"

#include "links/frmselectdocfromreg.h"
#include "streams/frmstreammanager.h"

namespace driver {

forms::Form &streamManager() { return ZodeUtil::streamManager(); }

forms::Form &documentRegister() { return ZodeUtil::selectDocFromReg(); }

} // namespace driver
