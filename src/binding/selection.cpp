// List selection write-back: the row the user picks makes its entry the current one.
#include "binding/binding.h"

#include "automation/resume.h"
#include "binding/kinds.h"
#include "binding/protocolitems.h"
#include "binding/selections.h"
#include "core/state.h"

namespace ZodeUtil {

using namespace kinds;

// No caller passes a parent field name or reads the third text; the selection is always made among the
// entries at the top of the data list.
void SelectListEntry(const QString &fieldName, const QString &, const QString &, int16_t rowIndex)
{
    auto &load = state().load;
    if (fieldName.toUpper() == items::RUN_ID && load.ToFromList) load.ToFromList->clear();

    const host::ItemPtr selection = selections::find(fieldName);
    if (!load.CurrentDataList || !load.LoadedDialog) throw automation::AutomationError::notSet();
    forms::Form &dialog = *load.LoadedDialog;

    int counter = 0;
    for (const host::ItemPtr &item : ItemsOf(load.CurrentDataList)) {
        if (!IsNestedEntry(item) || FieldNameOf(item->name()).compare(fieldName, Qt::CaseInsensitive) != 0) continue;
        if (counter++ != rowIndex) continue;

        const host::VariablesPtr entry = NestedListOf(item);
        if (selection) selection->setValue(automation::Variant(entry));
        // The rows this load chooses raise no Click: its handler would come back here for the same entry.
        struct Selecting {
            int &depth;
            explicit Selecting(int &d) : depth(++d) {}
            ~Selecting() { --depth; }
        } selecting(load.SelectingEntry);
        // Only the lists of the entry's own nested fields are emptied below; the rows of entries nested
        // deeper are still there from the load, and adding them again would show them twice.
        load.FillLists = false;
        const QList<host::ItemPtr> fields = entry->items();
        for (const host::ItemPtr &field : fields)
            if (IsNestedEntry(field)) ClearNestedFields(field, dialog);
        // Field by field, as the load does: one value a control cannot take costs that field alone.
        for (const host::ItemPtr &field : fields) {
            LoadItemOrSkip(field, dialog);
            if (!IsNestedEntry(field)) continue;
            bool registered = false;
            if (!automation::step([&] { registered = LoadNestedList(field, dialog, false); }))
                load.UnloadedItems.insert(field.get());
            if (registered)
                for (const host::ItemPtr &own : ItemsOf(NestedListOf(field))) LoadItemOrSkip(own, dialog);
        }
    }
}

void ClearNestedFields(const host::ItemPtr &entry, forms::Form &dialog)
{
    for (const host::ItemPtr &field : ItemsOf(NestedListOf(entry))) {
        for (forms::Control *control : ControlsOfField(dialog, FieldNameOf(field->name()))) {
            if (isLabel(*control))
                control->setCaption(QString());
            else if (isListBox(*control) || isComboBox(*control))
                control->clear();
        }
    }
}

} // namespace ZodeUtil
