#pragma once
// A data list as a tree: one row per item (name, value), nested lists as expandable children.
#include <ComponentDialogs/host/variables.h>

#include <QHash>

class QTreeWidget;
class QTreeWidgetItem;

namespace browser {

// With before (the values of an earlier version of the list, by item path), the rows whose value differs
// from it, or that it lacks, are marked as changed.
// labels: the dialog's caption label of each top-level item by upper-cased item name, shown in column 2
// (which the browser places beside the name), translated into the host language.
void showDataList(QTreeWidget &tree, const host::Variables &list, const QHash<QString, QString> *before = nullptr,
                  const QHash<QString, QString> &labels = {});
// Each item's value text by its path ("NOZKEY|K000006/Noztag" for an item of a nested list).
QHash<QString, QString> dataListValues(const host::Variables &list);
// The text a value shows in the tree ("(null)" for Null, "(3 items)" for a nested list).
QString valueText(const automation::Variant &value);

} // namespace browser
