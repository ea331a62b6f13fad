/*
 * Runs one edit of a data list from start to end: gets the host objects, finds and loads the
 * dialog, fills it, shows it modally and reports whether it closed with OK. The stages reach the
 * dialog through the shared CurrentDialog, so it is set before the first of them and cleared after
 * the last. An error inside a step leaves the later steps to run; errors the caller must hear are
 * held back and thrown once the dialog is unloaded.
 */
#include "entry/dispatcher.h"

#include "automation/registry.h"
#include "automation/resume.h"
#include "binding/binding.h"
#include "binding/protocol.h"
#include "core/state.h"
#include "core/translatemod.h"
#include "dialogs/dialogtable.h"
#include "forms/placement.h"
#include "forms/platform.h"
#include "host/progids.h"
#include "tags/tags.h"

#include <optional>
#include <utility>

namespace ZodeUtil {

using automation::step;

template <class T>
static std::shared_ptr<T> create(const QString &progId)
{
    // The cast gives null both for no object and for one of another type, so callers get a usable
    // object or an error.
    auto object = std::dynamic_pointer_cast<T>(automation::createObject(progId));
    if (!object) throw automation::AutomationError::notSupported();
    return object;
}

void FindToFromList(forms::Form &dialog)
{
    auto &toFrom = state().load.ToFromList;
    // Cleared first, so that a dialog without such a control does not leave the previous dialog's
    // control in the shared state.
    toFrom = nullptr;
    for (forms::Control *control : dialog.controls()) {
        if (control->name() == QLatin1String("ToFromList")) {
            toFrom = control;
            return;
        }
    }
}

// The dialog object behind CurrentDialog; raises like a call on Nothing when there is none.
static forms::Form &current()
{
    forms::Form *dialog = state().dispatch.CurrentDialog;
    if (!dialog) throw automation::AutomationError::notSet();
    return *dialog;
}

bool EditComponent(QString dialogName, host::VariablesPtr &dataList, ComponentDialogs *caller,
                   const std::function<void(forms::Form &)> &beforeShow)
{
    Q_UNUSED(caller);
    auto &dispatch = state().dispatch;

    step([&] {
        // Kept between edits, but the ComponentDialogs destructor drops it, so the next edit makes
        // a new one.
        if (!dispatch.TagService) dispatch.TagService = create<host::TagService>(host::progid::TagService);
    });
    step([&] {
        if (!dispatch.HostApp) dispatch.HostApp = create<host::Application>(host::progid::Application);
    });

    const DialogEntry *entry = findDialog(dialogName);
    // EditByTagType falls back to the tag type itself as the name, so a tag type "PUMP" with
    // neither a view entry nor a dialog ends here, with the message naming PUMP.
    if (!entry) {
        step([&] {
            forms::MsgBox(TranslateMod::Translate(QStringLiteral("Form [")) + dialogName
                              + TranslateMod::Translate(QStringLiteral("] not found.")),
                          forms::vbOKOnly);
        });
        return false;
    }
    step([&] { dispatch.CurrentDialog = &dialogObject(*entry); });

    step([&] {
        if (!dispatch.HostApp) dispatch.HostApp = create<host::Application>(host::progid::Application);
    });
    step([&] {
        if (!dispatch.HostApp) throw automation::AutomationError::notSet();
        dispatch.HostApp->UpdateFonts(current());
    });
    // Touching the controls loads a dialog that the fonts step could not load (no host application).
    step([&] {
        if (!current().isLoaded()) current().load();
    });
    step([&] { FindToFromList(current()); });
    step([&] { LoadDataList(dataList, current()); });
    step([&] { AddTagNumberButton(); });
    step([&] { protocolOf(current()).FillProjectLists(); });
    step([&] { ApplyFieldState(current()); });
    step([&] { ShowErrorMessage(dataList, current()); });
    state().docs.DocListFilled = false;

    // Must come before LocalInitialize: a failure left from an earlier display would otherwise be
    // thrown as this one's.
    step([&] { protocolOf(current()).failure.reset(); });
    bool show = true;
    step([&] { show = protocolOf(current()).LocalInitialize(); });
    std::optional<automation::AutomationError> prepared;
    if (show && beforeShow) {
        // Caught here and not run in a step, because the caller must get this error; the dialog
        // stays unshown but is still unloaded below.
        try {
            beforeShow(current());
        } catch (const automation::AutomationError &e) {
            prepared = e;
            show = false;
        }
    }
    if (show) {
        step([&] { forms::CentreOnScreen(current()); });
        step([&] { current().showModal(); });
    }

    bool result = false;
    step([&] { result = protocolOf(current()).ClosedWithOK; });
    step([&] {
        if (current().isLoaded()) current().unload();
    });
    std::optional<automation::AutomationError> failure;
    step([&] { failure = std::exchange(protocolOf(current()).failure, std::nullopt); });
    // Cleared ahead of both throws, so that no way out from here leaves it set.
    dispatch.CurrentDialog = nullptr;
    if (prepared) throw *prepared;
    if (failure) {
        // Nothing of the display was saved, so its tag-number change must not reach a later save.
        state().tags.TagNoChanged = false;
        state().tags.PreviousTagNo.clear();
        throw *failure;
    }
    return result;
}

} // namespace ZodeUtil
