#pragma once
// Which components the table shows: those of one kind (or all), whose tag number, description, caption
// or tag type code contains the search text, without regard to case.
#include <QSortFilterProxyModel>

namespace browser {

class ComponentFilter : public QSortFilterProxyModel {
public:
    // The source model's column 0 holds the tag type code under this role; its text is the caption.
    static constexpr int TagTypeRole = Qt::UserRole + 2;

    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Empty: every kind.
    void setKind(const QString &tagType);
    void setSearch(const QString &text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString kind_;
    QString search_;
};

} // namespace browser
