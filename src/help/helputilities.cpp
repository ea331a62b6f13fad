#include "help/helputilities.h"

#include "automation/registry.h"
#include "automation/resume.h"
#include "core/state.h"
#include "forms/platform.h"
#include "host/progids.h"

namespace HelpUtilities {

// The help module keeps its own application object; without one there is no help to show.
static bool haveHelpApp()
{
    auto &app = ZodeUtil::state().help.HelpApp;
    if (!app) {
        automation::step([&] {
            app = std::dynamic_pointer_cast<host::Application>(automation::createObject(host::progid::Application));
        });
    }
    return app != nullptr;
}

// NetworkPath ends with a separator by contract; the path is joined as it stands.
static QString helpFilePath()
{
    return ZodeUtil::state().help.HelpApp->NetworkPath() + QStringLiteral("Help\\") + HelpFileName;
}

void ShowHelpContext(quintptr window, int context)
{
    if (!haveHelpApp()) return;
    if (context != 0)
        forms::HtmlHelp(window, helpFilePath(), forms::HH_HELP_CONTEXT, context);
    else
        ShowHelpFile(window);
}

void ShowHelpFile(quintptr window)
{
    if (!haveHelpApp()) return;
    forms::HtmlHelp(window, helpFilePath(), forms::HH_DISPLAY_TOPIC, 0);
}

} // namespace HelpUtilities
