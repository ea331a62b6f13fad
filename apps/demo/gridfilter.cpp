/*
 * Keeps a filter text per column and lets a row through when each non-empty text occurs in the
 * value shown, pending edits included. The source model must be a GridModel, since
 * filterAcceptsRow casts to it unchecked.
 */
#include "gridfilter.h"

#include "gridmodel.h"

namespace browser {

GridFilter::GridFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(GridModel::SortRole);
    setDynamicSortFilter(false); // a pending edit does not move its row away from under the person
}

void GridFilter::setColumnFilter(int column, const QString &text)
{
    if (column < 0) return;
    // The list grows with empty texts, which filter nothing: a first filter on column 3 makes four
    // entries.
    if (filters_.size() <= column) filters_.resize(column + 1);
    if (filters_.at(column) == text) return;
    filters_[column] = text;
    invalidateRowsFilter();
}

void GridFilter::clearFilters()
{
    filters_.clear();
    invalidateRowsFilter();
}

bool GridFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const auto *model = static_cast<const GridModel *>(sourceModel());
    for (int c = 0; c < filters_.size() && c < model->columnCount(); ++c)
        if (!filters_.at(c).isEmpty() && !model->valueAt(sourceRow, c).contains(filters_.at(c), Qt::CaseInsensitive))
            return false;
    return true;
}

} // namespace browser
