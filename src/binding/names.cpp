// Item names, nested entries and the control of a field name.
#include "binding/binding.h"

namespace ZodeUtil {

QString FieldNameOf(const QString &itemName)
{
    // The suffix goes first, so "A|#B" keeps "A" and "#ETAG|2" gives "ETAG".
    QString field = itemName.section(QLatin1Char('|'), 0, 0);
    if (field.startsWith(QLatin1Char('#'))) field.remove(0, 1);
    return field;
}

QString ProperCase(const QString &text)
{
    if (text.isEmpty()) return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

forms::Control *ControlOfField(forms::Form &dialog, const QString &fieldName)
{
    for (forms::Control *control : dialog.controls())
        if (control->name().compare(fieldName, Qt::CaseInsensitive) == 0) return control;
    return nullptr;
}

bool IsNestedEntry(const host::ItemPtr &item)
{
    const automation::Variant value = item->value();
    return value.isObject() && !value.isNothing() && value.typeName() == QLatin1String("Variables");
}

host::VariablesPtr NestedListOf(const host::ItemPtr &item)
{
    return item->value().as<host::Variables>();
}

} // namespace ZodeUtil
