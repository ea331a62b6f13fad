/*
 * Lets a person pick one tag from an open project's register and hands back its number and keytag.
 * GetTag() fetches the rows for the filter, passes the answerer a request and a callback that runs
 * the dialog, then looks the answer up among the same rows. In the dialog each change of the
 * search text goes through refill(), which filters the model, selects the first hit and brings the
 * status line and OK button into step. The model leaves the shared rows alone and changes only a
 * list of indexes into them, so a row number in the dialog is a position in the current search
 * result, not in the register.
 */
#include "hostkit/tagpicker.h"

#include "hostkit/application.h"
#include "hostkit/diagnostics.h"
#include "hostkit/openprojects.h"
#include "hostkit/translator.h"

#include <ComponentDialogs/forms/answerer.h>
#include <ComponentDialogs/forms/platform.h>
#include <ComponentDialogs/host/recordset.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace hostkit {

static QString hostText(const QString &text) { return sharedTranslator()->tr(text); }

TagRowModel::TagRowModel(QList<TagRow> rows, QObject *parent) : TagRowModel(makeOfferedTags(std::move(rows)), parent) {}

// rows_ and folded_ are references into *tags_, which therefore has to be declared before them and
// stay held as long as the model lives. The parameter has been moved from by then, so they are
// bound through tags_. The pointer must not be null.
TagRowModel::TagRowModel(OfferedTagsPtr tags, QObject *parent)
    : QAbstractTableModel(parent), tags_(std::move(tags)), rows_(tags_->rows), folded_(tags_->folded)
{
    // Starts with every row in register order, which is what the empty needle_ stands for: three
    // rows give 0, 1, 2.
    shown_.resize(rows_.size());
    std::iota(shown_.begin(), shown_.end(), 0);
}

void TagRowModel::setSearchText(const QString &text)
{
    const QString needle = text.trimmed().toCaseFolded();
    if (needle == needle_) return;
    // A row that holds the longer text holds the shorter one too: narrowing filters what is shown.
    QList<int> from;
    // Going from "p-1" to "p-10" filters shown_ again. Going back to "p-1", or on to "p-2", starts
    // from all rows, because rows dropped earlier may match now.
    if (!needle_.isEmpty() && needle.contains(needle_)) {
        from = shown_;
    } else {
        from.reserve(rows_.size());
        for (int i = 0; i < rows_.size(); ++i) from.append(i);
    }
    // folded_ runs parallel to rows_, so one index serves both. Indexes are taken in ascending
    // order, which keeps the register's order in every result.
    QList<int> kept;
    kept.reserve(from.size());
    for (int i : from)
        if (needle.isEmpty() || folded_.at(i).contains(needle)) kept.append(i);
    // shown_ and needle_ change together inside the reset, since the next narrowing relies on
    // shown_ being the result for needle_. The reset also drops the view's selection, so the
    // caller has to select again.
    beginResetModel();
    shown_ = std::move(kept);
    needle_ = needle;
    endResetModel();
}

int TagRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int TagRowModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 3; }

QVariant TagRowModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shown_.size()) return QVariant();
    // A table row is looked up through shown_ first: with shown_ holding 4 and 7, table row 1
    // reads rows_ at 7.
    const TagRow &r = rows_.at(shown_.at(index.row()));
    switch (index.column()) {
    case 0: return r.tagNo;
    case 1: return r.tagType;
    case 2: return r.description;
    }
    return QVariant();
}

QVariant TagRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    switch (section) {
    case 0: return hostText(QStringLiteral("Tag No."));
    case 1: return hostText(QStringLiteral("Type"));
    case 2: return hostText(QStringLiteral("Description"));
    }
    return QVariant();
}

TagPickerDialog::TagPickerDialog(QList<TagRow> rows, QWidget *parent)
    : TagPickerDialog(makeOfferedTags(std::move(rows)), parent)
{}

TagPickerDialog::TagPickerDialog(OfferedTagsPtr tags, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TagPicker"));
    setWindowTitle(hostText(QStringLiteral("Pick Tag")));
    // Set before the table's row height is worked out below, which measures the font the table
    // inherits from the dialog.
    setFont(dialogFont());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(420, 320);

    auto *layout = new QVBoxLayout(this);
    // The mnemonic goes before the translated caption, so it falls on the first letter in whatever
    // language is shown; the buddy makes it lead to the search field.
    auto *searchLabel = new QLabel(QStringLiteral("&") + hostText(QStringLiteral("Search:")), this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Search"));
    searchLabel->setBuddy(search_);
    layout->addWidget(searchLabel);
    layout->addWidget(search_);

    model_ = new TagRowModel(std::move(tags), this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("Tags"));
    // Without a caption of its own the table is read by the window's.
    table_->setAccessibleName(windowTitle());
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Fixed row heights: the view never measures the rows of a large register.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Status"));
    layout->addWidget(status_);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(hostText(QStringLiteral("OK")));
    ok_->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(hostText(QStringLiteral("Cancel")));
    connect(buttons, &QDialogButtonBox::accepted, this, &TagPickerDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TagPickerDialog::reject);
    layout->addWidget(buttons);

    connect(search_, &QLineEdit::textChanged, this, &TagPickerDialog::refill);
    // setModel() gives the table a new selection model, so this connection must come after it.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TagPickerDialog::updateOk);
    // The search field keeps the focus while Up and Down move through what it found.
    search_->installEventFilter(this);
    connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        selectRow(index.row());
        accept();
    });
    // The empty search field has sent no textChanged yet, so the first selection, status line and
    // OK state are set by hand.
    refill();
    search_->setFocus();
}

void TagPickerDialog::setSearchText(const QString &text) { search_->setText(text); }

// The model is filtered first because the other steps read its count. updateOk() is called
// outright: a model reset clears the selection without selectionChanged, so after a search without
// hits OK would otherwise stay enabled.
void TagPickerDialog::refill()
{
    model_->setSearchText(search_->text());
    if (model_->shownCount() > 0) selectRow(0);
    status_->setText(statusText());
    updateOk();
}

QString TagPickerDialog::statusText() const
{
    if (model_->shownCount() > 0) return hostText(QStringLiteral("%1 tags")).arg(model_->shownCount());
    // An empty search keeps every row, so no rows here means that none were offered at all.
    if (search_->text().trimmed().isEmpty()) return hostText(QStringLiteral("There are no tags to pick from."));
    return hostText(QStringLiteral("No tag matches [%1].")).arg(search_->text().trimmed());
}

void TagPickerDialog::updateOk() { ok_->setEnabled(selectedRow() != nullptr); }

bool TagPickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // The key is swallowed, and the clamp below is spared an upper bound of -1.
            if (model_->shownCount() == 0) return true;
            // A page is one row less than fits, so a row of the old page stays in view: 220 pixels
            // with rows of 22 give 9. The inner limit prevents a division by zero, the outer one a
            // page that does not move.
            const int page = std::max(1, table_->viewport()->height() / std::max(1, table_->rowHeight(0)) - 1);
            const int step = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : key == Qt::Key_PageUp ? -page : page;
            const QModelIndexList selected = table_->selectionModel()->selectedRows();
            const int from = selected.isEmpty() ? 0 : selected.first().row();
            // Stops at the ends instead of wrapping: a page of 9 up from row 3 gives -6, which
            // becomes 0.
            const int to = std::clamp(from + step, 0, model_->shownCount() - 1);
            selectRow(to);
            table_->scrollTo(model_->index(to, 0));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QList<TagRow> TagPickerDialog::visibleRows() const
{
    QList<TagRow> result;
    for (int i = 0; i < model_->shownCount(); ++i) result.append(model_->rowAt(i));
    return result;
}

void TagPickerDialog::selectRow(int visibleRow)
{
    if (visibleRow >= 0 && visibleRow < model_->shownCount()) table_->selectRow(visibleRow);
}

// The pointer leads into the shared rows, so a later search does not invalidate it; it holds as
// long as those rows are kept.
const TagRow *TagPickerDialog::selectedRow() const
{
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return nullptr;
    const int row = rows.first().row();
    if (row < 0 || row >= model_->shownCount()) return nullptr;
    return &model_->rowAt(row);
}

void TagPickerDialog::accept()
{
    // OK with nothing to pick does nothing; Cancel and Esc still leave.
    if (selectedRow()) QDialog::accept();
}

QJsonObject TagPickerDialog::run()
{
    if (exec() == QDialog::Accepted) {
        if (const TagRow *r = selectedRow())
            return QJsonObject{{QStringLiteral("tagno"), r->tagNo}, {QStringLiteral("keytag"), r->keytag}};
    }
    return QJsonObject{{QStringLiteral("cancel"), true}};
}

// The second argument is ignored. code and mode are only passed on in the request and have no part
// in which tags are offered or matched.
bool TagPicker::GetTag(const QString &projectId, const QString &, QString &tagNo, QString &keyTag, const QString &code,
                       int16_t mode, QString &filter)
{
    host::ProjectDB *db = findOpenProject(projectId);
    if (!db) {
        forms::MsgBox(hostText(QStringLiteral("Project [%1] is not open.")).arg(projectId), forms::vbExclamation);
        return false;
    }
    QString error;
    const OfferedTagsPtr tags = offeredTags(*db, filter, &error);
    // Null means the register could not be read, with the reason going to the diagnostics only. An
    // empty list is no failure: the prompt still goes ahead.
    if (!tags) {
        diagnostics().add(QStringLiteral("The tag register of project %1 cannot be read: %2").arg(projectId, error));
        forms::MsgBox(hostText(QStringLiteral("The tag register of project [%1] cannot be read.")).arg(projectId),
                      forms::vbExclamation);
        return false;
    }
    const QList<TagRow> &offered = tags->rows;
    const QJsonObject request{{QStringLiteral("projectId"), projectId},
                              {QStringLiteral("filter"), filter},
                              {QStringLiteral("code"), code},
                              {QStringLiteral("mode"), mode},
                              {QStringLiteral("tags"), tags->tagNumbers}};
    const QJsonObject answer = forms::answerer().prompt(QStringLiteral("tag-picker"), request, [&] {
        // The active modal widget as parent keeps the picker above a dialog that is already open;
        // without one the picker is a window of its own.
        TagPickerDialog dialog(tags, QApplication::activeModalWidget());
        return dialog.run();
    });
    if (answer.value(QStringLiteral("cancel")).toBool()) return false;

    // A keytag in the answer decides alone: if it matches no row, the tag number is not tried
    // instead.
    const QString wantedTag = answer.value(QStringLiteral("tagno")).toString().trimmed();
    const QString wantedKey = answer.value(QStringLiteral("keytag")).toString().trimmed();
    const TagRow *picked = nullptr;
    // The keytag tells apart equal numbers of different types; a tag number alone picks the first exact
    // match, then one that differs only in case.
    for (const TagRow &r : offered)
        if (!wantedKey.isEmpty() && r.keytag == wantedKey) picked = &r;
    for (const TagRow &r : offered)
        if (!picked && wantedKey.isEmpty() && r.tagNo == wantedTag) picked = &r;
    for (const TagRow &r : offered)
        if (!picked && wantedKey.isEmpty() && r.tagNo.compare(wantedTag, Qt::CaseInsensitive) == 0) picked = &r;
    if (!picked) {
        diagnostics().add(QStringLiteral("The tag picker was answered with [%1], which is not among the %2 tags "
                                         "offered for the filter [%3]; the pick counts as cancelled.")
                              .arg(wantedKey.isEmpty() ? wantedTag : wantedKey)
                              .arg(offered.size())
                              .arg(filter));
        return false;
    }
    // The register's spelling is returned, not the answer's: "p-101" matched to the row "P-101"
    // gives "P-101".
    tagNo = picked->tagNo;
    keyTag = picked->keytag;
    return true;
}

host::TagServicePtr newTagPicker() { return std::make_shared<TagPicker>(); }

} // namespace hostkit
