/*
 * Puts the host kit's components into the automation registry as factories under their ProgIDs,
 * and then installs the help viewer.
 */
#include "hostkit/register.h"

#include "hostkit/application.h"
#include "hostkit/docviewer.h"
#include "hostkit/helpviewer.h"
#include "hostkit/projectdb.h"
#include "hostkit/resources.h"
#include "hostkit/specserver.h"
#include "hostkit/tagpicker.h"
#include "hostkit/variables.h"

#include <ComponentDialogs/automation/registry.h>
#include <ComponentDialogs/host/progids.h>

namespace hostkit {

void registerComponents()
{
    // Comes first, so that the built-in files are there before a component or the help viewer can
    // ask for them.
    useResources();
    auto &r = automation::Registry::instance();
    r.add(host::progid::Variables, [] { return newVariables(); });
    // Each run of this factory makes a separate ProjectDatabase, which therefore has its own
    // connection.
    r.add(host::progid::ProjectDB, [] { return std::make_shared<ProjectDatabase>(); });
    r.add(host::progid::Application, [] { return newHostApplication(); });
    r.add(host::progid::TagService, [] { return newTagPicker(); });
    r.add(host::progid::DocViewer, [] { return newDocumentViewer(); });
    r.add(host::progid::SpecServer, [] { return newSpecServer(); });
    // Not a component but the platform's help viewer, which the dialogs' help calls reach.
    installHelpViewer();
}

} // namespace hostkit
