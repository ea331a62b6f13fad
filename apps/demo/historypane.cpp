/*
 * Shows a component's recorded changes as a two-level tree and undoes a chosen edit. showHistory
 * remembers the project and rebuilds the tree; edit rows and change rows alike carry the edit's
 * id, which selectedEdit reads from the current row. The undo button's state and undoSelected both
 * depend on that id. An undo does not refill the tree: it emits projectChanged, and whoever
 * listens has to call showHistory again.
 */
#include "historypane.h"

#include "uitext.h"

#include "hostkit/history.h"
#include "hostkit/historyundo.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace browser {

namespace {

// In the order of the header labels. The loops over columns rely on WhenColumn being first and
// ChangeColumn last.
enum Column { WhenColumn, WhoColumn, ProgramColumn, ItemColumn, ChangeColumn };
// Holds the edit's id, stored on WhenColumn only, whichever column the user clicks.
constexpr int EditRole = Qt::UserRole + 1;

QString shown(const automation::Variant &v)
{
    // Null and empty look alike here. Numbers stay without quotes, so that 5 and "5" can be told
    // apart.
    if (v.isNull() || v.isEmpty()) return uiText(QStringLiteral("(none)"));
    if (v.isNumber()) return v.toTextOr();
    QString text = v.toTextOr();
    // One line a change: a line break in a value is shown, not obeyed.
    text.replace(QLatin1Char('\n'), QChar(0x21b5));
    // With the line feed already replaced, a CR LF pair leaves one mark, not two.
    text.replace(QLatin1Char('\r'), QString());
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// "2027-01-02T03:04:05.678Z" as local time to the second.
QString localTime(const QString &when)
{
    // A time that does not parse is shown as it was recorded.
    const QDateTime at = QDateTime::fromString(when, Qt::ISODateWithMs);
    return at.isValid() ? at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : when;
}

} // namespace

HistoryPane::HistoryPane(QWidget *parent) : QWidget(parent)
{
    // The tree and the button are made without a parent; the layouts set on this widget below make
    // them its children.
    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("historyTree"));
    tree_->setColumnCount(5);
    tree_->setHeaderLabels({uiText(QStringLiteral("When")), uiText(QStringLiteral("Who")),
                            uiText(QStringLiteral("Program")), uiText(QStringLiteral("Item")),
                            uiText(QStringLiteral("Old -> New"))});
    tree_->setUniformRowHeights(true);
    tree_->setAlternatingRowColors(true);
    tree_->header()->setStretchLastSection(true);
    undo_ = new QPushButton(uiText(QStringLiteral("&Undo Edit")));
    undo_->setObjectName(QStringLiteral("btnUndoEdit"));
    undo_->setToolTip(uiText(QStringLiteral("Put back the old values of the chosen edit, as a new edit")));
    undo_->setEnabled(false);
    // Also runs when the tree loses its current row. The error row carries no edit id, so the
    // button stays off for it.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { undo_->setEnabled(!selectedEdit().isEmpty()); });
    connect(undo_, &QPushButton::clicked, this, [this] {
        QString text;
        // undoSelected emits projectChanged before it returns, so listeners hear of the change
        // before they get the message.
        undoSelected(&text);
        emit message(text);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(undo_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);
}

void HistoryPane::showHistory(hostkit::ProjectDatabase *db, const QString &keytag)
{
    // Kept but not owned: undoSelected uses it later, so the project must outlive its use here or
    // be replaced by another call, null included.
    db_ = db;
    keytag_ = keytag;
    // Painting is off while the tree is rebuilt. Each return below has to turn it on again, or the
    // tree would stay frozen.
    tree_->setUpdatesEnabled(false);
    tree_->clear();
    undo_->setEnabled(false);
    if (!db || keytag.isEmpty() || !db->isOpen()) {
        tree_->setUpdatesEnabled(true);
        return;
    }
    hostkit::HistoryFilter filter;
    filter.keytag = keytag;
    QString error;
    const QList<hostkit::HistoryChange> changes = hostkit::readHistory(db->connection(), filter, &error);
    if (!error.isEmpty()) {
        auto *row = new QTreeWidgetItem(tree_);
        row->setText(WhenColumn, uiText(QStringLiteral("(error)")));
        row->setText(ChangeColumn, error);
        tree_->setUpdatesEnabled(true);
        return;
    }
    // Newest edit first; its changes in the order they were made.
    QList<QTreeWidgetItem *> edits;
    QTreeWidgetItem *current = nullptr;
    QString lastWhen, lastShown; // the changes of one edit share their time
    for (const hostkit::HistoryChange &c : changes) {
        if (c.when != lastWhen) {
            lastWhen = c.when;
            lastShown = localTime(c.when);
        }
        // A new edit row starts whenever the id differs from that of the change before, so the
        // changes of one edit must arrive next to each other. Prepending turns the order round:
        // changes of edits 1, 1, 2 give edit 2 with one child, then edit 1 with two.
        if (!current || current->data(WhenColumn, EditRole).toString() != c.edit) {
            // Made outside the tree and filled first; all the edits go in together after the loop,
            // which then owns them through the tree.
            current = new QTreeWidgetItem;
            current->setText(WhenColumn, lastShown);
            current->setToolTip(WhenColumn, c.when);
            current->setText(WhoColumn, c.who);
            current->setText(ProgramColumn, c.program);
            current->setData(WhenColumn, EditRole, c.edit);
            QFont bold = current->font(WhenColumn);
            bold.setBold(true);
            for (int col = WhenColumn; col <= ChangeColumn; ++col) current->setFont(col, bold);
            edits.prepend(current);
        }
        auto *row = new QTreeWidgetItem(current);
        row->setText(WhenColumn, lastShown);
        row->setText(WhoColumn, c.who);
        row->setText(ProgramColumn, c.program);
        row->setText(ItemColumn, c.item);
        row->setText(ChangeColumn, shown(c.oldValue) + QStringLiteral(" -> ") + shown(c.newValue));
        row->setData(WhenColumn, EditRole, c.edit);
    }
    // The number of changes is known only now that each edit has its children.
    for (QTreeWidgetItem *edit : edits)
        edit->setText(ItemColumn, edit->childCount() == 1
                                      ? uiText(QStringLiteral("1 change"))
                                      : uiText(QStringLiteral("%1 changes")).arg(edit->childCount()));
    tree_->addTopLevelItems(edits);
    tree_->expandAll();
    // Sized from the newest edits: measuring every row of a long history would cost more than showing it.
    const QFontMetrics bold(tree_->topLevelItemCount() ? tree_->topLevelItem(0)->font(WhenColumn) : tree_->font());
    // The last column is left out because it stretches over the space that remains.
    for (int col = WhenColumn; col < ChangeColumn; ++col) {
        int width = tree_->header()->fontMetrics().horizontalAdvance(tree_->headerItem()->text(col));
        // At most 20 edits with 20 changes each are measured, so 400 change rows at the most. Edit
        // rows use the bold metrics they are drawn with; change rows add the indentation of their
        // level.
        for (int i = 0; i < std::min<int>(20, int(edits.size())); ++i) {
            width = std::max(width, bold.horizontalAdvance(edits[i]->text(col)));
            for (int j = 0; j < std::min(20, edits[i]->childCount()); ++j)
                width = std::max(width, tree_->fontMetrics().horizontalAdvance(edits[i]->child(j)->text(col))
                                            + tree_->indentation());
        }
        tree_->setColumnWidth(col, width + tree_->indentation() + 12);
    }
    tree_->setUpdatesEnabled(true);
}

QString HistoryPane::selectedEdit() const
{
    const QTreeWidgetItem *item = tree_->currentItem();
    return item ? item->data(WhenColumn, EditRole).toString() : QString();
}

bool HistoryPane::selectEdit(const QString &edit)
{
    // Only edit rows are searched, since a change row repeats its parent's id. Making the row
    // current also enables the undo button through currentItemChanged.
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        if (tree_->topLevelItem(i)->data(WhenColumn, EditRole).toString() == edit) {
            tree_->setCurrentItem(tree_->topLevelItem(i));
            return true;
        }
    return false;
}

bool HistoryPane::undoSelected(QString *message)
{
    // A copy of the id, so it stays valid even if the tree is rebuilt during the undo.
    const QString edit = selectedEdit();
    if (!db_ || edit.isEmpty()) {
        if (message) *message = uiText(QStringLiteral("Choose the edit to undo in the history."));
        return false;
    }
    const hostkit::UndoResult result = hostkit::undoEdit(*db_, edit);
    if (!result.ok) {
        if (message) *message = result.error;
        return false;
    }
    if (message) *message = uiText(QStringLiteral("The edit was undone: %1 change(s) put back.")).arg(result.restored);
    // Comes last because a listener may call showHistory and clear the tree; nothing after it
    // touches a row.
    emit projectChanged();
    return true;
}

} // namespace browser
