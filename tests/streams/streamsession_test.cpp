// A scripted session, in the format the command-line tool plays, that opens the stream manager from a
// dialog with a stream list, creates a stream, adds a record to it and closes with OK: the project holds
// both afterwards and the dialog's stream list offers the new stream.
#include "streamdialog.h"
#include "support/projectcopy.h"

#include "driver/session.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace librarytest;

namespace {

using StreamSessionTest = ProjectCopyTest;

TEST_F(StreamSessionTest, ASessionCreatesAStreamWithARecordThroughTheStreamManager)
{
    StreamCaseDialog::add();
    const QByteArray script = R"([
        {"tab": "Stream Data"},
        {"click": "btnStreamManager"},
        {"wait": "frmStreamManager"},
        {"snapshot": "manager"},
        {"prompt": {"tagno": "S-300"}},
        {"click": "btnNew"},
        {"choose": "lbStreams", "row": 5},
        {"click": "cmdAddRec"},
        {"snapshot": "with a record"},
        {"click": "btnClose"},
        {"wait": "Qm_StreamCase"},
        {"snapshot": "back"},
        {"click": "btnOk"}
    ])";
    driver::Session session;
    ASSERT_TRUE(session.start(script, "stream session"));
    auto list = dataList({{"Tag_no", "L-1"}, {"STREAM_NO", ""}, {"STREAM_ID", ""}, {"STRCOND_ID", ""}});
    EXPECT_TRUE(editByName(StreamDialogName, list));
    session.stop();
    const QJsonObject transcript = session.transcript();
    const QString text = QString::fromUtf8(QJsonDocument(transcript).toJson());
    EXPECT_TRUE(session.succeeded()) << text.toStdString();

    const QString keytag = keytagOf("S-300");
    ASSERT_FALSE(keytag.isEmpty());
    EXPECT_EQ(scalar(QString("SELECT TAG_TYPE FROM tag_reg WHERE KEYTAG = '%1'").arg(keytag)).toString(), "QM_STREAM");
    EXPECT_EQ(scalar(QString("SELECT OPER_MODE FROM stream WHERE STREAM_ID = '%1'").arg(keytag)).toString(), "New");
    // The dialog's list, filled again after the stream manager closed, offers the new stream.
    QJsonArray offered;
    for (const auto &c : transcript.value("snapshots").toObject().value("back").toObject().value("controls").toArray())
        if (c.toObject().value("name").toString() == "StreamNoList") offered = c.toObject().value("list").toArray();
    EXPECT_TRUE(offered.contains(QJsonValue("S-300"))) << text.toStdString();
}

} // namespace
