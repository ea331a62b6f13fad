#pragma once
// The grid's cell editors, as the dialog's boxes edit the field: a line box with the field's limit, a box
// of several lines, or a list of the field's choices (one to type into unless the list is choice-only).
#include <QStyledItemDelegate>

namespace browser {

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

} // namespace browser
