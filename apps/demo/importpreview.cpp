// The import preview window.
#include "importpreview.h"

#include "uitext.h"

#include <ComponentDialogs/forms/platform.h>

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace browser {

namespace {

// Holds the id of the change, the value applyImport is given, so storing does not depend on a
// row's position.
constexpr int IdRole = Qt::UserRole + 1;

// A value on one line: line breaks and tabs shown as \n and \t, Null as (Null).
QString shown(const hostkit::TableCell &cell)
{
    // Null is kept apart from an empty text, which shows as an empty cell.
    if (!cell) return uiText(QStringLiteral("(Null)"));
    QString text = *cell;
    // The backslash goes first. Were it replaced last, the backslashes written for breaks and tabs
    // would be doubled too. As it is, a real tab shows as \t, and a backslash followed by the
    // letter t as \\t.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return text;
}

} // namespace

// The preview is taken over by value and kept for the later store. The project is held by
// reference and must outlive the window.
ImportPreviewWindow::ImportPreviewWindow(hostkit::ProjectDatabase &db, hostkit::ImportPreview preview, QWidget *parent)
    : QDialog(parent), db_(db), preview_(std::move(preview))
{
    setWindowTitle(uiText(QStringLiteral("Import %1")).arg(preview_.tagType));
    auto *layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    layout->addWidget(summary_);

    changes_ = new QTreeWidget(this);
    changes_->setObjectName(QStringLiteral("changes"));
    changes_->setRootIsDecorated(false);
    changes_->setHeaderLabels({uiText(QStringLiteral("Store")), uiText(QStringLiteral("Tag number")),
                               uiText(QStringLiteral("Field")), uiText(QStringLiteral("In the project")),
                               uiText(QStringLiteral("In the file")), uiText(QStringLiteral("Conflict"))});
    for (const hostkit::ImportChange &c : preview_.changes) {
        auto *item = new QTreeWidgetItem(changes_);
        item->setData(0, IdRole, c.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A change the project made since the export is not overwritten unless the person checks it.
        item->setCheckState(0, c.conflict ? Qt::Unchecked : Qt::Checked);
        // A component without a tag number is named by its keytag.
        item->setText(1, c.tagNo.isEmpty() ? c.keytag : c.tagNo);
        item->setText(2, c.caption.isEmpty() ? c.item : QStringLiteral("%1 (%2)").arg(c.caption, c.item));
        item->setText(3, shown(c.current));
        item->setText(4, shown(c.value));
        // A conflict shows three values: the project's, the file's and, in the last column, the
        // one that was exported. All six columns are coloured, so the row stands out whichever
        // part of it is in view.
        if (c.conflict) {
            item->setText(
                5, uiText(QStringLiteral("changed in the project since the export (was %1)")).arg(shown(c.exported)));
            for (int col = 0; col < 6; ++col) item->setForeground(col, QColor(0xb0, 0x30, 0x00));
        }
        item->setToolTip(3, shown(c.current));
        item->setToolTip(4, shown(c.value));
    }
    changes_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (changes_->topLevelItemCount() > 0) changes_->setCurrentItem(changes_->topLevelItem(0));
    layout->addWidget(changes_, 3);

    layout->addWidget(new QLabel(uiText(QStringLiteral("Refused (never stored):")), this));
    refused_ = new QTreeWidget(this);
    refused_->setObjectName(QStringLiteral("refused"));
    refused_->setRootIsDecorated(false);
    refused_->setHeaderLabels({uiText(QStringLiteral("Line")), uiText(QStringLiteral("Tag number")),
                               uiText(QStringLiteral("Field")), uiText(QStringLiteral("Value")),
                               uiText(QStringLiteral("Why"))});
    for (const hostkit::ImportRefusal &r : preview_.refused) {
        auto *item = new QTreeWidgetItem(refused_);
        item->setText(0, QString::number(r.line));
        item->setText(1, r.tagNo.isEmpty() ? r.keytag : r.tagNo);
        item->setText(2, r.item);
        // A refusal without a value leaves the cell blank, where shown() would write (Null).
        item->setText(3, r.value ? shown(r.value) : QString());
        item->setText(4, r.reason);
    }
    refused_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(refused_, 1);

    auto *buttons = new QDialogButtonBox(this);
    store_ = buttons->addButton(uiText(QStringLiteral("&Store Checked")), QDialogButtonBox::AcceptRole);
    store_->setObjectName(QStringLiteral("storeChecked"));
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    // The button's own click is connected, not the box's accepted signal, so pressing it does not
    // close the window by itself; storeChecked does that once the store succeeded.
    connect(store_, &QPushButton::clicked, this, &ImportPreviewWindow::storeChecked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only after the rows are filled, or each check set above would recount the summary.
    // The call that follows writes the first text and sets the button's state.
    connect(changes_, &QTreeWidget::itemChanged, this, &ImportPreviewWindow::updateSummary);
    updateSummary();
    resize(900, 480);
}

// Gathers the ids from the rows' check boxes each time, in row order. No second list of the
// checked state is kept that could fall out of step with the tree.
QList<int> ImportPreviewWindow::checkedChanges() const
{
    QList<int> ids;
    for (int i = 0; i < changes_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = changes_->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) ids << item->data(0, IdRole).toInt();
    }
    return ids;
}

// Runs at every change of a row. Conflicts are counted over all changes, checked or not: with 4
// changes of which 1 is in conflict, the first text says 4 changes, 1 in conflict and 3 checked,
// as the conflict starts unchecked.
void ImportPreviewWindow::updateSummary()
{
    int conflicts = 0;
    for (const hostkit::ImportChange &c : preview_.changes) conflicts += c.conflict ? 1 : 0;
    QString text = uiText(QStringLiteral("%1 rows of %2 in %3: %4 changes (%5 in conflict with the project), "
                                         "%6 refused; %7 checked to store."))
                       .arg(preview_.rows)
                       .arg(preview_.tagType, QFileInfo(preview_.path).fileName())
                       .arg(preview_.changes.size())
                       .arg(conflicts)
                       .arg(preview_.refused.size())
                       .arg(checkedChanges().size());
    // The sentence is added only when there is something to tell, so an ordinary import keeps the
    // short text.
    if (preview_.keptFromProject > 0)
        text += QLatin1Char(' ')
                + uiText(QStringLiteral("%1 cells the project changed since the export keep the project's value."))
                      .arg(preview_.keptFromProject);
    summary_->setText(text);
    // With nothing checked the button is off, so a click cannot start an empty store.
    store_->setEnabled(!checkedChanges().isEmpty());
}

void ImportPreviewWindow::storeChecked()
{
    // Kept in the member so that the caller can read it through storeResult() after the window has
    // closed.
    result_ = hostkit::applyImport(db_, preview_, checkedChanges());
    // On a failure the window stays open with its checks as they were, so the person can change
    // the choice and try again.
    if (!result_.ok) {
        forms::MsgBox(uiText(QStringLiteral("Nothing was stored. %1")).arg(result_.error), forms::vbCritical,
                      windowTitle());
        return;
    }
    // Reached only after a successful store, so an accepted dialog means that the checked changes
    // were stored.
    accept();
}

} // namespace browser
