#include "datalisttree.h"
#include "uitext.h"

#include <QTreeWidget>

namespace browser {

static host::VariablesPtr nestedList(const automation::Variant &value)
{
    if (!value.isObject() || value.isNothing())
        return {};
    return std::dynamic_pointer_cast<host::Variables>(value.toObject());
}

QString valueText(const automation::Variant &value)
{
    if (const auto nested = nestedList(value))
        return nested->count() == 1 ? uiText(QStringLiteral("(1 item)")) : uiText(QStringLiteral("(%1 items)")).arg(nested->count());
    if (value.isNull())
        return uiText(QStringLiteral("(null)"));
    if (value.isObject())
        return QStringLiteral("(%1)").arg(value.typeName());
    return value.toTextOr();
}

static void addItems(QTreeWidgetItem *parent, QTreeWidget &tree, const host::Variables &list, int depth)
{
    for (const host::ItemPtr &item : list.items()) {
        const automation::Variant value = item->value();
        auto *row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
        row->setText(0, item->name());
        row->setText(1, valueText(value));
        // A list that contains itself must not hang the window.
        if (const auto nested = nestedList(value); nested && depth < 16)
            addItems(row, tree, *nested, depth + 1);
    }
}

void showDataList(QTreeWidget &tree, const host::Variables &list)
{
    tree.clear();
    addItems(nullptr, tree, list, 0);
}

} // namespace browser
