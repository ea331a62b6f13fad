// Tag pickers: a reference to another component, picked from the tag register through the host's
// tag-number service.
#include "tags/tags.h"

#include "automation/error.h"
#include "core/state.h"

namespace ZodeUtil {

// Everything the pick depends on is checked first, so a missing database or tag service raises
// before anything is asked or changed.
void PickTag(const QString &itemName, forms::Control &textBox, const QString &filter)
{
    const host::ProjectDBPtr db = state().entry.CurrentProjDb;
    if (!db) throw automation::AutomationError::notSet();
    const QString projectId = db->ID();

    const host::TagServicePtr service = state().dispatch.TagService;
    if (!service) throw automation::AutomationError::notSet();
    // The service gets a copy, so the caller's filter stays as it was.
    QString tagNo, keyTag, pattern = filter;
    if (!service->GetTag(projectId, QString(), tagNo, keyTag, QStringLiteral("1038"), 0, pattern)) return;

    textBox.setText(tagNo);
    const host::VariablesPtr list = state().load.CurrentDataList;
    if (!list) throw automation::AutomationError::notSet();
    // Without an item of that name the key is dropped silently and only the text box changes.
    const QString wanted = itemName.toUpper();
    for (const host::ItemPtr &item : list->items()) {
        if (item->name().toUpper() == wanted) {
            item->setValue(keyTag);
            return;
        }
    }
}

} // namespace ZodeUtil
