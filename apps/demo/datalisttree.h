#pragma once
// A data list as a tree: one row per item (name, value), nested lists as expandable children.
#include "host/variables.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace browser {

void showDataList(QTreeWidget &tree, const host::Variables &list);
// The text a value shows in the tree ("(null)" for Null, "(3 items)" for a nested list).
QString valueText(const automation::Variant &value);

} // namespace browser
