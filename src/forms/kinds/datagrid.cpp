// The record grid: bound to a model, a row-header column 0 before the model's columns, cells edited in
// place and written back; a refused write is its Error, a cell becoming current its Click.
#include "forms/kinds/grid.h"
#include "forms/kinds/registry.h"
#include "forms/units.h"
#include "forms/widgets.h"

#include <QHeaderView>
#include <QSet>
#include <QTimer>

namespace forms {

namespace {

class DataGridAdapter final : public GridAdapter {
public:
    using GridAdapter::GridAdapter;

    QWidget *create(const WidgetPlace &place) override
    {
        grid_ = new DataGridWidget(place.parent);
        proxy_ = new GridHeaderProxy(grid_);
        grid_->setModel(proxy_);
        writes_ = new GridWriteDelegate(grid_);
        grid_->setItemDelegate(writes_);
        grid_->setSelectionMode(QAbstractItemView::SingleSelection);
        grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
        grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
        grid_->verticalHeader()->setMinimumWidth(12);
        grid_->setWordWrap(false);
        watchMouse(grid_->viewport());
        return grid_;
    }

    void wire() override
    {
        // A refused write is the grid's Error, raised once the editor has closed.
        QPointer<Control> c(&control);
        writes_->onWriteFailed = [this, c](const QString &message) {
            QTimer::singleShot(0, c, [this, c, message] {
                if (!c) return;
                errorText_ = message;
                fire(Event::Error);
            });
        };
        // A cell becoming current is the grid's Click.
        QObject::connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, &control,
                         [this](const QModelIndex &current) {
                             if (current.isValid() && !d.quietClick) fire(Event::Click);
                         });
        QObject::connect(grid_, &QTableView::doubleClicked, &control, [this] { fire(Event::DblClick); });
        QObject::connect(proxy_, &QAbstractItemModel::modelReset, &control, [this] { applyColumns(); });
        QObject::connect(proxy_, &QAbstractItemModel::columnsInserted, &control, [this] { applyColumns(); });
    }

    void setFormatString(const QString &format) override
    {
        readFormat(format);
        // Grid column 0 is the row-header column; model column k shows in grid column k + 1.
        QMap<int, QString> texts;
        QMap<int, Qt::Alignment> byModelColumn;
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            if (it.key() > 0) texts.insert(it.key() - 1, it.value());
        for (auto it = alignments.cbegin(); it != alignments.cend(); ++it)
            if (it.key() > 0) byModelColumn.insert(it.key() - 1, it.value());
        proxy_->setHeaders(texts, byModelColumn);
    }

    void setColWidth(int col, int twips) override
    {
        checkRow(col, cols());
        colWidths.insert(col, twips);
        applyColumns();
    }

    int colWidth(int col) const override
    {
        checkRow(col, cols());
        if (colWidths.contains(col)) return colWidths.value(col);
        return pixelsToTwips(col == 0 ? grid_->verticalHeader()->width() : grid_->columnWidth(col - 1));
    }

    int rows() const override { return proxy_->rowCount() + 1; }
    int cols() const override { return proxy_->columnCount() + 1; }

    void setDataSource(QAbstractItemModel *model) override
    {
        source_ = model;
        proxy_->setSourceModel(model);
        writes_->watchSource(model);
        applyColumns();
        // A bound grid starts on its first record, in the first column that shows.
        if (proxy_->rowCount() > 0) {
            int first = 0;
            while (first < proxy_->columnCount() && grid_->isColumnHidden(first)) ++first;
            if (first < proxy_->columnCount()) grid_->setCurrentIndex(proxy_->index(0, first));
        }
    }

    QAbstractItemModel *dataSource() const override { return source_; }

    void setColHidden(int col, bool hidden) override
    {
        if (col < 0) invalidCall();
        // Kept for columns a later data source brings.
        if (hidden)
            hiddenCols_.insert(col);
        else
            hiddenCols_.remove(col);
        applyColumns();
    }

    bool colHidden(int col) const override { return hiddenCols_.contains(col); }

    int col() const override
    {
        const QModelIndex current = grid_->currentIndex();
        return current.isValid() ? current.column() + 1 : 0;
    }

    void setCol(int col) override
    {
        if (col == 0) return; // the row-header column holds no cells
        const QModelIndex current = grid_->currentIndex();
        const int row = current.isValid() ? current.row() : 0;
        if (row < proxy_->rowCount()) grid_->setCurrentIndex(proxy_->index(row, col - 1));
    }

    void editCurrentCell() override
    {
        const QModelIndex current = grid_->currentIndex();
        if (!current.isValid()) return;
        grid_->setFocus(Qt::OtherFocusReason);
        grid_->edit(current);
    }

    QString errorText() const override { return errorText_; }

protected:
    QAbstractItemView *view() const override { return grid_; }
    int startColumn() const override { return qMax(0, col() - 1); }

    QString cellText(int row, int col) const override
    {
        if (row == 0)
            return headers.value(col, col > 0 ? proxy_->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString()
                                              : QString());
        if (col == 0) return QString();
        return proxy_->index(row - 1, col - 1).data(Qt::DisplayRole).toString();
    }

private:
    // The widths and hidden columns set, over the columns the bound model has now.
    void applyColumns()
    {
        grid_->verticalHeader()->setVisible(!hiddenCols_.contains(0) && colWidths.value(0, -1) != 0);
        // A column no width was given for is as wide as the toolkit's default at 100 %, and grows with the
        // dialog scale as its heading's font does.
        QHeaderView *header = grid_->horizontalHeader();
        const int defaultWidth = twipsToPixels(100 * TwipsPerPixel);
        const bool rescaled = header->defaultSectionSize() != defaultWidth;
        if (rescaled) header->setDefaultSectionSize(defaultWidth);
        for (int col = 1; col <= proxy_->columnCount(); ++col) {
            const int colWidth = colWidths.value(col, -1);
            grid_->setColumnHidden(col - 1, hiddenCols_.contains(col) || colWidth == 0);
            if (colWidth > 0)
                grid_->setColumnWidth(col - 1, twipsToPixels(colWidth));
            else if (rescaled)
                grid_->setColumnWidth(col - 1, defaultWidth);
        }
    }

    DataGridWidget *grid_ = nullptr;
    GridHeaderProxy *proxy_ = nullptr;
    GridWriteDelegate *writes_ = nullptr;
    QPointer<QAbstractItemModel> source_;
    QSet<int> hiddenCols_;
    QString errorText_; // the last failed write
};

} // namespace

std::unique_ptr<KindAdapter> makeDataGrid(Control &control) { return std::make_unique<DataGridAdapter>(control); }

} // namespace forms
