/*
 * Turns a data list into a hash of item path to text, and clones such a list together with its
 * nested lists. Both walk the items recursively and count the depth from 0. The hash walk makes
 * one ItemPaths for each list it enters, so occurrence numbers start afresh there.
 */
#include "hostkit/itemvalues.h"

#include "hostkit/variables.h"

namespace hostkit {

QString ItemPaths::next(const QString &itemName)
{
    // One counter serves both spellings: with the prefix "A#0/", the names "#Tag" and "TAG" give
    // "A#0/TAG#0" and "A#0/TAG#1".
    QString field = itemName.toUpper();
    if (field.startsWith(QLatin1Char('#'))) field.remove(0, 1);
    const int occurrence = seen_[field]++;
    return prefix_ + field + QLatin1Char('#') + QString::number(occurrence);
}

QString comparedText(const automation::Variant &value)
{
    if (value.isNull() || value.isEmpty() || value.isObject()) return QString();
    return value.toTextOr();
}

namespace {

void collect(const host::Variables &list, const QString &prefix, ItemValues &out, int depth)
{
    ItemPaths paths(prefix);
    for (const host::ItemPtr &item : list.items()) {
        const QString path = paths.next(item->name());
        const automation::Variant v = item->value();
        if (v.isObject()) {
            // Data lists the host builds are two levels deep; deeper ones are not the store's.
            const auto nested = std::dynamic_pointer_cast<host::Variables>(v.toObject());
            if (nested && depth < 4) collect(*nested, path + QLatin1Char('/'), out, depth + 1);
            // An object gets no entry of its own; a nested list shows only through its items'
            // longer paths.
            continue;
        }
        out.insert(path, comparedText(v));
    }
}

host::VariablesPtr copyOf(const host::Variables &list, int depth)
{
    auto out = newVariables();
    for (const host::ItemPtr &item : list.items()) {
        automation::Variant v = item->value();
        if (v.isObject() && depth < 4)
            if (const auto nested = std::dynamic_pointer_cast<host::Variables>(v.toObject()))
                v = automation::Variant(copyOf(*nested, depth + 1));
        out->add(item->name(), v);
    }
    return out;
}

} // namespace

ItemValues itemValues(const host::Variables &list)
{
    ItemValues out;
    collect(list, QString(), out, 0);
    return out;
}

host::VariablesPtr deepCopy(const host::Variables &list) { return copyOf(list, 0); }

} // namespace hostkit
