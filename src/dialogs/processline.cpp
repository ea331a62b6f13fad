// What the process line dialog does beyond the shared handlers: the run switch, which keeps what the
// person typed for a run in that run's entry of the data list; the stream lists and the stream manager.
#include "dialogs/processline.h"

#include "automation/error.h"
#include "binding/binding.h"
#include "binding/kinds.h"
#include "binding/protocolitems.h"
#include "core/state.h"
#include "dialogs/sharedfields.h"
#include "dialogs/standardlayout.h"
#include "streams/frmstreammanager.h"
#include "streams/streamlists.h"

namespace ZodeUtil {

// A run entry is what the run list counts: a nested entry of the field RUN_ID, in any letter case. Counting
// by another rule would put a value typed for the run shown into some other run's entry.
static bool isRunEntry(const host::ItemPtr &item)
{
    return IsNestedEntry(item) && FieldNameOf(item->name()).compare(items::RUN_ID, Qt::CaseInsensitive) == 0;
}

Qm_Process::Qm_Process() : ComponentDialog(declared::Qm_Process())
{
    CurrentRunIndex = -1;
    // The to/from rows carry the direction before a tab and the connected tag after it.
    keepSetting(fields::ToFromList.name, QStringLiteral("tab stop"),
                [](forms::Control &list) { SetListTabStop(list, 24); });
    onClick(fields::RunList.name, [this] { Run_name_Click(); });
    onClick(declared::StreamManagerButton, [this] { btnStreamManager_Click(); });
}

void Qm_Process::Run_name_Click()
{
    forms::Control &runs = at(fields::RunList.name);
    // Only a person's choice saves: while the dialog is prepared none of its controls has the focus, and
    // the fields then hold nothing typed for any run.
    if (activeControl() != nullptr && CurrentRunIndex >= 0) SaveRunFields(CurrentRunIndex);
    const int16_t chosen = automation::toInt16(runs.listIndex());
    SelectListEntry(items::RUN_ID, QString(), QString(), chosen);
    CurrentRunIndex = chosen;
    fillLookupFamilies(true);
}

void Qm_Process::SaveRunFields(int16_t run)
{
    const auto &loaded = state().load.LoadedTexts;
    for (forms::Control *control : controls()) {
        if (!kinds::isTextBox(*control)) continue;
        const forms::Control *container = control->container();
        if (!container || container->name() != layout::MainTabName) continue;
        // A box that still shows what the engine put into it holds nothing typed: storing its text would
        // only turn the run's number into text and its Null into an empty text.
        const auto it = loaded.constFind(control);
        if (it == loaded.constEnd() ? control->text().isEmpty() : *it == control->text()) continue;
        StoreRunField(control->name(), control->text(), run);
    }
}

void Qm_Process::StoreRunField(const QString &fieldName, const QString &text, int16_t run)
{
    const host::VariablesPtr list = state().load.CurrentDataList;
    if (!list) throw automation::AutomationError::notSet();
    int runs = 0;
    for (const host::ItemPtr &item : ItemsOf(list)) {
        if (!isRunEntry(item)) continue;
        if (runs++ != run) continue;
        for (const host::ItemPtr &field : ItemsOf(NestedListOf(item))) {
            if (field->name().compare(fieldName, Qt::CaseInsensitive) != 0) continue;
            field->setValue(automation::Variant(text));
            return;
        }
        return;
    }
}

void Qm_Process::btnStreamManager_Click()
{
    ShowStreamManager();
    // Streams may have come or gone: list them anew, the line's own stream chosen again if it is there.
    FillStreamList(*this);
}

} // namespace ZodeUtil
