/*
 * Holds the rows as read and keeps edits apart in pending_, so the value read stays at hand until
 * the edit is stored. Editors enter through setData, which calls edit; edit asks refusal and then
 * either changes pending_ or says why not. pendingChanges hands the edits out for storing, after
 * which commitPending folds them into rows_, while revert drops them. sortKeys_ caches keys made
 * from the shown text, so an entry must go whenever that text changes. Row numbers are the model's
 * own, not those of a sorted view.
 */
#include "gridmodel.h"

#include "naturalsort.h"
#include "uitext.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <algorithm>

namespace browser {

namespace {

// A pending cell on a ground between the view's base and its highlight, so it reads on light and dark
// palettes alike.
QColor pendingColour()
{
    const QPalette palette = QApplication::palette();
    const QColor base = palette.color(QPalette::Base);
    const QColor mark = palette.color(QPalette::Highlight);
    // Two parts base to one part highlight: 255 and 0 give 170.
    auto mix = [](int a, int b) { return (a * 2 + b) / 3; };
    return QColor(mix(base.red(), mark.red()), mix(base.green(), mark.green()), mix(base.blue(), mark.blue()));
}

} // namespace

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

// Pending edits are dropped along with the old rows, because their keys are row and column numbers
// that would point at other cells in the new ones. Each row needs a value and a read-only flag for
// every column, as both are read by column number without a check.
void GridModel::reset(const QList<GridColumn> &columns, const QList<GridRow> &rows)
{
    beginResetModel();
    columns_ = columns;
    rows_ = rows;
    rowOf_.clear();
    // If a keytag occurs twice, the later row is the one found.
    for (qsizetype r = 0; r < rows_.size(); ++r) rowOf_.insert(rows_.at(r).keytag, r);
    pending_.clear();
    sortKeys_.clear();
    endResetModel();
    emit pendingChanged();
}

// Row and column must be in range; edit checks them before it calls this.
QString GridModel::valueAt(int row, int column) const
{
    const auto at = pending_.constFind(cellKey(row, column));
    return at != pending_.cend() ? *at : rows_.at(row).values.at(column);
}

bool GridModel::isReadOnly(int row, int column) const
{
    return columns_.at(column).readOnly || rows_.at(row).readOnly.at(column);
}

QString GridModel::cellName(int row, int column) const
{
    // Without a TAG_NO column the search ends at cend(), which makes tagNo equal to
    // columns_.size() and lets the keytag name the row.
    const int tagNo = int(std::find_if(columns_.cbegin(), columns_.cend(),
                                       [](const GridColumn &c) { return c.item == QLatin1String("TAG_NO"); })
                          - columns_.cbegin());
    // Takes the number as read, so a message still names the component by it while a new number is
    // pending.
    const QString component = tagNo < columns_.size() ? rows_.at(row).values.at(tagNo) : QString();
    return QStringLiteral("%1, %2").arg(component.isEmpty() ? rows_.at(row).keytag : component,
                                        columns_.at(column).caption);
}

// The tests run in order and the first that fails gives the message. Nothing is changed here.
QString GridModel::refusal(int row, int column, const QString &text) const
{
    const GridColumn &c = columns_.at(column);
    const QString where = cellName(row, column);
    if (isReadOnly(row, column)) return uiText(QStringLiteral("%1: the field is read-only")).arg(where);
    if (!c.multiLine && (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))))
        return uiText(QStringLiteral("%1: the field takes one line")).arg(where);
    // A limit of 10 takes 10 characters and refuses 11; 0 sets no limit.
    if (c.maxLength > 0 && text.size() > c.maxLength)
        return uiText(QStringLiteral("%1: \"%2\" is longer than the %3 characters the field takes"))
            .arg(where, text)
            .arg(c.maxLength);
    // The dialog's list offers its entries and the value the component holds; an empty value is no choice.
    if (c.choiceOnly && !text.isEmpty() && !c.choices.contains(text) && text != rows_.at(row).values.at(column))
        return uiText(QStringLiteral("%1: \"%2\" is not one of the choices of the list")).arg(where, text);
    return {};
}

bool GridModel::edit(int row, int column, const QString &text, QString *why)
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_.size()) {
        *why = uiText(QStringLiteral("There is no such cell."));
        return false;
    }
    // Comes before the refusal test, so a stored value that breaks the limit or the choices can be
    // left as it is without an error.
    if (text == valueAt(row, column)) return true;
    if (const QString refused = refusal(row, column, text); !refused.isEmpty()) {
        *why = refused;
        return false;
    }
    const quint64 key = cellKey(row, column);
    // Going back to the value read is no change: with "A" read and "B" pending, entering "A"
    // removes the entry and lowers pendingCount.
    if (text == rows_.at(row).values.at(column))
        pending_.remove(key);
    else
        pending_.insert(key, text);
    // Dropped before the signals go out, so a listener that sorts does not get the key of the old
    // text.
    sortKeys_.remove(key);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed);
    emit pendingChanged();
    return true;
}

bool GridModel::hasPending(int row) const
{
    for (int c = 0; c < columns_.size(); ++c)
        if (pending_.contains(cellKey(row, c))) return true;
    return false;
}

QList<PendingChange> GridModel::pendingChanges() const
{
    QList<quint64> keys = pending_.keys();
    // The row sits in the upper 32 bits of the key, so plain number order is row order, then
    // column order: row 0, column 5 is 5, and row 1, column 0 is 4294967296.
    std::sort(keys.begin(), keys.end());
    QList<PendingChange> changes;
    for (quint64 key : keys) {
        // Undoes cellKey.
        const int row = int(key >> 32), column = int(key & 0xffffffffU);
        changes << PendingChange{rows_.at(row).keytag, columns_.at(column).item, rows_.at(row).values.at(column),
                                 pending_.value(key)};
    }
    return changes;
}

void GridModel::revert()
{
    if (pending_.isEmpty()) return;
    beginResetModel();
    pending_.clear();
    sortKeys_.clear();
    endResetModel();
    emit pendingChanged();
}

// Overwrites the values read, so call it only once the changes are stored; the old values are gone
// afterwards.
void GridModel::commitPending()
{
    // Also ensures that there is at least one cell, which the range in dataChanged below needs.
    if (pending_.isEmpty()) return;
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it)
        rows_[int(it.key() >> 32)].values[int(it.key() & 0xffffffffU)] = it.value();
    // The sort keys may stay: they were made from the pending texts, which are still the texts
    // shown.
    pending_.clear();
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit pendingChanged();
}

// A table's cells have no children, so a valid parent has no rows, and likewise no columns below.
int GridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int GridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

// Makes the key on first request and keeps it, so that repeated comparisons in a sort do not build
// it again.
QString GridModel::sortKeyAt(int row, int column) const
{
    const quint64 key = cellKey(row, column);
    auto at = sortKeys_.constFind(key);
    if (at == sortKeys_.cend()) at = sortKeys_.insert(key, naturalSortKey(valueAt(row, column)));
    return *at;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    const int row = index.row(), column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return valueAt(row, column);
    case SortRole: return sortKeyAt(row, column);
    case KeytagRole: return rows_.at(row).keytag;
    case Qt::BackgroundRole:
        if (pending_.contains(cellKey(row, column))) return pendingColour();
        if (isReadOnly(row, column)) return QApplication::palette().color(QPalette::AlternateBase);
        return {};
    case Qt::ToolTipRole:
        if (pending_.contains(cellKey(row, column)))
            return uiText(QStringLiteral("Changed, not yet stored. Was: \"%1\"")).arg(rows_.at(row).values.at(column));
        if (isReadOnly(row, column)) return uiText(QStringLiteral("Read-only"));
        return {};
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers get no text.
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return {};
    if (role == Qt::DisplayRole) return columns_.at(section).caption;
    if (role == Qt::ToolTipRole) return columns_.at(section).item;
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!isReadOnly(index.row(), index.column())) flags |= Qt::ItemIsEditable;
    return flags;
}

// The view learns of a refusal only as false; the reason goes out through the refused signal.
bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole) return false;
    QString why;
    if (edit(index.row(), index.column(), value.toString(), &why)) return true;
    emit refused(why);
    return false;
}

} // namespace browser
