#include "forms/kinds/grid.h"

#include <QAbstractItemView>

namespace forms {

namespace {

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

int GridAdapter::readFormat(const QString &format)
{
    const QStringList pieces = format.split(QLatin1Char('|'));
    headers.clear();
    alignments.clear();
    for (int col = 0; col < pieces.size(); ++col) {
        const FormatPiece piece = parsePiece(pieces.at(col));
        headers.insert(col, piece.text);
        if (piece.aligned) alignments.insert(col, piece.alignment);
    }
    return int(pieces.size());
}

int GridAdapter::row() const
{
    const QModelIndex current = view()->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void GridAdapter::setRow(int row)
{
    if (row < 0 || row >= rows()) invalidCall();
    QAbstractItemView *grid = view();
    if (row == 0) {
        // The header row: no data row is current.
        grid->selectionModel()->clear();
        return;
    }
    const QModelIndex current = grid->currentIndex();
    const int column = current.isValid() ? current.column() : startColumn();
    grid->setCurrentIndex(grid->model()->index(row - 1, column));
}

QString GridAdapter::textMatrix(int row, int col) const
{
    // A grid that never got its columns (its format or data source failed) reads as empty.
    if (cols() == 0 && row >= 0 && col >= 0) return QString();
    if (row < 0 || col < 0 || row >= rows() || col >= cols()) invalidCall();
    return cellText(row, col);
}

} // namespace forms
