// A text box's maximum length limits what a person types or pastes; text set by code is kept
// whole, in single-line and multi-line boxes alike.
#include "testform.h"

#include "forms/textboxes.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace formstest;

namespace {

// Tag_no takes 24 characters, Notes (multi-line) 40, Name has no limit.
class FormsTextLimit : public ::testing::Test {
public:
    // Shows and activates the form before each test, because the helpers below send real key
    // events to focused boxes. If activation fails, the fatal assertion keeps the test body from
    // running.
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(activate(form.window()));
        // Drops whatever loading and showing may have counted, so that a test's counts start at
        // zero.
        form.events.clear();
    }
    void TearDown() override { form.hide(); }
    // The keys act wherever the caret stands, so a case that means to append to a preset text
    // calls caretToEnd first.
    void type(const char *name, const QString &keys)
    {
        form.at(name).setFocus();
        QTest::keyClicks(form.at(name).widget(), keys);
    }
    // Goes through the clipboard and the platform's paste shortcut, so the box's own paste
    // handling is what gets tested. An existing selection is replaced.
    void paste(const char *name, const QString &clip)
    {
        QGuiApplication::clipboard()->setText(clip);
        form.at(name).setFocus();
        QTest::keySequence(form.at(name).widget(), QKeySequence::Paste);
    }
    // The position is the length of text(), where a \r\n counts as two characters, so this reaches
    // the end of values with such breaks too.
    void caretToEnd(const char *name) { form.at(name).setSelStart(int(form.at(name).text().size())); }
    TestForm form;
};

TEST_F(FormsTextLimit, TextSetByCodeIsKeptWhole)
{
    // This is 46 characters long, nearly twice what Tag_no lets a person type.
    const QString longTag = QStringLiteral("P-1001-A/B (spare, in store at the north yard)");
    const QString longNotes = QStringLiteral("First line of a long note\nsecond line, far past forty characters\n"
                                             "third line with 'quotes' and \"double quotes\"");
    // The long values test the length, the shorter Notes values the characters: the tabbed one has
    // 28 characters and fits in 40, but its tab and trailing blanks must come back. Line breaks
    // must survive even in the single-line box.
    struct Case {
        const char *control;
        QString value;
    } cases[] = {
        {"Tag_no", longTag},
        {"Tag_no", QString(5000, QLatin1Char('x'))},
        {"Notes", longNotes},
        {"Notes", QStringLiteral("tab\there, trailing blanks   ")},
        {"Notes", QStringLiteral("lines ended\r\nas the host stores them\r\n")},
        {"Notes", QStringLiteral("a lone \r, a lone \n and\r\n")},
        {"Tag_no", QStringLiteral("line\r\nbreak and\ttab in a single-line box")},
        {"Name", QString(40000, QLatin1Char('n'))}, // past Qt's own default limit of 32767
        {"cmbKind", QString(40000, QLatin1Char('k'))},
    };
    for (const Case &test : cases) {
        // The trace gives the length instead of the value, which can run to 40000 characters.
        SCOPED_TRACE(QString("%1: %2 characters").arg(test.control).arg(test.value.size()).toStdString());
        Control &box = form.at(test.control);
        box.setText(test.value);
        EXPECT_EQ(box.text(), test.value);
    }
    // Text put in by code through the selection is kept whole too.
    Control &tag = form.at("Tag_no");
    tag.setText("P-");
    // Puts the caret behind "P-" with nothing selected, so setSelText inserts. The result has 2 +
    // 46 = 48 characters in a box limited to 24.
    tag.setSelStart(2);
    tag.setSelText(longTag);
    EXPECT_EQ(tag.text(), "P-" + longTag);
}

// Each case sets a start text by code, acts as a person would and compares the whole text. A
// selection about to be replaced counts as room; a text already past its limit leaves no room but
// is not cut down either.
TEST_F(FormsTextLimit, TypingAndPastingStopAtTheLimit)
{
    using F = FormsTextLimit;
    struct Case {
        const char *name;
        const char *control;
        QString start; // set by code before the person acts
        // Takes the fixture as an argument, so the lambdas in the table can use its helpers
        // without capturing anything.
        std::function<void(F &)> act;
        QString expected;
    };
    const QString full24(24, QLatin1Char('t'));
    const QString over30(30, QLatin1Char('o'));
    const Case cases[] = {
        {"typing into an empty box", "Tag_no", "", [](F &f) { f.type("Tag_no", QString(30, 'a')); }, QString(24, 'a')},
        {"typing into a full box", "Tag_no", full24,
         [](F &f) {
             f.caretToEnd("Tag_no");
             f.type("Tag_no", "xyz");
         },
         full24},
        {"typing into a box loaded past its limit adds nothing", "Tag_no", over30,
         [](F &f) {
             f.caretToEnd("Tag_no");
             f.type("Tag_no", "xyz");
         },
         over30},
        {"deleting from a box loaded past its limit, then typing, fills up to the limit only", "Tag_no", over30,
         [](F &f) {
             f.caretToEnd("Tag_no");
             // Eight deletions take 30 characters to 22, which leaves room for two: of "abcdef"
             // only "ab" gets in.
             for (int i = 0; i < 8; ++i) QTest::keyClick(f.form.at("Tag_no").widget(), Qt::Key_Backspace);
             f.type("Tag_no", "abcdef");
         },
         QString(22, 'o') + "ab"},
        {"a paste is cut to the room left", "Tag_no", "P-10",
         [](F &f) {
             // Four of the 24 characters are used, so 20 of the 30 pasted ones fit.
             f.caretToEnd("Tag_no");
             f.paste("Tag_no", QString(30, 'c'));
         },
         "P-10" + QString(20, 'c')},
        {"a paste replaces the selection and fits what is left", "Tag_no", full24,
         [](F &f) {
             Control &box = f.form.at("Tag_no");
             box.setFocus();
             box.setSelStart(0);
             // Selecting 4 of the 24 characters frees exactly 4 places. The paste must count them
             // as free before it is cut, or nothing of "ABCDEFGH" would fit.
             box.setSelLength(4);
             f.paste("Tag_no", "ABCDEFGH");
         },
         "ABCD" + QString(20, 't')},
        {"a paste into a full box adds nothing", "Tag_no", full24,
         [](F &f) {
             f.caretToEnd("Tag_no");
             f.paste("Tag_no", "more");
         },
         full24},
        {"a box without a limit takes everything", "Name", "", [](F &f) { f.paste("Name", QString(300, 'z')); },
         QString(300, 'z')},
        {"multi-line: typing stops at the limit, Enter counts", "Notes", "",
         [](F &f) {
             f.type("Notes", QString(20, 'a'));
             // Enter adds one character here: 20 + 1 leaves room for 19 of the 30 letters that
             // follow.
             QTest::keyClick(f.form.at("Notes").widget(), Qt::Key_Return);
             f.type("Notes", QString(30, 'b'));
         },
         QString(20, 'a') + "\n" + QString(19, 'b')},
        {"multi-line: a paste is cut to the room left", "Notes", "line one",
         [](F &f) {
             f.caretToEnd("Notes");
             // The box holds 8 characters, so the paste is cut to its first 32, its leading line
             // break included.
             f.paste("Notes", "\nline two is long enough to overflow the box");
         },
         QString("line one\nline two is long enough to overflow the box").left(40)},
        {"multi-line: a value loaded past the limit takes no typing", "Notes", QString(50, 'm'),
         [](F &f) {
             // At 50 characters against a limit of 40, typing, Enter and pasting must each leave
             // the value as it is.
             f.caretToEnd("Notes");
             f.type("Notes", "xy");
             QTest::keyClick(f.form.at("Notes").widget(), Qt::Key_Return);
             f.paste("Notes", "pasted");
         },
         QString(50, 'm')},
        {"typing a whole text by script replaces within the limit", "Tag_no", over30,
         [](F &f) { f.form.at("Tag_no").typeText(QString(30, 'q')); }, QString(24, 'q')},
        {"typing an empty text by script empties the box", "Tag_no", over30,
         [](F &f) { f.form.at("Tag_no").typeText(""); }, ""},
        {"multi-line: typing a whole text by script", "Notes", "old",
         [](F &f) { f.form.at("Notes").typeText(QString(45, 'w')); }, QString(40, 'w')},
        {"multi-line: each \\r\\n of the value counts two towards the limit", "Notes", "one\r\ntwo",
         [](F &f) {
             f.caretToEnd("Notes");
             // "one\r\ntwo" counts as 8, leaving 32 places. Counting each break as one character
             // would let a 33rd letter in.
             f.type("Notes", QString(40, 'z'));
         },
         "one\r\ntwo" + QString(32, 'z')},
        {"multi-line: a line break that does not fit is not typed, a character still is", "Notes",
         QString(36, 'a') + "\r\nb",
         [](F &f) {
             f.caretToEnd("Notes");
             // The value stands at 36 + 2 + 1 = 39. Its breaks are \r\n, so Enter needs two places
             // and is refused, while "c" takes the last one and "d" is dropped.
             QTest::keyClick(f.form.at("Notes").widget(), Qt::Key_Return);
             f.type("Notes", "cd");
         },
         QString(36, 'a') + "\r\nbc"},
        {"multi-line: a pasted \\r\\n is one line break of the value", "Notes", "x\r\ny",
         [](F &f) {
             f.caretToEnd("Notes");
             f.paste("Notes", "\r\nthree");
         },
         "x\r\ny\r\nthree"},
        {"multi-line: an edited value keeps its own line breaks", "Notes", "one\r\ntwo",
         [](F &f) {
             f.caretToEnd("Notes");
             // Enter follows the breaks already in the value and adds \r\n, whereas in the box
             // that started empty above it adds a plain \n.
             QTest::keyClick(f.form.at("Notes").widget(), Qt::Key_Return);
             f.type("Notes", "three");
         },
         "one\r\ntwo\r\nthree"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        Control &box = form.at(test.control);
        // Replaces what the previous case left, since all cases share one form.
        box.setText(test.start);
        test.act(*this);
        EXPECT_EQ(box.text(), test.expected);
    }
}

TEST_F(FormsTextLimit, TheContextMenusPasteIsHeldToTheLimitToo)
{
    auto *box = qobject_cast<forms::TextBoxLine *>(form.at("Tag_no").widget());
    ASSERT_NE(box, nullptr);
    form.at("Tag_no").setText("P-10");
    caretToEnd("Tag_no");
    // Filled before the menu is made, because a paste entry disabled for want of clipboard text
    // would ignore trigger().
    QGuiApplication::clipboard()->setText(QString(30, 'c'));
    // The test owns the menu and never pops it up; triggering the action is enough.
    std::unique_ptr<QMenu> menu(box->createLimitedContextMenu());
    QAction *pasteAction = nullptr;
    // Finds the entry by the native shortcut at the end of its text, which does not depend on the
    // wording of the label.
    for (QAction *action : menu->actions())
        if (action->text().endsWith(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
            pasteAction = action;
    ASSERT_NE(pasteAction, nullptr);
    pasteAction->trigger();
    EXPECT_EQ(form.at("Tag_no").text(), "P-10" + QString(20, 'c'));
}

TEST_F(FormsTextLimit, EachCutEditIsOneChange)
{
    form.at("Tag_no").setText(QString(20, 'x'));
    caretToEnd("Tag_no");
    // Setting the start text may itself count as a change, so counting begins only here.
    form.events.clear();
    paste("Tag_no", "123456789");
    EXPECT_EQ(form.at("Tag_no").text(), QString(20, 'x') + "1234");
    // Four of the nine characters fit. The cut must happen before the text changes, since
    // inserting everything and then trimming would count twice.
    EXPECT_EQ(form.events.value("Tag_no.Change"), 1);
    // The counter is not cleared in between, so it staying at 1 shows that the refused key raised
    // nothing.
    type("Tag_no", "5"); // full: no change at all
    EXPECT_EQ(form.events.value("Tag_no.Change"), 1);
}

} // namespace
