/*
 * Looks up a field's selection item in one list held in the shared load state.
 */
#include "binding/selections.h"

#include "automation/error.h"
#include "automation/registry.h"
#include "binding/binding.h"
#include "core/state.h"
#include "host/progids.h"

namespace ZodeUtil::selections {

host::VariablesPtr list()
{
    auto &selections = state().load.ListSelections;
    if (!selections) {
        // Creation that fails raises before the state is assigned, so the next call tries again.
        auto created = std::dynamic_pointer_cast<host::Variables>(automation::createObject(host::progid::Variables));
        if (!created) throw automation::AutomationError::notSupported();
        selections = created;
    }
    return selections;
}

// Only the item's name is stripped: "#RUN_ID|2" matches "run_id", while fieldName must come
// without prefix or suffix.
host::ItemPtr find(const QString &fieldName)
{
    for (const host::ItemPtr &item : ItemsOf(list()))
        if (FieldNameOf(item->name()).compare(fieldName, Qt::CaseInsensitive) == 0) return item;
    return nullptr;
}

} // namespace ZodeUtil::selections
