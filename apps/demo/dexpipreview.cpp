// The import preview.
#include "dexpipreview.h"

#include "uitext.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace browser {

// Builds the whole window from the plan. The plan is read here and not kept, so the caller may
// drop it afterwards and the window does not follow later changes to it.
DexpiPreview::DexpiPreview(const hostkit::dexpi::ImportResult &plan, const QString &fileName, QWidget *parent)
    : QDialog(parent)
{
    using Action = hostkit::dexpi::PlanEntry::Action;
    setWindowTitle(uiText(QStringLiteral("Import DEXPI")));
    // The object names let findChild reach the widgets without depending on translated texts.
    setObjectName(QStringLiteral("dexpiPreview"));
    auto *layout = new QVBoxLayout(this);
    auto *summary = new QLabel(uiText(QStringLiteral("%1: %2 to add, %3 to change, %4 to leave as they are."))
                                   .arg(QFileInfo(fileName).fileName())
                                   .arg(plan.count(Action::Add))
                                   .arg(plan.count(Action::Change))
                                   .arg(plan.count(Action::Leave)),
                               this);
    summary->setObjectName(QStringLiteral("summary"));
    layout->addWidget(summary);

    // The rows are made up front because setItem needs an existing cell. The 5 has to agree with
    // the header labels and with the cells list below.
    items_ = new QTableWidget(int(plan.entries.size()), 5, this);
    items_->setObjectName(QStringLiteral("items"));
    items_->setHorizontalHeaderLabels({uiText(QStringLiteral("Action")), uiText(QStringLiteral("Tag Type")),
                                       uiText(QStringLiteral("Tag Number")), uiText(QStringLiteral("DEXPI ID")),
                                       uiText(QStringLiteral("Changes"))});
    items_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    items_->setSelectionBehavior(QAbstractItemView::SelectRows);
    items_->verticalHeader()->hide();
    items_->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < plan.entries.size(); ++row) {
        const auto &e = plan.entries.at(row);
        // Whatever is neither Add nor Change reads as "leave".
        const QString action = e.action == Action::Add      ? uiText(QStringLiteral("add"))
                               : e.action == Action::Change ? uiText(QStringLiteral("change"))
                                                            : uiText(QStringLiteral("leave"));
        const QStringList cells{action, e.tagType, e.tagNo, e.dexpiId, e.changes.join(QStringLiteral("; "))};
        for (int column = 0; column < cells.size(); ++column) {
            auto *cell = new QTableWidgetItem(cells.at(column));
            // Column 4 holds the changes: joined by semicolons in the cell, one to a line in the
            // tooltip, where a long list stays readable.
            if (column == 4) cell->setToolTip(e.changes.join(QLatin1Char('\n')));
            // The table takes ownership of the cell.
            items_->setItem(row, column, cell);
        }
    }
    // Comes after the filling, since the widths are measured from the contents.
    items_->resizeColumnsToContents();
    // Stretch 3 here against 1 for the skipped list gives the table about three quarters of the
    // height the two share.
    layout->addWidget(items_, 3);

    layout->addWidget(new QLabel(uiText(QStringLiteral("Not imported:")), this));
    skipped_ = new QListWidget(this);
    skipped_->setObjectName(QStringLiteral("skipped"));
    skipped_->addItems(plan.skipped);
    layout->addWidget(skipped_, 1);

    auto *buttons = new QDialogButtonBox(this);
    // AcceptRole makes the button box emit accepted, which is tied to accept() below; exec() then
    // returns Accepted, the value importDexpiWithPreview tests for.
    import_ = buttons->addButton(uiText(QStringLiteral("&Import")), QDialogButtonBox::AcceptRole);
    import_->setObjectName(QStringLiteral("import"));
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Nothing to add or change: there is nothing to import, only to look at.
    import_->setEnabled(plan.count(Action::Add) + plan.count(Action::Change) > 0);
    resize(900, 520);
}

} // namespace browser
