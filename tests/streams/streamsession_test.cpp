// Scripted sessions, in the format the command-line tool plays, on the stream manager: a stream created
// from a dialog with a stream list, cells typed into the record grid and written at once, the status
// bar's hints following the pointer, and what a snapshot tells of the grid's columns.
#include "streamdialog.h"
#include "support/projectcopy.h"

#include "driver/session.h"
#include "forms/form.h"
#include "support/sqlitewritelock.h"
#include "support/testbackend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <memory>

using namespace librarytest;

namespace {

using StreamSessionTest = ProjectCopyTest;

std::string textOf(const QJsonObject &o) { return QJsonDocument(o).toJson().toStdString(); }

// Takes the first control with the given name. A missing one is recorded as a failure and gives an
// empty object, from which later value() and at() lookups yield empty values, so the caller's
// comparisons run on without a crash.
QJsonObject controlIn(const QJsonObject &snapshot, const QString &name)
{
    for (const auto &c : snapshot.value("controls").toArray())
        if (c.toObject().value("name").toString() == name) return c.toObject();
    // ADD_FAILURE fits here because the function returns a value; gtest's fatal macros compile
    // only in functions returning void.
    ADD_FAILURE() << "no control " << name.toStdString() << " in " << textOf(snapshot);
    return {};
}

// Plays the script on the stream manager, opened as a host opens it; the transcript.
QJsonObject playOnStreamManager(const QByteArray &script)
{
    // The session starts before the form is opened, so the script is in place when the form
    // appears, and the transcript is read only after stop(). Callers normally end their script
    // with a click on btnClose.
    driver::Session session;
    EXPECT_TRUE(session.start(script, "stream manager session"));
    ZodeUtil::ShowStreamManager();
    session.stop();
    return session.transcript();
}

// The sample project lists S-101 to S-105 in this order.
int streamRow(const char *streamNo) { return QByteArray(streamNo).right(1).toInt() - 1; }

// Runs from the dialog rather than through playOnStreamManager, because the script has to open the
// stream manager itself, return from it and then close the dialog. Afterwards the project tables
// and the "back" snapshot are both checked for S-300.
TEST_F(StreamSessionTest, ASessionCreatesAStreamWithARecordThroughTheStreamManager)
{
    StreamCaseDialog::add();
    // The prompt's answer stands before the click on btnNew that needs it, so it is ready when the
    // prompt comes up. S-101 to S-105 fill list rows 0 to 4, which puts the new S-300 at row 5.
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
    // The queries below are built from this keytag, so the test ends here if the tag was not
    // registered.
    ASSERT_FALSE(keytag.isEmpty());
    // One keytag links the two tables: it is KEYTAG in tag_reg and STREAM_ID in stream.
    EXPECT_EQ(scalar(QString("SELECT TAG_TYPE FROM tag_reg WHERE KEYTAG = '%1'").arg(keytag)).toString(), "QM_STREAM");
    EXPECT_EQ(scalar(QString("SELECT OPER_MODE FROM stream WHERE STREAM_ID = '%1'").arg(keytag)).toString(), "New");
    // The dialog's list, filled again after the stream manager closed, offers the new stream.
    QJsonArray offered;
    // If the snapshot or the control is missing, offered stays empty and the check below fails
    // with the whole transcript as its message.
    for (const auto &c : transcript.value("snapshots").toObject().value("back").toObject().value("controls").toArray())
        if (c.toObject().value("name").toString() == "StreamNoList") offered = c.toObject().value("list").toArray();
    EXPECT_TRUE(offered.contains(QJsonValue("S-300"))) << text.toStdString();
}

// Each case plays its own session against the same project, then compares the typed text with the
// grid's snapshot and with the field read back from the table. The grid column and the database
// field are given side by side, for example column 5 and OPER_PRESS.
TEST_F(StreamSessionTest, ATypedCellIsCommittedAndWrittenToTheStreamTableAtOnce)
{
    // The apostrophes in the first case would break an SQL statement that pasted the text in
    // unescaped. The value typed and the value expected in the table are separate members, since
    // they are read from different places.
    const struct {
        const char *stream;
        int column;
        const char *typed;
        const char *field;
        QString stored;
    } cases[] = {
        {"S-105", 2, "Overhead 'dry' vapour", "MODE_DESC", "Overhead 'dry' vapour"},
        {"S-105", 5, "3.25", "OPER_PRESS", "3.25"},
        {"S-104", 3, "HC2", "FLUID_CODE", "HC2"},
        {"S-101", 2, "", "MODE_DESC", ""}, // a cell emptied by typing nothing over it
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        const QString keytag = keytagOf(c.stream);
        // The text has to enter the script as a JSON string literal. QJsonDocument takes only an
        // array or object at the top, so the text is wrapped in an array and the brackets are cut
        // off: 3.25 becomes ["3.25"], then "3.25" with its quotes. Quotes or backslashes in a case
        // are thereby escaped. Grid row 0 is the heading, so row 1 is the first record.
        const QByteArray script =
            QString(R"([
            {"choose": "lbStreams", "row": %1},
            {"typeCell": "vsFlexGrid1", "row": 1, "column": %2, "text": %3},
            {"snapshot": "typed"},
            {"click": "btnClose"}
        ])")
                .arg(streamRow(c.stream))
                .arg(c.column)
                .arg(QString::fromUtf8(
                    QJsonDocument(QJsonArray{QString(c.typed)}).toJson(QJsonDocument::Compact).mid(1).chopped(1)))
                .toUtf8();
        const QJsonObject transcript = playOnStreamManager(script);
        EXPECT_TRUE(transcript.value("errors").toArray().isEmpty()) << textOf(transcript);
        EXPECT_TRUE(transcript.value("messages").toArray().isEmpty()) << textOf(transcript);
        const QJsonObject grid =
            controlIn(transcript.value("snapshots").toObject().value("typed").toObject(), "vsFlexGrid1");
        EXPECT_EQ(grid.value("rows").toArray().at(1).toArray().at(c.column).toString(), c.typed);
        // A stream can have several records, S-101 for one having three. The ordering makes the
        // first row returned the record that the grid shows in row 1.
        const QVariant stored = scalar(QString("SELECT %1 FROM stream WHERE STREAM_ID = '%2' ORDER BY %3")
                                           .arg(c.field, keytag, testsupport::streamRecordOrder()));
        // An emptied cell may be stored as NULL or as an empty string; both compare equal to the
        // expected empty text.
        EXPECT_EQ(stored.isNull() ? QString() : stored.toString(), c.stored);
    }
}

// A stored value that opens with U+FEFF is updated like any other, and a typed one is written whole.
TEST_F(StreamSessionTest, ATypedCellOverAValueOpeningWithAByteOrderMarkIsWrittenWhole)
{
    if (testsupport::onServer())
        GTEST_SKIP() << "the server drivers drop a leading U+FEFF of text they read; this is about SQLite";
    const QString bom(QChar(0xFEFF));
    const struct {
        const char *name;
        QString typed;
    } cases[] = {
        {"leading", bom + "Overhead vapour"},
        {"only the mark", bom},
        {"two marks", bom + bom},
        {"in the middle", "Over" + bom + "head"},
    };
    const QString keytag = keytagOf("S-105");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again from a value that opens with the mark, because the previous case
        // has overwritten it. 65279 is U+FEFF in decimal, and the statement sets all records of
        // the stream.
        exec(QString("UPDATE stream SET MODE_DESC = char(65279) || 'Stored' WHERE STREAM_ID = '%1'").arg(keytag));
        // The opening bracket matters to the decoding: QString::fromUtf8 drops a mark at the very
        // start of its input, and here the bracket comes first.
        QString typed = QString::fromUtf8(QJsonDocument(QJsonArray{c.typed}).toJson(QJsonDocument::Compact));
        typed = typed.mid(1).chopped(1).replace(bom, "\\ufeff");
        const QJsonObject transcript = playOnStreamManager(QString(R"([
            {"choose": "lbStreams", "row": %1},
            {"typeCell": "vsFlexGrid1", "row": 1, "column": 2, "text": %2},
            {"snapshot": "typed"},
            {"click": "btnClose"}
        ])")
                                                               .arg(streamRow("S-105"))
                                                               .arg(typed)
                                                               .toUtf8());
        EXPECT_TRUE(transcript.value("errors").toArray().isEmpty()) << textOf(transcript);
        EXPECT_TRUE(transcript.value("messages").toArray().isEmpty()) << textOf(transcript);
        const QJsonObject grid =
            controlIn(transcript.value("snapshots").toObject().value("typed").toObject(), "vsFlexGrid1");
        EXPECT_EQ(grid.value("rows").toArray().at(1).toArray().at(2).toString(), c.typed);
        EXPECT_EQ(scalar(QString("SELECT MODE_DESC FROM stream WHERE STREAM_ID = '%1' ORDER BY %2")
                             .arg(keytag, testsupport::streamRecordOrder()))
                      .toString(),
                  c.typed);
    }
}

// A write lock held on the database file makes the write fail while the session plays. The case
// relies on starting from a fresh project, since another test writes HC2 into this same cell,
// where HC is expected here.
TEST_F(StreamSessionTest, ATypedCellTheProjectRefusesIsReportedAndTheGridShowsWhatItHolds)
{
    const QString s104 = keytagOf("S-104");
    QJsonObject transcript;
    {
        // The lock lives only for this block, so it is released before the table is read below;
        // the transcript is declared outside to outlast it.
        testsupport::SqliteWriteLock lock(dbFile);
        // Without the lock the write would go through and the rest of the test would mean nothing.
        ASSERT_TRUE(lock.held());
        // The answer is given ahead of the typing because the message comes up while the cell is
        // being committed. The wait brings the script back to the stream manager before the
        // snapshot is taken.
        transcript = playOnStreamManager(QString(R"([
            {"choose": "lbStreams", "row": %1},
            {"answer": "OK"},
            {"typeCell": "vsFlexGrid1", "row": 1, "column": 3, "text": "LOCKED"},
            {"wait": "frmStreamManager"},
            {"snapshot": "refused"},
            {"click": "btnClose"}
        ])")
                                             .arg(streamRow("S-104"))
                                             .toUtf8());
    }
    EXPECT_TRUE(transcript.value("errors").toArray().isEmpty()) << textOf(transcript);
    const QJsonArray messages = transcript.value("messages").toArray();
    // Exactly one message is required, and the test stops otherwise because the first one is read
    // next.
    ASSERT_EQ(messages.size(), 1) << textOf(transcript);
    // The whole message object is turned into text, so the search does not depend on which of its
    // keys holds the wording.
    const QString shown = QString::fromUtf8(QJsonDocument(messages.at(0).toObject()).toJson());
    EXPECT_TRUE(shown.contains("Your value was not written to [Fluid Code]")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Your value: LOCKED")) << shown.toStdString();
    const QJsonObject grid =
        controlIn(transcript.value("snapshots").toObject().value("refused").toObject(), "vsFlexGrid1");
    EXPECT_EQ(grid.value("rows").toArray().at(1).toArray().at(3).toString(), "HC");
    EXPECT_EQ(scalar(QString("SELECT FLUID_CODE FROM stream WHERE STREAM_ID = '%1' ORDER BY %2")
                         .arg(s104, testsupport::streamRecordOrder()))
                  .toString(),
              "HC");
}

TEST_F(StreamSessionTest, ACellOfAHiddenColumnOrOfNoRecordTakesNoTyping)
{
    // Columns 16 and 17 hold the keytag and the stream id. S-101 has three records, which with the
    // heading make rows 0 to 3, so row 4 is the first one past the end.
    const struct {
        int row, column;
        const char *error;
    } cases[] = {
        {1, 16, "cell (1, 16) of vsFlexGrid1 is in a hidden column"},
        {1, 17, "cell (1, 17) of vsFlexGrid1 is in a hidden column"},
        {0, 2, "cell (0, 2) of vsFlexGrid1 is in the heading row, which takes no typing"},
        {4, 2, "vsFlexGrid1 has 4 rows; row 4 is not one of them"},
    };
    const QString s101 = keytagOf("S-101");
    const int records = scalar(QString("SELECT count(*) FROM stream WHERE STREAM_ID = '%1'").arg(s101)).toInt();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        // The script has no click on btnClose: its last step is the one expected to fail, and
        // closing the form is left to the session.
        const QJsonObject transcript = playOnStreamManager(QString(R"([
            {"choose": "lbStreams", "row": %1},
            {"typeCell": "vsFlexGrid1", "row": %2, "column": %3, "text": "K-TYPED"}
        ])")
                                                               .arg(streamRow("S-101"))
                                                               .arg(c.row)
                                                               .arg(c.column)
                                                               .toUtf8());
        const QJsonArray steps = transcript.value("steps").toArray();
        // Both steps must be reported, the failed one included, because the error is read from the
        // second.
        ASSERT_EQ(steps.size(), 2);
        EXPECT_EQ(steps.at(1).toObject().value("error").toString(), c.error) << textOf(transcript);
        // Nothing typed reached the project, and the session still closed the stream manager.
        EXPECT_EQ(scalar(QString("SELECT count(*) FROM stream WHERE STREAM_ID = '%1'").arg(s101)).toInt(), records);
        // The search covers the whole table, not just S-101, since text written to a key field
        // would move the record out of the count above.
        EXPECT_EQ(scalar("SELECT count(*) FROM stream WHERE KEYTAG = 'K-TYPED' OR STREAM_ID = 'K-TYPED' OR "
                         "MODE_DESC = 'K-TYPED'")
                      .toInt(),
                  0);
        // No form may be left open, as the next case opens the stream manager again.
        EXPECT_EQ(forms::Form::activeModal(), nullptr);
    }
}

// All moves are played in one session because a hint depends on what was shown before it, so the
// order of the table is part of the test.
TEST_F(StreamSessionTest, TheStatusBarHintFollowsThePointerOverTheControls)
{
    // The second btnNew puts a hint back so that lbStreams can be seen to clear it. cmdAddRec
    // appears twice, giving an empty hint before a stream is chosen and its own hint afterwards.
    // The grid, like btnHelp, leaves the previous hint standing.
    const struct {
        const char *control;
        const char *hint; // the status bar's first panel afterwards
    } moves[] = {
        {"btnNew", "Create a New a Stream Tag."},
        {"btnHelp", "Create a New a Stream Tag."}, // no hint of its own: the hint stays
        {"cmdAddRec", ""}, // greyed before a stream is chosen: the form's own surface hears of it
        {"btnNew", "Create a New a Stream Tag."},
        {"lbStreams", ""},
        {"choose", ""}, // S-101 is chosen: the buttons below come up
        {"btnRemove", "Remove a Stream Tag and any associated data."},
        {"cmdAddRec", "Add a new stream record."},
        {"cmdRemoveRec", "Remove current stream record."},
        {"vsFlexGrid1", "Remove current stream record."},
    };
    QString steps;
    int i = 0;
    for (const auto &m : moves) {
        // "choose" is not a control but a marker for the step that selects S-101 in the list.
        if (QString(m.control) == "choose")
            steps += QString(R"({"choose": "lbStreams", "row": %1},)").arg(streamRow("S-101"));
        else
            steps += QString(R"({"mouseMove": "%1"},)").arg(m.control);
        // Each move is followed by a snapshot named after its index, "0" for the first. The
        // trailing comma is valid because the click on btnClose is appended after the loop.
        steps += QString(R"({"snapshot": "%1"},)").arg(i++);
    }
    const QJsonObject transcript = playOnStreamManager(("[" + steps + R"({"click": "btnClose"}])").toUtf8());
    EXPECT_TRUE(transcript.value("errors").toArray().isEmpty()) << textOf(transcript);
    // Counting restarts so that the second loop asks for the snapshots by the names the first one
    // gave them.
    i = 0;
    for (const auto &m : moves) {
        SCOPED_TRACE(QString("%1 %2").arg(i).arg(m.control).toStdString());
        const QJsonObject status =
            controlIn(transcript.value("snapshots").toObject().value(QString::number(i++)).toObject(), "StatusBar");
        // The complete array is compared, so the status bar must have exactly one panel as well as
        // the right text.
        EXPECT_EQ(status.value("panels").toArray(), QJsonArray{QString(m.hint)}) << textOf(status);
    }
}

TEST_F(StreamSessionTest, ASnapshotGivesTheRecordGridsHiddenColumnsAndAlignments)
{
    const QJsonObject transcript = playOnStreamManager(QString(R"([
        {"snapshot": "empty"},
        {"choose": "lbStreams", "row": %1},
        {"snapshot": "chosen"},
        {"click": "btnClose"}
    ])")
                                                           .arg(streamRow("S-101"))
                                                           .toUtf8());
    EXPECT_TRUE(transcript.value("errors").toArray().isEmpty()) << textOf(transcript);
    const QJsonObject grid =
        controlIn(transcript.value("snapshots").toObject().value("chosen").toObject(), "vsFlexGrid1");
    // The keytag and stream id columns are there but do not show; the row-header column does.
    EXPECT_EQ(grid.value("hiddenColumns").toArray(), (QJsonArray{16, 17})) << textOf(grid);
    // An ODBC project's grid has the proj_id column after them.
    const int cols = grid.value("rows").toArray().at(0).toArray().size();
    EXPECT_EQ(cols, testsupport::backend() == testsupport::Backend::Odbc ? 19 : 18);
    QJsonArray alignments;
    // Column 15 is the only one aligned right. The expected list is built to the grid's own width,
    // so it also fits the wider ODBC grid.
    for (int col = 0; col < cols; ++col) alignments.append(col == 15 ? "right" : "left");
    EXPECT_EQ(grid.value("columnAlignments").toArray(), alignments) << textOf(grid);
    // The heading and the three records of S-101; the refusal of row 4 in the hidden-column test
    // rests on the same count.
    EXPECT_EQ(grid.value("rows").toArray().size(), 4);
}

} // namespace
