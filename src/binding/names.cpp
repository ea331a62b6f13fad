// Item names, nested entries and the control of a field name.
#include "binding/binding.h"

namespace ZodeUtil {

QString FieldNameOf(const QString &itemName)
{
    // The suffix goes first, so "A|#B" keeps "A" and "#ETAG|2" gives "ETAG". A plain name is its own field
    // name and comes back shared, without a copy.
    const qsizetype bar = itemName.indexOf(QLatin1Char('|'));
    const qsizetype end = bar < 0 ? itemName.size() : bar;
    const qsizetype start = end > 0 && itemName.at(0) == QLatin1Char('#') ? 1 : 0;
    if (start == 0 && end == itemName.size()) return itemName;
    return itemName.mid(start, end - start);
}

QString ProperCase(const QString &text)
{
    if (text.isEmpty()) return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

namespace {

// A control that shows another control's field is no field of its own: an item of its name is left alone.
bool isField(const forms::Control &control) { return !(control.definition().flags & forms::ShowsOtherField); }

} // namespace

// The form keeps its controls indexed by name, so a lookup does not compare every control's name.
forms::Control *ControlOfField(forms::Form &dialog, const QString &fieldName)
{
    forms::Control *first = dialog.control(fieldName);
    if (!first || isField(*first)) return first;
    for (forms::Control *control : dialog.controls(fieldName))
        if (isField(*control)) return control;
    return nullptr;
}

QList<forms::Control *> ControlsOfField(forms::Form &dialog, const QString &fieldName)
{
    QList<forms::Control *> controls = dialog.controls(fieldName);
    controls.removeIf([](const forms::Control *control) { return !isField(*control); });
    return controls;
}

bool IsNestedEntry(const host::ItemPtr &item)
{
    const automation::Variant value = item->value();
    return value.isObject() && !value.isNothing() && value.typeName() == QLatin1String("Variables");
}

host::VariablesPtr NestedListOf(const host::ItemPtr &item) { return item->value().as<host::Variables>(); }

} // namespace ZodeUtil
