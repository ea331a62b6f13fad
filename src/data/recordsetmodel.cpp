#include "data/recordsetmodel.h"

#include "automation/error.h"

namespace data {

using automation::Variant;

RecordsetModel::RecordsetModel(std::shared_ptr<Recordset> recordset, QObject *parent)
    : QAbstractTableModel(parent), recordset_(std::move(recordset))
{}

std::shared_ptr<Recordset> RecordsetModel::recordset() const { return recordset_; }

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !recordset_ || !recordset_->isOpen()) return 0;
    return recordset_->RecordCount();
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !recordset_ || !recordset_->isOpen()) return 0;
    return recordset_->fieldCount();
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
    if (index.row() >= rowCount() || index.column() >= columnCount()) return QVariant();
    const Variant v = recordset_->valueAt(index.row(), index.column());
    if (v.isNull() || v.isEmpty()) return role == Qt::EditRole ? QVariant(QString()) : QVariant();
    return v.toTextOr();
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount()) return QVariant();
        return recordset_->fieldName(section);
    }
    return section + 1;
}

bool RecordsetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole) return false;
    if (index.row() >= rowCount() || index.column() >= columnCount()) return false;
    // A cleared cell holds no value rather than an empty text.
    const QString text = value.toString();
    const Variant v = text.isEmpty() ? Variant::null() : Variant(text);
    // A cell left as it was writes nothing, so it cannot overwrite what another program stored.
    if (text == data(index, Qt::EditRole).toString()) return true;
    try {
        recordset_->setValueAt(index.row(), index.column(), v);
    } catch (const automation::AutomationError &e) {
        // The cell shows what the table holds now (another program's value), not the refused text,
        // and the next edit is checked against that.
        try {
            recordset_->resync(index.row(), index.column());
        } catch (const automation::AutomationError &) {
            // The recordset closed meanwhile: the cell keeps what it showed.
        }
        emit editFailed(QStringLiteral("%1: %2").arg(recordset_->fieldName(index.column()), e.description()));
        emit editRefused(index, text, e.description());
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return false;
    }
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

} // namespace data
