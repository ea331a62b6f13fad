#pragma once
// The component browser: the demo host. It lists the project's components, shows the selected one's
// data list, and edits it in the library's dialog, storing the result back into the project on OK.
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <memory>

class ComponentDialogs;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTreeWidget;

namespace browser {

class ComponentFilter;
class ComponentListing;
class HistoryPane;
class ComponentGrid;

class BrowserWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit BrowserWindow(QWidget *parent = nullptr);
    ~BrowserWindow() override;

    // A project name from the projects settings file, a project folder or its database file.
    // On failure the window keeps the project it showed, and *error says why.
    bool openProject(const QString &project, QString *error);
    QString projectName() const { return projectName_; }
    hostkit::ProjectDatabasePtr project() const { return db_; }

    // Components as listed, in the table's current order and filter.
    QList<hostkit::ComponentRow> shownComponents() const;
    // The listing as text: tag type, tag number and description, one component a line.
    QString listingText() const;
    void setFilterText(const QString &text);
    // Keeps the dialogs' font size (100 to 200 %, 0 for the default) in the host settings; false, after saying why, when the
    // settings file cannot be written.
    bool setDialogFontSize(int percent);
    // Shows only the components of that tag type; empty shows every kind.
    void setKindFilter(const QString &tagType);
    // The dialog caption the project gives the tag type ("Pump"), else the code itself.
    QString captionOf(const QString &tagType) const;

    QString selectedKeytag() const;
    // The dialog the project shows components of the tag type in (the tag type itself when it names none).
    QString dialogNameFor(const QString &tagType) const;
    bool selectComponent(const QString &keytag);

    // Opens the selected component's dialog; true when the user pressed OK and the result was stored.
    // When another program changed a field of this edit meanwhile, the user chooses between reloading the
    // component with the edit laid over it (the dialog opens again on that) and discarding the edit. A store
    // refused for another reason (a tag number in use, a locked project) offers the dialog again.
    bool editSelected();
    // The same for any component of the project.
    bool editComponent(const QString &keytag);
    // The one dialog for several components of a tag type, their changes stored in one transaction.
    bool editComponents(const QString &tagType, const QStringList &keytags);

    // A large project's listing is read a page at a time after openProject returns, with its progress in
    // the status bar and a button that stops it (null until a listing first needs them); these read the
    // rest at once, or stop where it is.
    bool listingInProgress() const;
    void finishListing();
    void stopListing();
    QProgressBar *listingProgress() const { return progress_; }
    QPushButton *stopListingButton() const { return stopListing_; }

    QTableView *componentTable() const { return table_; }
    QTreeWidget *dataListTree() const { return tree_; }
    QComboBox *kindBox() const { return kinds_; }
    // The grid page: one tag type's components with their fields as columns.
    ComponentGrid *grid() const { return grid_; }
    // Brings the grid page (or the listing) to the front.
    void showGrid(bool shown);
    // The documents and relationship rows the project holds for the selected component.
    QTreeWidget *projectRowsTree() const { return projectRows_; }
    // The recorded changes of the selected component, and the undo of one edit.
    HistoryPane *historyPane() const { return history_; }

private:
    void buildMenus();
    void refill(const QString &keepKeytag);
    void showSelected();
    void applyFilter(const QString &text);
    void fillKinds();
    void chooseProject();
    void createSample();
    // The dialog labels of a component by upper-cased item name (empty when no dialog shows it).
    QHash<QString, QString> fieldLabelsOf(const QString &keytag) const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    hostkit::ComponentRow rowOf(const QString &keytag) const;

    hostkit::ProjectDatabasePtr db_;
    std::unique_ptr<ComponentDialogs> dialogs_;
    std::unique_ptr<hostkit::ComponentStore> store_; // on *db_, so declared after it
    QString projectName_;
    ComponentListing *model_ = nullptr;
    QString pendingKeytag_; // to be selected once the listing reaches it
    QProgressBar *progress_ = nullptr;
    QPushButton *stopListing_ = nullptr;
    void listingAdvanced();
    void listingEnded();
    void showListingStatus();
    ComponentFilter *proxy_ = nullptr;
    QHash<QString, QString> captions_; // upper-cased tag type -> caption
    QComboBox *kinds_ = nullptr;
    // The data list of the component last stored, as it was before that edit: the tree marks what changed.
    QString changedKeytag_;
    QHash<QString, QString> beforeEdit_;
    QStringList rowsBeforeEdit_; // "group\ntext" of the project rows before that edit
    QTreeWidget *projectRows_ = nullptr;
    HistoryPane *history_ = nullptr;
    void showProjectRows(const QString &keytag);
    QLineEdit *filter_ = nullptr;
    QTableView *table_ = nullptr;
    QTreeWidget *tree_ = nullptr;
    QPushButton *edit_ = nullptr;
    ComponentGrid *grid_ = nullptr;
    class QTabWidget *pages_ = nullptr;
};

} // namespace browser
