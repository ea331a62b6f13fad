#pragma once
// The host's tag-number service: a picker over the project's tag register, limited to the tag types
// that match a filter of comma-separated "*" patterns.
#include "host/application.h"
#include "host/projectdb.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QString>

class QLineEdit;
class QTableWidget;

namespace hostkit {

struct TagRow {
    QString keytag, tagNo, tagType, description;
};

// True when the tag type matches one of the patterns ("QM_EQ*,QM_PSV*"), without regard to case; an
// empty filter matches every type.
bool matchesTagFilter(const QString &tagType, const QString &filter);

// The tag register ordered by tag number; false with a reason when it cannot be read.
bool readTagRegister(host::ProjectDB &db, QList<TagRow> *rows, QString *error);

class TagPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit TagPickerDialog(QList<TagRow> rows, QWidget *parent = nullptr);

    // Shows only the rows whose tag number or description contains the text.
    void setSearchText(const QString &text);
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

    QList<TagRow> rows_;
    QList<int> shown_;   // indexes into rows_
    QLineEdit *search_ = nullptr;
    QTableWidget *table_ = nullptr;
};

class TagPicker : public host::TagService {
public:
    // Offers the tags of the open project with that id whose type matches the filter. True with tagNo and
    // keyTag set when the person picked one; false, with the out-arguments untouched, otherwise.
    bool GetTag(const QString &projectId, const QString &unused, QString &tagNo, QString &keyTag,
                const QString &code, int16_t mode, QString &filter) override;
};

host::TagServicePtr newTagPicker();

} // namespace hostkit
