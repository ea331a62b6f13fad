#pragma once
// What the two grids share: the columns a format string gives ("|<Head A|>Head B") and the widths set.
#include "forms/kinds/adapter.h"

#include <QMap>

class QAbstractItemView;

namespace forms {

class GridAdapter : public KindAdapter {
public:
    using KindAdapter::KindAdapter;
    Surface surface() const override { return Surface::Base; }
    bool doubleClicksByMouse() const override { return false; }
    int row() const override;
    void setRow(int row) override;
    QString textMatrix(int row, int col) const override;

protected:
    virtual QAbstractItemView *view() const = 0;
    // The model column a row made current by code starts in, when none is current.
    virtual int startColumn() const = 0;
    // Within the grid's rows and columns (row 0 is the header row).
    virtual QString cellText(int row, int col) const = 0;
    // Reads the header texts and alignments of a format string by grid column; returns its column count.
    int readFormat(const QString &format);
    QMap<int, QString> headers;
    QMap<int, Qt::Alignment> alignments;
    QMap<int, int> colWidths; // twips, as set
};

} // namespace forms
