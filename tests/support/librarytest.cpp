/*
 * Plays the person at modal dialogs from inside their own event loops, and gives each test a fresh
 * library. A modal dialog blocks the test's call, so a Person must exist before that call: its
 * timer ticks inside the dialog's loop, finds the active form and runs the next scripted action on
 * it. Those actions work through the mouse and key helpers. The fixture resets the library's
 * state, registers the host and installs a scripted answerer before it creates the public object;
 * the message boxes are later read back from that answerer.
 */
#include "librarytest.h"

#include "binding/protocol.h"
#include "core/state.h"
#include "forms/control.h"
#include "hostkit/register.h"
#include "hostkit/variables.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace librarytest {

// ---- the person at the screen

struct Person::Impl {
    QList<Action> actions;
    // Index of the action for the next display; it must equal the list's length when the Person is
    // destroyed.
    int next = 0;
    int displays = 0;
    QPointer<QDialog> actedOn; // the window of the display acted on (every load makes a new one)
    int waitingTicks = 0;
    QTimer timer;

    void tick();
    static void closeBox(forms::Form &form)
    {
        if (form.window()) form.window()->close();
    }
};

// Paint on the offscreen platform comes within a few event-loop rounds; this many rounds without it means
// the dialog would never be acted on, and the test would hang.
constexpr int PaintRounds = 20000;

void Person::Impl::tick()
{
    forms::Form *form = forms::Form::activeModal();
    // The window is compared, not the form: a form loaded again has a new window and counts as a
    // new display.
    if (!form || !form->isVisible() || form->window() == actedOn) return;

    auto *protocol = dynamic_cast<ZodeUtil::DialogProtocol *>(form);
    // Counts only while the dialog is unpainted. At one tick per millisecond the limit takes about
    // 20 seconds; then the failure is reported and the action runs all the same. A form without
    // the protocol is acted on as soon as it is visible.
    if (protocol && !protocol->FocusUpdated && ++waitingTicks < PaintRounds) return;
    if (protocol && !protocol->FocusUpdated)
        ADD_FAILURE() << "the dialog " << form->name().toStdString() << " was never painted";
    waitingTicks = 0;

    actedOn = form->window();
    if (next >= actions.size()) {
        ADD_FAILURE() << "unexpected display of " << form->name().toStdString();
        // Closing it lets the blocked call return, so the test fails instead of hanging.
        closeBox(*form);
        return;
    }
    ++displays;
    actions[next++](*form);
    if (form->isLoaded() && form->isVisible() && forms::Form::activeModal() == form) {
        ADD_FAILURE() << "the action left " << form->name().toStdString() << " open; closing it";
        closeBox(*form);
    }
}

Person::Person(QList<Action> actions) : d(std::make_unique<Impl>())
{
    d->actions = std::move(actions);
    d->timer.setInterval(1);
    // The raw pointer lasts as long as the connection, since the timer is a member of the Impl it
    // points to.
    QObject::connect(&d->timer, &QTimer::timeout, [impl = d.get()] { impl->tick(); });
    d->timer.start();
}

Person::~Person()
{
    d->timer.stop();
    EXPECT_EQ(d->next, d->actions.size()) << "not every scripted display happened";
}

int Person::displays() const { return d->displays; }

static QWidget *widgetOf(forms::Form &form, const QString &name)
{
    forms::Control &control = form.at(name);
    // A control on a tab that is not in front cannot be reached; a person brings its tab forward first.
    if (control.containerTab() >= 0 && control.container()) control.container()->setTab(control.containerTab());
    return control.widget();
}

void click(forms::Form &form, const QString &controlName)
{
    QTest::mouseClick(widgetOf(form, controlName), Qt::LeftButton);
}

// Replaces the whole text: select all, delete, then one key click per character. An empty text
// just clears the field.
void typeInto(forms::Form &form, const QString &controlName, const QString &text)
{
    QWidget *w = widgetOf(form, controlName);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, text);
}

void pressKey(forms::Form &form, const QString &controlName, Qt::Key key)
{
    QWidget *w = widgetOf(form, controlName);
    // The key is sent straight to the widget, which does not give it the focus.
    w->setFocus();
    QTest::keyClick(w, key);
}

void chooseRow(forms::Form &form, const QString &listName, int row)
{
    QWidget *w = widgetOf(form, listName);
    auto *view = qobject_cast<QAbstractItemView *>(w);
    // The named widget may only contain the view, so its children are searched too.
    if (!view) view = w->findChild<QAbstractItemView *>();
    ASSERT_NE(view, nullptr) << listName.toStdString() << " is no list";
    const QModelIndex index = view->model()->index(row, 0);
    ASSERT_TRUE(index.isValid()) << listName.toStdString() << " has no row " << row;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// ---- the fixture

void LibraryTest::SetUp()
{
    QString error;
    ASSERT_FALSE(sampleProjectHome(&error).isEmpty()) << "no sample project: " << error.toStdString();
    ZodeUtil::resetState();
    // Virtual, so a derived test can register other components; TearDown puts the standard ones
    // back.
    registerHost();
    answerer_ = std::make_shared<forms::ScriptedAnswerer>();
    forms::setAnswerer(answerer_);
    dialogs_ = std::make_unique<ComponentDialogs>();
}

void LibraryTest::registerHost() { hostkit::registerComponents(); }

void LibraryTest::TearDown()
{
    dialogs_.reset();
    ZodeUtil::resetState();
    hostkit::registerComponents();
    forms::setAnswerer(std::make_shared<forms::ScriptedAnswerer>());
}

QStringList LibraryTest::messages() const
{
    QStringList shown;
    for (const auto &call : answerer_->calls()) {
        if (call.what != QLatin1String("message")) continue;
        // Title and text go in with one call, so a "%3" inside a title stays as it is.
        shown << QStringLiteral("%1|%2|%3")
                     .arg(call.data.value(QLatin1String("style")).toInt())
                     .arg(call.data.value(QLatin1String("title")).toString(),
                          call.data.value(QLatin1String("text")).toString());
    }
    return shown;
}

} // namespace librarytest
