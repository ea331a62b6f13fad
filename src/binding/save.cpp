// Saving a dialog into the data list; emptying it when the user leaves without OK.
#include "binding/binding.h"

#include "binding/kinds.h"
#include "binding/selections.h"
#include "entry/state.h"
#include "links/relationships.h"
#include "links/sql.h"

namespace ZodeUtil {

namespace {

QString keytagOf(const host::VariablesPtr &list)
{
    for (const host::ItemPtr &item : list->items())
        if (FieldNameOf(item->name()).toUpper() == QLatin1String("KEYTAG"))
            return item->value().isNull() ? QString() : item->value().toText();
    return QString();
}

void updateTagCode(const QString &tagCode, const QString &keytag)
{
    const host::ProjectDBPtr db = state().entry.CurrentProjDb;
    if (!db) throw automation::AutomationError::notSet();
    const host::TagNumberObjectPtr tagObject = db->TagObject();
    if (!tagObject) throw automation::AutomationError::notSet();
    const QString table = tagObject->tagreg_tab();
    if (!IsPlainIdentifier(table))
        throw automation::AutomationError(automation::ErrInvalidProcedureCall,
                                          QStringLiteral("The tag register table name '%1' is not a plain identifier").arg(table));
    db->ExecuteSQL(QStringLiteral("update %1 set TAG_CODE = %2 where Keytag = %3")
                       .arg(table, SqlText(tagCode), SqlText(keytag)));
}

// One pass over a list. Only the outermost pass records relationship instances (they belong to the
// component itself) and clears the tag-change state, so a "PREV_TAG" after a nested entry is still filled.
void savePass(forms::Form &dialog, const host::VariablesPtr &list, bool outermost)
{
    if (!list) throw automation::AutomationError::notSet();
    auto &tags = state().tags;
    const QString keytag = keytagOf(list);
    if (outermost && tags.TagNoChanged && state().entry.CurrentTagType.toUpper() == QLatin1String("QM_PROCESS"))
        WriteRelationshipInstances(keytag);

    const QList<forms::Control *> controls = dialog.controls();
    for (const host::ItemPtr &item : list->items()) {
        const QString fieldName = FieldNameOf(item->name());
        if (IsNestedEntry(item)) {
            const host::ItemPtr selection = selections::find(fieldName);
            const host::VariablesPtr entry = NestedListOf(item);
            if (selection && selection->value().isObject() && selection->value().toObject() == entry)
                savePass(dialog, entry, false);
        } else if (fieldName == QLatin1String("TAG_CODE")) {
            const automation::Variant value = item->value();
            updateTagCode(value.isNull() ? QString() : value.toText(), keytag);
        } else if (fieldName == QLatin1String("PREV_TAG")) {
            if (!tags.PreviousTagNo.isEmpty() && tags.TagNoChanged) item->setValue(tags.PreviousTagNo);
        } else {
            for (forms::Control *control : controls)
                if (kinds::isTextBox(*control) && control->name().compare(fieldName, Qt::CaseInsensitive) == 0)
                    item->setValue(control->text());
        }
    }

    if (outermost) {
        tags.PreviousTagNo.clear();
        tags.TagNoChanged = false;
    }
}

} // namespace

void SaveDialog(forms::Form &dialog, const host::ItemPtr &entry)
{
    savePass(dialog, entry ? NestedListOf(entry) : state().load.CurrentDataList, true);
}

void EmptyDataList()
{
    // A tag change of a display left without OK must not reach the save of a later edit call.
    state().tags.TagNoChanged = false;
    state().tags.PreviousTagNo.clear();

    const host::VariablesPtr list = state().load.CurrentDataList;
    if (!list) return;
    for (int32_t count = list->count(); count > 0;) {
        list->remove(1);
        const int32_t left = list->count();
        if (left >= count)
            throw automation::AutomationError(automation::ErrHostCallFailed,
                                              QStringLiteral("The data list did not remove its first item"));
        count = left;
    }
}

void ReleaseSelections() { state().load.ListSelections.reset(); }

} // namespace ZodeUtil
