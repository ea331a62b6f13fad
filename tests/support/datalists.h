#pragma once
// Data lists for tests: built from name/value pairs on the host kit's data list, and read back by name.
#include "host/variables.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <initializer_list>
#include <utility>

namespace testsupport {

using Pair = std::pair<QString, automation::Variant>;

// A data list of the host kit, items in the given order; a value may be another list.
host::VariablesPtr dataList(std::initializer_list<Pair> items);
host::VariablesPtr dataListOf(const QVector<Pair> &items);
// A nested entry's value: a data list of its own.
automation::Variant nested(std::initializer_list<Pair> items);

// The first item of that name (exact), or nullptr.
host::ItemPtr findItem(const host::Variables &list, const QString &name);
// The first item of that name; a test failure naming the list's items when there is none (then nullptr).
host::ItemPtr itemNamed(const host::Variables &list, const QString &name);
// The value of the first item of that name (exact), or Empty; whether there is one in *found.
automation::Variant valueOf(const host::Variables &list, const QString &name, bool *found = nullptr);
// The items' names in order.
QStringList namesOf(const host::Variables &list);

} // namespace testsupport
