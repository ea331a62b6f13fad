/*
 * Gives a cell an editor chosen from its GridColumn, fills it from the model's EditRole and writes
 * the result back through setData. createEditor picks the widget; setEditorData and setModelData
 * then tell the kinds apart by casting it, so a new kind of editor needs a branch in all three.
 */
#include "griddelegate.h"

#include "gridmodel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSortFilterProxyModel>

namespace browser {

namespace {

// Finds the column description whether the view shows the GridModel directly or through one proxy;
// any other model gives null. The column number is used unmapped, so the proxy must keep the
// column order. The pointer goes into the model's own list and must not be held across a reset.
const GridColumn *columnOf(const QModelIndex &index)
{
    const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(index.model());
    const auto *model = qobject_cast<const GridModel *>(proxy ? proxy->sourceModel() : index.model());
    if (!model || index.column() < 0 || index.column() >= model->columns().size()) return nullptr;
    return &model->columns().at(index.column());
}

} // namespace

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const GridColumn *column = columnOf(index);
    if (!column) return QStyledItemDelegate::createEditor(parent, option, index);
    // Choices are tested before multiLine, so a column with both gets the list.
    if (column->offersChoices) {
        auto *box = new QComboBox(parent);
        box->setEditable(!column->choiceOnly);
        box->addItems(column->choices);
        return box;
    }
    if (column->multiLine) return new QPlainTextEdit(parent);
    auto *line = new QLineEdit(parent);
    line->setFrame(false);
    if (column->maxLength > 0) line->setMaxLength(column->maxLength);
    return line;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString value = index.data(Qt::EditRole).toString();
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // The value the component holds is offered too, as the dialog's list adds it; an empty one chooses nothing.
        int at = box->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // With choices "A" and "B" and a stored "a", the case-sensitive search finds nothing, so
        // "a" is added at index 2 and selected.
        if (at < 0 && !value.isEmpty()) {
            box->addItem(value);
            at = box->count() - 1;
        }
        box->setCurrentIndex(at);
        if (box->isEditable()) box->setEditText(value);
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(editor)) {
        text->setPlainText(value);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // setText also clears the modified flag that setModelData relies on.
        line->setText(value);
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

// The result of setData is not looked at: a refused text is reported by the model's refused
// signal.
void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // A list left without a choice changes nothing.
        if (box->isEditable() || box->currentIndex() >= 0) model->setData(index, box->currentText(), Qt::EditRole);
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(editor)) {
        // The box may hand line breaks back in another form than they were stored, so unmodified
        // text is not written.
        if (text->document()->isModified()) model->setData(index, text->toPlainText(), Qt::EditRole);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // A stored value longer than the limit shows cut in the box; only a person's typing writes it.
        if (line->isModified()) model->setData(index, line->text(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

} // namespace browser
