#pragma once
// A table model over an updatable recordset, for the bound grid: one row per record, one column per field.
// Edits go through the recordset (optimistic); a refused edit is reported through editFailed, and the
// cell then shows the value its table holds now.
#include "data/recordset.h"

#include <QAbstractTableModel>
#include <memory>

namespace data {

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(std::shared_ptr<Recordset> recordset, QObject *parent = nullptr);

    std::shared_ptr<Recordset> recordset() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void editFailed(const QString &message);
    // The same refusal with what was typed, which the table did not take: the cell now shows what the
    // table holds, so only this keeps the person's value.
    void editRefused(const QModelIndex &index, const QString &attempted, const QString &reason);

private:
    std::shared_ptr<Recordset> recordset_;
};

} // namespace data
