/*
 * Flattens a variable list into texts keyed by path, and fills a three-column tree from the same
 * kind of list. Both go through one walk, so an item has the same path, such as A/B, in each. A
 * map taken before an edit can then be handed to the tree filling, which compares it with the list
 * as it is now and marks what differs.
 */
#include "datalisttree.h"

#include "changemark.h"
#include "uitext.h"

#include <QColor>
#include <QFont>
#include <QSet>
#include <QTreeWidget>

namespace browser {

// Null for plain values, for Nothing and for objects of another class, so the result doubles as
// the test for a nested list.
static host::VariablesPtr nestedList(const automation::Variant &value)
{
    if (!value.isObject() || value.isNothing()) return {};
    return std::dynamic_pointer_cast<host::Variables>(value.toObject());
}

QString valueText(const automation::Variant &value)
{
    if (const auto nested = nestedList(value))
        return nested->count() == 1 ? uiText(QStringLiteral("(1 item)"))
                                    : uiText(QStringLiteral("(%1 items)")).arg(nested->count());
    if (value.isNull()) return uiText(QStringLiteral("(null)"));
    if (value.isObject()) return QStringLiteral("(%1)").arg(value.typeName());
    return value.toTextOr();
}

// Walks the list as the tree shows it: each item with its path, nested lists to a depth of 16, so that a
// list that contains itself cannot hang the window.
template <typename Visit>
static void walk(const host::Variables &list, const QString &prefix, int depth, Visit &&visit)
{
    for (const host::ItemPtr &item : list.items()) {
        const automation::Variant value = item->value();
        const QString path = prefix + item->name();
        const auto nested = nestedList(value);
        // The visit comes before the descent, so a parent's row exists when its children arrive. A
        // list holding only itself, as A, gives 17 rows at depths 0 to 16, the last one not
        // opened.
        visit(*item, value, path, depth, nested && depth < 16);
        if (nested && depth < 16) walk(*nested, path + QLatin1Char('/'), depth + 1, visit);
    }
}

QHash<QString, QString> dataListValues(const host::Variables &list)
{
    QHash<QString, QString> values;
    walk(list, QString(), 0, [&](const host::Item &, const automation::Variant &value, const QString &path, int, bool) {
        // The first of several items of one name stands for them, as the dialogs show it.
        if (!values.contains(path)) values.insert(path, valueText(value));
    });
    return values;
}

void showDataList(QTreeWidget &tree, const host::Variables &list, const QHash<QString, QString> *before,
                  const QHash<QString, QString> &labels)
{
    tree.clear();
    QList<QTreeWidgetItem *> parents; // by depth
    QSet<QString> seen;
    walk(list, QString(), 0,
         [&](const host::Item &item, const automation::Variant &value, const QString &path, int depth, bool opens) {
             // Leaves just this item's ancestors: going from A/B at depth 1 to D at depth 0
             // removes A.
             parents.resize(depth);
             auto *row = depth == 0 ? new QTreeWidgetItem(&tree) : new QTreeWidgetItem(parents.at(depth - 1));
             row->setText(0, item.name());
             row->setText(1, valueText(value));
             if (depth == 0 && labels.contains(item.name().toUpper()))
                 row->setText(2, uiText(labels.value(item.name().toUpper())));
             // Only the first of equal paths is compared, since the map holds just that one's
             // text.
             const bool first = !seen.contains(path);
             seen.insert(path);
             // Lists that open are skipped, as their items carry the marks. The comparison is of
             // shown texts, not of the values behind them.
             if (before && first && !opens && (!before->contains(path) || before->value(path) != row->text(1))) {
                 QFont bold = row->font(1);
                 bold.setBold(true);
                 for (int c = 0; c < 3; ++c) {
                     row->setFont(c, bold);
                     markChanged(row, c, tree.palette());
                 }
                 row->setToolTip(
                     1, before->contains(path)
                            ? uiText(QStringLiteral("Changed by the last edit; it was \"%1\"")).arg(before->value(path))
                            : uiText(QStringLiteral("Added by the last edit")));
                 for (QTreeWidgetItem *up = row->parent(); up; up = up->parent()) up->setExpanded(true);
             }
             if (opens) parents.append(row);
         });
}

} // namespace browser
