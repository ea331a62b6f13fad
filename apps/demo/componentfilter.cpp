/*
 * Narrows the component table by two criteria that must both hold; each setter stores its own and
 * invalidates the filter, so the proxy asks filterAcceptsRow about the source rows again.
 */
#include "componentfilter.h"

namespace browser {

void ComponentFilter::setKind(const QString &tagType)
{
    kind_ = tagType;
    invalidateFilter();
}

void ComponentFilter::setSearch(const QString &text)
{
    search_ = text.trimmed();
    invalidateFilter();
}

bool ComponentFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *model = sourceModel();
    const QModelIndex type = model->index(sourceRow, 0, sourceParent);
    const QString code = type.data(TagTypeRole).toString();
    // The kind must equal the whole code, while the search below accepts any part of it.
    if (!kind_.isEmpty() && code.compare(kind_, Qt::CaseInsensitive) != 0) return false;
    if (search_.isEmpty()) return true;
    if (code.contains(search_, Qt::CaseInsensitive)) return true;
    for (int c = 0; c < model->columnCount(sourceParent); ++c)
        if (model->index(sourceRow, c, sourceParent).data().toString().contains(search_, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace browser
