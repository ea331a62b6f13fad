// The list box: rows in one column or flowing into several, tab stops, one or more rows selected. Click
// comes from a change of row, also when code makes it, and from a press on the current row.
#include "forms/kinds/adapter.h"
#include "forms/kinds/registry.h"
#include "forms/readable.h"
#include "forms/widgets.h"

namespace forms {

namespace {

class ListBoxAdapter final : public KindAdapter {
public:
    using KindAdapter::KindAdapter;

    QWidget *create(const WidgetPlace &place) override
    {
        list_ = new ListBoxWidget(place.parent);
        list_->setColumns(d.def.columns);
        // Where a list ends shows in any palette, as a field's border does.
        keepBorderVisible(list_);
        watchMouse(list_->viewport());
        return list_;
    }

    void wire() override
    {
        QObject::connect(list_, &QListWidget::currentRowChanged, &control, [this](int row) {
            if (!d.quietClick && row >= 0) fire(Event::Click);
        });
        // A click on the current row is a Click too: it reloads that entry's values.
        QObject::connect(list_, &ListBoxWidget::currentRowPressed, &control, [this] {
            if (!d.quietClick) fire(Event::Click);
        });
        QObject::connect(list_, &QListWidget::itemDoubleClicked, &control, [this] { fire(Event::DblClick); });
    }

    Surface surface() const override { return Surface::Base; }
    bool doubleClicksByMouse() const override { return false; }
    void placed() override { list_->updateGrid(); }

    QString text() const override
    {
        const int row = list_->currentRow();
        return row >= 0 ? list_->item(row)->text() : QString();
    }

    void setText(const QString &text) override
    {
        for (int i = 0; i < list_->count(); ++i) {
            if (list_->item(i)->text() == text) {
                list_->setCurrentRow(i);
                return;
            }
        }
    }

    void clear() override
    {
        Quiet quiet(d.quietClick);
        list_->clear();
    }

    void addItem(const QString &item, int index) override
    {
        if (index < -1 || index > list_->count()) invalidCall();
        Quiet quiet(d.quietClick);
        list_->noteRow(item);
        list_->insertItem(index < 0 ? list_->count() : index, item);
    }

    void addItems(const QStringList &items) override
    {
        if (items.isEmpty()) return;
        Quiet quiet(d.quietClick);
        list_->noteRows(items);
        list_->addItems(items);
    }

    void removeItem(int index) override
    {
        checkRow(index, list_->count());
        Quiet quiet(d.quietClick);
        // Removing the chosen entry leaves none chosen (Qt would move to a neighbour); an entry
        // removed before it only shifts its index.
        const bool wasCurrent = list_->currentRow() == index;
        delete list_->takeItem(index);
        if (wasCurrent) {
            list_->clearSelection();
            list_->setCurrentRow(-1);
        }
    }

    int listIndex() const override { return list_->currentRow(); }

    void setListIndex(int index) override
    {
        if (index != -1) checkRow(index, list_->count());
        if (index == -1) list_->clearSelection();
        list_->setCurrentRow(index);
    }

    int listCount() const override { return list_->count(); }

    QString list(int index) const override
    {
        checkRow(index, list_->count());
        return list_->item(index)->text();
    }

    bool selected(int index) const override
    {
        checkRow(index, list_->count());
        return list_->item(index)->isSelected();
    }

    void setSelected(int index, bool on) override
    {
        checkRow(index, list_->count());
        if (on) {
            list_->setCurrentRow(index);
            // The Click that choosing the row raises may have emptied or refilled the list: there may be no
            // such row any more.
            if (QListWidgetItem *row = list_->item(index)) row->setSelected(true);
        } else if (list_->item(index)->isSelected()) {
            list_->item(index)->setSelected(false);
            if (list_->currentRow() == index) {
                Quiet quiet(d.quietClick);
                list_->setCurrentRow(-1);
            }
        }
    }

    void setTabStop(int dialogUnits) override
    {
        if (dialogUnits <= 0) invalidCall();
        list_->tabStops()->setTabStop(dialogUnits);
        list_->viewport()->update();
    }

private:
    ListBoxWidget *list_ = nullptr;
};

} // namespace

std::unique_ptr<KindAdapter> makeListBox(Control &control) { return std::make_unique<ListBoxAdapter>(control); }

} // namespace forms
