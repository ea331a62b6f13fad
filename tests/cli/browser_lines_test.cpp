// The component browser on the sample plant: every component it lists opens the dialog of its tag type,
// and what a person types for one run of a process line is stored with that run.
#include "browser_fixture.h"

#include "browserwindow.h"
#include "core/state.h"
#include "dialogs/dialogtable.h"
#include "driver/session.h"
#include "forms/answerer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class BrowserLines : public clitest::BrowserOnSample {
protected:
    // Edits a component with the script; the transcript of the session.
    QJsonObject edit(const QString &keytag, const QByteArray &script, bool *stored = nullptr)
    {
        EXPECT_TRUE(window_->selectComponent(keytag));
        const Edit edit = editSelectedWith(script);
        if (stored) *stored = edit.stored;
        return edit.transcript;
    }
};

TEST_F(BrowserLines, EverySampleComponentOpensItsDialog)
{
    QString error;
    const QList<hostkit::ComponentRow> rows = hostkit::listComponents(*project_.open(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(rows.isEmpty());
    for (const hostkit::ComponentRow &row : rows) {
        SCOPED_TRACE((row.tagType + QLatin1Char(' ') + row.tagNo).toStdString());
        const ZodeUtil::DialogEntry *entry = ZodeUtil::findDialog(row.tagType);
        ASSERT_NE(entry, nullptr) << "no dialog for the tag type";
        const QJsonObject t = edit(row.keytag, R"([{"snapshot": "shown"}, {"click": "btnCancel"}])");
        const QJsonArray messages = t.value(QStringLiteral("messages")).toArray();
        for (const QJsonValue &m : messages)
            EXPECT_FALSE(m.toObject().value(QStringLiteral("text")).toString().contains(QStringLiteral("not found")));
        if (row.tagType == QLatin1String("QM_PID_REDUCER")) continue; // only says it has nothing to edit
        const QJsonObject shown =
            t.value(QStringLiteral("snapshots")).toObject().value(QStringLiteral("shown")).toObject();
        EXPECT_FALSE(shown.value(QStringLiteral("caption")).toString().isEmpty())
            << QJsonDocument(t).toJson().toStdString();
    }
}

TEST_F(BrowserLines, WhatIsTypedForALinesSecondRunIsStoredWithThatRun)
{
    const hostkit::ComponentRow line = project_.first(QStringLiteral("QM_PROCESS"));
    QStringList runs;
    for (const hostkit::ComponentRow &row : hostkit::listComponents(*project_.open()))
        if (row.tagType == QLatin1String("QM_PIPERUN") && row.tagNo.startsWith(line.tagNo + QLatin1Char('/')))
            runs << row.keytag;
    ASSERT_EQ(runs.size(), 2);
    const QString firstSize = project_.field(runs[0], QStringLiteral("Psz"));
    bool stored = false;
    const QJsonObject t =
        edit(line.keytag,
             R"([{"tab": "Run Data"}, {"choose": "Run_name", "row": 1}, {"type": "Psz", "text": "6\""},
            {"choose": "Run_name", "row": 0}, {"click": "btnOk"}])",
             &stored);
    EXPECT_TRUE(stored) << QJsonDocument(t).toJson().toStdString();
    EXPECT_EQ(project_.field(runs[1], QStringLiteral("Psz")), QStringLiteral("6\""));
    EXPECT_EQ(project_.field(runs[0], QStringLiteral("Psz")), firstSize);
}

// The sample's renumbering path: a new line number through the tag-number button and OK store the number
// and record one relationship of type 95 for each component the line is related to.
TEST_F(BrowserLines, ARenumberedLineIsStoredWithItsRelationshipsOnce)
{
    const hostkit::ComponentRow line = project_.first(QStringLiteral("QM_PROCESS"));
    const auto rows = [&](int type) {
        QStringList ids;
        const auto db = project_.open();
        QSqlQuery q(db->connection());
        q.prepare(
            QStringLiteral("SELECT ID2 FROM RelationshipInstance WHERE RELATIONSHIPTYPE = ? AND ID1 = ? ORDER BY ID2"));
        q.addBindValue(type);
        q.addBindValue(line.keytag);
        EXPECT_TRUE(q.exec());
        while (q.next()) ids << q.value(0).toString();
        return ids;
    };
    QStringList related = rows(2);
    related.removeDuplicates();
    ASSERT_FALSE(related.isEmpty());
    ASSERT_TRUE(rows(95).isEmpty());
    bool stored = false;
    const QJsonObject t = edit(
        line.keytag, R"([{"prompt": {"tagno": "4-P-1201-CS1"}}, {"click": "ctrlbtn"}, {"click": "btnOk"}])", &stored);
    EXPECT_TRUE(stored) << QJsonDocument(t).toJson().toStdString();
    EXPECT_EQ(project_.field(line.keytag, QStringLiteral("TAG_NO")), QStringLiteral("4-P-1201-CS1"));
    EXPECT_EQ(rows(95), related);
}

} // namespace

namespace {

// A stream made and given an operating-mode record in the stream manager, opened from a process line,
// shows under the line's "In the project" rows afterwards, both marked as the edit's.
TEST_F(BrowserLines, StreamsTheManagerWroteShowUnderTheLineMarked)
{
    const hostkit::ComponentRow line = project_.first(QStringLiteral("QM_PROCESS"));
    bool stored = false;
    const QJsonObject t = edit(line.keytag, R"([
        {"tab": "Stream Data"},
        {"click": "btnStreamManager"},
        {"wait": "frmStreamManager"},
        {"prompt": {"tagno": "S-300"}},
        {"click": "btnNew"},
        {"choose": "lbStreams", "row": 5},
        {"click": "cmdAddRec"},
        {"click": "btnClose"},
        {"wait": "Qm_Process"},
        {"click": "btnOk"}
    ])",
                               &stored);
    ASSERT_TRUE(stored) << QJsonDocument(t).toJson().toStdString();
    ASSERT_EQ(window_->selectedKeytag(), line.keytag);

    QTreeWidgetItem *streams = nullptr;
    QTreeWidget *rows = window_->projectRowsTree();
    for (int i = 0; i < rows->topLevelItemCount(); ++i)
        if (rows->topLevelItem(i)->text(0) == QStringLiteral("Streams")) streams = rows->topLevelItem(i);
    ASSERT_NE(streams, nullptr);
    QStringList marked, all;
    for (int i = 0; i < streams->childCount(); ++i) {
        all << streams->child(i)->text(0);
        if (streams->child(i)->font(0).bold()) marked << streams->child(i)->text(0).trimmed();
    }
    ASSERT_EQ(marked.size(), 2) << all.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(marked.at(0), QStringLiteral("stream S-300"));
    EXPECT_TRUE(marked.at(1).startsWith(QStringLiteral("S-300: mode New ("))) << marked.at(1).toStdString();
}

} // namespace
