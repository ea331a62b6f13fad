// Two programs editing one stream record: this test program, run again, is the second one. With the
// variables below set, the test plays that program instead: it reads the stream's records as the stream
// manager does, says it is ready, waits for the go file, writes its value to the first record and prints
// what happened.
#include "streamdialog.h"
#include "support/projectcopy.h"
#include "support/secondprogram.h"

#include "data/recordset.h"
#include "forms/control.h"
#include "support/testbackend.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <iostream>

using namespace librarytest;

namespace {

// The test passes all four to the program it starts; the first of them also decides which part the
// test plays.
const char ProjectVariable[] = "STREAMS_TEST_SECOND_PROJECT";
const char StreamVariable[] = "STREAMS_TEST_SECOND_STREAM";
const char ValueVariable[] = "STREAMS_TEST_SECOND_VALUE";
const char GoVariable[] = "STREAMS_TEST_SECOND_GO";

// std::endl flushes, so a line reaches the pipe at once instead of waiting in the output buffer.
void say(const QString &line) { std::cout << line.toStdString() << std::endl; }

// The records are read before the ready signal and written only after the go file appears, so a
// write the first program makes meanwhile falls between this program's read and its own write.
void editAsSecondProgram()
{
    hostkit::ProjectDatabase project;
    project.setBusyTimeout(30000);
    ASSERT_TRUE(project.Init(qEnvironmentVariable(ProjectVariable), 0));
    data::Recordset records;
    records.open(QStringLiteral("select oper_mode, keytag, stream_id from stream where stream_id = '%1'")
                     .arg(qEnvironmentVariable(StreamVariable)),
                 project.databasepaths(QStringLiteral("projdata"))->DB());
    ASSERT_TRUE(testsupport::sayReadyAndWait(qEnvironmentVariable(GoVariable), 60000));
    const QString value = qEnvironmentVariable(ValueVariable);
    try {
        // Row 0, column 0 is oper_mode of the first record, the cell the first program types into.
        records.setValueAt(0, 0, automation::Variant(value));
        say(QStringLiteral("stored"));
    } catch (const automation::AutomationError &e) {
        // The first program looks for both lines: the reason for the refusal, and the value that
        // must survive it.
        say(QStringLiteral("refused: ") + e.description());
        say(QStringLiteral("kept: ") + value);
    }
}

// Several rounds, because handling one event can post others that only a later round delivers.
void flush()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Opens the cell with F2, replaces its text and ends with Return. A failed ASSERT leaves only this
// function, not the test that called it.
void typeIntoFirstCell(forms::Form &form, const QString &text)
{
    auto *view = qobject_cast<QTableView *>(form.at("vsFlexGrid1").widget());
    ASSERT_NE(view, nullptr);
    const QModelIndex cell = view->model()->index(0, 0);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    flush();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the cell did not open for typing";
    // The keys go to whatever editor has the focus, so the current cell must be the one meant.
    ASSERT_EQ(view->currentIndex(), cell);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    flush();
}

using StreamManagerProcessesTest = ProjectCopyTest;

TEST_F(StreamManagerProcessesTest, TwoProgramsEditingOneRecordLoseNeitherValue)
{
    // The second program runs this same test; it has to return here, or it would start a further
    // program itself.
    if (qEnvironmentVariableIsSet(ProjectVariable)) {
        editAsSecondProgram();
        return;
    }
    const struct {
        const char *what;
        bool secondWritesFirst;
    } cases[] = {
        {"the other program writes first: this edit is refused", true},
        {"this program writes first: the other's write is refused", false},
    };
    const QString stream = keytagOf("S-104");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        answers().clear();
        // Puts back what the previous case stored, so both cases start from 'Normal'.
        exec(QString("UPDATE stream SET OPER_MODE = 'Normal' WHERE STREAM_ID = '%1'").arg(stream));
        // Each case has its own go file, go-1 or go-0: one left from the first case would let the
        // second program write too early.
        const QString go = dir.filePath(QStringLiteral("go-%1").arg(c.secondWritesFirst));
        QProcess second;
        testsupport::startThisProgram(
            second, QStringLiteral("StreamManagerProcessesTest.TwoProgramsEditingOneRecordLoseNeitherValue"),
            {{ProjectVariable, dbFile},
             {StreamVariable, stream},
             {ValueVariable, QStringLiteral("Theirs")},
             {GoVariable, go}});
        ASSERT_TRUE(second.waitForStarted()) << second.errorString().toStdString();
        QByteArray output;
        // Waits for the program to end, so its write is over and its output complete when this
        // returns.
        const auto finishSecond = [&] {
            EXPECT_TRUE(testsupport::letGo(go));
            EXPECT_TRUE(second.waitForFinished(60000));
            output += second.readAllStandardOutput();
        };

        Person person({[&](forms::Form &form) {
            // With five streams listed this is index 3; the next line confirms that it is the
            // stream meant.
            chooseRow(form, "lbStreams", form.at("lbStreams").listCount() - 2); // S-104
            ASSERT_EQ(form.at("lbStreams").text(), "S-104");
            // Both programs must have read the record before either writes; otherwise the later
            // one would read the new value and nothing would cross.
            ASSERT_TRUE(testsupport::waitUntilReady(second, output)) << second.readAllStandardError().toStdString();
            if (c.secondWritesFirst) finishSecond();
            typeIntoFirstCell(form, "Mine");
            if (!c.secondWritesFirst) finishSecond();
            // The grid shows what the project holds.
            EXPECT_EQ(form.at("vsFlexGrid1").textMatrix(1, 1), c.secondWritesFirst ? "Theirs" : "Mine");
            click(form, "btnClose");
        }});
        ZodeUtil::ShowStreamManager();

        const QString text = QString::fromUtf8(output);
        const QString stored = scalar(QString("SELECT OPER_MODE FROM stream WHERE STREAM_ID = '%1' ORDER BY %2")
                                          .arg(stream, testsupport::streamRecordOrder()))
                                   .toString();
        const QStringList shown = messages();
        if (c.secondWritesFirst) {
            EXPECT_TRUE(text.contains("\nstored")) << text.toStdString();
            EXPECT_EQ(stored, "Theirs");
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].contains("Your value: Mine")) << shown[0].toStdString();
        } else {
            EXPECT_TRUE(text.contains("refused: The row was changed or deleted by another user")) << text.toStdString();
            EXPECT_TRUE(text.contains("kept: Theirs")) << text.toStdString();
            EXPECT_EQ(stored, "Mine");
            EXPECT_TRUE(shown.isEmpty());
        }
    }
}

} // namespace
