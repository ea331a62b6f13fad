#pragma once
// The binding engine: moves values between a data list and a dialog's controls by name.
#include "forms/control.h"
#include "forms/form.h"
#include "host/variables.h"

#include <QString>
#include <cstdint>

namespace ZodeUtil {

// Loading.
void LoadDataList(const host::VariablesPtr &dataList, forms::Form &dialog);
void ClearDialog(forms::Form &dialog);
void LoadItem(const host::ItemPtr &item, forms::Form &dialog);
// LoadItem for one item among many: a value the control cannot take is recorded as not loaded (so the save
// leaves that item alone) instead of ending the caller's walk. Whether it loaded.
bool LoadItemOrSkip(const host::ItemPtr &item, forms::Form &dialog);
QString FieldNameOf(const QString &itemName);
bool LoadNestedList(const host::ItemPtr &entry, forms::Form &dialog, bool inner);
void AddToFromRow(const host::ItemPtr &entry, bool fill);
QString ProperCase(const QString &text);
void SetListTabStop(forms::Control &listBox, int32_t position);

// The first control of the dialog whose name equals the field name without regard to case, or nullptr.
// A control that shows another control's field (a lookup family's combo box) is no field's control.
forms::Control *ControlOfField(forms::Form &dialog, const QString &fieldName);
// Every control of the dialog whose name equals the field name without regard to case, in control order,
// those that show another control's field left out.
QList<forms::Control *> ControlsOfField(forms::Form &dialog, const QString &fieldName);
// Whether the item's value is a nested data list (run-time type name "Variables").
bool IsNestedEntry(const host::ItemPtr &item);
host::VariablesPtr NestedListOf(const host::ItemPtr &item);
// The items of a list as a constant snapshot: a loop over it shares the list instead of copying it.
inline const QList<host::ItemPtr> ItemsOf(const host::VariablesPtr &list) { return list->items(); }

// List selection write-back.
void SelectListEntry(const QString &fieldName, const QString &parentFieldName, const QString &third, int16_t rowIndex);
void ClearNestedFields(const host::ItemPtr &entry, forms::Form &dialog);

// Saving.
void SaveDialog(forms::Form &dialog, const host::ItemPtr &entry);
void EmptyDataList();
void ReleaseSelections();

// Field state, error message and focus.
void ApplyFieldState(forms::Form &dialog);
void ShowErrorMessage(const host::VariablesPtr &dataList, forms::Form &dialog);
void FocusControl(forms::Control *control);

} // namespace ZodeUtil
