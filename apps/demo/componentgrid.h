#pragma once
// The grid page of the browser: one tag type's components as rows and its dialog's fields as columns,
// a filter box above each column, edits and pasted blocks of cells kept pending until Store writes them
// all in one transaction (refused whole when another program changed one of them meanwhile) or Revert
// drops them.
#include "hostkit/projectdb.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class ComponentDialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace browser {

class GridFilter;
class GridModel;

class ComponentGrid : public QWidget {
    Q_OBJECT
public:
    explicit ComponentGrid(QWidget *parent = nullptr);

    // The tag types to offer, as (caption, code) in the order to list them; the choice made stays when the
    // type is still there. Pending changes are dropped.
    void setProject(const hostkit::ProjectDatabasePtr &db, ComponentDialogs *dialogs,
                    const QList<QPair<QString, QString>> &tagTypes);
    // Opens one component's dialog; true when it stored an edit.
    // Opens the dialog of the components given (several: the one dialog for all of them); true when stored.
    void setEditor(std::function<bool(const QString &tagType, const QStringList &keytags)> editor);

    bool chooseTagType(const QString &tagType);
    QString tagType() const;
    // Reads the chosen type's components again; refused (false) while changes are pending.
    bool reload();

    // The column of the item (any case), -1 when the grid has none.
    int columnOf(const QString &item) const;
    // The shown row of the component, -1 when it is not shown.
    int rowOf(const QString &keytag) const;
    void setColumnFilter(int column, const QString &text);
    // Edits a cell of the shown rows as a person's typing does; false with *why when the cell refuses it.
    bool editCell(int row, int column, const QString &text, QString *why);
    // Pastes a block of tab-separated cells with its top left at the current cell. Cells that refuse their
    // text (read-only, too long, not a choice, past the grid's edge) are left as they were and listed in
    // one message; the others become pending. False when any was refused.
    bool paste(const QString &text);
    QStringList lastRefusals() const { return refusals_; }

    // Stores every pending change in one transaction; false (changes kept pending) when refused.
    bool store();
    // True when nothing is pending, or the person agrees to drop what is (the question says `then`).
    bool mayDropPending(const QString &then);
    void revert();
    bool editSelected();
    // The rows (of the filtered view) that Edit selected... edits.
    QList<int> selectedRows() const;

    QString statusText() const;
    QTableView *table() const { return table_; }
    GridModel *model() const { return model_; }
    GridFilter *filterModel() const { return filter_; }
    QComboBox *tagTypeBox() const { return types_; }
    QLineEdit *filterBox(int column) const { return filters_.value(column); }
    QPushButton *storeButton() const { return store_; }
    QPushButton *revertButton() const { return revert_; }
    QPushButton *editButton() const { return edit_; }
    QLabel *statusLabel() const { return status_; }

signals:
    // What a store or revert did, for the window's status line.
    void message(const QString &text);
    // The project holds what a store wrote.
    void stored();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void load();
    void rebuildFilters();
    void placeFilters();
    void updateState();
    QString title() const;

    hostkit::ProjectDatabasePtr db_;
    ComponentDialogs *dialogs_ = nullptr;
    std::function<bool(const QString &, const QStringList &)> editor_;
    QString loadedType_;
    bool stale_ = false; // the project changed while the grid was hidden: read it when it shows
    QStringList refusals_;
    GridModel *model_ = nullptr;
    GridFilter *filter_ = nullptr;
    QComboBox *types_ = nullptr;
    QWidget *filterRow_ = nullptr;
    QList<QLineEdit *> filters_;
    QTableView *table_ = nullptr;
    QPushButton *store_ = nullptr;
    QPushButton *revert_ = nullptr;
    QPushButton *edit_ = nullptr;
    QLabel *status_ = nullptr;
};

} // namespace browser
