/*
 * Shows a project's components in a sorted, filtered listing beside the selected one's data list,
 * project rows and history, and runs the dialogs that edit them. openProject puts the database,
 * the dialogs and the store in place; refill then restarts the listing model, whose later pages
 * arrive through listingAdvanced and listingEnded. A change of the current row leads to
 * showSelected, which redraws the details. Edits run through editComponent for one component or
 * editComponents for several, and a stored edit ends in another refill. The members that remember
 * the last single edit must be set before that refill, since showSelected reads them to mark what
 * changed.
 */
#include "browserwindow.h"

#include "accesskeys.h"
#include "changemark.h"
#include "componentfilter.h"
#include "componentgrid.h"
#include "componentlisting.h"
#include "datalisttree.h"
#include "dexpiexchange.h"
#include "historypane.h"
#include "opendialog.h"
#include "projectrows.h"
#include "samplecreate.h"
#include "tableexchange.h"
#include "tagcaptions.h"
#include "uitext.h"

#include "hostkit/application.h"
#include "hostkit/inifile.h"
#include "hostkit/itemvalues.h"
#include "hostkit/paths.h"
#include "hostkit/projects.h"
#include "hostkit/sampleproject.h"

#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/entry/componentdialogs.h>
#include <ComponentDialogs/forms/platform.h>

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace browser {

namespace {

// A function and not a constant, so that the text is looked up after the constructor has set up
// the translator.
QString title() { return uiText(QStringLiteral("Component Browser")); }
constexpr int KeytagRole = ComponentListing::KeytagRole;
// These numbers address columns of the listing model and, through the proxy, of the table, so
// their order has to follow the model's.
enum Column { TagTypeColumn, TagNoColumn, DescriptionColumn };

// What the host hands the project database's Init: a name, a path, or for a folder the folder itself when
// it holds the project's settings (they say where its database is: project.db there, or a server), else
// its database file.
QString initArgumentOf(const QString &project)
{
    // A text that names no existing folder goes on unchanged, so a project name or the path of a
    // database file reaches Init as it was given.
    const QFileInfo info(project);
    if (!info.isDir()) return project;
    const QDir folder(info.absoluteFilePath());
    if (QFileInfo(folder.filePath(hostkit::ProjectSettingsFileName)).isFile()) return folder.path();
    return folder.filePath(QStringLiteral("project.db"));
}

// A listed name shows as itself; a path by the project's folder.
QString displayNameOf(const QString &project, const QString &initArgument)
{
    // A text counts as a listed name when initArgumentOf left it alone and it has neither a slash
    // nor the ending .db.
    if (initArgument == project && !project.contains(QLatin1Char('/')) && !project.endsWith(QLatin1String(".db")))
        return project;
    // The argument may be a folder or a file in it, and both give the folder's name: /data/plant
    // with a settings file and /data/plant/project.db are both shown as "plant".
    const QFileInfo info(initArgument);
    return info.isDir() ? QDir(info.absoluteFilePath()).dirName() : info.absoluteDir().dirName();
}

} // namespace

// Builds the whole window with no project open: db_, dialogs_ and store_ stay null until
// openProject succeeds, which is why the handlers connected here test for them.
BrowserWindow::BrowserWindow(QWidget *parent) : QMainWindow(parent)
{
    // The window speaks the host language from its first text on.
    hostkit::sharedTranslator()->Init(QString());
    setWindowTitle(title());
    model_ = new ComponentListing(this);
    connect(model_, &ComponentListing::pageRead, this, &BrowserWindow::listingAdvanced);
    connect(model_, &ComponentListing::readingEnded, this, &BrowserWindow::listingEnded);
    proxy_ = new ComponentFilter(this);
    proxy_->setSourceModel(model_);
    proxy_->setSortCaseSensitivity(Qt::CaseInsensitive);

    filter_ = new QLineEdit;
    filter_->setPlaceholderText(uiText(QStringLiteral("tag number or description")));
    filter_->setClearButtonEnabled(true);
    connect(filter_, &QLineEdit::textChanged, this, &BrowserWindow::applyFilter);
    auto *filterLabel = new QLabel(uiText(QStringLiteral("F&ilter:")));
    filterLabel->setBuddy(filter_);
    kinds_ = new QComboBox;
    kinds_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Runs when the user or setKindFilter picks a kind. fillKinds blocks this signal while it
    // rebuilds the box and passes the kind to the proxy itself. When the new filter leaves no
    // current row, the first one is taken so that the details have something to show.
    connect(kinds_, &QComboBox::currentIndexChanged, this, [this] {
        proxy_->setKind(kinds_->currentData().toString());
        if (!table_->currentIndex().isValid() && proxy_->rowCount() > 0) table_->setCurrentIndex(proxy_->index(0, 0));
        showSelected();
    });
    auto *kindLabel = new QLabel(uiText(QStringLiteral("&Kind:")));
    kindLabel->setBuddy(kinds_);

    table_ = new QTableView;
    table_->setModel(proxy_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSortingEnabled(true);
    // Enabling sorting sorts at once by whatever the header's indicator says, so the wanted column
    // is set after it.
    table_->sortByColumn(TagTypeColumn, Qt::AscendingOrder);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Enter in the listing is caught in eventFilter; F2 comes through the Edit menu's shortcut
    // instead.
    table_->installEventFilter(this);
    // Tab moves on to the next part of the window; the arrow keys move within the listing.
    table_->setTabKeyNavigation(false);
    connect(table_, &QTableView::doubleClicked, this, [this] { editSelected(); });
    // Has to follow setModel: that call gives the view a new selection model, and a connection to
    // an earlier one would no longer report anything.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showSelected(); });

    edit_ = new QPushButton(uiText(QStringLiteral("&Edit...")));
    edit_->setToolTip(uiText(QStringLiteral("Edit the selected component (F2, Enter or double-click)")));
    connect(edit_, &QPushButton::clicked, this, [this] { editSelected(); });

    tree_ = new QTreeWidget;
    tree_->setColumnCount(3);
    tree_->setHeaderLabels(
        {uiText(QStringLiteral("Name")), uiText(QStringLiteral("Value")), uiText(QStringLiteral("Label"))});
    // The dialog's label stands beside the item name; the columns keep their numbers (0 name, 1 value).
    tree_->header()->moveSection(2, 1);
    // Resize modes go by the column's own number and not by its place on screen, so 2 is still the
    // label column although it is shown second.
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    auto *treeLabel = new QLabel(uiText(QStringLiteral("&Data list:")));
    treeLabel->setBuddy(tree_);
    projectRows_ = new QTreeWidget;
    projectRows_->setHeaderHidden(true);
    auto *rowsLabel = new QLabel(uiText(QStringLiteral("In the &project:")));
    rowsLabel->setBuddy(projectRows_);
    history_ = new HistoryPane;
    auto *historyLabel = new QLabel(uiText(QStringLiteral("&History:")));
    historyLabel->setBuddy(history_->tree());
    connect(history_, &HistoryPane::message, this, [this](const QString &text) { statusBar()->showMessage(text); });
    // A change made from the history alters stored data, so the listing is read again with the
    // same component selected.
    connect(history_, &HistoryPane::projectChanged, this, [this] { refill(selectedKeytag()); });

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(kindLabel);
    filterRow->addWidget(kinds_);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(filter_, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(edit_);
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->addLayout(filterRow);
    leftLayout->addWidget(table_, 1);
    leftLayout->addLayout(buttonRow);
    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(treeLabel);
    rightLayout->addWidget(tree_, 3);
    rightLayout->addWidget(rowsLabel);
    rightLayout->addWidget(projectRows_, 1);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // The history runs the window's width: a change's old and new values need the room.
    auto *bottom = new QWidget;
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->addWidget(historyLabel);
    bottomLayout->addWidget(history_, 1);
    auto *outer = new QSplitter(Qt::Vertical);
    outer->addWidget(splitter);
    outer->addWidget(bottom);
    outer->setStretchFactor(0, 2);
    outer->setStretchFactor(1, 1);
    outer->setSizes({530, 230});
    grid_ = new ComponentGrid;
    // A single component takes the path that can lay an edit over another program's change;
    // several go through one shared dialog and are stored together or not at all. Either way the
    // grid gets back whether the edit was stored.
    grid_->setEditor([this](const QString &tagType, const QStringList &keytags) {
        return keytags.size() == 1 ? editComponent(keytags.first()) : editComponents(tagType, keytags);
    });
    // The listing shows what the grid stored; the grid's word stays in the status line.
    connect(grid_, &ComponentGrid::stored, this, [this] { refill(selectedKeytag()); });
    connect(grid_, &ComponentGrid::message, this, [this](const QString &text) { statusBar()->showMessage(text); });
    pages_ = new QTabWidget;
    pages_->addTab(outer, uiText(QStringLiteral("&Components")));
    pages_->addTab(grid_, uiText(QStringLiteral("&Grid")));
    statusBar()->addPermanentWidget(grid_->statusLabel());
    grid_->statusLabel()->hide();
    // The grid's label sits in the status bar that both pages share, so it is shown only while the
    // grid is the current page.
    connect(pages_, &QTabWidget::currentChanged, this,
            [this] { grid_->statusLabel()->setVisible(pages_->currentWidget() == grid_); });
    setCentralWidget(pages_);
    buildMenus();
    // Has to run after the menus, tabs, buttons and captions have their texts, because the keys
    // are shared out among them. A mark written in a text is a wish: in English the File menu
    // takes F first, so the filter's caption carries its mark on the i, and the Edit button has to
    // give up E to the Edit menu.
    assignAccessKeys(*this);
    resize(1000, 800);
    // showSelected enables the button once a component is selected and the dialogs are running.
    edit_->setEnabled(false);
    // Keys go to the listing first: Enter and F2 edit at once.
    table_->setFocus();
    statusBar()->showMessage(uiText(QStringLiteral("No project open")));
}

BrowserWindow::~BrowserWindow() = default;

void BrowserWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(uiText(QStringLiteral("&File")));
    QAction *open = file->addAction(uiText(QStringLiteral("&Open Project...")), this, &BrowserWindow::chooseProject);
    open->setShortcut(QKeySequence::Open);
    file->addAction(uiText(QStringLiteral("Create &Sample Project...")), this, &BrowserWindow::createSample);
    file->addSeparator();
    file->addAction(uiText(QStringLiteral("&Export Table...")), this, [this] { exportFromMenu(*this); });
    file->addAction(uiText(QStringLiteral("&Import Table...")), this, [this] { importFromMenu(*this); });
    // The listing is read again only when the import reports success; without an open project the
    // entry does nothing.
    file->addAction(uiText(QStringLiteral("&Import DEXPI...")), this, [this] {
        if (db_ && askAndImportDexpi(this, *db_)) refill(selectedKeytag());
    });
    file->addAction(uiText(QStringLiteral("E&xport DEXPI...")), this, [this] {
        if (db_) askAndExportDexpi(this, *db_);
    });
    file->addSeparator();
    QAction *quit = file->addAction(uiText(QStringLiteral("&Quit")), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu *edit = menuBar()->addMenu(uiText(QStringLiteral("&Edit")));
    QAction *component =
        edit->addAction(uiText(QStringLiteral("&Edit Component...")), this, [this] { editSelected(); });
    component->setShortcut(QKeySequence(Qt::Key_F2));
    QAction *find = edit->addAction(uiText(QStringLiteral("&Filter")), this, [this] {
        filter_->setFocus();
        filter_->selectAll();
    });
    find->setShortcut(QKeySequence::Find);

    // The dialogs' font size is the host's setting: the browser's choice is written there, and every
    // dialog opened afterwards is drawn at it.
    QMenu *view = menuBar()->addMenu(uiText(QStringLiteral("&View")));
    QMenu *sizes = view->addMenu(uiText(QStringLiteral("Dialog &Font Size")));
    auto *group = new QActionGroup(this);
    // An empty setting means the default, even when the default happens to equal one of the sizes
    // offered below. A kept value that matches none of the five sizes leaves the whole group
    // unchecked.
    const bool chosen =
        !hostkit::hostSetting(QStringLiteral("General"), QStringLiteral("FontSize")).trimmed().isEmpty();
    const int current = hostkit::dialogScaleSetting();
    // The default follows the message boxes' font, so it is offered by name rather than as one of the sizes.
    QAction *standard = sizes->addAction(uiText(QStringLiteral("&Default (%1 %)")).arg(hostkit::defaultDialogScale()));
    standard->setObjectName(QStringLiteral("fontSizeDefault"));
    standard->setCheckable(true);
    standard->setChecked(!chosen);
    group->addAction(standard);
    // Zero stands for the default here: setDialogFontSize then empties the setting. The signal is
    // triggered, which setChecked does not send, so marking the current choice while the menu is
    // built writes nothing to the settings.
    connect(standard, &QAction::triggered, this, [this] { setDialogFontSize(0); });
    sizes->addSeparator();
    for (const int percent : {100, 125, 150, 175, 200}) {
        QAction *size = sizes->addAction(QStringLiteral("%1 %").arg(percent));
        size->setObjectName(QStringLiteral("fontSize%1").arg(percent));
        size->setCheckable(true);
        size->setChecked(chosen && percent == current);
        // An action group is exclusive unless told otherwise, so choosing one size unchecks the
        // one chosen before, the default included.
        group->addAction(size);
        connect(size, &QAction::triggered, this, [this, percent] { setDialogFontSize(percent); });
    }
}

// Writes the size as a percentage, or an empty value for zero and below, and returns false after a
// message when the file could not be read or written.
bool BrowserWindow::setDialogFontSize(int percent)
{
    const QString file = hostkit::hostSettingsFile();
    hostkit::IniFile settings;
    QString error;
    // The existing file is loaded first so that its other settings survive the save; a missing
    // file is no error and is created. When loading fails, the or stops there and the unread file
    // is not overwritten. The comma sets the value before save gives the result that is tested.
    if ((QFileInfo::exists(file) && !settings.load(file, &error))
        || (settings.setValue(QStringLiteral("General"), QStringLiteral("FontSize"),
                              percent > 0 ? QString::number(percent) : QString()),
            !settings.save(file, &error))) {
        forms::MsgBox(uiText(QStringLiteral("The font size could not be kept in the host settings:\n\n%1")).arg(error),
                      forms::vbExclamation, title());
        return false;
    }
    return true;
}

// Builds the database and the dialogs in local variables and replaces the members only after every
// step that can fail has passed. On failure it returns false with the reason in *error, and the
// project that was open stays open and usable. The caller must pass a valid error pointer.
bool BrowserWindow::openProject(const QString &project, QString *error)
{
    const QString initArgument = initArgumentOf(project.trimmed());
    auto db = std::make_shared<hostkit::ProjectDatabase>();
    if (!db->Init(initArgument, 0)) {
        *error = uiText(QStringLiteral("Project \"%1\" cannot be opened.")).arg(project);
        // The reason follows a complete sentence, so its first letter is raised; the test for an
        // empty text has to come first, as an empty string has no first letter.
        if (QString reason = db->initFailure(); !reason.isEmpty()) {
            reason[0] = reason[0].toUpper();
            *error += QLatin1Char(' ') + reason;
        }
        return false;
    }
    // A project whose components cannot be read is not shown as an empty one.
    QString unreadable;
    // The rows are thrown away; the call is made for the reason it leaves in unreadable when the
    // components cannot be read.
    hostkit::listComponents(*db, nullptr, 1, &unreadable);
    if (!unreadable.isEmpty()) {
        *error = uiText(QStringLiteral("Project \"%1\" cannot be read: %2")).arg(project, unreadable);
        return false;
    }
    std::unique_ptr<ComponentDialogs> dialogs;
    try {
        dialogs = std::make_unique<ComponentDialogs>();
        automation::Variant projectObject(db);
        QString appName = QStringLiteral("PID");
        dialogs->Init(projectObject, appName);
    } catch (const automation::AutomationError &e) {
        *error = uiText(QStringLiteral("The component dialogs cannot start on project \"%1\": %2"))
                     .arg(project, e.description());
        return false;
    }
    // From here on the new project takes over. The old dialogs and the old store are destroyed
    // while db_ still holds their database, and the new store is built from *db before the move
    // empties that pointer.
    dialogs_ = std::move(dialogs);
    store_ = std::make_unique<hostkit::ComponentStore>(*db);
    db_ = std::move(db);
    // The captions must be in place before refill, because fillKinds names the kinds through
    // captionOf.
    captions_ = tagCaptions(*db_);
    model_->setCaptions(captions_);
    // A keytag of the former project could also occur in this one, and its component would then be
    // shown with marks from an edit that it never had.
    changedKeytag_.clear();
    projectName_ = displayNameOf(project.trimmed(), initArgument);
    setWindowTitle(QStringLiteral("%1 — %2").arg(title(), projectName_));
    // An empty keytag asks for no particular component, so the first row becomes the current one.
    refill(QString());
    QMap<QString, QString> kinds; // caption -> code, in caption order
    // The listing may still be reading its pages: the project names its tag types itself.
    for (const QString &tagType : hostkit::componentTagTypes(*db_)) kinds.insert(captionOf(tagType), tagType);
    QList<QPair<QString, QString>> tagTypes;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) tagTypes.append({it.key(), it.value()});
    // The grid gets a plain pointer to dialogs that this window owns, so it has to be given the
    // new one whenever dialogs_ is replaced.
    grid_->setProject(db_, dialogs_.get(), tagTypes);
    return true;
}

void BrowserWindow::showGrid(bool shown)
{
    // Page 0 is the components page, the first one added in the constructor.
    pages_->setCurrentWidget(shown ? static_cast<QWidget *>(grid_) : pages_->widget(0));
}

void BrowserWindow::chooseProject()
{
    const QString chosen = askForProject(this, projectName_);
    // The order spares a needless question: the user is asked about pending grid changes only
    // after choosing a project, and refusing leaves everything as it is.
    if (chosen.isEmpty() || !grid_->mayDropPending(uiText(QStringLiteral("open another project")))) return;
    QString error;
    // A project can open and still report a problem with its settings; that is shown as a warning
    // after the project is in place, while a failure to open is an error.
    if (!openProject(chosen, &error))
        forms::MsgBox(error, forms::vbCritical, title());
    else if (!db_->settingsProblem().isEmpty())
        forms::MsgBox(db_->settingsProblem(), forms::vbExclamation, title());
}

void BrowserWindow::createSample()
{
    const QString dir = QFileDialog::getExistingDirectory(this, uiText(QStringLiteral("Create Sample Project")));
    if (dir.isEmpty() || !grid_->mayDropPending(uiText(QStringLiteral("open the new project")))) return;
    QProgressDialog progress(this);
    progress.setWindowTitle(uiText(QStringLiteral("Create Sample Project")));
    // Window modality keeps the user from working in the browser while the sample is being made.
    progress.setWindowModality(Qt::WindowModal);
    QString error;
    const bool made = browser::createSampleProject(dir, progress, &error);
    progress.close();
    if (!made) {
        forms::MsgBox(error, forms::vbCritical, title());
        return;
    }
    // The sample lies below the chosen folder under its own name, so that path is opened and not
    // the folder the user picked.
    if (!openProject(QDir(dir).filePath(hostkit::SampleProjectName), &error))
        forms::MsgBox(error, forms::vbCritical, title());
}

// Reads the listing afresh and tries to keep the given component selected. The model may deliver
// just a first part at once; if the component is not found in it and reading goes on, its keytag
// waits in pendingKeytag_ with the first row selected meanwhile, and listingAdvanced selects it
// when its page arrives.
void BrowserWindow::refill(const QString &keepKeytag)
{
    QString unreadable;
    // Without a project, or when reading cannot start, the old rows are cleared so that they do
    // not pass for the current state.
    if (!db_ || !model_->start(db_, &unreadable)) model_->clear();
    fillKinds();
    table_->resizeColumnToContents(TagTypeColumn);
    table_->resizeColumnToContents(TagNoColumn);
    // A component still awaited from an earlier listing is dropped before the new one is looked
    // for.
    pendingKeytag_.clear();
    if (keepKeytag.isEmpty() || !selectComponent(keepKeytag)) {
        if (!keepKeytag.isEmpty() && model_->reading()) pendingKeytag_ = keepKeytag;
        if (proxy_->rowCount() > 0) table_->setCurrentIndex(proxy_->index(0, 0));
    }
    // Called even though selecting a row already leads here: the same row may stay current while
    // its stored data changed, and an empty listing sends no signal that would clear the details.
    showSelected();
    // Returns before showListingStatus, which would replace the reason with a plain count of
    // components.
    if (!unreadable.isEmpty()) {
        statusBar()->showMessage(uiText(QStringLiteral("The project cannot be read: ")) + unreadable);
        return;
    }
    showListingStatus();
}

// The status line while the listing is read, and once it ended.
void BrowserWindow::showListingStatus()
{
    const int read = int(model_->rows().size());
    const bool reading = model_->reading();
    // Made when a listing first takes longer than its first page: a small project never shows them.
    if (reading && !progress_) {
        // Created without a parent; adding them to the status bar below hands them over to it.
        // Later listings hide and show the same two widgets.
        progress_ = new QProgressBar;
        progress_->setObjectName(QStringLiteral("ListingProgress"));
        progress_->setMaximumWidth(200);
        stopListing_ = new QPushButton(uiText(QStringLiteral("&Stop")));
        stopListing_->setObjectName(QStringLiteral("StopListing"));
        stopListing_->setToolTip(uiText(QStringLiteral("Stop reading the listing; the components read so far stay")));
        connect(stopListing_, &QPushButton::clicked, this, &BrowserWindow::stopListing);
        statusBar()->addPermanentWidget(progress_);
        statusBar()->addPermanentWidget(stopListing_);
    }
    if (progress_) {
        progress_->setVisible(reading);
        stopListing_->setVisible(reading);
    }
    if (reading) {
        // The number expected can fall behind what is read. With 500 expected and 520 read the
        // range becomes 0 to 520, and the text says 520 of 520 rather than 520 of 500.
        progress_->setRange(0, std::max(model_->expected(), read));
        progress_->setValue(read);
        statusBar()->showMessage(
            uiText(QStringLiteral("Reading the components: %1 of %2")).arg(read).arg(progress_->maximum()));
    } else if (!model_->failure().isEmpty()) {
        statusBar()->showMessage(uiText(QStringLiteral("The project cannot be read: ")) + model_->failure());
    } else if (model_->cancelled()) {
        // A stopped listing is worded apart from a complete one, so that the count is not taken
        // for the whole project.
        statusBar()->showMessage(uiText(QStringLiteral("%1 of %2 components listed: the reading was stopped"))
                                     .arg(read)
                                     .arg(model_->expected()));
    } else {
        statusBar()->showMessage(uiText(QStringLiteral("%1 components")).arg(read));
    }
}

// Called for each page read. The awaited keytag is emptied before the row is selected, so the wish
// is acted on once and later pages do not pull the selection back. If the filter hides the row,
// the wish is given up.
void BrowserWindow::listingAdvanced()
{
    if (!pendingKeytag_.isEmpty() && model_->rowOf(pendingKeytag_)) {
        const QString keytag = std::exchange(pendingKeytag_, QString());
        selectComponent(keytag);
    }
    showListingStatus();
}

// The last rows may hold the awaited component, so listingAdvanced gets its chance before the wish
// is dropped. The kinds are filled again because during the reading they cover just the rows read
// so far, and a chosen kind that was kept on trust goes now if no row has it.
void BrowserWindow::listingEnded()
{
    listingAdvanced();
    pendingKeytag_.clear();
    fillKinds();
    showListingStatus();
}

bool BrowserWindow::listingInProgress() const { return model_->reading(); }

void BrowserWindow::finishListing() { model_->finish(); }

void BrowserWindow::stopListing() { model_->cancel(); }

// Changing the field's text sends textChanged, so this takes the same path through applyFilter as
// typing does.
void BrowserWindow::setFilterText(const QString &text) { filter_->setText(text); }

void BrowserWindow::setKindFilter(const QString &tagType)
{
    // The box keeps its codes in upper case, so the given one is raised before the search; a kind
    // not in the box falls back to the first entry, all kinds.
    const int index = kinds_->findData(tagType.toUpper());
    kinds_->setCurrentIndex(index < 0 ? 0 : index);
}

// The project names its kinds in English; the catalog has the host language's names of the common ones.
QString BrowserWindow::captionOf(const QString &tagType) const
{
    // The captions are looked up by upper-case code. A tag type without a caption is shown by its
    // code as given.
    const auto it = captions_.constFind(tagType.toUpper());
    return it != captions_.constEnd() ? uiText(*it) : tagType;
}

// The kinds the project has, by caption, the code on hover; the choice made stays when it is still there.
void BrowserWindow::fillKinds()
{
    // Read before the box is cleared, as the choice would be lost with the entries.
    const QString chosen = kinds_->currentData().toString();
    QMap<QString, QString> kinds; // caption -> code, in caption order
    // Spares the caption lookup for rows of a type already met, since a listing has far more rows
    // than types.
    QSet<QString> seen;
    for (const auto &row : model_->rows())
        if (!seen.contains(row.tagType)) {
            seen.insert(row.tagType);
            kinds.insert(captionOf(row.tagType), row.tagType.toUpper());
        }
    // A kind chosen before the listing was read afresh stays while the rest of it is still coming.
    if (model_->reading() && !chosen.isEmpty() && !kinds.values().contains(chosen))
        kinds.insert(captionOf(chosen), chosen);
    // Without the blocker, clearing and refilling the box would run the kind handler on a
    // half-filled list, changing the filter and redrawing the details in between.
    const QSignalBlocker quiet(kinds_);
    kinds_->clear();
    kinds_->addItem(uiText(QStringLiteral("All kinds")), QString());
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        kinds_->addItem(it.key(), it.value());
        kinds_->setItemData(kinds_->count() - 1, it.value(), Qt::ToolTipRole);
    }
    const int index = kinds_->findData(chosen);
    kinds_->setCurrentIndex(index < 0 ? 0 : index);
    // With the signal blocked the proxy has not heard of the outcome, which may be all kinds when
    // the former choice is gone, so it is told here.
    proxy_->setKind(kinds_->currentData().toString());
}

// Filters first and then repairs the selection. After a search that matched nothing there is no
// current row, so when a new text brings rows back the first is selected; when nothing matches,
// showSelected empties the details.
void BrowserWindow::applyFilter(const QString &text)
{
    proxy_->setSearch(text);
    if (!table_->currentIndex().isValid() && proxy_->rowCount() > 0) table_->setCurrentIndex(proxy_->index(0, 0));
    showSelected();
}

// Goes through the proxy, so the result has the order and the filter of the table on screen and,
// while the listing is being read, just the rows read so far.
QList<hostkit::ComponentRow> BrowserWindow::shownComponents() const
{
    QList<hostkit::ComponentRow> shown;
    for (int r = 0; r < proxy_->rowCount(); ++r)
        shown << rowOf(proxy_->index(r, TagTypeColumn).data(KeytagRole).toString());
    return shown;
}

QString BrowserWindow::listingText() const { return hostkit::listingText(shownComponents()); }

hostkit::ComponentRow BrowserWindow::rowOf(const QString &keytag) const
{
    // Returns a copy, or an empty row for an unknown keytag, so a caller can keep the row while a
    // refill replaces the model's contents.
    const hostkit::ComponentRow *row = model_->rowOf(keytag);
    return row ? *row : hostkit::ComponentRow{};
}

QString BrowserWindow::dialogNameFor(const QString &tagType) const
{
    // Without running dialogs the upper-case tag type stands in for the dialog's name. With them
    // the call can throw, which fieldLabelsOf allows for.
    return dialogs_ ? dialogs_->dialogNameFor(tagType) : tagType.toUpper();
}

QString BrowserWindow::selectedKeytag() const
{
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) return {};
    // The keytag is read from the first column of the row, whichever cell is current.
    return proxy_->index(current.row(), TagTypeColumn).data(KeytagRole).toString();
}

bool BrowserWindow::selectComponent(const QString &keytag)
{
    // A row that the filter hides has no index in the proxy, so this returns false for it just as
    // for an unknown keytag, and the selection stays where it was.
    const QModelIndex index = proxy_->mapFromSource(model_->indexOf(keytag));
    if (!index.isValid()) return false;
    table_->setCurrentIndex(index);
    table_->scrollTo(index);
    return true;
}

// Clears the three detail views before it decides whether there is anything to show, so nothing of
// the former component stays visible when the selection is empty.
void BrowserWindow::showSelected()
{
    const QString keytag = selectedKeytag();
    edit_->setEnabled(!keytag.isEmpty() && dialogs_);
    tree_->clear();
    projectRows_->clear();
    history_->showHistory(db_.get(), keytag);
    if (keytag.isEmpty() || !db_) return;
    showProjectRows(keytag);
    try {
        // The values from before the edit are passed only for the component edited last, so other
        // components are shown without marks.
        const host::VariablesPtr list = hostkit::buildDataList(*db_, keytag);
        if (list) showDataList(*tree_, *list, keytag == changedKeytag_ ? &beforeEdit_ : nullptr, fieldLabelsOf(keytag));
    } catch (const automation::AutomationError &e) {
        // The error becomes a row in the tree, so moving through the listing is not interrupted by
        // a message box at each component that fails.
        auto *row = new QTreeWidgetItem(tree_);
        row->setText(0, uiText(QStringLiteral("(error)")));
        row->setText(1, e.description());
    }
}

// Documents and relationship rows under a heading each; after an edit of this component, the rows it
// added are marked.
void BrowserWindow::showProjectRows(const QString &keytag)
{
    // The headings are keyed by the untranslated group name that the project rows carry; the
    // translated text is for display alone.
    QHash<QString, QTreeWidgetItem *> groups;
    for (const QString &group :
         {QStringLiteral("Documents"), QStringLiteral("Streams"), QStringLiteral("Relationships")}) {
        auto *heading = new QTreeWidgetItem(projectRows_, {uiText(group)});
        heading->setExpanded(true);
        groups.insert(group, heading);
    }
    // The key of group, newline and text must be built exactly as editComponent builds it for
    // rowsBeforeEdit_. If the two differ, rows that were there before the edit would be marked as
    // added.
    for (const ProjectRow &r : projectRowsOf(*db_, keytag)) {
        auto *row = new QTreeWidgetItem(groups.value(r.group), {r.text});
        if (keytag == changedKeytag_ && !rowsBeforeEdit_.contains(r.group + QLatin1Char('\n') + r.text)) {
            QFont bold = row->font(0);
            bold.setBold(true);
            row->setFont(0, bold);
            markChanged(row, 0, projectRows_->palette());
            row->setToolTip(0, uiText(QStringLiteral("Added by the last edit")));
        }
    }
    // Only process lines reach streams; elsewhere the heading would say nothing.
    if (groups.value(QStringLiteral("Streams"))->childCount() == 0) delete groups.take(QStringLiteral("Streams"));
    // Runs after an empty streams heading was taken out of the hash and deleted, so the loop does
    // not reach the deleted item.
    for (QTreeWidgetItem *heading : groups)
        if (heading->childCount() == 0) new QTreeWidgetItem(heading, {uiText(QStringLiteral("(none)"))});
}

QHash<QString, QString> BrowserWindow::fieldLabelsOf(const QString &keytag) const
{
    // Labels are keyed by upper-case field name. The map stays empty when no dialogs are running
    // or the dialog's name cannot be found, and the data list is then shown with item names alone.
    QHash<QString, QString> labels;
    if (!dialogs_) return labels;
    try {
        const QString dialog = dialogs_->dialogNameFor(rowOf(keytag).tagType);
        for (const ComponentDialogs::FieldLabel &f : ComponentDialogs::fieldLabels(dialog))
            labels.insert(f.field.toUpper(), f.label);
    } catch (const automation::AutomationError &) {
        // Without the dialog's name the list shows without labels.
    }
    return labels;
}

bool BrowserWindow::editSelected() { return editComponent(selectedKeytag()); }

// Opens one component's dialog and stores the result, repeating the round when the store is
// refused and the user wants to go on. Returns true only when the changes were stored. The paths
// that leave after the list was opened call store_->forget first, so the store keeps no opened
// list for a component that is no longer being edited.
bool BrowserWindow::editComponent(const QString &keytag)
{
    if (keytag.isEmpty() || !dialogs_ || !db_) return false;
    // Copied now, because the messages below still need the tag number after a refill has replaced
    // the listing.
    const hostkit::ComponentRow row = rowOf(keytag);
    auto cannotEdit = [&](const QString &why) {
        store_->forget(keytag);
        forms::MsgBox(uiText(QStringLiteral("%1 %2 cannot be edited: %3")).arg(row.tagType, row.tagNo, why),
                      forms::vbCritical, title());
        return false;
    };
    QString error;
    host::VariablesPtr list = store_->open(keytag, &error);
    if (!list) return cannotEdit(error);
    QHash<QString, QString> before;
    // A second list is built for the values before the edit, since the dialog works on the opened
    // one and its old values would be gone afterwards.
    if (const host::VariablesPtr stored = hostkit::buildDataList(*db_, keytag)) before = dataListValues(*stored);
    QStringList rowsBefore;
    for (const ProjectRow &r : projectRowsOf(*db_, keytag)) rowsBefore << r.group + QLatin1Char('\n') + r.text;
    // The dialog's own writes and the store are one edit in the project's history.
    hostkit::ProjectDatabase::Edit projectEdit(*db_);
    // A store that another program's change refused comes back here with both edits laid together.
    for (;;) {
        bool ok = false;
        try {
            // The dialogs get their own copy of the tag type in each round, so the row keeps the
            // original.
            QString tagType = row.tagType;
            ok = dialogs_->EditByTagType(tagType, list);
        } catch (const automation::AutomationError &e) {
            return cannotEdit(e.description());
        }
        // Cancel ends the edit in later rounds too: changes from a round whose store was refused
        // are dropped with it.
        if (!ok) {
            store_->forget(keytag);
            statusBar()->showMessage(uiText(QStringLiteral("%1: cancelled, nothing stored")).arg(row.tagNo));
            return false;
        }
        const hostkit::StoreResult stored = store_->store(keytag, *list);
        if (stored.ok) break;
        if (!stored.conflicted()) {
            // A refused number or a locked project is no reason to lose the edit: the user may correct it
            // or try again from the dialog.
            const int again = forms::MsgBox(
                uiText(QStringLiteral("The changes to %1 could not be stored; the project is unchanged.\n\n%2\n\n"
                                      "Return to the dialog with your changes? No discards them."))
                    .arg(row.tagNo, stored.error),
                forms::vbYesNo | forms::vbCritical, title());
            // The next round opens the dialog on the same list, which still holds what the user
            // entered.
            if (again == forms::vbYes) continue;
            store_->forget(keytag);
            refill(keytag);
            statusBar()->showMessage(uiText(QStringLiteral("%1: your changes were discarded")).arg(row.tagNo));
            return false;
        }
        QStringList fields;
        // One line for each field in conflict, with both values. A field changed to 50 by the
        // other program and to 80 here reads: now "50", yours "80".
        for (const hostkit::StoreConflict &c : stored.conflicts)
            fields << uiText(QStringLiteral("%1: now \"%2\", yours \"%3\"")).arg(c.field, c.stored, c.edited);
        const int answer = forms::MsgBox(
            uiText(QStringLiteral("Another program changed %1 while you were editing it:\n\n%2\n\nReload %1 and apply "
                                  "your changes over it? You can review them before they are stored.\n\nYes: reload "
                                  "and re-apply.\nNo: discard your changes and keep the other program's."))
                .arg(row.tagNo, fields.join(QLatin1Char('\n'))),
            forms::vbYesNo | forms::vbExclamation, title());
        if (answer != forms::vbYes) {
            store_->forget(keytag);
            refill(keytag);
            statusBar()->showMessage(uiText(QStringLiteral("%1: your changes were discarded")).arg(row.tagNo));
            return false;
        }
        // The merged list replaces the old one and goes back to the dialog at the top of the loop;
        // nothing is stored until the user confirms it there, and that store can meet a new
        // conflict.
        list = store_->reapply(keytag, *list, &error);
        if (!list) return cannotEdit(error);
    }
    store_->forget(keytag);
    // These three are set before refill, which ends in showSelected and uses them there to mark
    // changed values and added rows.
    changedKeytag_ = keytag;
    beforeEdit_ = before;
    rowsBeforeEdit_ = rowsBefore;
    refill(keytag);
    grid_->reload();
    // Comes last because refill writes the status line itself and would cover this message.
    statusBar()->showMessage(uiText(QStringLiteral("%1: stored")).arg(rowOf(keytag).tagNo));
    return true;
}

// Edits several components in one dialog and stores them together. The lists are built before the
// dialog opens, so one component that cannot be read ends the edit before the user has entered
// anything. Unlike editComponent, a conflict is reported and not merged.
bool BrowserWindow::editComponents(const QString &tagType, const QStringList &keytags)
{
    if (keytags.isEmpty() || !dialogs_ || !db_) return false;
    QVector<host::VariablesPtr> lists;
    QList<host::VariablesPtr> handedOut;
    for (const QString &keytag : keytags) {
        QString error;
        host::VariablesPtr list = hostkit::buildDataList(*db_, keytag, &error);
        if (!list) {
            forms::MsgBox(
                uiText(QStringLiteral("The %1 components cannot be edited: %2")).arg(keytags.size()).arg(error),
                forms::vbCritical, title());
            return false;
        }
        // The dialog changes the lists it is given, so a deep copy keeps the values as they were
        // handed out; a copy of the pointer would change along with them.
        handedOut << hostkit::deepCopy(*list);
        lists << list;
    }
    // The dialog's writes and the store of every list are one edit in the project's history.
    hostkit::ProjectDatabase::Edit projectEdit(*db_);
    bool ok = false;
    try {
        QString type = tagType;
        ok = dialogs_->EditMany(type, lists);
    } catch (const automation::AutomationError &e) {
        forms::MsgBox(
            uiText(QStringLiteral("The %1 components cannot be edited: %2")).arg(keytags.size()).arg(e.description()),
            forms::vbCritical, title());
        return false;
    }
    if (!ok) {
        statusBar()->showMessage(
            uiText(QStringLiteral("%1 components: cancelled, nothing stored")).arg(keytags.size()));
        return false;
    }
    // The edit takes plain pointers from both containers, so they must outlive the store call.
    // Keytag, original and edited list are paired by position: the three sequences have to keep
    // the same order and length.
    QList<hostkit::StoreEdit> edits;
    for (qsizetype i = 0; i < keytags.size(); ++i)
        edits << hostkit::StoreEdit{keytags[i], handedOut[i].get(), lists[i].get()};
    const hostkit::StoreResult stored = hostkit::storeManyChanges(*db_, edits);
    // Done whether or not the store succeeded: after a refusal because of another program's
    // change, the listing and the grid should show that program's values.
    refill(keytags.first());
    grid_->reload();
    if (!stored.ok) {
        // A conflict is shown as a warning and another failure as an error; in both cases no
        // component of the group was stored.
        forms::MsgBox(uiText(QStringLiteral("The changes to the %1 components were not stored; the project is "
                                            "unchanged.\n\n%2"))
                          .arg(keytags.size())
                          .arg(stored.error),
                      stored.conflicted() ? forms::vbExclamation : forms::vbCritical, title());
        statusBar()->showMessage(uiText(QStringLiteral("%1 components: nothing stored")).arg(keytags.size()));
        return false;
    }
    statusBar()->showMessage(uiText(QStringLiteral("%1 components: stored")).arg(keytags.size()));
    return true;
}

void BrowserWindow::closeEvent(QCloseEvent *event)
{
    // The menu's Quit calls close and so arrives here as well: each way of closing the window asks
    // about pending grid changes, and a refusal keeps the window open.
    if (grid_->mayDropPending(uiText(QStringLiteral("quit"))))
        event->accept();
    else
        event->ignore();
}

bool BrowserWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Handles both Enter keys, the main one and the keypad's. Returning true ends the key press
    // here, so the table does not act on it too; other keys go on to the base class.
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            editSelected();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace browser
