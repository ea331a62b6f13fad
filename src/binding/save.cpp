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
#include "binding/protocolitems.h"
#include "binding/relationships.h"
#include "binding/selections.h"
#include "core/state.h"
#include "core/translatemod.h"
#include "data/sqltext.h"
#include "host/recordset.h"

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

// A text the project is to store, refused before anything is written when a statement cannot carry it.
void checkStorable(const QString &text, const QString &itemName)
{
    if (data::isSqlWritable(text)) return;
    throw AutomationError(automation::ErrInvalidProcedureCall,
                          TranslateMod::Translate(QStringLiteral(
                              "The value holds the character U+0000, which the project database cannot store"))
                              + QStringLiteral(" [%1].").arg(itemName));
}

// The keytag of the list: the first "KEYTAG" item's value; empty when there is none or it is Null.
// Read only where the save needs it, so that an item of the wrong kind stops only the writes it identifies.
class Keytag {
public:
    explicit Keytag(const host::VariablesPtr &list)
    {
        for (const host::ItemPtr &item : ItemsOf(list)) {
            if (FieldNameOf(item->name()).toUpper() == items::KEYTAG) {
                item_ = item;
                return;
            }
        }
    }

    QString text() const
    {
        if (!item_) return QString();
        const Variant value = item_->value();
        if (value.isNull()) return QString();
        if (value.isObject()) {
            if (value.typeName() == QLatin1String("Variables"))
                throw AutomationError(automation::ErrTypeMismatch,
                                      TranslateMod::Translate(QStringLiteral(
                                          "The keytag must be a text; the item holds a nested data list"))
                                          + QStringLiteral(" [%1].").arg(item_->name()));
            throw AutomationError(
                automation::ErrTypeMismatch,
                TranslateMod::Translate(QStringLiteral("The keytag must be a text; the item holds an object"))
                    + QStringLiteral(" [%1: %2].").arg(item_->name(), value.typeName()));
        }
        const QString text = value.toText();
        checkStorable(text, item_->name());
        return text;
    }

private:
    host::ItemPtr item_;
};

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
    const auto &many = state().many;
    const Keytag keytag(list);
    if (outermost && !many.Active && tags.TagNoChanged
        && state().entry.CurrentTagType.toUpper() == QLatin1String("QM_PROCESS"))
        plan.relatedLine = keytag.text();
    // Several components at once: only what the person changed, never a tag code or number of one of them.
    const auto writesBack = [&](const forms::Control &textBox) {
        return many.Active ? many.WritesBack && many.WritesBack(textBox) : changedSinceLoad(textBox);
    };

    const auto &unloaded = state().load.UnloadedItems;
    for (const host::ItemPtr &item : ItemsOf(list)) {
        const QString fieldName = FieldNameOf(item->name());
        if (IsNestedEntry(item)) {
            const host::ItemPtr selection = selections::find(fieldName);
            const host::VariablesPtr entry = NestedListOf(item);
            if (selection && selection->value().isObject() && selection->value().toObject() == entry)
                planPass(dialog, entry, false, plan);
        } else if (many.Active && (fieldName == items::TAG_CODE || fieldName == QLatin1String("PREV_TAG"))) {
            continue;
        } else if (fieldName == items::TAG_CODE) {
            // A row is changed only when the component and its code are known: no keytag would match every
            // row without one, and a Null code would blank a code that is there.
            if (item->value().isNull()) continue;
            const QString key = keytag.text();
            if (key.isEmpty()) continue;
            const QString code = item->value().toText();
            checkStorable(code, item->name());
            plan.tagCodes.append({code, key});
        } else if (fieldName == QLatin1String("PREV_TAG")) {
            if (!tags.PreviousTagNo.isEmpty() && tags.TagNoChanged)
                plan.items.append({item, Variant(tags.PreviousTagNo)});
        } else if (!unloaded.contains(item.get())) {
            for (forms::Control *control : ControlsOfField(dialog, fieldName))
                if (kinds::isTextBox(*control) && writesBack(*control))
                    plan.items.append({item, Variant(control->text())});
        }
    }
}

// The project database offers no tag-number object: no OK can save the tag code, so this is the host's
// to mend, not the person's.
AutomationError noTagObject(const QString &cause)
{
    QString text = TranslateMod::Translate(
        QStringLiteral("The project database has no tag-number object (TagObject), which saving the tag code needs"));
    text += cause.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + cause;
    return AutomationError(automation::ErrHostComponentMissing, text);
}

QString tagRegisterTable(const host::ProjectDBPtr &db)
{
    host::TagNumberObjectPtr tagObject;
    try {
        tagObject = db->TagObject();
    } catch (const AutomationError &e) {
        throw noTagObject(e.description());
    }
    if (!tagObject) throw noTagObject(QString());
    const QString table = tagObject->tagreg_tab();
    if (!data::isPlainIdentifier(table))
        throw AutomationError(automation::ErrInvalidProcedureCall,
                              QStringLiteral("The tag register table name '%1' is not a plain identifier").arg(table));
    return table;
}

// Whether the register holds another code for the keytag than the one to write. A code that is there
// already is not written again, so that an OK without a change needs no write access to the project; a
// register that cannot be read is written to, and its refusal reported as before.
bool registerDiffers(const host::ProjectDBPtr &db, const QString &table, const TagCodeWrite &w)
{
    Variant result = Variant::nothing();
    if (!db->ExecuteSQL(QStringLiteral("select TAG_CODE from %1 where Keytag = %2").arg(table, data::sqlText(w.keytag)),
                        result))
        return true;
    const host::RecordsetPtr rs = host::recordsetIn(result);
    if (!rs) return true;
    bool differs = false;
    try {
        while (!differs && !rs->eof()) {
            const Variant code = rs->value(QStringLiteral("TAG_CODE"));
            differs = code.isNull() || code.toText() != w.tagCode;
            rs->MoveNext();
        }
    } catch (const AutomationError &) {
        differs = true;
    }
    automation::step([&] { rs->Close(); });
    return differs;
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
    try {
        planPass(dialog, entry ? NestedListOf(entry) : state().load.CurrentDataList, true, plan);
    } catch (const AutomationError &e) {
        throw notSaved(e);
    }

    const host::ProjectDBPtr db = state().entry.CurrentProjDb;
    QString table;
    if (!plan.tagCodes.isEmpty() || !plan.relatedLine.isEmpty()) {
        try {
            if (!db) throw AutomationError::notSet();
            if (!plan.tagCodes.isEmpty()) table = tagRegisterTable(db);
            plan.tagCodes.removeIf([&](const TagCodeWrite &w) { return !registerDiffers(db, table, w); });
        } catch (const AutomationError &e) {
            throw notSaved(e);
        }
    }
    const bool writesProject = !plan.tagCodes.isEmpty() || !plan.relatedLine.isEmpty();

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
