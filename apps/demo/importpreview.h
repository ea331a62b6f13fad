#pragma once
// The preview of a table import: a check per change (conflicts with the project left unchecked), what was
// refused and why, and the store of the checked changes in one transaction.
#include "hostkit/tableimport.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace browser {

class ImportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    ImportPreviewWindow(hostkit::ProjectDatabase &db, hostkit::ImportPreview preview, QWidget *parent = nullptr);

    QTreeWidget *changesTree() const { return changes_; }
    QTreeWidget *refusedTree() const { return refused_; }
    QPushButton *storeButton() const { return store_; }
    // The ids of the checked changes.
    QList<int> checkedChanges() const;
    // What the last store answered; ok when nothing failed.
    const hostkit::StoreResult &storeResult() const { return result_; }

private:
    void storeChecked();
    void updateSummary();

    hostkit::ProjectDatabase &db_;
    hostkit::ImportPreview preview_;
    QTreeWidget *changes_ = nullptr;
    QTreeWidget *refused_ = nullptr;
    QLabel *summary_ = nullptr;
    QPushButton *store_ = nullptr;
    hostkit::StoreResult result_;
};

} // namespace browser
