#pragma once
// ListSelections: under each list-valued field name, the nested list of the entry the dialog shows.
#include "host/variables.h"

#include <QString>

namespace ZodeUtil::selections {

// The list, created empty on first use.
host::VariablesPtr list();
// The first item whose field name equals the given one without regard to case, or nullptr.
host::ItemPtr find(const QString &fieldName);

} // namespace ZodeUtil::selections
