// Message boxes, prompts and help through the answerer; the mouse pointer; the screen.
#include "forms/answerer.h"
#include "forms/form.h"
#include "forms/platform.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace forms;

// The answerer is shared by the whole program, so each test installs its own and leaves a fresh
// one behind; no queued answer or recorded call reaches the next test. The fixture keeps its own
// pointer to read back what was recorded.
class FormsPlatform : public ::testing::Test {
protected:
    void SetUp() override { setAnswerer(scripted); }
    void TearDown() override { setAnswerer(std::make_shared<ScriptedAnswerer>()); }
    std::shared_ptr<ScriptedAnswerer> scripted = std::make_shared<ScriptedAnswerer>();
};

struct BoxCase {
    const char *name;
    int style;
    const char *queued; // nullptr: nothing queued
    int result;
    // Expected to be true when no queued answer fitted the box and the default was given instead.
    bool unanswered;
};

// With nothing queued a box gets its cautious answer: OK where that is the only button, No for a
// yes/no question. Queued answers match without regard to case, as "no" shows.
TEST_F(FormsPlatform, MessageBoxesAreAnsweredAndRecorded)
{
    const BoxCase cases[] = {
        {"warning, nothing queued", vbExclamation, nullptr, vbOK, true},
        {"confirmation, nothing queued", vbYesNo | vbInformation, nullptr, vbNo, true},
        {"confirmation answered yes", vbYesNo | vbInformation, "Yes", vbYes, false},
        {"confirmation answered no", vbYesNo | vbInformation, "no", vbNo, false},
        {"critical answered OK", vbCritical, "OK", vbOK, false},
        {"OK box answered yes", vbOKOnly, "Yes", vbOK, true},
    };
    for (const BoxCase &test : cases) {
        SCOPED_TRACE(test.name);
        // Drops the previous case's record, so the single call checked below belongs to this case.
        scripted->clear();
        if (test.queued) scripted->queueMessageAnswer(test.queued);
        EXPECT_EQ(MsgBox("Text", test.style), test.result);
        ASSERT_EQ(scripted->calls().size(), 1);
        const ScriptedAnswerer::Call &call = scripted->calls().first();
        EXPECT_EQ(call.what, "message");
        EXPECT_EQ(call.data.value("style").toInt(), test.style);
        EXPECT_EQ(call.data.value("title").toString(), defaultTitle());
        EXPECT_EQ(call.data.value("unanswered").toBool(), test.unanswered);
        // A queued answer is used up even when it does not fit: the "Yes" given to the OK box is
        // gone, and the box still returns vbOK.
        EXPECT_EQ(scripted->pendingMessageAnswers(), 0);
    }
    EXPECT_EQ(defaultTitle(), "Component Dialogs");
    scripted->clear();
    MsgBox("Delete Stream Record?", 68, "Delete");
    EXPECT_EQ(scripted->callsJson().at(0).toObject().value("title").toString(), "Delete");
    EXPECT_EQ(scripted->callsJson().at(0).toObject().value("answer").toString(), "No");
}

TEST_F(FormsPlatform, PromptsAndHelpGoThroughTheAnswerer)
{
    // The callback stands for opening the real window. The scripted answerer must answer without
    // calling it, whether or not an answer is queued.
    bool ranWindow = false;
    auto window = [&] {
        ranWindow = true;
        return QJsonObject{};
    };
    // A prompt with nothing queued counts as cancelled.
    EXPECT_TRUE(answerer().prompt("tag-number", QJsonObject{{"tagno", "P-1"}}, window).value("cancel").toBool());
    scripted->queuePromptAnswer(QJsonObject{{"tagno", "P-2"}});
    EXPECT_EQ(answerer().prompt("tag-number", {}, window).value("tagno").toString(), "P-2");
    EXPECT_FALSE(ranWindow);
    Form dialog("frmHelpAsker", FormDef{"Asker", 3000, 2000}, {});
    // The form has to be loaded for hWnd() to give a handle other than 0, which the help record
    // then turns into the form's name.
    dialog.load();
    HtmlHelp(dialog.hWnd(), "C:\\Shared\\Help\\dovcom.chm", HH_HELP_CONTEXT, 1016);
    HtmlHelp(1, "C:\\Shared\\Help\\dovcom.chm", HH_DISPLAY_TOPIC, 0);
    const QJsonArray calls = scripted->callsJson();
    // Two prompts and two help calls, in the order they were made; the checks below index into
    // this list.
    ASSERT_EQ(calls.size(), 4);
    EXPECT_TRUE(calls.at(0).toObject().value("unanswered").toBool());
    EXPECT_EQ(calls.at(0).toObject().value("request").toObject().value("tagno").toString(), "P-1");
    // For an answered prompt the key is left out, not set to false.
    EXPECT_FALSE(calls.at(1).toObject().contains("unanswered"));
    const QJsonObject help = calls.at(2).toObject();
    EXPECT_EQ(help.value("what").toString(), "help");
    EXPECT_EQ(help.value("path").toString(), "C:\\Shared\\Help\\dovcom.chm");
    EXPECT_EQ(help.value("command").toInt(), 15);
    EXPECT_EQ(help.value("context").toInt(), 1016);
    EXPECT_EQ(help.value("window").toString(), "frmHelpAsker");
    // A handle that is no form's window is never followed.
    EXPECT_EQ(calls.at(3).toObject().value("window").toString(), "");
    EXPECT_EQ(calls.at(3).toObject().value("command").toInt(), 0);
}

TEST_F(FormsPlatform, HourglassIsBalanced)
{
    // Qt keeps override cursors on an application-wide stack, so the test is only meaningful if
    // that stack starts empty.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    setMousePointer(11);
    // Setting the hourglass twice must push only one cursor, because the single reset below has to
    // bring the normal one back.
    setMousePointer(11);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(mousePointer(), 11);
    setMousePointer(0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // A reset with no hourglass set must change nothing.
    setMousePointer(0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FormsPlatform, ScreenSizeInTwips)
{
    const QSize pixels = QGuiApplication::primaryScreen()->geometry().size();
    // 15 twips to a pixel, from 1440 twips to the inch at 96 pixels to the inch: a width of 1920
    // pixels gives 28800.
    EXPECT_EQ(screenWidthTwips(), pixels.width() * 15);
    EXPECT_EQ(screenHeightTwips(), pixels.height() * 15);
}

struct InteractiveCase {
    const char *name;
    int style;
    QMessageBox::StandardButton click;
    QMessageBox::Icon icon;
    int result;
};

TEST(FormsInteractive, MessageBoxShowsTheStyleAndReturnsTheButtonClicked)
{
    const InteractiveCase cases[] = {
        {"confirmation, yes", vbYesNo | vbInformation, QMessageBox::Yes, QMessageBox::Information, vbYes},
        {"confirmation, no", vbYesNo | vbInformation, QMessageBox::No, QMessageBox::Information, vbNo},
        {"warning", vbExclamation, QMessageBox::Ok, QMessageBox::Warning, vbOK},
        {"critical", vbCritical, QMessageBox::Ok, QMessageBox::Critical, vbOK},
    };
    InteractiveAnswerer interactive;
    for (const InteractiveCase &test : cases) {
        SCOPED_TRACE(test.name);
        // These are filled in while the box is open, since it can no longer be asked once
        // messageBox() has returned. NoIcon and 0 are values that no case expects.
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        // messageBox() blocks until a button is clicked, so the timer is started first and fires
        // inside the box's own event loop, where the box is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            icon = box->icon();
            buttons = int(box->buttons().size());
            box->button(test.click)->click();
        });
        // The empty title makes the box fall back to defaultTitle().
        EXPECT_EQ(interactive.messageBox("Text", test.style, QString()), test.result);
        EXPECT_EQ(title, defaultTitle());
        EXPECT_EQ(icon, test.icon);
        // The low three bits of the style choose the buttons, and the mask strips the icon bits:
        // vbYesNo | vbInformation leaves vbYesNo and so two buttons, while vbCritical leaves one.
        EXPECT_EQ(buttons, (test.style & 7) == vbYesNo ? 2 : 1);
    }
}

// A value from the project that looks like markup is shown as it is.
TEST(FormsInteractive, MessageBoxTextIsNeverMarkup)
{
    InteractiveAnswerer interactive;
    QString shown;
    // Starts as AutoText, under which Qt would render the tags, so PlainText below can only have
    // come from the box.
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    interactive.messageBox(QStringLiteral("Unknown location for doc_id: <b>D1</b> (<i>x</i>)"), vbExclamation,
                           QString());
    EXPECT_EQ(shown, QStringLiteral("Unknown location for doc_id: <b>D1</b> (<i>x</i>)"));
    EXPECT_EQ(format, Qt::PlainText);
}

} // namespace
