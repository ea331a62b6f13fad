/*
 * Builds data lists from name/value pairs and looks items up by name for the tests. The builders
 * all end in dataListOf(), which fills a new host kit list in the order given. The lookups rest on
 * findItem(), a linear search that takes the first exact match, and differ only in how they report
 * a missing name.
 */
#include "support/datalists.h"

#include "hostkit/variables.h"

#include <gtest/gtest.h>

namespace testsupport {

host::VariablesPtr dataListOf(const QVector<Pair> &items)
{
    host::VariablesPtr list = hostkit::newVariables();
    for (const Pair &item : items) list->add(item.first, item.second);
    return list;
}

host::VariablesPtr dataList(std::initializer_list<Pair> items) { return dataListOf(QVector<Pair>(items)); }

automation::Variant nested(std::initializer_list<Pair> items) { return automation::Variant(dataList(items)); }

host::ItemPtr findItem(const host::Variables &list, const QString &name)
{
    // The comparison is case-sensitive: "tag_no" doesn't find "TAG_NO".
    for (const host::ItemPtr &item : list.items())
        if (item->name() == name) return item;
    return nullptr;
}

// ADD_FAILURE() marks the test failed but doesn't stop it, so the caller still gets nullptr and
// must be ready for it.
host::ItemPtr itemNamed(const host::Variables &list, const QString &name)
{
    host::ItemPtr item = findItem(list, name);
    if (!item) ADD_FAILURE() << "no item " << name.toStdString() << " in " << namesOf(list).join(", ").toStdString();
    return item;
}

automation::Variant valueOf(const host::Variables &list, const QString &name, bool *found)
{
    const host::ItemPtr item = findItem(list, name);
    // Lets the caller tell a missing item from one whose value is Empty, as both return an Empty
    // variant.
    if (found) *found = item != nullptr;
    return item ? item->value() : automation::Variant();
}

QStringList namesOf(const host::Variables &list)
{
    QStringList names;
    for (const host::ItemPtr &item : list.items()) names << item->name();
    return names;
}

} // namespace testsupport
