// The browser's History pane: the changes of the selected component, one OK's changes under one row, the
// newest edit first; its Undo Edit puts an edit back as a new edit, and refuses after a later change.
#include "browser_fixture.h"

#include "historypane.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using clitest::BrowserOnSample;

// "item: old -> new" of each change of the edit row.
QStringList changesUnder(const QTreeWidgetItem *edit)
{
    QStringList out;
    for (int i = 0; i < edit->childCount(); ++i)
        out << edit->child(i)->text(3) + QStringLiteral(": ") + edit->child(i)->text(4);
    return out;
}

TEST_F(BrowserOnSample, TheHistoryPaneGroupsAnOksChangesAndUndoesAnEdit)
{
    const QString pump = keytagOf(QStringLiteral("P-101A"));
    ASSERT_TRUE(window_->selectComponent(pump));
    QTreeWidget *tree = window_->historyPane()->tree();
    EXPECT_EQ(tree->topLevelItemCount(), 0);

    const auto edited = editSelectedWith(R"([{"type": "Edesc", "text": "Seen in the history"},
        {"tab": "Associated Docs"}, {"click": "btnAddLink"}, {"wait": "Select Document"},
        {"choose": "grdDocuments", "row": 8}, {"click": "btnOk"}, {"click": "btnOk"}])");
    ASSERT_TRUE(edited.stored) << QJsonDocument(edited.transcript).toJson().toStdString();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    const QTreeWidgetItem *edit = tree->topLevelItem(0);
    EXPECT_EQ(changesUnder(edit),
              (QStringList{"DOC_ID|D0005: (none) -> \"D0005\"", "Edesc: \"Feed Pump\" -> \"Seen in the history\""}));
    EXPECT_EQ(edit->text(2), QCoreApplication::applicationName());

    // A later edit of the description: the first edit can no longer be undone, and nothing is written.
    ASSERT_TRUE(editSelectedWith(R"([{"type": "Edesc", "text": "Later"}, {"click": "btnOk"}])").stored);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(changesUnder(tree->topLevelItem(0)), QStringList{"Edesc: \"Seen in the history\" -> \"Later\""});
    const QString firstEdit = tree->topLevelItem(1)->data(0, Qt::UserRole + 1).toString();
    ASSERT_TRUE(window_->historyPane()->selectEdit(firstEdit));
    QString message;
    EXPECT_FALSE(window_->historyPane()->undoSelected(&message));
    EXPECT_TRUE(message.contains(QStringLiteral("[Edesc]")) && message.contains(QStringLiteral("P-101A")))
        << message.toStdString();
    EXPECT_EQ(project_.field(pump, QStringLiteral("Edesc")), QStringLiteral("Later"));

    // The newest edit undone through the button: the description is back, and the undo is an edit too.
    window_->historyPane()->selectEdit(tree->topLevelItem(0)->data(0, Qt::UserRole + 1).toString());
    auto *undo = window_->historyPane()->findChild<QPushButton *>(QStringLiteral("btnUndoEdit"));
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->isEnabled());
    undo->click();
    EXPECT_EQ(project_.field(pump, QStringLiteral("Edesc")), QStringLiteral("Seen in the history"));
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(changesUnder(tree->topLevelItem(0)), QStringList{"Edesc: \"Later\" -> \"Seen in the history\""});
}

} // namespace
