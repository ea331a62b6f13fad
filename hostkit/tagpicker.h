#pragma once
// The host's tag-number service: a picker over the project's tag register, limited to the tag types
// that match a filter of comma-separated "*" patterns.
#include <ComponentDialogs/host/application.h>
#include <ComponentDialogs/host/projectdb.h>

#include "hostkit/tagregister.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace hostkit {

// The rows a search leaves, over the whole register, as a table of tag number, type and description.
// Narrowing a search looks only at the rows the previous one left, so typing stays quick on a large
// register.
class TagRowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TagRowModel(QList<TagRow> rows, QObject *parent = nullptr);
    explicit TagRowModel(OfferedTagsPtr tags, QObject *parent = nullptr);

    // Shows only the rows whose tag number, type or description contains the text, case ignored.
    void setSearchText(const QString &text);
    const TagRow &rowAt(int shownRow) const { return rows_.at(shown_.at(shownRow)); }
    int shownCount() const { return static_cast<int>(shown_.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    OfferedTagsPtr tags_; // shared with the project's cache: never changed here
    const QList<TagRow> &rows_;
    const QList<QString> &folded_;
    QList<int> shown_; // indexes into rows_
    QString needle_;   // case-folded search text of shown_
};

class TagPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit TagPickerDialog(QList<TagRow> rows, QWidget *parent = nullptr);
    explicit TagPickerDialog(OfferedTagsPtr tags, QWidget *parent = nullptr);

    // Shows only the rows whose tag number, type or description contains the text.
    void setSearchText(const QString &text);
    // The line under the table: how many tags are shown, or that none matches the search.
    QString statusText() const;
    // The rows shown, in table order.
    QList<TagRow> visibleRows() const;
    void selectRow(int visibleRow);
    // The selected row; nullptr when none.
    const TagRow *selectedRow() const;

    // Shows the picker modally: {"tagno", "keytag"} of the pick, or {"cancel": true}.
    QJsonObject run();

    void accept() override;

private:
    void refill();
    void updateOk();
    bool eventFilter(QObject *watched, QEvent *event) override;

    TagRowModel *model_ = nullptr;
    QLineEdit *search_ = nullptr;
    QTableView *table_ = nullptr;
    QLabel *status_ = nullptr;
    QPushButton *ok_ = nullptr;
};

class TagPicker : public host::TagService {
public:
    // Offers the tags of the open project with that id whose type matches the filter. True with tagNo and
    // keyTag set when the person picked one; false, with the out-arguments untouched, otherwise.
    bool GetTag(const QString &projectId, const QString &unused, QString &tagNo, QString &keyTag, const QString &code,
                int16_t mode, QString &filter) override;
};

host::TagServicePtr newTagPicker();

} // namespace hostkit
