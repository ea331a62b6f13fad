#pragma once
// The grid's rows as shown: a filter text per column, every one of which a shown row's cell contains
// (without regard to case), and a sort in which numbers inside the text sort by value.
#include <QSortFilterProxyModel>
#include <QStringList>

namespace browser {

class GridFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GridFilter(QObject *parent = nullptr);
    void setColumnFilter(int column, const QString &text);
    QString columnFilter(int column) const { return filters_.value(column); }
    void clearFilters();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QStringList filters_;
};

} // namespace browser
