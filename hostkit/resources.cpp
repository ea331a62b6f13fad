#include "hostkit/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function at global scope, so it is called from here.
static void initHostKitResources() { Q_INIT_RESOURCE(hostkit); }

namespace hostkit {

void useResources()
{
    static const bool registered = (initHostKitResources(), true);
    Q_UNUSED(registered);
}

} // namespace hostkit
