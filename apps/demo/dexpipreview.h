#pragma once
// What an import of a DEXPI file would do, shown before anything is written: a row per item with what
// happens to it (add, change with the changed fields, leave), and what the file holds that becomes no
// component. Import accepts, Cancel leaves the project as it is.
#include "hostkit/dexpi/dexpiimport.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QTableWidget;

namespace browser {

class DexpiPreview : public QDialog {
    Q_OBJECT
public:
    DexpiPreview(const hostkit::dexpi::ImportResult &plan, const QString &fileName, QWidget *parent = nullptr);

    QTableWidget *items() const { return items_; }
    QListWidget *skipped() const { return skipped_; }
    QPushButton *importButton() const { return import_; }

private:
    QTableWidget *items_ = nullptr;
    QListWidget *skipped_ = nullptr;
    QPushButton *import_ = nullptr;
};

} // namespace browser
