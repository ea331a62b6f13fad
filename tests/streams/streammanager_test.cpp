// The stream manager on a private copy of the sample project: its states, each button, records edited
// in the grid and written at once, and edits that cross another program's change or a locked project.
#include "streamdialog.h"
#include "support/controls.h"
#include "support/projectcopy.h"

#include "core/state.h"
#include "forms/control.h"
#include "forms/units.h"
#include "support/sqlitewritelock.h"
#include "support/testbackend.h"
#include "support/testproject.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QHash>
#include <QJsonObject>
#include <QLineEdit>
#include <QRegularExpression>

#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace librarytest;
using testsupport::entriesOf;

namespace {

// One round is not enough: a click can post the events that open an editor or move the focus, and
// those are handled in a later round.
void flush()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The lower half: grid shown, then btnRemove, cmdAddRec and cmdRemoveRec enabled.
struct Lower {
    // Expected values are written by position, so {true, true, true, false} is a stream without
    // records. All four are bool: another order here would still compile and change what each
    // expectation means.
    bool grid, remove, addRecord, removeRecord;
    // EXPECT_EQ needs this to compare two states as one value.
    bool operator==(const Lower &o) const
    {
        return grid == o.grid && remove == o.remove && addRecord == o.addRecord && removeRecord == o.removeRecord;
    }
    static Lower of(forms::Form &form)
    {
        return {form.at("vsFlexGrid1").visible(), form.at("btnRemove").enabled(), form.at("cmdAddRec").enabled(),
                form.at("cmdRemoveRec").enabled()};
    }
};
// GoogleTest finds this operator for its failure messages, which then name each part of the state.
std::ostream &operator<<(std::ostream &os, const Lower &l)
{
    return os << "{grid " << l.grid << ", remove " << l.remove << ", add record " << l.addRecord << ", remove record "
              << l.removeRecord << "}";
}
const Lower NoStreamChosen{false, false, false, false};

// Column texts of the grid's records (grid columns 1 to 17, without the row-header column).
QList<QStringList> gridRows(forms::Control &grid)
{
    QList<QStringList> rows;
    // Row 0 holds the headings, so a grid without records gives an empty list. Both indexes shift
    // by one: grid cell (1, 12) is rows[0][11] in the result.
    for (int r = 1; r < grid.rows(); ++r) {
        QStringList row;
        for (int c = 1; c < grid.cols(); ++c) row << grid.textMatrix(r, c);
        rows << row;
    }
    return rows;
}

// Looks the row up by its exact text, so tests don't depend on list positions. If the number is
// missing, the ASSERT ends only this helper and the calling test goes on with the earlier choice.
void chooseStream(forms::Form &form, const QString &streamNo)
{
    forms::Control &list = form.at("lbStreams");
    const int row = entriesOf(list).indexOf(streamNo);
    ASSERT_GE(row, 0) << streamNo.toStdString() << " is not listed";
    chooseRow(form, "lbStreams", row);
}

// Types into a cell as a person does: a click makes it current, which opens it for typing; Enter ends.
void typeIntoCell(forms::Form &form, int row, int col, const QString &text)
{
    auto *view = qobject_cast<QTableView *>(form.at("vsFlexGrid1").widget());
    ASSERT_NE(view, nullptr);
    // The view's model has neither the heading row nor the row-header column, so grid cell (1, 5)
    // is model index (0, 4).
    const QModelIndex cell = view->model()->index(row - 1, col - 1);
    // The cell's rectangle is in viewport coordinates and the viewport receives the mouse events,
    // so the click is sent there and not to the view.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    flush();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // A click on the cell that is current already opens it once the double-click time has passed.
    // The assertion below reports a cell that never opened.
    if (!editor)
        (void)QTest::qWaitFor(
            [&] { return (editor = qobject_cast<QLineEdit *>(QApplication::focusWidget())) != nullptr; });
    ASSERT_NE(editor, nullptr) << "the cell did not open for typing";
    // Without this the new text could be added to what the cell held instead of replacing it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    // Return ends the editing and hands the text to the grid; the write to the project and any
    // message about it follow from that.
    QTest::keyClick(editor, Qt::Key_Return);
    flush();
}

class StreamManagerTest : public ProjectCopyTest {
protected:
    // Opens the stream manager and runs the action on it; the action closes it.
    void manage(const Person::Action &action)
    {
        // ShowStreamManager comes back only after the form has closed, so the action has to be in
        // place before the call.
        Person person({action});
        ZodeUtil::ShowStreamManager();
    }
    QStringList modesOf(const QString &streamId)
    {
        QStringList modes;
        QSqlQuery q(db->connection());
        // The stream id is bound, so an id with a quote such as K'Q needs no escaping. The sort
        // order is part of the statement's text, which a bound value can't be, and gives the
        // records a fixed order to compare with.
        q.prepare(QString("SELECT OPER_MODE FROM stream WHERE STREAM_ID = ? ORDER BY %1")
                      .arg(testsupport::streamRecordOrder()));
        q.addBindValue(streamId);
        EXPECT_TRUE(q.exec());
        while (q.next()) modes << q.value(0).toString();
        return modes;
    }
    int count(const QString &sql) { return scalar(sql).toInt(); }
};

// Opens the manager twice, first with the sample streams and then with none. Nothing is chosen
// either time, so the lower half must look the same.
TEST_F(StreamManagerTest, LoadListsEveryStreamWithTheLowerHalfEmpty)
{
    manage([](forms::Form &form) {
        EXPECT_EQ(form.caption(), "Stream Manager");
        EXPECT_EQ(entriesOf(form.at("lbStreams")), QStringList({"S-101", "S-102", "S-103", "S-104", "S-105"}));
        EXPECT_EQ(Lower::of(form), NoStreamChosen);
        EXPECT_TRUE(form.at("btnNew").enabled());
        EXPECT_TRUE(form.at("btnClose").enabled());
        EXPECT_TRUE(form.at("btnHelp").enabled());
        click(form, "btnClose");
    });

    // Done between the two openings, because the list is filled when the form loads.
    exec("DELETE FROM tag_reg WHERE TAG_TYPE = 'QM_STREAM'");
    manage([](forms::Form &form) {
        EXPECT_EQ(form.at("lbStreams").listCount(), 0);
        EXPECT_EQ(Lower::of(form), NoStreamChosen);
        // Esc is the cancel button.
        pressKey(form, "lbStreams", Qt::Key_Escape);
    });
    // Escape must have unloaded the form, not just hidden it.
    EXPECT_FALSE(ZodeUtil::streamManager().isLoaded());
}

// The two Add/Remove pairs, one for streams and one for records, each get a key of their own, from their
// own letters; Alt with the stream pair's keys works the stream pair.
TEST_F(StreamManagerTest, EveryButtonHasAnAccessKeyOfItsOwn)
{
    manage([](forms::Form &form) {
        QHash<QChar, QString> keys;
        for (forms::Control *c : form.controls()) {
            auto *button = qobject_cast<QAbstractButton *>(c->widget());
            if (!button) continue;
            const QString shown = button->text();
            // In a Qt button text the character after an ampersand is the access key: for "&New"
            // the match is at 0 and the key is N.
            const qsizetype at = shown.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
            ASSERT_GE(at, 0) << c->name().toStdString() << " \"" << shown.toStdString() << "\" has no key";
            // Access keys take no notice of letter case, so "&n" and "&N" must count as the same
            // key.
            const QChar key = shown.at(at + 1).toUpper();
            EXPECT_FALSE(keys.contains(key)) << c->name().toStdString() << " and " << keys.value(key).toStdString();
            keys.insert(key, c->name());
            // Taking the marker out of the shown text must give the caption's own words, so giving
            // out keys may not change a label.
            EXPECT_EQ(QString(shown).remove(at, 1), QString(c->caption()).remove(QLatin1Char('&')));
        }
        // One key for each of the six buttons. The count also fails if the loop met no buttons at
        // all, which the checks inside it would not notice.
        EXPECT_EQ(keys.size(), 6);
        click(form, "btnClose");
    });
}

// A cell open for typing keeps to its column, however long the text typed into it.
TEST_F(StreamManagerTest, TheCellEditorKeepsToItsColumn)
{
    manage([](forms::Form &form) {
        chooseStream(form, "S-101");
        auto *view = qobject_cast<QTableView *>(form.at("vsFlexGrid1").widget());
        ASSERT_NE(view, nullptr);
        // Model column 1 is grid column 2, the description of the first record.
        const QModelIndex cell = view->model()->index(0, 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        flush();
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        // The click may open the cell only after the double-click time, so the focus is polled
        // before the test gives up.
        if (!editor)
            (void)QTest::qWaitFor(
                [&] { return (editor = qobject_cast<QLineEdit *>(QApplication::focusWidget())) != nullptr; });
        ASSERT_NE(editor, nullptr) << "the cell did not open for typing";
        QTest::keyClicks(editor, QStringLiteral(" and a great deal more text than the column holds"));
        QApplication::processEvents();
        // One pixel past the cell's right edge is allowed; an editor that had grown with its text
        // would reach much further.
        EXPECT_LE(editor->geometry().right(), view->visualRect(cell).right() + 1);
        // Escape gives up the typed text, so the record stays as it was, and it closes only the
        // editor: the form is still there for the click below.
        QTest::keyClick(editor, Qt::Key_Escape);
        flush();
        click(form, "btnClose");
    });
}

// At a larger dialog size (the host's font-size setting) the record grid's columns grow with their
// headings' font: none is cut.
TEST_F(StreamManagerTest, AtTwiceTheSizeEveryHeadingOfTheRecordGridStandsWhole)
{
    // The directory and its settings file last until the test ends, so the file is there the whole
    // time the form is open.
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    QFile ini(settings.filePath(QStringLiteral("host.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
    ini.write("[General]\nFontSize=200\n");
    ini.close();
    // Has to be set before the manager opens, as the test relies on the form picking up the size
    // from this file.
    qputenv("COMPONENTDIALOGS_HOST_INI", QFile::encodeName(ini.fileName()));
    manage([](forms::Form &form) {
        chooseStream(form, "S-101");
        auto *view = qobject_cast<QTableView *>(form.at("vsFlexGrid1").widget());
        ASSERT_NE(view, nullptr);
        const QHeaderView *header = view->horizontalHeader();
        // Shows that the setting reached the grid. Without this check the widths below could pass
        // at the normal size and prove nothing.
        EXPECT_EQ(header->font().pixelSize(), 20);
        for (int c = 0; c < header->count(); ++c) {
            // Qt reports a size of 0 for a hidden section, which would fail the comparison below.
            if (header->isSectionHidden(c)) continue;
            const QString text = view->model()->headerData(c, Qt::Horizontal).toString();
            QFont font = header->font();
            font.setBold(true); // the current column's heading is drawn bold
            // The width is measured in bold, the wider case, with four pixels to spare; a heading
            // that fits only in normal weight would be cut once its column is current.
            EXPECT_GE(header->sectionSize(c), QFontMetrics(font).horizontalAdvance(text) + 4) << text.toStdString();
        }
        click(form, "btnClose");
    });
    // The variable and the dialog scale both belong to the whole process. Unless both are put
    // back, later tests would open their dialogs at twice the size.
    qunsetenv("COMPONENTDIALOGS_HOST_INI");
    forms::setDialogScale(100);
}

// Follows one open form through three kinds of list entry: a stream with records, one without, and
// one the tag register doesn't have. Each step starts from the state the one before it left.
TEST_F(StreamManagerTest, AChosenStreamShowsItsRecordsUnderTheTranslatedHeaders)
{
    if (testsupport::backend() == testsupport::Backend::Odbc)
        GTEST_SKIP() << "an ODBC project's grid has the proj_id column; StreamManagerOdbcTest checks that grid";
    const QString s101 = keytagOf("S-101");
    manage([&](forms::Form &form) {
        chooseStream(form, "S-101");
        forms::Control &grid = form.at("vsFlexGrid1");
        EXPECT_EQ(Lower::of(form), (Lower{true, true, true, true}));
        EXPECT_EQ(ZodeUtil::streamManager().CurrentStreamKeytag, s101);

        QStringList headers;
        // Grid columns 1 to 15 are the visible ones; column 0 is the row header.
        for (int c = 1; c <= 15; ++c) headers << grid.textMatrix(0, c);
        EXPECT_EQ(headers, QStringList({"Oper Mode", "Description", "Fluid Code", "Fluid Desc", "Op Press", "Op Temp",
                                        "Phase", "Flow Rate", "Liq Flow", "Liq Dens", "Liq Visc", "Vap Flow",
                                        "Vap Dens", "Vap Visc", "Vap MW"}));
        // Columns 16 and 17 hold the record's keytag and the stream's keytag. They are hidden from
        // the user, but their texts can still be read, as the row checks below do.
        EXPECT_TRUE(grid.colHidden(16));
        EXPECT_TRUE(grid.colHidden(17));
        // The row header, 15 visible columns and 2 hidden ones.
        EXPECT_EQ(grid.cols(), 18); // no proj_id column for this kind of database
        auto *view = qobject_cast<QTableView *>(grid.widget());
        // The role gives horizontal and vertical alignment in one value; the mask leaves the
        // horizontal part. Section 14 of the model is grid column 15, "Vap MW".
        EXPECT_EQ(view->model()->headerData(14, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
                      & Qt::AlignHorizontal_Mask,
                  Qt::AlignRight);

        const QList<QStringList> rows = gridRows(grid);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0].mid(0, 8),
                  QStringList({"Normal", "Normal operation", "HC", "Light naphtha", "6.5", "45", "L", "32000"}));
        // Index 11 is grid column 12, "Vap Flow".
        EXPECT_EQ(rows[0][11], ""); // Null
        // Index 16 is hidden column 17: every record shown here carries the keytag of its stream.
        EXPECT_EQ(rows[0][16], s101);
        EXPECT_EQ(rows[1][0], "Max");

        // A stream without records: only the header row, nothing to remove.
        exec("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE) VALUES ('KEMPTY', 'S-199', 'QM_STREAM')");
        // The list was filled when the form opened, before the row above was inserted, so the
        // entry is added by hand.
        form.at("lbStreams").addItem("S-199");
        chooseStream(form, "S-199");
        EXPECT_EQ(grid.rows(), 1);
        EXPECT_EQ(Lower::of(form), (Lower{true, true, true, false}));

        // An entry the tag register no longer has: the grid stays shown with what it showed.
        form.at("lbStreams").addItem("S-GONE");
        // Goes back to a stream with three records first, so that a grid left alone can be told
        // from one that was emptied.
        chooseStream(form, "S-101");
        chooseStream(form, "S-GONE");
        EXPECT_EQ(gridRows(grid).size(), 3);
        // The current keytag has to stay with the records shown: a stream that can't be found must
        // not leave the two disagreeing.
        EXPECT_EQ(ZodeUtil::streamManager().CurrentStreamKeytag, s101);
        click(form, "btnClose");
    });
}

TEST_F(StreamManagerTest, RecordsAreAddedAndRemovedAtOnce)
{
    if (testsupport::backend() == testsupport::Backend::Odbc)
        GTEST_SKIP() << "an ODBC project's grid has the proj_id column; StreamManagerOdbcTest checks that grid";
    const QString s104 = keytagOf("S-104");
    manage([&](forms::Form &form) {
        chooseStream(form, "S-104");
        forms::Control &grid = form.at("vsFlexGrid1");
        // The button writes a record with the mode "New" straight away, so the database is checked
        // while the form is still open.
        click(form, "cmdAddRec");
        EXPECT_EQ(modesOf(s104), QStringList({"Normal", "Max", "New"}));
        const QList<QStringList> rows = gridRows(grid);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[2][0], "New");
        EXPECT_EQ(rows[2][16], s104);
        EXPECT_TRUE(form.at("cmdRemoveRec").enabled());
        // Index 15 is the new record's own keytag. This kind of database leaves the project id
        // Null; the ODBC test below covers the other case.
        EXPECT_EQ(scalar(QString("SELECT PROJ_ID IS NULL FROM stream WHERE KEYTAG = '%1'").arg(rows[2][15])).toInt(),
                  1);

        // No keeps the record; Yes removes the current one.
        grid.setRow(3);
        // The answer is queued before the click, because the question is asked and answered while
        // the click is being handled.
        answers().queueMessageAnswer("No");
        click(form, "cmdRemoveRec");
        EXPECT_EQ(modesOf(s104), QStringList({"Normal", "Max", "New"}));
        // Grid rows count the heading row, so 1 is the "Normal" record and the "New" one tried
        // above was 3.
        grid.setRow(1);
        answers().queueMessageAnswer("Yes");
        click(form, "cmdRemoveRec");
        EXPECT_EQ(modesOf(s104), QStringList({"Max", "New"}));
        EXPECT_EQ(gridRows(grid).size(), 2);
        click(form, "btnClose");
    });
    // The question that was answered No is recorded as well, so two entries stand for one removal.
    EXPECT_EQ(messages(), QStringList({"68|Delete|Delete Stream Record?", "68|Delete|Delete Stream Record?"}));
}

TEST_F(StreamManagerTest, AStreamIsRemovedWithItsRecordsAfterYes)
{
    const QString s102 = keytagOf("S-102");
    manage([&](forms::Form &form) {
        chooseStream(form, "S-102");
        // First the refusal: neither the register row, the records nor the buttons may change.
        answers().queueMessageAnswer("No");
        click(form, "btnRemove");
        EXPECT_EQ(count(QString("SELECT count(*) FROM tag_reg WHERE KEYTAG = '%1'").arg(s102)), 1);
        EXPECT_EQ(modesOf(s102).size(), 2);
        EXPECT_EQ(Lower::of(form), (Lower{true, true, true, true}));

        answers().queueMessageAnswer("Yes");
        click(form, "btnRemove");
        // The stream's register row and its records are kept in two tables, and both must be empty
        // of it afterwards.
        EXPECT_EQ(count(QString("SELECT count(*) FROM tag_reg WHERE KEYTAG = '%1'").arg(s102)), 0);
        EXPECT_TRUE(modesOf(s102).isEmpty());
        EXPECT_EQ(entriesOf(form.at("lbStreams")), QStringList({"S-101", "S-103", "S-104", "S-105"}));
        // No neighbour is chosen in place of the removed stream, so a second click on the button
        // can't take another one by mistake.
        EXPECT_EQ(form.at("lbStreams").listIndex(), -1);
        EXPECT_EQ(Lower::of(form), NoStreamChosen);
        click(form, "btnClose");
    });
    EXPECT_EQ(messages(), QStringList({"68|Delete|Remove Stream [S-102] and all associated data?",
                                       "68|Delete|Remove Stream [S-102] and all associated data?"}));
    // The other streams keep their records.
    EXPECT_EQ(count("SELECT count(*) FROM stream"), 9);

    // A stream number and keytag with quotes are data, not statement text.
    exec("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE) VALUES ('K''Q', 'S-''Q''', 'QM_STREAM')");
    // In SQL a doubled quote stands for one, so the keytag here is K'Q and the stream number above
    // is S-'Q'.
    exec("INSERT INTO stream (KEYTAG, STREAM_ID, OPER_MODE) VALUES ('K00000Q', 'K''Q', 'Normal')");
    manage([this](forms::Form &form) {
        chooseStream(form, "S-'Q'");
        EXPECT_EQ(gridRows(form.at("vsFlexGrid1")).size(), 1);
        click(form, "cmdAddRec");
        EXPECT_EQ(modesOf("K'Q"), QStringList({"Normal", "New"}));
        answers().queueMessageAnswer("Yes");
        click(form, "btnRemove");
        click(form, "btnClose");
    });
    EXPECT_EQ(count("SELECT count(*) FROM tag_reg WHERE KEYTAG = 'K''Q'"), 0);
    EXPECT_TRUE(modesOf("K'Q").isEmpty());
    // Back at nine: the record inserted above and the one added in the grid went with their
    // stream, and no others did.
    EXPECT_EQ(count("SELECT count(*) FROM stream"), 9);
}

TEST_F(StreamManagerTest, ALockedProjectRefusesARemovalOrAnAdditionAndSaysSo)
{
    const QString s103 = keytagOf("S-103");
    manage([&](forms::Form &form) {
        chooseStream(form, "S-103");
        // The lock is taken after the stream was chosen, so its records are already in the grid
        // and only the two writes below meet the lock.
        testsupport::SqliteWriteLock lock(dbFile);
        ASSERT_TRUE(lock.held());
        // Only the removal asks first. Yes takes it past the question to the write that the lock
        // refuses; adding a record goes there directly.
        answers().queueMessageAnswer("Yes");
        click(form, "btnRemove");
        click(form, "cmdAddRec");
        // Released before the checks, so that what they find is what the refused writes left
        // behind.
        lock.release();
        // Nothing went: the stream is listed and chosen, with both records.
        EXPECT_EQ(entriesOf(form.at("lbStreams")).count("S-103"), 1);
        EXPECT_EQ(Lower::of(form), (Lower{true, true, true, true}));
        click(form, "btnClose");
    });
    EXPECT_EQ(count(QString("SELECT count(*) FROM tag_reg WHERE KEYTAG = '%1'").arg(s103)), 1);
    EXPECT_EQ(modesOf(s103), QStringList({"Normal", "Turndown"}));
    const QStringList shown = messages();
    // The removal's question comes first, then one message for each refused write.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[1].startsWith("48|Stream Manager|The stream could not be removed: [S-103]"))
        << shown[1].toStdString();
    EXPECT_TRUE(shown[2].startsWith("48|Stream Manager|The stream record could not be added."))
        << shown[2].toStdString();
}

TEST_F(StreamManagerTest, NewCreatesAStreamThroughTheTagNumberPrompt)
{
    // The cases run in this order on one project, so S-120 from the first case stays listed in the
    // two after it.
    const struct {
        const char *what;
        QJsonObject answer;
        QStringList listed;
        // Not compared for the cancelled case, whose answer holds no number.
        int rows; // tag register rows of the number afterwards
    } cases[] = {
        {"a new number", {{"tagno", "S-120"}}, {"S-101", "S-102", "S-103", "S-104", "S-105", "S-120"}, 1},
        {"cancelled", {{"cancel", true}}, {"S-101", "S-102", "S-103", "S-104", "S-105", "S-120"}, 0},
        // The tag register refuses a number it has in any letter case; nothing is listed twice.
        {"a number in use", {{"tagno", "s-101"}}, {"S-101", "S-102", "S-103", "S-104", "S-105", "S-120"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the record of calls too, so that the first call read below belongs to this case.
        answers().clear();
        manage([&](forms::Form &form) {
            // A stream is chosen first, so that the check for no choice afterwards sees a real
            // change.
            chooseStream(form, "S-101");
            answers().queuePromptAnswer(c.answer);
            // Serves the case in which a message appears.
            answers().queueMessageAnswer("OK");
            click(form, "btnNew");
            EXPECT_EQ(entriesOf(form.at("lbStreams")), c.listed);
            EXPECT_EQ(form.at("lbStreams").listIndex(), -1);
            // No stream is chosen afterwards.
            EXPECT_EQ(Lower::of(form), NoStreamChosen);
            click(form, "btnClose");
        });
        const QString number = c.answer.value("tagno").toString();
        // A missing "tagno" gives an empty string, which skips the count after a cancelled prompt.
        if (!number.isEmpty()) {
            // Both sides are put in upper case: "s-101" then finds the existing S-101, and a count
            // of 1 means no second row was made.
            EXPECT_EQ(
                count(
                    QString("SELECT count(*) FROM tag_reg WHERE upper(TAG_NO) = upper('%1') AND TAG_TYPE = 'QM_STREAM'")
                        .arg(number)),
                c.rows);
        }
        ASSERT_FALSE(answers().calls().isEmpty());
        const QJsonObject request = answers().calls().first().data.value("request").toObject();
        EXPECT_EQ(request.value("tagType").toString(), "QM_STREAM");
        // These values make up the request to the prompt; they must be the same whichever way the
        // prompt is answered.
        EXPECT_EQ(request.value("promptMode").toInt(), 2);
        EXPECT_TRUE(request.value("createRecord").toBool());
        EXPECT_EQ(request.value("createTagLink").toInt(), 1);
    }
}

TEST_F(StreamManagerTest, HelpOpensTheStreamManagerTopicAndHintsFollowThePointer)
{
    manage([](forms::Form &form) {
        // Clicked before anything else, so that the help request is the first call recorded.
        click(form, "btnHelp");
        chooseStream(form, "S-101");
        // The order matters: the list must clear the hint of the button before it, and btnHelp
        // comes right after cmdRemoveRec so that there is a hint to leave standing.
        const struct {
            const char *control;
            const char *hint;
        } hints[] = {
            {"cmdAddRec", "Add a new stream record."},
            {"lbStreams", ""},
            {"cmdRemoveRec", "Remove current stream record."},
            {"btnHelp", ""}, // any other control leaves the hint as it is
            {"btnNew", "Create a New a Stream Tag."},
            {"btnRemove", "Remove a Stream Tag and any associated data."},
        };
        forms::Control &status = form.at("StatusBar");
        // Starts from an empty panel, so the first hint can only come from the pointer's move.
        status.setPanelText(1, "");
        for (const auto &h : hints) {
            QTest::mouseMove(form.at(h.control).widget());
            flush();
            // The hint of the entry before is expected here, not the empty one in the table.
            if (QString(h.control) == "btnHelp")
                EXPECT_EQ(status.panelText(1), "Remove current stream record.");
            else
                EXPECT_EQ(status.panelText(1), h.hint) << h.control;
        }
        click(form, "btnClose");
    });
    ASSERT_FALSE(answers().calls().isEmpty());
    const QJsonObject help = answers().calls().first().data;
    // The topic and the window name are what the host needs from the form to open the right page.
    EXPECT_EQ(answers().calls().first().what, "help");
    EXPECT_EQ(help.value("context").toInt(), 1018);
    EXPECT_EQ(help.value("window").toString(), "frmStreamManager");
}

TEST_F(StreamManagerTest, ACellEditIsWrittenToTheStreamTableAtOnce)
{
    const QString s105 = keytagOf("S-105");
    manage([&](forms::Form &form) {
        chooseStream(form, "S-105");
        // The quotes must reach the table as part of the text. The value is read back while the
        // form is open, so closing it can't be what saved the edit.
        typeIntoCell(form, 1, 2, "Overhead 'dry' vapour");
        EXPECT_EQ(scalar(QString("SELECT MODE_DESC FROM stream WHERE STREAM_ID = '%1' ORDER BY %2")
                             .arg(s105, testsupport::streamRecordOrder()))
                      .toString(),
                  "Overhead 'dry' vapour");
        // Column 5 is "Op Press", a number field: the typed text must come back as the number
        // 3.25.
        typeIntoCell(form, 1, 5, "3.25");
        // scalar gives one value, so the records are sorted to put the one in the grid's first row
        // on top.
        EXPECT_EQ(scalar(QString("SELECT OPER_PRESS FROM stream WHERE STREAM_ID = '%1' ORDER BY %2")
                             .arg(s105, testsupport::streamRecordOrder()))
                      .toDouble(),
                  3.25);
        click(form, "btnClose");
    });
    EXPECT_TRUE(messages().isEmpty());
}

// The two ways another program's change crosses the person's edit of the same record.
TEST_F(StreamManagerTest, AnEditThatCrossedAnotherProgramsChangeIsReportedAndLosesNeitherValue)
{
    const struct {
        const char *what;
        QString statement;
        QString stored; // OPER_MODE afterwards; "" when the row is gone
    } cases[] = {
        {"changed", "UPDATE stream SET OPER_MODE = 'Theirs' WHERE STREAM_ID = '%1'", "Theirs"},
        {"removed", "DELETE FROM stream WHERE STREAM_ID = '%1'", ""},
    };
    const QString s105 = keytagOf("S-105");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        answers().clear();
        // Removes the record the first case left, so that the insert below starts clean.
        exec(QString("DELETE FROM stream WHERE KEYTAG = 'K105N'"));
        exec(QString("INSERT INTO stream (KEYTAG, STREAM_ID, OPER_MODE) VALUES ('K105N', '%1', 'Normal')").arg(s105));
        // Leaves K105N as the stream's only record, so grid row 1 is certain to be the one the
        // other program changes.
        exec(QString("DELETE FROM stream WHERE STREAM_ID = '%1' AND KEYTAG <> 'K105N'").arg(s105));
        manage([&](forms::Form &form) {
            chooseStream(form, "S-105");
            // Runs after the grid has read the record and before the typing, which is what makes
            // the two changes cross.
            QSqlQuery(other()).exec(c.statement.arg(s105));
            typeIntoCell(form, 1, 1, "Mine");
            // The grid shows what the project holds; the message keeps what was typed.
            EXPECT_EQ(form.at("vsFlexGrid1").textMatrix(1, 1), c.stored.isEmpty() ? "Normal" : c.stored);
            click(form, "btnClose");
        });
        // max over no rows is Null, which coalesce turns into an empty text, so one comparison
        // serves both the changed and the removed record.
        const QVariant stored =
            scalar(QString("SELECT coalesce(max(OPER_MODE), '') FROM stream WHERE STREAM_ID = '%1'").arg(s105));
        EXPECT_EQ(stored.toString(), c.stored);
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(
            shown[0].startsWith("48|Stream Manager|Your value was not written to [Oper Mode]: The row was changed "
                                "or deleted by another user since it was read"))
            << shown[0].toStdString();
        // The typed value is no longer in the grid, so the message is where the person can still
        // find it.
        EXPECT_TRUE(shown[0].contains("Your value: Mine")) << shown[0].toStdString();
    }
}

TEST_F(StreamManagerTest, AnEditOfALockedProjectIsReportedNotShownAsDone)
{
    const QString s104 = keytagOf("S-104");
    manage([&](forms::Form &form) {
        chooseStream(form, "S-104");
        {
            // The lock lasts to the end of this block, so the second edit below meets a free
            // project.
            testsupport::SqliteWriteLock lock(dbFile);
            ASSERT_TRUE(lock.held());
            typeIntoCell(form, 1, 3, "LOCKED");
            // The cell must go back to the stored "HC"; still showing "LOCKED" would pass off the
            // refused edit as done.
            EXPECT_EQ(form.at("vsFlexGrid1").textMatrix(1, 3), "HC");
        }
        // Once the other program is done, the same edit goes through.
        typeIntoCell(form, 1, 3, "HC2");
        click(form, "btnClose");
    });
    EXPECT_EQ(scalar(QString("SELECT FLUID_CODE FROM stream WHERE STREAM_ID = '%1' ORDER BY %2")
                         .arg(s104, testsupport::streamRecordOrder()))
                  .toString(),
              "HC2");
    const QStringList shown = messages();
    // Just one message: the edit after the lock went through without any.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("Your value was not written to [Fluid Code]")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("Your value: LOCKED")) << shown[0].toStdString();
}

// A project whose kind of database is ODBC carries the project id on new records and shows it.
class StreamManagerOdbcTest : public LibraryTest {};

TEST_F(StreamManagerOdbcTest, NewRecordsCarryTheProjectIdAndTheGridShowsIt)
{
    // The kind of database is given to the project itself, so this test builds its own instead of
    // using the sample copy.
    testsupport::TestProject project("ODBC");
    project.exec("INSERT INTO project (PROJ_ID, NAME) VALUES ('P-ODBC', 'odbc')");
    // The stream has no records, so the one added below is both the grid's first row and the only
    // row in the table.
    project.exec("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE) VALUES ('KS1', 'S-1', 'QM_STREAM')");
    automation::Variant db(std::static_pointer_cast<automation::Object>(project.shared()));
    QString app = SampleApp;
    ASSERT_TRUE(dialogs().Init(db, app));
    const QString id = project.db().ID();
    Person person({[&](forms::Form &form) {
        chooseRow(form, "lbStreams", 0);
        click(form, "cmdAddRec");
        forms::Control &grid = form.at("vsFlexGrid1");
        // One more than the 18 columns of the other kind of database; the project id is the last,
        // column 18.
        ASSERT_EQ(grid.cols(), 19);
        EXPECT_FALSE(grid.colHidden(18));
        EXPECT_EQ(grid.textMatrix(1, 18), id);
        click(form, "btnClose");
    }});
    ZodeUtil::ShowStreamManager();
    // The whole table is compared, so an extra record or a missing project id would both show.
    EXPECT_EQ(project.rows("SELECT STREAM_ID, OPER_MODE, PROJ_ID FROM stream"),
              QList<QStringList>({{"KS1", "New", id}}));
}

} // namespace

namespace {

// Without a project nothing can be listed or written, and nothing fails either.
using WithoutAProjectTest = LibraryTest;

TEST_F(WithoutAProjectTest, TheStreamListsAndTheStreamManagerStayEmpty)
{
    // Makes sure that no project is left from an earlier test, as the checks below would otherwise
    // prove nothing.
    ASSERT_EQ(ZodeUtil::state().entry.CurrentProjDb, nullptr);
    // Created directly rather than opened by name, so the stream lists are tried without the
    // dispatcher.
    StreamCaseDialog dialog;
    dialog.load();
    // Gives the component a stream number that can't be listed: "<None>" must still be the only
    // entry.
    dialog.at("Stream_no").setText("S-1");
    ZodeUtil::FillStreamList(dialog);
    EXPECT_EQ(entriesOf(dialog.at("StreamNoList")), QStringList{"<None>"});
    EXPECT_FALSE(dialog.at("Oper_mode").enabled());
    // The flag must be down again even when there was nothing to fill, just as after a normal
    // fill.
    EXPECT_FALSE(ZodeUtil::state().streams.FillingStreamLists);
    dialog.unload();

    Person person({[](forms::Form &form) {
        EXPECT_EQ(form.at("lbStreams").listCount(), 0);
        // With no project to create a stream in, the button must leave the list and the lower half
        // as they are and show no message.
        click(form, "btnNew");
        EXPECT_EQ(form.at("lbStreams").listCount(), 0);
        EXPECT_EQ(Lower::of(form), NoStreamChosen);
        click(form, "btnClose");
    }});
    ZodeUtil::ShowStreamManager();
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace
