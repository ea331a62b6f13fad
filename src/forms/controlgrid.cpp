// The tab control, the two grids and the status bar.
#include "forms/control.h"
#include "forms/controlimpl.h"
#include "forms/units.h"
#include "forms/widgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>

namespace forms {

namespace {

// The alignment counts only when aligned is true. setFormatString() stores nothing for other
// pieces, so those columns fall back to the default where the alignment is read.
struct FormatPiece {
    QString text;
    Qt::Alignment alignment;
    bool aligned = false;
};

// One column of a format string: alignment marks first ('<' left, '>' right, '^' centre; '=' is a
// column style with no text), then the header text.
FormatPiece parsePiece(QString piece)
{
    FormatPiece result;
    // Marks are taken off one by one and the last alignment mark wins: "^=Date" gives centred
    // "Date", "<>Size" gives right-aligned "Size". The first other character ends the marks, so a
    // '<' further inside the text stays.
    while (!piece.isEmpty()) {
        const QChar mark = piece.front();
        if (mark == QLatin1Char('<')) {
            result.alignment = Qt::AlignLeft;
            result.aligned = true;
        } else if (mark == QLatin1Char('>')) {
            result.alignment = Qt::AlignRight;
            result.aligned = true;
        } else if (mark == QLatin1Char('^')) {
            result.alignment = Qt::AlignHCenter;
            result.aligned = true;
        } else if (mark != QLatin1Char('=')) {
            break;
        }
        piece.remove(0, 1);
    }
    result.text = piece;
    return result;
}

} // namespace

// ---- tab control

int Control::tab() const
{
    if (!d->tabs) notSupported();
    return d->tabs->current();
}

void Control::setTab(int index)
{
    if (!d->tabs) notSupported();
    if (index < 0 || index >= d->tabs->count()) invalidCall();
    d->tabs->setCurrent(index);
}

int Control::tabs() const
{
    if (!d->tabs) notSupported();
    return d->tabs->count();
}

QString Control::tabCaption(int index) const
{
    if (!d->tabs) notSupported();
    if (index < 0 || index >= d->tabs->count()) invalidCall();
    return d->tabs->bar()->tabText(index);
}

void Control::setTabCaption(int index, const QString &caption)
{
    if (!d->tabs) notSupported();
    if (index < 0 || index >= d->tabs->count()) invalidCall();
    d->tabs->bar()->setTabText(index, caption);
    d->tabs->update();
}

// ---- grids

void Control::setFormatString(const QString &format)
{
    if (!d->docGrid && !d->dataGrid) notSupported();
    // Empty pieces count as columns: "A||B" makes three, and an empty format still makes one
    // column with no text.
    const QStringList pieces = format.split(QLatin1Char('|'));
    // Both maps start afresh, so a shorter format leaves no header or alignment of the previous
    // one behind.
    d->headers.clear();
    d->alignments.clear();
    for (int col = 0; col < pieces.size(); ++col) {
        const FormatPiece piece = parsePiece(pieces.at(col));
        d->headers.insert(col, piece.text);
        if (piece.aligned) d->alignments.insert(col, piece.alignment);
    }
    if (d->docGrid) {
        d->docGrid->setColumnCount(int(pieces.size()));
        for (int col = 0; col < pieces.size(); ++col) {
            auto *header = new QTableWidgetItem(d->headers.value(col));
            header->setTextAlignment(d->alignments.value(col, Qt::AlignLeft) | Qt::AlignVCenter);
            d->docGrid->setHorizontalHeaderItem(col, header);
            // Rows already present are realigned here; rows added later take their alignment from
            // d->alignments in addItem(). A cell that was never filled has no item to align.
            for (int row = 0; row < d->docGrid->rowCount(); ++row)
                if (QTableWidgetItem *cell = d->docGrid->item(row, col))
                    cell->setTextAlignment(d->alignments.value(col, Qt::AlignLeft) | Qt::AlignVCenter);
        }
        return;
    }
    // Grid column 0 is the row-header column; model column k shows in grid column k + 1.
    QMap<int, QString> texts;
    // With "|<Name|>Size" the proxy gets "Name" for its column 0 and "Size" for column 1. Piece 0
    // stays only in d->headers, where textMatrix() finds it for the top left corner.
    QMap<int, Qt::Alignment> alignments;
    for (auto it = d->headers.cbegin(); it != d->headers.cend(); ++it)
        if (it.key() > 0) texts.insert(it.key() - 1, it.value());
    for (auto it = d->alignments.cbegin(); it != d->alignments.cend(); ++it)
        if (it.key() > 0) alignments.insert(it.key() - 1, it.value());
    d->proxy->setHeaders(texts, alignments);
}

void Control::setColWidth(int col, int twips)
{
    if (twips < 0) invalidCall();
    if (d->docGrid) {
        if (col < 0 || col >= d->docGrid->columnCount()) invalidCall();
        // The twips are remembered as given, so colWidth() returns exactly this number rather than
        // one rounded through pixels.
        d->colWidths.insert(col, twips);
        // Width 0 means hidden. A positive width shows the column again, also one that
        // setColHidden() had hidden.
        d->docGrid->setColumnHidden(col, twips == 0);
        if (twips > 0) d->docGrid->setColumnWidth(col, twipsToPixels(twips));
        return;
    }
    if (d->dataGrid) {
        // cols() counts the row-header column, so column 0 is accepted here and sets whether the
        // row headers show.
        if (col < 0 || col >= cols()) invalidCall();
        d->colWidths.insert(col, twips);
        d->applyDataGridColumns();
        return;
    }
    notSupported();
}

int Control::colWidth(int col) const
{
    if (d->docGrid) {
        if (col < 0 || col >= d->docGrid->columnCount()) invalidCall();
        if (d->colWidths.contains(col)) return d->colWidths.value(col);
        return pixelsToTwips(d->docGrid->columnWidth(col));
    }
    if (d->dataGrid) {
        if (col < 0 || col >= cols()) invalidCall();
        if (d->colWidths.contains(col)) return d->colWidths.value(col);
        // Without a remembered width the value comes from the screen: column 0 is the vertical
        // header, and grid column 3 is view column 2.
        return pixelsToTwips(col == 0 ? d->dataGrid->verticalHeader()->width() : d->dataGrid->columnWidth(col - 1));
    }
    notSupported();
}

int Control::rows() const
{
    // The header row counts as row 0, so a grid with five data rows has 6 rows and an empty one
    // has 1.
    if (d->docGrid) return d->docGrid->rowCount() + 1;
    if (d->dataGrid) return d->proxy->rowCount() + 1;
    notSupported();
}

int Control::cols() const
{
    if (d->docGrid) return d->docGrid->columnCount();
    // The extra column is the row header, so a data grid has at least one column even without a
    // source. In the document grid column 0 is an ordinary column.
    if (d->dataGrid) return d->proxy->columnCount() + 1;
    notSupported();
}

int Control::row() const
{
    QModelIndex current;
    if (d->docGrid)
        current = d->docGrid->currentIndex();
    else if (d->dataGrid)
        current = d->dataGrid->currentIndex();
    else
        notSupported();
    // View row 0 is grid row 1. The result 0 stands for the header row and means that no cell is
    // current.
    return current.isValid() ? current.row() + 1 : 0;
}

void Control::setRow(int row)
{
    QAbstractItemView *view =
        d->docGrid ? static_cast<QAbstractItemView *>(d->docGrid) : static_cast<QAbstractItemView *>(d->dataGrid);
    if (!view) notSupported();
    if (row < 0 || row >= rows()) invalidCall();
    // Clearing the selection model drops the current index along with the selection, so row()
    // reads 0 afterwards.
    if (row == 0) {
        // The header row: no data row is current.
        view->selectionModel()->clear();
        return;
    }
    const QModelIndex current = view->currentIndex();
    // The current column is kept when only the row changes. With no current cell col() gives 0,
    // and qMax keeps the step to model columns from reaching -1.
    const int column = current.isValid() ? current.column() : (d->dataGrid ? qMax(0, col() - 1) : 0);
    view->setCurrentIndex(view->model()->index(row - 1, column));
}

QString Control::textMatrix(int row, int col) const
{
    if (!d->docGrid && !d->dataGrid) notSupported();
    // A grid that never got its columns (its format or data source failed) reads as empty.
    if (cols() == 0 && row >= 0 && col >= 0) return QString();
    if (row < 0 || col < 0 || row >= rows() || col >= cols()) invalidCall();
    if (d->docGrid) {
        if (row == 0) return d->headers.value(col);
        // A row added with fewer texts than there are columns has no items in the rest, and those
        // cells read as empty.
        const QTableWidgetItem *cell = d->docGrid->item(row - 1, col);
        return cell ? cell->text() : QString();
    }
    // A text from the format string wins, even an empty one; the model's own header is used only
    // where the format had no piece for the column.
    if (row == 0)
        return d->headers.value(col, col > 0 ? d->proxy->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString()
                                             : QString());
    if (col == 0) return QString();
    return d->proxy->index(row - 1, col - 1).data(Qt::DisplayRole).toString();
}

void Control::setDataSource(QAbstractItemModel *model)
{
    if (!d->dataGrid) notSupported();
    d->source = model;
    // The proxy needs the new model before applyDataGridColumns() runs, because that walks over
    // the proxy's columns. Widths and hidden columns set earlier are applied to the new columns
    // there.
    d->proxy->setSourceModel(model);
    d->writes->watchSource(model);
    d->applyDataGridColumns();
    // A bound grid starts on its first record, in the first column that shows.
    if (d->proxy->rowCount() > 0) {
        // If every column is hidden, first ends at the column count and no cell is made current.
        int first = 0;
        while (first < d->proxy->columnCount() && d->dataGrid->isColumnHidden(first)) ++first;
        if (first < d->proxy->columnCount()) d->dataGrid->setCurrentIndex(d->proxy->index(0, first));
    }
}

QAbstractItemModel *Control::dataSource() const
{
    if (!d->dataGrid) notSupported();
    return d->source;
}

void Control::Impl::applyDataGridColumns()
{
    if (!dataGrid) return;
    // The default -1 stands for "no width set", so that only an explicit 0 hides. Column 0 has no
    // model column; hiding it hides the vertical header.
    dataGrid->verticalHeader()->setVisible(!hiddenCols.contains(0) && colWidths.value(0, -1) != 0);
    for (int col = 1; col <= proxy->columnCount(); ++col) {
        const int colWidth = colWidths.value(col, -1);
        // Either reason is enough to hide a column: setColHidden(col, false) does not bring back
        // one whose width is 0. Both are worked out anew on each call.
        dataGrid->setColumnHidden(col - 1, hiddenCols.contains(col) || colWidth == 0);
        if (colWidth > 0) dataGrid->setColumnWidth(col - 1, twipsToPixels(colWidth));
    }
}

void Control::setColHidden(int col, bool hidden)
{
    if (d->docGrid) {
        if (col < 0 || col >= d->docGrid->columnCount()) invalidCall();
        d->docGrid->setColumnHidden(col, hidden);
        return;
    }
    if (!d->dataGrid) notSupported();
    if (col < 0) invalidCall();
    // Kept for columns a later data source brings.
    if (hidden)
        d->hiddenCols.insert(col);
    else
        d->hiddenCols.remove(col);
    d->applyDataGridColumns();
}

bool Control::colHidden(int col) const
{
    if (d->docGrid) {
        if (col < 0 || col >= d->docGrid->columnCount()) invalidCall();
        return d->docGrid->isColumnHidden(col);
    }
    if (!d->dataGrid) notSupported();
    // This tells only what setColHidden() set. A data grid column hidden by width 0 reads false
    // here, while the document grid above asks the table and reads true.
    return d->hiddenCols.contains(col);
}

int Control::col() const
{
    QModelIndex current;
    // In the document grid 0 is both the first column and the answer when no cell is current; in
    // the data grid 0 means only the latter.
    if (d->docGrid) return d->docGrid->currentIndex().isValid() ? d->docGrid->currentIndex().column() : 0;
    if (!d->dataGrid) notSupported();
    current = d->dataGrid->currentIndex();
    return current.isValid() ? current.column() + 1 : 0;
}

void Control::setCol(int col)
{
    // cols() raises notSupported() for a control that is no grid, so past the document grid branch
    // there must be a data grid.
    if (col < 0 || col >= cols()) invalidCall();
    if (d->docGrid) {
        // currentRow() is -1 when nothing is current; the first data row is taken then. A grid
        // without rows is left alone.
        const int row = qMax(0, d->docGrid->currentRow());
        if (d->docGrid->rowCount() > 0) d->docGrid->setCurrentCell(row, col);
        return;
    }
    if (col == 0) return; // the row-header column holds no cells
    const QModelIndex current = d->dataGrid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    if (row < d->proxy->rowCount()) d->dataGrid->setCurrentIndex(d->proxy->index(row, col - 1));
}

void Control::editCurrentCell()
{
    if (!d->dataGrid) notSupported();
    const QModelIndex current = d->dataGrid->currentIndex();
    // With no current cell there is nothing to edit, and that is not an error.
    if (!current.isValid()) return;
    // The grid takes the focus first, so that the editor opened next can take it over.
    d->dataGrid->setFocus(Qt::OtherFocusReason);
    d->dataGrid->edit(current);
}

QString Control::errorText() const
{
    if (!d->dataGrid) notSupported();
    return d->errorText;
}

// ---- status bar

QString Control::panelText(int panel) const
{
    if (!d->status) notSupported();
    // Panels count from 1: with three panels 1 to 3 are valid and stand at 0 to 2 in the list.
    if (panel < 1 || panel > d->panels.size()) invalidCall();
    return d->panels.at(panel - 1)->text();
}

void Control::setPanelText(int panel, const QString &text)
{
    if (!d->status) notSupported();
    if (panel < 1 || panel > d->panels.size()) invalidCall();
    d->panels.at(panel - 1)->setText(text);
}

} // namespace forms
