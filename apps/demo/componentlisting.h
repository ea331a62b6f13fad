#pragma once
// The browser's listing of the project's components, as a table model over the listed rows. A large project
// is read a page at a time: the first page at once, so that the window shows rows right away, the rest from
// the event loop, each page a short statement of its own, until the listing is whole or it is stopped.
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

namespace browser {

class ComponentListing : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int KeytagRole = Qt::UserRole + 1;
    enum Column { TagTypeColumn, TagNoColumn, DescriptionColumn };
    // Rows read at once when the reading starts; the pages after it from the event loop.
    static constexpr int FirstPageRows = 1000;
    static constexpr int PageRows = 5000;

    explicit ComponentListing(QObject *parent = nullptr);

    // Upper-cased tag type -> the caption shown for it (the code itself when it has none).
    void setCaptions(QHash<QString, QString> captions) { captions_ = std::move(captions); }
    // The project names its kinds in English; the catalog has the host language's names of the common ones.
    QString captionOf(const QString &tagType) const;

    // Empties the listing and reads the first page of the project's components; the rest follows. False
    // (the listing empty) with *error when the project's components cannot be read.
    bool start(hostkit::ProjectDatabasePtr db, QString *error);
    void clear();
    // Ends the reading where it is: the rows read so far stay listed.
    void cancel();
    // Reads what is left now, for a listing that is needed whole.
    void finish();

    bool reading() const { return reading_; }
    bool cancelled() const { return cancelled_; }
    // Why the reading ended early ("" when it did not fail).
    QString failure() const { return failure_; }
    // The project's components when the reading began; -1 when that could not be counted.
    int expected() const { return expected_; }
    const QList<hostkit::ComponentRow> &rows() const { return rows_; }
    // Null when the component is not (or not yet) listed.
    const hostkit::ComponentRow *rowOf(const QString &keytag) const;
    // Its row's index in the tag type column; invalid when it is not listed.
    QModelIndex indexOf(const QString &keytag) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // After each page from the event loop.
    void pageRead();
    // Once the reading ended: whole, stopped or failed.
    void readingEnded();

private:
    // Appends the next page; false when the listing is whole or the page failed.
    bool readPage(int limit);
    void scheduleNext(int delayMs = 0);
    void end();

    hostkit::ProjectDatabasePtr db_;
    QList<hostkit::ComponentRow> rows_;
    QHash<QString, qsizetype> byKeytag_;
    QHash<QString, QString> captions_;
    bool reading_ = false;
    bool cancelled_ = false;
    QString failure_;
    int expected_ = -1;
    int generation_ = 0; // a page scheduled for an earlier reading finds it changed and does nothing
};

} // namespace browser
