#pragma once
// The browser's History pane: the recorded changes of the selected component, newest edit first, the
// changes of one OK under one row (when, who, program), each change a row of its own (item, old -> new),
// and the undo of the chosen edit.
#include "hostkit/projectdb.h"

#include <QString>
#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace browser {

class HistoryPane : public QWidget {
    Q_OBJECT
public:
    explicit HistoryPane(QWidget *parent = nullptr);

    // The history of the component (none shown for an empty keytag or no project).
    void showHistory(hostkit::ProjectDatabase *db, const QString &keytag);
    QTreeWidget *tree() const { return tree_; }
    // The edit of the current row (the edit's own row or one of its changes); empty when none.
    QString selectedEdit() const;
    bool selectEdit(const QString &edit);
    // Puts back the old values of the selected edit; the message says what happened (or why not).
    bool undoSelected(QString *message);

signals:
    // An undo changed the project.
    void projectChanged();
    void message(const QString &text);

private:
    hostkit::ProjectDatabase *db_ = nullptr;
    QString keytag_;
    QTreeWidget *tree_ = nullptr;
    QPushButton *undo_ = nullptr;
};

} // namespace browser
