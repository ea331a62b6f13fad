/*
 * Feeds a table model from a component query that is read in pages. Starting a reading takes the
 * first page inside a model reset, and a full page leads to a single-shot timer that reads the
 * next one and schedules its successor, until a short page, a failure or a cancel. The rows and
 * the keytag lookup grow together, and the generation number tells a timer whether the reading it
 * belongs to is still the current one.
 */
#include "componentlisting.h"

#include "componentfilter.h"
#include "uitext.h"

#include <QApplication>
#include <QTimer>

namespace browser {

ComponentListing::ComponentListing(QObject *parent) : QAbstractTableModel(parent) {}

// A null project gives an empty listing and true. When the first page already holds everything,
// reading_ drops here and readingEnded is not emitted, so the caller has to check reading() after
// a true return.
bool ComponentListing::start(hostkit::ProjectDatabasePtr db, QString *error)
{
    beginResetModel();
    ++generation_;
    rows_.clear();
    byKeytag_.clear();
    db_ = std::move(db);
    reading_ = db_ != nullptr;
    cancelled_ = false;
    failure_.clear();
    expected_ = db_ ? hostkit::countComponents(*db_) : 0;
    const bool more = db_ && readPage(FirstPageRows);
    endResetModel();
    if (!failure_.isEmpty()) {
        *error = failure_;
        clear();
        return false;
    }
    if (more)
        scheduleNext();
    else
        reading_ = false;
    return true;
}

void ComponentListing::clear()
{
    beginResetModel();
    ++generation_;
    rows_.clear();
    byKeytag_.clear();
    db_.reset();
    reading_ = false;
    endResetModel();
}

void ComponentListing::cancel()
{
    if (!reading_) return;
    cancelled_ = true;
    end();
}

void ComponentListing::finish()
{
    // Once a page comes back short or fails, end() clears reading_ and so stops the loop; its new
    // generation also disarms a timer still waiting.
    while (reading_)
        if (!readPage(PageRows)) end();
}

const hostkit::ComponentRow *ComponentListing::rowOf(const QString &keytag) const
{
    const auto it = byKeytag_.constFind(keytag);
    // Points into rows_, so the next appended page or a clear can leave it dangling.
    return it == byKeytag_.cend() ? nullptr : &rows_.at(*it);
}

QModelIndex ComponentListing::indexOf(const QString &keytag) const
{
    const auto it = byKeytag_.constFind(keytag);
    return it == byKeytag_.cend() ? QModelIndex() : index(int(*it), TagTypeColumn);
}

bool ComponentListing::readPage(int limit)
{
    QString error;
    QList<hostkit::ComponentRow> page =
        hostkit::listComponents(*db_, rows_.isEmpty() ? nullptr : &rows_.last(), limit, &error);
    if (!error.isEmpty()) {
        failure_ = error;
        return false;
    }
    // Needed when the count falls exactly on a page edge: of 6000 components the first 1000 and
    // the next 5000 both come as full pages, so only a third, empty read shows the end.
    if (page.isEmpty()) return false;
    const bool resetting = rows_.isEmpty();
    // The first page goes in while the model is being reset; later ones are inserted rows.
    if (!resetting) beginInsertRows(QModelIndex(), int(rows_.size()), int(rows_.size() + page.size() - 1));
    for (hostkit::ComponentRow &row : page) {
        // The size before the append is the new row's index, and the keytag has to be copied
        // before the row is moved away.
        byKeytag_.insert(row.keytag, rows_.size());
        rows_.append(std::move(row));
    }
    if (!resetting) endInsertRows();
    return page.size() == limit;
}

void ComponentListing::scheduleNext(int delayMs)
{
    const int generation = generation_;
    QTimer::singleShot(delayMs, this, [this, generation] {
        if (generation != generation_ || !reading_) return;
        // While a dialog is up the project is its own: its edit may hold a transaction on the connection.
        if (QApplication::activeModalWidget()) {
            scheduleNext(100);
            return;
        }
        // The last, short page is announced by readingEnded alone, without pageRead.
        if (readPage(PageRows)) {
            emit pageRead();
            scheduleNext();
        } else {
            end();
        }
    });
}

void ComponentListing::end()
{
    reading_ = false;
    ++generation_;
    emit readingEnded();
}

QString ComponentListing::captionOf(const QString &tagType) const
{
    const auto it = captions_.constFind(tagType.toUpper());
    return it != captions_.constEnd() ? uiText(*it) : tagType;
}

int ComponentListing::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int ComponentListing::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 3; }

QVariant ComponentListing::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size()) return QVariant();
    const hostkit::ComponentRow &row = rows_.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case TagTypeColumn: return captionOf(row.tagType);
        case TagNoColumn: return row.tagNo;
        case DescriptionColumn: return row.description;
        }
        return QVariant();
    }
    // The remaining roles are answered in the tag type column only, which is the column indexOf()
    // points to.
    if (index.column() != TagTypeColumn) return QVariant();
    if (role == KeytagRole) return row.keytag;
    if (role == ComponentFilter::TagTypeRole || role == Qt::ToolTipRole) return row.tagType;
    return QVariant();
}

QVariant ComponentListing::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    switch (section) {
    case TagTypeColumn: return uiText(QStringLiteral("Tag Type"));
    case TagNoColumn: return uiText(QStringLiteral("Tag Number"));
    case DescriptionColumn: return uiText(QStringLiteral("Description"));
    }
    return QVariant();
}

} // namespace browser
