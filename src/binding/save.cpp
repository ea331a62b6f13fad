// Saving a dialog into the data list; emptying it when the user leaves without OK.
//
// A save is all or nothing. It first works out what it will write (the items whose text boxes changed,
// "PREV_TAG", the tag codes, the relationship rows of a renumbered line) and makes the checks that can fail;
// then it writes the data list and, in one transaction, the project. When the project refuses, the
// transaction is rolled back and the data list items get their old values again, so that a second OK
// writes every row once and Cancel leaves nothing of this OK behind.
#include "binding/binding.h"

#include "automation/resume.h"

#include "binding/kinds.h"
#include "binding/relationships.h"
#include "binding/selections.h"
#include "core/state.h"
#include "core/translatemod.h"
#include "data/sqltext.h"

namespace ZodeUtil {

namespace {

using automation::AutomationError;
using automation::Variant;

struct ItemWrite {
    host::ItemPtr item;
    Variant value;
};

struct TagCodeWrite {
    QString tagCode;
    QString keytag;
};

struct SavePlan {
    QList<ItemWrite> items;
    QList<TagCodeWrite> tagCodes;
    QString relatedLine; // the keytag of a renumbered process line, or empty
};

// The keytag of the list: the first "KEYTAG" item's value; empty when there is none or it is Null.
QString keytagOf(const host::VariablesPtr &list)
{
    for (const host::ItemPtr &item : ItemsOf(list))
        if (FieldNameOf(item->name()).toUpper() == QLatin1String("KEYTAG"))
            return item->value().isNull() ? QString() : item->value().toText();
    return QString();
}

// Whether the text box shows something else than the engine last put into it: typed by the person, or set
// by a handler (a new tag number, a picked tag).
bool changedSinceLoad(const forms::Control &textBox)
{
    const auto &loaded = state().load.LoadedTexts;
    const auto it = loaded.constFind(&textBox);
    return it == loaded.constEnd() || *it != textBox.text();
}

// One pass over a list. Only the outermost pass records relationship instances (they belong to the
// component itself), so a "PREV_TAG" after a nested entry is still filled.
void planPass(forms::Form &dialog, const host::VariablesPtr &list, bool outermost, SavePlan &plan)
{
    if (!list) throw AutomationError::notSet();
    const auto &tags = state().tags;
    const QString keytag = keytagOf(list);
    if (outermost && tags.TagNoChanged && state().entry.CurrentTagType.toUpper() == QLatin1String("QM_PROCESS"))
        plan.relatedLine = keytag;

    const auto &unloaded = state().load.UnloadedItems;
    for (const host::ItemPtr &item : ItemsOf(list)) {
        const QString fieldName = FieldNameOf(item->name());
        if (IsNestedEntry(item)) {
            const host::ItemPtr selection = selections::find(fieldName);
            const host::VariablesPtr entry = NestedListOf(item);
            if (selection && selection->value().isObject() && selection->value().toObject() == entry)
                planPass(dialog, entry, false, plan);
        } else if (fieldName == QLatin1String("TAG_CODE")) {
            // A row is changed only when the component and its code are known: no keytag would match every
            // row without one, and a Null code would blank a code that is there.
            if (!keytag.isEmpty() && !item->value().isNull()) plan.tagCodes.append({item->value().toText(), keytag});
        } else if (fieldName == QLatin1String("PREV_TAG")) {
            if (!tags.PreviousTagNo.isEmpty() && tags.TagNoChanged)
                plan.items.append({item, Variant(tags.PreviousTagNo)});
        } else if (!unloaded.contains(item.get())) {
            for (forms::Control *control : ControlsOfField(dialog, fieldName))
                if (kinds::isTextBox(*control) && changedSinceLoad(*control))
                    plan.items.append({item, Variant(control->text())});
        }
    }
}

QString tagRegisterTable(const host::ProjectDBPtr &db)
{
    const host::TagNumberObjectPtr tagObject = db->TagObject();
    if (!tagObject) throw AutomationError::notSet();
    const QString table = tagObject->tagreg_tab();
    if (!data::isPlainIdentifier(table))
        throw AutomationError(automation::ErrInvalidProcedureCall,
                              QStringLiteral("The tag register table name '%1' is not a plain identifier").arg(table));
    return table;
}

// The project's part of the save, in one transaction.
void writeProject(const host::ProjectDBPtr &db, const SavePlan &plan, const QString &table)
{
    db->BeginTrans();
    try {
        if (!plan.relatedLine.isEmpty()) WriteRelationshipInstances(plan.relatedLine, RelationshipFailures::Raised);
        for (const TagCodeWrite &w : plan.tagCodes)
            if (!db->ExecuteSQL(QStringLiteral("update %1 set TAG_CODE = %2 where Keytag = %3")
                                    .arg(table, data::sqlText(w.tagCode), data::sqlText(w.keytag))))
                throw AutomationError(automation::ErrHostCallFailed,
                                      TranslateMod::Translate(QStringLiteral("The tag register refused the tag code"))
                                          + QStringLiteral(" [%1].").arg(w.tagCode));
        db->CommitTrans();
    } catch (...) {
        db->RollbackTrans();
        throw;
    }
}

// The message the person gets: what was not done, then why (the cause's own text, translated where it is ours).
AutomationError notSaved(const AutomationError &cause)
{
    return AutomationError(
        cause.number(), TranslateMod::Translate(QStringLiteral("The changes were not saved; the project is as it was."))
                            + QLatin1Char('\n') + cause.description());
}

} // namespace

void SaveDialog(forms::Form &dialog, const host::ItemPtr &entry)
{
    SavePlan plan;
    planPass(dialog, entry ? NestedListOf(entry) : state().load.CurrentDataList, true, plan);

    const bool writesProject = !plan.tagCodes.isEmpty() || !plan.relatedLine.isEmpty();
    const host::ProjectDBPtr db = state().entry.CurrentProjDb;
    QString table;
    if (writesProject) {
        try {
            if (!db) throw AutomationError::notSet();
            if (!plan.tagCodes.isEmpty()) table = tagRegisterTable(db);
        } catch (const AutomationError &e) {
            throw notSaved(e);
        }
    }

    // The data list first, remembering what each item held, so that a refusal of the project undoes it.
    QList<ItemWrite> before;
    const auto undo = [&] {
        for (auto it = before.crbegin(); it != before.crend(); ++it)
            automation::step([&] { it->item->setValue(it->value); });
    };
    try {
        for (const ItemWrite &w : plan.items) {
            before.append({w.item, w.item->value()});
            w.item->setValue(w.value);
        }
        if (writesProject) writeProject(db, plan, table);
    } catch (const AutomationError &e) {
        undo();
        throw notSaved(e);
    } catch (...) {
        undo();
        throw;
    }

    auto &tags = state().tags;
    tags.PreviousTagNo.clear();
    tags.TagNoChanged = false;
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
            throw AutomationError(automation::ErrHostCallFailed,
                                  QStringLiteral("The data list did not remove its first item"));
        count = left;
    }
}

void ReleaseSelections() { state().load.ListSelections.reset(); }

} // namespace ZodeUtil
