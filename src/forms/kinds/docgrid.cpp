// The select-document grid: a header row from its format string, rows of tab-separated texts added by
// code, rows counted from the header row 0. It clicks wherever it is clicked.
#include "forms/kinds/grid.h"
#include "forms/kinds/registry.h"
#include "forms/units.h"
#include "forms/widgets.h"

#include <QHeaderView>
#include <algorithm>

namespace forms {

namespace {

class DocGridAdapter final : public GridAdapter {
public:
    using GridAdapter::GridAdapter;

    QWidget *create(const WidgetPlace &place) override
    {
        grid_ = new DocGridWidget(0, 0, place.parent);
        grid_->verticalHeader()->hide();
        grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid_->setSelectionMode(QAbstractItemView::SingleSelection);
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid_->setWordWrap(false);
        grid_->horizontalHeader()->setHighlightSections(false);
        grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
        watchMouse(grid_->viewport());
        watchMouse(grid_->horizontalHeader()->viewport());
        return grid_;
    }

    void wire() override
    {
        QObject::connect(grid_, &QTableWidget::cellDoubleClicked, &control, [this] { fire(Event::DblClick); });
        QObject::connect(grid_, &DocGridWidget::viewportResized, &control, [this] { fitColumns(); });
    }

    bool clicksOnRelease() const override { return true; }

    void clear() override
    {
        // The data rows go; the header row stays.
        Quiet quiet(d.quietClick);
        grid_->setRowCount(0);
    }

    void addItem(const QString &item, int index) override
    {
        // Grid rows count from the header row 0.
        const int rows = grid_->rowCount();
        if (index != -1 && (index < 1 || index > rows + 1)) invalidCall();
        const int row = index < 0 ? rows : index - 1;
        Quiet quiet(d.quietClick);
        grid_->insertRow(row);
        const QStringList cells = item.split(QLatin1Char('\t'));
        for (int c = 0; c < grid_->columnCount() && c < cells.size(); ++c) {
            auto *cell = new QTableWidgetItem(cells.at(c));
            if (alignments.contains(c)) cell->setTextAlignment(alignments.value(c) | Qt::AlignVCenter);
            grid_->setItem(row, c, cell);
        }
    }

    void removeItem(int index) override
    {
        checkRow(index - 1, grid_->rowCount());
        Quiet quiet(d.quietClick);
        grid_->removeRow(index - 1);
    }

    void setFormatString(const QString &format) override
    {
        const int count = readFormat(format);
        grid_->setColumnCount(count);
        for (int col = 0; col < count; ++col) {
            auto *header = new QTableWidgetItem(headers.value(col));
            header->setTextAlignment(alignments.value(col, Qt::AlignLeft) | Qt::AlignVCenter);
            grid_->setHorizontalHeaderItem(col, header);
            for (int row = 0; row < grid_->rowCount(); ++row)
                if (QTableWidgetItem *cell = grid_->item(row, col))
                    cell->setTextAlignment(alignments.value(col, Qt::AlignLeft) | Qt::AlignVCenter);
        }
    }

    void setColWidth(int col, int twips) override
    {
        checkColumn(col);
        colWidths.insert(col, twips);
        grid_->setColumnHidden(col, twips == 0);
        if (twips > 0) grid_->setColumnWidth(col, twipsToPixels(twips));
        fitColumns();
    }

    int colWidth(int col) const override
    {
        checkColumn(col);
        if (colWidths.contains(col)) return colWidths.value(col);
        return pixelsToTwips(grid_->columnWidth(col));
    }

    int rows() const override { return grid_->rowCount() + 1; }
    int cols() const override { return grid_->columnCount(); }

    void setColHidden(int col, bool hidden) override
    {
        checkColumn(col);
        grid_->setColumnHidden(col, hidden);
    }

    bool colHidden(int col) const override
    {
        checkColumn(col);
        return grid_->isColumnHidden(col);
    }

    int col() const override { return grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0; }

    void setCol(int col) override
    {
        const int row = qMax(0, grid_->currentRow());
        if (grid_->rowCount() > 0) grid_->setCurrentCell(row, col);
    }

protected:
    QAbstractItemView *view() const override { return grid_; }
    int startColumn() const override { return 0; }

    QString cellText(int row, int col) const override
    {
        if (row == 0) return headers.value(col);
        const QTableWidgetItem *cell = grid_->item(row - 1, col);
        return cell ? cell->text() : QString();
    }

private:
    void checkColumn(int col) const { checkRow(col, grid_->columnCount()); }

    // The columns sized to the grid: where the widths set run past the room for the cells, the last shown
    // column gives up the difference, so that no horizontal scroll bar stands over the last row. The
    // widths set are kept (ColWidth reads them) and come back when there is room.
    void fitColumns()
    {
        int last = -1, others = 0;
        for (int col = 0; col < grid_->columnCount(); ++col) {
            if (grid_->isColumnHidden(col)) continue;
            if (last >= 0) others += grid_->columnWidth(last);
            last = col;
        }
        if (last < 0) return;
        const int wanted = colWidths.contains(last) ? twipsToPixels(colWidths.value(last)) : grid_->columnWidth(last);
        const int room = grid_->viewport()->width() - others;
        const int minimum = grid_->horizontalHeader()->minimumSectionSize();
        grid_->setColumnWidth(last, room < wanted ? std::max(minimum, room) : wanted);
    }

    DocGridWidget *grid_ = nullptr;
};

} // namespace

std::unique_ptr<KindAdapter> makeDocGrid(Control &control) { return std::make_unique<DocGridAdapter>(control); }

} // namespace forms
