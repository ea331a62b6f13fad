#pragma once
// The grid's table: a tag type's components as rows, the dialog's fields as columns. Edits stay pending
// (shown in the cell, marked, the old value on hover) until they are stored or reverted; a value the
// dialog would not take is refused and changes nothing.
#include "gridcolumns.h"
#include "gridread.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

namespace browser {

struct PendingChange {
    QString keytag;
    QString item;
    QString from; // as read
    QString to;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int KeytagRole = Qt::UserRole + 1;
    static constexpr int SortRole = Qt::UserRole + 2; // a natural sort key of the shown text

    explicit GridModel(QObject *parent = nullptr);

    void reset(const QList<GridColumn> &columns, const QList<GridRow> &rows);
    const QList<GridColumn> &columns() const { return columns_; }
    QString keytagAt(int row) const { return rows_.at(row).keytag; }
    // The value shown: the pending one, else the one read.
    QString valueAt(int row, int column) const;
    bool isReadOnly(int row, int column) const;
    QString readValueAt(int row, int column) const { return rows_.at(row).values.at(column); }
    int rowOfKeytag(const QString &keytag) const { return int(rowOf_.value(keytag, -1)); }

    // Why the cell may not take the text (read-only, too long, not one of the choices); empty when it may.
    QString refusal(int row, int column, const QString &text) const;
    // Makes the text the cell's pending value (or drops the pending change when it is the value read);
    // false with *why, nothing changed, when refused.
    bool edit(int row, int column, const QString &text, QString *why);

    int pendingCount() const { return int(pending_.size()); }
    bool hasPending(int row) const;
    // In row order, then column order.
    QList<PendingChange> pendingChanges() const;
    void revert();
    // After a store: the pending values are the values read now.
    void commitPending();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    void pendingChanged();
    // A person's edit that the cell did not take, and why.
    void refused(const QString &why);

private:
    static quint64 cellKey(int row, int column) { return (quint64(row) << 32) | quint32(column); }
    QString sortKeyAt(int row, int column) const;
    QString cellName(int row, int column) const;

    QList<GridColumn> columns_;
    QList<GridRow> rows_;
    QHash<QString, qsizetype> rowOf_;
    QHash<quint64, QString> pending_;
    mutable QHash<quint64, QString> sortKeys_; // made when a sort first asks
};

} // namespace browser
