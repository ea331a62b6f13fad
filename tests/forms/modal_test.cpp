// The modal display: Enter and Esc, the close box unloading the form, nested modal forms.
#include "testform.h"

#include "automation/error.h"
#include "forms/answerer.h"
#include "forms/platform.h"
#include "forms/units.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace formstest;

namespace {

// Runs the step once the form is up in its modal loop.
void whenShown(Form &form, std::function<void()> step)
{
    // The slot has to disconnect its own connection, whose handle exists only after connect() has
    // returned. The shared pointer lets the slot see the handle stored then.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&form, &Form::modalShown, &form, [connection, step](Form *) {
        // One call serves one display: a form that is shown again needs another whenShown().
        QObject::disconnect(*connection);
        // The zero timer puts the step off until the event loop next runs, so it works inside the
        // modal loop and not in the middle of the signal.
        QTimer::singleShot(0, step);
    });
}

struct KeyCase {
    const char *name;
    const char *focus;
    Qt::Key key;
    const char *pressed; // the button whose Click ran
};

TEST(FormsModal, EnterAndEscPressTheDefaultAndCancelButtonsFromAnyField)
{
    const KeyCase cases[] = {
        {"enter in a text box", "Name", Qt::Key_Return, "btnOk"},
        {"keypad enter in a text box", "Tag_no", Qt::Key_Enter, "btnOk"},
        {"enter in a list box", "lbItems", Qt::Key_Return, "btnOk"},
        {"enter in a combo box", "cmbKind", Qt::Key_Return, "btnOk"},
        {"esc in a text box", "Name", Qt::Key_Escape, "btnCancel"},
        {"esc in a choice list", "cmbChoice", Qt::Key_Escape, "btnCancel"},
        {"enter on a focused button", "btnCancel", Qt::Key_Return, "btnCancel"},
    };
    for (const KeyCase &test : cases) {
        SCOPED_TRACE(test.name);
        TestForm form;
        form.load();
        Control &target = form.at(test.focus);
        // A control on a later tab page cannot take the focus until its page is in front.
        if (target.containerTab() > 0) form.at("MainTab").setTab(target.containerTab());
        whenShown(form, [&] {
            target.setFocus();
            // keyClick() sends the key to exactly the widget it is given, without following a
            // focus proxy as real typing would, so the proxy is picked here.
            QTest::keyClick(target.widget()->focusProxy() ? target.widget()->focusProxy() : target.widget(), test.key);
        });
        form.showModal();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.events.value(QString(test.pressed) + ".Click"), 1);
        // The sum shows that the other button stayed quiet, for instance that Enter on btnCancel
        // did not press the default button too.
        EXPECT_EQ(form.events.value("btnOk.Click") + form.events.value("btnCancel.Click"), 1);
    }
}

TEST(FormsModal, EnterInAMultiLineBoxInsertsANewline)
{
    TestForm form;
    form.load();
    Control &notes = form.at("Notes");
    notes.setText("a");
    whenShown(form, [&] {
        notes.setFocus();
        // The caret goes behind the "a", so Return and "b" give "a\nb" and not a newline in front.
        notes.setSelStart(1);
        QTest::keyClick(notes.widget(), Qt::Key_Return);
        QTest::keyClicks(notes.widget(), "b");
        // Esc is still the Cancel button's in a multi-line box, and here it also ends the modal
        // display so that showModal() returns.
        QTest::keyClick(notes.widget(), Qt::Key_Escape);
    });
    form.showModal();
    EXPECT_EQ(notes.text(), "a\nb");
    EXPECT_EQ(form.events.value("btnOk.Click"), 0);
    EXPECT_EQ(form.events.value("btnCancel.Click"), 1);
}

TEST(FormsModal, CloseBoxUnloadsTheFormAndEndsTheModalDisplay)
{
    TestForm form;
    form.load();
    // These pointers turn null when their objects are deleted, which is how the test tells
    // destroyed from merely hidden.
    QPointer<Control> name = form.control("Name");
    QPointer<QDialog> window = form.window();
    bool modalWhileUp = false;
    whenShown(form, [&] {
        // Taken while the modal loop runs, since after showModal() returns the form is no longer
        // modal.
        modalWhileUp = Form::activeModal() == &form && form.isModal();
        window->close();
    });
    form.showModal();
    EXPECT_TRUE(modalWhileUp);
    EXPECT_EQ(form.unloads, 1);
    EXPECT_EQ(form.controlsSeenAtUnload, int(form.table().size())); // Form_Unload still saw them
    EXPECT_FALSE(form.isLoaded());
    EXPECT_TRUE(form.controls().isEmpty());
    EXPECT_TRUE(name.isNull());
    // A member of the form object itself outlives the unload; only the window and its controls go.
    EXPECT_EQ(form.keep, "kept");
    EXPECT_EQ(Form::activeModal(), nullptr);
    EXPECT_EQ(form.events.value("btnCancel.Click"), 0);
    // The controls must be gone already, but the window is looked at only after the pending events
    // have run, which is when a deferred deletion takes place.
    flushEvents();
    EXPECT_TRUE(window.isNull());

    // The dialog object shows again with a fresh window.
    whenShown(form, [&] { QTest::keyClick(form.window(), Qt::Key_Escape); });
    form.showModal();
    // showModal() loaded the unloaded form again by itself. Esc then only hides it, so it stays
    // loaded until the explicit unload.
    EXPECT_EQ(form.loads, 2);
    EXPECT_TRUE(form.isLoaded());
    form.unload();
}

TEST(FormsModal, UnloadFromAHandlerEndsTheModalDisplay)
{
    TestForm form;
    // Handlers belong to the form and not to a control, so this one can be set before the load. It
    // destroys the button whose click is still being handled.
    form.on("btnHelp", Event::Click, [&] { form.unload(); });
    whenShown(form, [&] { QTest::mouseClick(form.at("btnHelp").widget(), Qt::LeftButton); });
    form.showModal();
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(form.unloads, 1);
    flushEvents();
}

TEST(FormsModal, NestedModalFormsStack)
{
    TestForm outer, inner;
    QList<Form *> seen;
    whenShown(outer, [&] {
        whenShown(inner, [&] {
            seen = Form::modalStack();
            inner.hide();
        });
        inner.showModal();
        // The inner showModal() runs inside a step of the outer loop and returns once the inner
        // form is hidden, which makes the outer form the active one again.
        EXPECT_EQ(Form::activeModal(), &outer);
        outer.hide();
    });
    outer.showModal();
    EXPECT_EQ(seen, (QList<Form *>{&outer, &inner}));
    EXPECT_TRUE(Form::modalStack().isEmpty());
    EXPECT_TRUE(outer.isLoaded()); // hiding keeps the window loaded
    outer.unload();
    inner.unload();
}

// A prompt the modal form opened closes and the window system makes no window active (X without a
// window manager does that): the form is made active again, or the keys a person types reach nothing.
TEST(FormsModal, AModalFormIsActiveAgainWhenAPromptItOpenedCloses)
{
    TestForm form;
    bool prompted = false;
    bool activeAfter = false;
    whenShown(form, [&] {
        QDialog prompt(form.window());
        // The timer has to be set before exec(), which blocks until the prompt closes.
        QTimer::singleShot(0, &prompt, [&] {
            prompted = prompt.isVisible();
            prompt.reject();
            // The window system hands the focus to nobody as the prompt goes.
            QApplication::setActiveWindow(nullptr);
        });
        prompt.exec();
        // Gives the form time to take the activation back through the event loop; the result is
        // read before hide() would make it meaningless.
        QTest::qWait(50);
        activeAfter = form.window()->isActiveWindow();
        form.hide();
    });
    form.showModal();
    EXPECT_TRUE(prompted);
    EXPECT_TRUE(activeAfter);
    form.unload();
}

TEST(FormsModal, AFormLoadedOverAModalFormOpensCentredOverIt)
{
    TestForm outer;
    outer.move(1500, 1200);
    Form inner("frmSmall", FormDef{"Small", 3000, 2000}, {});
    Form alone("frmAlone", FormDef{"Alone", 3000, 2000}, {});
    whenShown(outer, [&] {
        // Loaded while the outer form is still modal, as the position is settled at load. The form
        // named alone is loaded after the display has ended and so takes the screen.
        inner.load();
        outer.hide();
    });
    outer.showModal();
    alone.load();
    // In twips: 1500 + 3405 / 2 gives 3202 for the left edge and 1200 + 3175 / 2 gives 2787 for
    // the top, both halves rounded down.
    EXPECT_EQ(QPoint(inner.left(), inner.top()), QPoint(1500 + (6405 - 3000) / 2, 1200 + (5175 - 2000) / 2));
    EXPECT_EQ(inner.window()->pos(), QPoint(twipsToPixels(inner.left()), twipsToPixels(inner.top())));
    // With no modal form up, the screen.
    EXPECT_EQ(QPoint(alone.left(), alone.top()),
              QPoint((screenWidthTwips() - 3000) / 2, (screenHeightTwips() - 2000) / 2));
    outer.unload();
}

// A dialog whose unload handler fails.
class FailingUnloadForm : public TestForm {
protected:
    void Form_Unload() override
    {
        // The base handler runs first so that the unload is counted before the error is thrown.
        TestForm::Form_Unload();
        throw automation::AutomationError(5, "Invalid procedure call or argument");
    }
};

TEST(FormsModal, AFailingUnloadHandlerStillUnloads)
{
    auto scripted = std::make_shared<ScriptedAnswerer>();
    // The scripted answerer records the message instead of waiting for a person. It is set for the
    // whole program, so a fresh one replaces it at the end of the test.
    setAnswerer(scripted);
    FailingUnloadForm form;
    form.load();
    EXPECT_THROW(form.unload(), automation::AutomationError); // code that unloads hears of it
    EXPECT_FALSE(form.isLoaded());
    EXPECT_TRUE(form.controls().isEmpty());

    // Through the close box the person is told, and the modal display still ends.
    whenShown(form, [&] { form.window()->close(); });
    form.showModal();
    EXPECT_FALSE(form.isLoaded());
    // One unload from code and one through the close box. Only the second may produce a message,
    // hence the single recorded call below.
    EXPECT_EQ(form.unloads, 2);
    ASSERT_EQ(scripted->calls().size(), 1);
    EXPECT_EQ(scripted->calls().first().data.value("style").toInt(), vbCritical);
    flushEvents();
    setAnswerer(std::make_shared<ScriptedAnswerer>());
}

// A dialog whose load handler fails.
class FailingLoadForm : public TestForm {
protected:
    void Form_Load() override
    {
        TestForm::Form_Load();
        throw automation::AutomationError(5, "Invalid procedure call or argument");
    }
};

TEST(FormsModal, AFailingLoadHandlerLeavesNoWindowAndRunsNoUnload)
{
    FailingLoadForm form;
    EXPECT_THROW(form.load(), automation::AutomationError);
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(form.window(), nullptr);
    EXPECT_TRUE(form.controls().isEmpty());
    // The load never completed, so there is nothing for the unload handler to undo and it must not
    // run.
    EXPECT_EQ(form.unloads, 0);
    // No step is set up to end a display: the error has to come out before the modal loop starts.
    EXPECT_THROW(form.showModal(), automation::AutomationError); // never shown, never left hanging
    EXPECT_FALSE(form.isLoaded());
    flushEvents();
}

TEST(FormsModal, ModalFormHasAFixedBorderAndAHandle)
{
    TestForm form;
    EXPECT_EQ(form.hWnd(), 0u);
    form.load();
    EXPECT_NE(form.hWnd(), 0u);
    // Asking twice must give the same handle.
    EXPECT_EQ(form.hWnd(), form.hWnd());
    const Qt::WindowFlags flags = form.window()->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // Equal minimum and maximum sizes are what keeps the person from resizing the window.
    EXPECT_EQ(form.window()->minimumSize(), form.window()->maximumSize());
}

} // namespace
