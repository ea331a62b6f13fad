#include "hostkit/register.h"

#include "automation/registry.h"
#include "host/progids.h"
#include "hostkit/variables.h"

namespace hostkit {

void registerComponents()
{
    auto &r = automation::Registry::instance();
    r.add(host::progid::Variables, [] { return newVariables(); });
}

} // namespace hostkit
