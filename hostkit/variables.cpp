/*
 * Keeps the data list as an ordered QList of shared items, reached by 1-based position or by name.
 * A bad position or an unknown name raises an AutomationError.
 */
#include "hostkit/variables.h"

namespace hostkit {

host::ItemPtr VariablesList::add(QString &name, automation::Variant &value, QString &)
{
    auto item = std::make_shared<VariableItem>(name, value);
    items_.append(item);
    return item;
}

host::ItemPtr VariablesList::item(int32_t position) const
{
    // With three items, positions 1 to 3 pass while 0 and 4 raise.
    if (position < 1 || position > items_.size()) throw automation::AutomationError::subscript();
    return items_.at(position - 1);
}

host::ItemPtr VariablesList::item(const QString &name) const
{
    // Walks in list order, so among repeated names the earliest wins.
    for (const auto &i : items_)
        if (i->name().compare(name, Qt::CaseInsensitive) == 0) return i;
    throw automation::AutomationError(automation::ErrInvalidProcedureCall,
                                      QStringLiteral("No item named '%1' in the data list").arg(name));
}

void VariablesList::remove(int32_t position)
{
    if (position < 1 || position > items_.size()) throw automation::AutomationError::subscript();
    items_.removeAt(position - 1);
}

host::VariablesPtr newVariables() { return std::make_shared<VariablesList>(); }

} // namespace hostkit
