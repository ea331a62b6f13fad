/*
 * Shows the components of one tag type as an editable table, with a filter box over each column,
 * and keeps edits pending until they are stored together. Rows travel from the project through
 * load() into the model and from there through the filter to the table; edits go back the other
 * way, from a shown cell to the model, and store() turns them into one edit per component. Row
 * numbers in the selection, paste and editCell() are those of the filter, not of the model.
 * Changes of selection, filter or pending edits end in updateState(), which decides what the
 * buttons allow.
 */
#include "componentgrid.h"

#include <algorithm>

#include "griddelegate.h"
#include "gridfilter.h"
#include "gridmodel.h"
#include "gridpaste.h"
#include "uitext.h"

#include "hostkit/componentstore.h"
#include "hostkit/itemvalues.h"
#include "hostkit/variables.h"

#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/entry/componentdialogs.h>
#include <ComponentDialogs/forms/platform.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

namespace browser {

namespace {

// A store of more components than this shows its progress and may be cancelled.
constexpr int ProgressFrom = 200;

} // namespace

// Builds the chain model, filter, table and connects it. No components are read here: the combo
// box is still empty, and setProject() brings the project and the tag types.
ComponentGrid::ComponentGrid(QWidget *parent) : QWidget(parent)
{
    model_ = new GridModel(this);
    filter_ = new GridFilter(this);
    filter_->setSourceModel(model_);

    types_ = new QComboBox;
    types_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *typeLabel = new QLabel(uiText(QStringLiteral("&Tag type:")));
    typeLabel->setBuddy(types_);
    connect(types_, &QComboBox::currentIndexChanged, this, [this] {
        // loadedType_ names the type whose rows the model holds, while the box may already show
        // the new choice. Choosing the loaded type again needs no reading and no question.
        if (types_->currentData().toString() == loadedType_) return;
        if (!mayDropPending(uiText(QStringLiteral("show another tag type")))) {
            // The user kept the changes, so the box goes back to the type still shown, with its
            // signals blocked so that the step back is not taken for another choice.
            const QSignalBlocker quiet(types_);
            types_->setCurrentIndex(types_->findData(loadedType_));
            return;
        }
        load();
    });

    table_ = new QTableView;
    table_->setModel(filter_);
    table_->setItemDelegate(new GridDelegate(table_));
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    table_->setSortingEnabled(true);
    table_->sortByColumn(0, Qt::AscendingOrder);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Column widths from the first rows only: measuring 10,000 rows would hold up the grid's opening.
    table_->horizontalHeader()->setResizeContentsPrecision(50);
    table_->verticalHeader()->setResizeContentsPrecision(50);
    table_->horizontalHeader()->setSectionsMovable(false);
    table_->installEventFilter(this);
    // The filter boxes are in no layout, so they must be placed again whenever a column is
    // resized, the header changes its geometry or the table scrolls sideways.
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, &ComponentGrid::placeFilters);
    connect(table_->horizontalHeader(), &QHeaderView::geometriesChanged, this, &ComponentGrid::placeFilters);
    connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ComponentGrid::placeFilters);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ComponentGrid::updateState);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, &ComponentGrid::updateState);
    connect(model_, &GridModel::pendingChanged, this, &ComponentGrid::updateState);
    connect(model_, &GridModel::refused, this,
            [this](const QString &why) { forms::MsgBox(why, forms::vbExclamation, title()); });

    filterRow_ = new QWidget;
    // The boxes are placed by hand and give this widget no size of its own; without a minimum
    // height taken from a plain line edit the row could collapse to nothing.
    filterRow_->setMinimumHeight(QLineEdit().sizeHint().height());

    store_ = new QPushButton(uiText(QStringLiteral("&Store")));
    store_->setToolTip(uiText(QStringLiteral("Store every pending change in the project")));
    connect(store_, &QPushButton::clicked, this, [this] { store(); });
    revert_ = new QPushButton(uiText(QStringLiteral("&Revert")));
    revert_->setToolTip(uiText(QStringLiteral("Drop every pending change")));
    connect(revert_, &QPushButton::clicked, this, &ComponentGrid::revert);
    edit_ = new QPushButton(uiText(QStringLiteral("Edit &selected...")));
    connect(edit_, &QPushButton::clicked, this, [this] { editSelected(); });
    status_ = new QLabel;

    auto *top = new QHBoxLayout;
    top->addWidget(typeLabel);
    top->addWidget(types_);
    top->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(edit_);
    buttons->addStretch(1);
    buttons->addWidget(revert_);
    buttons->addWidget(store_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(filterRow_);
    layout->setSpacing(2);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    updateState();
}

QString ComponentGrid::title() const { return uiText(QStringLiteral("Component Browser")); }

// Takes over the project and refills the type box, keeping the type shown before when the new
// project has it too and taking the first one otherwise. The dialogs object is kept as a bare
// pointer, so it must outlive its use here or be replaced by another call.
void ComponentGrid::setProject(const hostkit::ProjectDatabasePtr &db, ComponentDialogs *dialogs,
                               const QList<QPair<QString, QString>> &tagTypes)
{
    db_ = db;
    dialogs_ = dialogs;
    const QString chosen = loadedType_;
    {
        // Filling the box changes its current index several times; without the blocker each change
        // would run the handler that asks about pending changes and loads.
        const QSignalBlocker quiet(types_);
        types_->clear();
        for (const auto &[caption, code] : tagTypes) {
            types_->addItem(caption, code);
            types_->setItemData(types_->count() - 1, code, Qt::ToolTipRole);
        }
        const int at = types_->findData(chosen);
        types_->setCurrentIndex(at < 0 ? 0 : at);
    }
    // A project opens without waiting for a grid nobody looks at.
    if (isVisible())
        load();
    else
        stale_ = true;
}

// Makes up for a load put off while the grid was hidden; stale_ is what setProject() and reload()
// leave behind for it.
void ComponentGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (stale_) load();
}

void ComponentGrid::setEditor(std::function<bool(const QString &tagType, const QStringList &keytags)> editor)
{
    editor_ = std::move(editor);
    updateState();
}

// True only when the grid ends up showing that type. It is false for a type the box does not list
// and also when the user refuses to drop pending changes, since the handler then sets the box
// back. The codes in the box are compared in upper case.
bool ComponentGrid::chooseTagType(const QString &tagType)
{
    const int at = types_->findData(tagType.toUpper());
    if (at < 0) return false;
    types_->setCurrentIndex(at);
    // Setting the index the box already has emits no signal, so a load that is still owed must be
    // done here; this also fills a hidden grid at once.
    if (stale_ && types_->currentData().toString() == tagType.toUpper()) load();
    return types_->currentData().toString() == tagType.toUpper() && loadedType_ == tagType.toUpper();
}

QString ComponentGrid::tagType() const { return loadedType_; }

// Refuses while changes are pending, as reading again would replace the rows they belong to. True
// means the rows were read or, for a hidden grid, will be when it is next shown.
bool ComponentGrid::reload()
{
    if (model_->pendingCount() > 0) return false;
    if (isVisible())
        load();
    else
        stale_ = true;
    return true;
}

// Reads the rows of the chosen type and rebuilds the view on them. It does not ask about pending
// changes, so callers settle that first. Without a project, dialogs or a chosen type the model is
// reset to no columns and no rows.
void ComponentGrid::load()
{
    stale_ = false;
    loadedType_ = types_->currentData().toString();
    QList<GridColumn> columns;
    QList<GridRow> rows;
    if (db_ && dialogs_ && !loadedType_.isEmpty()) {
        QString dialog;
        try {
            dialog = dialogs_->dialogNameFor(loadedType_);
        } catch (const automation::AutomationError &) {
            // When the dialog name cannot be found out, the tag type itself serves as the name,
            // and the grid still loads.
            dialog = loadedType_;
        }
        const bool run = loadedType_ == QLatin1String("QM_PIPERUN");
        GridRead read = readGridRows(
            *db_, loadedType_,
            [&](QSet<QString> fields) {
                if (run) fields.insert(QStringLiteral("LTAG")); // a run shows its line's number
                return gridColumnsOf(*db_, dialog, fields);
            },
            &columns);
        if (!read.error.isEmpty()) {
            columns.clear();
            emit message(
                uiText(QStringLiteral("The components of %1 cannot be read: %2")).arg(loadedType_, read.error));
        }
        rows = read.rows;
    }
    const bool sameColumns = columns.size() == model_->columns().size();
    model_->reset(columns, rows);
    // Boxes are made anew only when the number of columns changes; otherwise they stay, with the
    // text typed into them and the column widths the user chose.
    if (!sameColumns) rebuildFilters();
    filter_->clearFilters();
    // Kept boxes emit no textChanged on a reload, so their texts are handed to the filter again;
    // new boxes are empty and hide nothing.
    for (int c = 0; c < filters_.size(); ++c) filter_->setColumnFilter(c, filters_.at(c)->text());
    // Sorts the new rows by the column and direction the header already indicates, so a reload
    // keeps the user's order.
    filter_->sort(table_->horizontalHeader()->sortIndicatorSection(), table_->horizontalHeader()->sortIndicatorOrder());
    updateState();
}

// Each box's handler captures its column number, so the boxes must be built after the model has
// its new columns, and in column order: filters_.at(c) belongs to column c.
void ComponentGrid::rebuildFilters()
{
    qDeleteAll(filters_);
    filters_.clear();
    for (int c = 0; c < model_->columnCount(); ++c) {
        auto *box = new QLineEdit(filterRow_);
        box->setPlaceholderText(uiText(QStringLiteral("Filter")));
        box->setClearButtonEnabled(true);
        box->setToolTip(uiText(QStringLiteral("Show only the rows whose %1 contains this text"))
                            .arg(model_->columns().at(c).caption));
        connect(box, &QLineEdit::textChanged, this, [this, c](const QString &text) {
            filter_->setColumnFilter(c, text);
            updateState();
        });
        box->show();
        filters_ << box;
    }
    table_->resizeColumnsToContents();
    // Widths fitted to the contents are held between 60 and 260 pixels: a column measured at 400
    // gets 260, one at 25 gets 60.
    for (int c = 0; c < model_->columnCount(); ++c)
        table_->setColumnWidth(c, std::clamp(table_->columnWidth(c), 60, 260));
    placeFilters();
}

// Each filter box stands above its column, as wide as the column.
void ComponentGrid::placeFilters()
{
    const QHeaderView *header = table_->horizontalHeader();
    const int offset = table_->frameWidth() + header->x();
    for (int c = 0; c < filters_.size(); ++c) {
        QLineEdit *box = filters_.at(c);
        if (header->isSectionHidden(c)) {
            box->hide();
            continue;
        }
        // Boxes of columns scrolled out of the view are hidden; one at the view's edge is cut to it.
        const int left = header->sectionViewportPosition(c), right = left + header->sectionSize(c);
        // Cuts the column to the visible part of the header: one 100 wide that starts at -30 runs
        // to 70, so its box starts at 0 and is 70 wide. A column wholly outside gets a right edge
        // at or before its left one and is hidden.
        const int shownLeft = std::max(left, 0), shownRight = std::min(right, header->viewport()->width());
        if (shownRight <= shownLeft) {
            box->hide();
            continue;
        }
        box->setGeometry(offset + shownLeft, 0, shownRight - shownLeft, filterRow_->height());
        box->show();
    }
}

// Gives a column of the model by item name without regard to case, or -1 when the grid has no such
// column.
int ComponentGrid::columnOf(const QString &item) const
{
    for (int c = 0; c < model_->columns().size(); ++c)
        if (model_->columns().at(c).item.compare(item, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

// Searches the rows as filtered and sorted, so a component hidden by a filter gives -1, and a
// result holds only until the filter or the order changes.
int ComponentGrid::rowOf(const QString &keytag) const
{
    for (int r = 0; r < filter_->rowCount(); ++r)
        if (filter_->index(r, 0).data(GridModel::KeytagRole).toString() == keytag) return r;
    return -1;
}

// Goes through the box, so that what is typed there and what is filtered agree; its textChanged
// handler does the filtering. A column without a box is ignored.
void ComponentGrid::setColumnFilter(int column, const QString &text)
{
    if (QLineEdit *box = filters_.value(column)) box->setText(text);
}

// Row and column are those shown. They are mapped to the model before the edit, because sorting
// and filtering give the same component another row there. On false, *why holds the reason, so it
// must not be null.
bool ComponentGrid::editCell(int row, int column, const QString &text, QString *why)
{
    const QModelIndex at = filter_->index(row, column);
    if (!at.isValid()) {
        *why = uiText(QStringLiteral("There is no such cell."));
        return false;
    }
    const QModelIndex source = filter_->mapToSource(at);
    return model_->edit(source.row(), source.column(), text, why);
}

// Lays the block over the grid from the current cell on, right and down: two lines of three cells
// pasted at row 4, column 1 reach rows 4 to 5 and columns 1 to 3. A refused cell does not stop the
// others, so false can still mean that some cells were changed. The reasons stay in refusals_
// until the next paste.
bool ComponentGrid::paste(const QString &text)
{
    refusals_.clear();
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) {
        refusals_ << uiText(QStringLiteral("Choose the cell to paste into first."));
    } else {
        const QList<QStringList> block = cellBlockOf(text);
        for (qsizetype r = 0; r < block.size(); ++r)
            for (qsizetype c = 0; c < block.at(r).size(); ++c) {
                const int row = current.row() + int(r), column = current.column() + int(c);
                if (row >= filter_->rowCount() || column >= filter_->columnCount()) {
                    refusals_ << uiText(QStringLiteral("\"%1\": beyond the last row or column of the grid"))
                                     .arg(block.at(r).at(c));
                    continue;
                }
                QString why;
                if (!editCell(row, column, block.at(r).at(c), &why)) refusals_ << why;
            }
    }
    if (refusals_.isEmpty()) return true;
    // Keeps the message box to a readable height: of 23 refusals, 20 are listed and the last line
    // says "... and 3 more".
    const int shown = 20;
    QStringList listed = refusals_.mid(0, shown);
    if (refusals_.size() > shown) listed << uiText(QStringLiteral("... and %1 more")).arg(refusals_.size() - shown);
    forms::MsgBox(
        uiText(QStringLiteral("These cells were left as they were:\n\n%1")).arg(listed.join(QLatin1Char('\n'))),
        forms::vbExclamation, title());
    return false;
}

// Stores all pending changes or none. On a refusal or a cancel it returns false and leaves the
// pending changes in the model, so the user can correct them and store again.
bool ComponentGrid::store()
{
    const QList<PendingChange> changes = model_->pendingChanges();
    if (changes.isEmpty() || !db_) return true;
    // One edit per component, of its changed items alone: what the grid read and the new values. The
    // store reads the component inside its transaction and so finds what another program changed since
    // the grid read it. The tag number, unchanged, only names the component in a refusal.
    const int tagNoColumn = columnOf(QStringLiteral("TAG_NO"));
    QList<hostkit::ComponentEdit> edits;
    // Maps a keytag to its place in edits, so several changes of one component meet in one edit:
    // two changed cells of one pump and one of another make two edits.
    QHash<QString, qsizetype> editOf;
    for (const PendingChange &change : changes) {
        auto at = editOf.constFind(change.keytag);
        if (at == editOf.cend()) {
            at = editOf.insert(change.keytag, edits.size());
            hostkit::ComponentEdit edit{change.keytag, hostkit::newVariables(), hostkit::newVariables()};
            // Looked up in the model, not the filter, so a component that is filtered out still
            // gets its tag number.
            const int row = model_->rowOfKeytag(change.keytag);
            if (tagNoColumn >= 0 && row >= 0) {
                const QString tagNo = model_->readValueAt(row, tagNoColumn);
                edit.handedOut->add(QStringLiteral("TAG_NO"), automation::Variant(tagNo));
                edit.edited->add(QStringLiteral("TAG_NO"), automation::Variant(tagNo));
            }
            edits << edit;
        }
        const hostkit::ComponentEdit &edit = edits.at(*at);
        // The tag number was already added to both sets when the edit was made, so only the new
        // value is replaced: changing P-101 to P-102 leaves P-101 in handedOut and P-102 in
        // edited.
        if (change.item.compare(QLatin1String("TAG_NO"), Qt::CaseInsensitive) == 0) {
            edit.edited->item(QStringLiteral("TAG_NO"))->setValue(automation::Variant(change.to));
            continue;
        }
        edit.handedOut->add(change.item, automation::Variant(change.from));
        edit.edited->add(change.item, automation::Variant(change.to));
    }
    std::unique_ptr<QProgressDialog> progress;
    if (edits.size() > ProgressFrom) {
        progress = std::make_unique<QProgressDialog>(uiText(QStringLiteral("Storing the changes...")),
                                                     uiText(QStringLiteral("Cancel")), 0, int(edits.size()), this);
        progress->setWindowTitle(title());
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(500);
    }
    bool cancelled = false;
    // Returning false from this callback asks the store to stop. Up to 200 components there is no
    // dialog and it always goes on.
    const hostkit::StoreResult result = hostkit::storeChangesTogether(*db_, edits, [&](qsizetype done, qsizetype) {
        if (!progress) return true;
        // On a modal progress dialog setValue() also processes events, which is what lets a click
        // on Cancel be seen in the next line.
        progress->setValue(int(done));
        cancelled = progress->wasCanceled();
        return !cancelled;
    });
    progress.reset();
    // Checked before the result, so that the user's own cancel is reported as a quiet message and
    // not as an error box.
    if (cancelled) {
        emit message(uiText(QStringLiteral("Store cancelled: nothing stored, the changes are still pending")));
        return false;
    }
    if (!result.ok) {
        forms::MsgBox(
            uiText(QStringLiteral(
                       "Nothing was stored; the project is unchanged and your changes are still pending.\n\n%1"))
                .arg(result.error),
            result.conflicted() ? forms::vbExclamation : forms::vbCritical, title());
        emit message(uiText(QStringLiteral("Store refused: nothing stored")));
        return false;
    }
    const int count = int(changes.size());
    // The project now holds what the grid shows: the pending values become the values read.
    model_->commitPending();
    emit stored();
    emit message(uiText(QStringLiteral("Stored %1 change(s) of %2 component(s)")).arg(count).arg(edits.size()));
    return true;
}

// Only asks; dropping the changes is left to the caller. The text in then completes the question,
// as in "Drop them and show another tag type?". With nothing pending it is true without a
// question.
bool ComponentGrid::mayDropPending(const QString &then)
{
    const int pending = model_->pendingCount();
    if (pending == 0) return true;
    return forms::MsgBox(uiText(QStringLiteral("%1 change(s) in the grid are not stored. Drop them and %2?"))
                             .arg(pending)
                             .arg(then),
                         forms::vbYesNo | forms::vbExclamation, title())
           == forms::vbYes;
}

void ComponentGrid::revert()
{
    // Counted before the revert, since afterwards nothing is left to count.
    const int count = model_->pendingCount();
    model_->revert();
    if (count > 0) emit message(uiText(QStringLiteral("Reverted %1 change(s)")).arg(count));
}

// Several selected cells of one row give that row once. The numbers are rows of the filter and
// must be mapped or read through it.
QList<int> ComponentGrid::selectedRows() const
{
    // The rows of the selected cells in the order shown; the current row when nothing is selected.
    QSet<int> rows;
    for (const QModelIndex &index : table_->selectionModel()->selectedIndexes()) rows.insert(index.row());
    if (rows.isEmpty() && table_->currentIndex().isValid()) rows.insert(table_->currentIndex().row());
    QList<int> sorted(rows.cbegin(), rows.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Relies on the button's state for its conditions: updateState() disables it without a selection
// or with changes pending. That also means the reload after a stored edit is not refused for
// pending changes left in the grid.
bool ComponentGrid::editSelected()
{
    if (!edit_->isEnabled() || !editor_) return false;
    QStringList keytags;
    for (const int row : selectedRows()) keytags << filter_->index(row, 0).data(GridModel::KeytagRole).toString();
    const bool stored = editor_(tagType(), keytags);
    if (stored) reload();
    return stored;
}

QString ComponentGrid::statusText() const
{
    const int pending = model_->pendingCount();
    const QString shown = uiText(QStringLiteral("%1 of %2 shown")).arg(filter_->rowCount()).arg(model_->rowCount());
    const QString changes = pending == 0   ? uiText(QStringLiteral("no changes pending"))
                            : pending == 1 ? uiText(QStringLiteral("1 change pending"))
                                           : uiText(QStringLiteral("%1 changes pending")).arg(pending);
    return shown + QStringLiteral(" · ") + changes;
}

// An empty why means the dialog may be opened; otherwise it holds the reason, which the disabled
// button shows as its tooltip. Pending changes bar the dialog because a successful edit there
// reloads the grid.
void ComponentGrid::updateState()
{
    const bool pending = model_->pendingCount() > 0;
    store_->setEnabled(pending);
    revert_->setEnabled(pending);
    const QList<int> rows = selectedRows();
    QString why;
    if (rows.isEmpty())
        why = uiText(QStringLiteral("Select a component to edit it in its dialog"));
    else if (pending)
        why = uiText(QStringLiteral("Store or revert the pending changes first"));
    edit_->setEnabled(why.isEmpty() && editor_);
    edit_->setToolTip(!why.isEmpty() ? why
                      : rows.size() == 1
                          ? uiText(QStringLiteral("Edit the selected component in its dialog"))
                          : uiText(QStringLiteral("Edit the %1 selected components in one dialog")).arg(rows.size()));
    status_->setText(statusText());
}

// Works in two steps: accepting the ShortcutOverride keeps the key from firing a shortcut, and Qt
// then delivers it to the table as an ordinary KeyPress. Of those key presses only Paste is
// handled here; the others go on to the table, which opens its cell editor.
bool ComponentGrid::eventFilter(QObject *watched, QEvent *event)
{
    // F2 and Enter edit the cell here, not the listing's component through the window's shortcut.
    if (watched == table_ && event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F2 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
            || key->matches(QKeySequence::Paste)) {
            event->accept();
            return true;
        }
    }
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste)) {
            paste(QApplication::clipboard()->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace browser
