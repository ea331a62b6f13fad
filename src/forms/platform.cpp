// Message boxes, the screen, the mouse pointer, keystrokes, the button's left-button hook and help.
#include "forms/platform.h"

#include "automation/resume.h"
#include "forms/answerer.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/formimpl.h"
#include "forms/units.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace forms {

namespace {

QString &titleSetting()
{
    static QString title = QStringLiteral("Component Dialogs");
    return title;
}

int &pointerSetting()
{
    static int pointer = 0;
    return pointer;
}

// Calls the hook when the left button goes down on the button, before the button sees it.
class LeftButtonFilter : public QObject {
public:
    LeftButtonFilter(std::function<void()> hook, QObject *parent) : QObject(parent), hook_(std::move(hook)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt hands a disabled button its mouse events too; a disabled window gets none.
        const auto *button = qobject_cast<QWidget *>(watched);
        if (button && !button->isEnabled()) return false;
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
            && hook_) {
            // The hook runs with its automation errors ignored, and the button still gets its press. Any other
            // error is a fault: it is shown, as a handler's would be, since it must not unwind through Qt.
            runGuarded([this] { automation::step(hook_); });
        }
        return false;
    }

private:
    std::function<void()> hook_;
};

// Calls the hook for Space and Enter on the focused button, in place of the button's own press.
class KeyActivationFilter : public QObject {
public:
    KeyActivationFilter(std::function<void()> hook, QObject *parent) : QObject(parent), hook_(std::move(hook)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool activates =
            key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const auto *button = qobject_cast<QWidget *>(watched);
        if (!activates || (key->modifiers() & ~Qt::KeypadModifier) || !button || !button->isEnabled() || !hook_)
            return false;
        // Held down, the key repeats: one edit per press.
        if (!key->isAutoRepeat()) runGuarded([this] { automation::step(hook_); });
        return true;
    }

private:
    std::function<void()> hook_;
};

QWidget *keyTarget()
{
    if (QWidget *focus = QApplication::focusWidget()) return focus;
    QWidget *window = nullptr;
    if (Form *modal = Form::activeModal()) window = modal->window();
    if (!window) window = QApplication::activeWindow();
    if (!window) return nullptr;
    return window->focusWidget() ? window->focusWidget() : window;
}

void sendKey(int key, const QString &text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QPointer<QWidget> target = keyTarget();
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    // The press may have moved the focus; the release goes where the press went, as long as it lives.
    if (!target) return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

int namedKey(const QString &name)
{
    static const QHash<QString, int> keys{
        {QStringLiteral("TAB"), Qt::Key_Tab},
        {QStringLiteral("ENTER"), Qt::Key_Return},
        {QStringLiteral("ESC"), Qt::Key_Escape},
        {QStringLiteral("ESCAPE"), Qt::Key_Escape},
        {QStringLiteral("BACKSPACE"), Qt::Key_Backspace},
        {QStringLiteral("BS"), Qt::Key_Backspace},
        {QStringLiteral("DELETE"), Qt::Key_Delete},
        {QStringLiteral("DEL"), Qt::Key_Delete},
        {QStringLiteral("UP"), Qt::Key_Up},
        {QStringLiteral("DOWN"), Qt::Key_Down},
        {QStringLiteral("LEFT"), Qt::Key_Left},
        {QStringLiteral("RIGHT"), Qt::Key_Right},
        {QStringLiteral("HOME"), Qt::Key_Home},
        {QStringLiteral("END"), Qt::Key_End},
    };
    const QString upper = name.toUpper();
    if (keys.contains(upper)) return keys.value(upper);
    if (upper.size() >= 2 && upper.front() == QLatin1Char('F')) {
        bool ok = false;
        const int number = upper.mid(1).toInt(&ok);
        if (ok && number >= 1 && number <= 12) return Qt::Key_F1 + number - 1;
    }
    return 0;
}

} // namespace

QString defaultTitle() { return titleSetting(); }
void setDefaultTitle(const QString &title) { titleSetting() = title; }

int MsgBox(const QString &text, int style, const QString &title)
{
    return answerer().messageBox(text, style, title.isEmpty() ? defaultTitle() : title);
}

static QSize screenPixels()
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) return screen->geometry().size();
    return QSize(1024, 768);
}

int screenWidthTwips() { return pixelsToTwips(screenPixels().width()); }
int screenHeightTwips() { return pixelsToTwips(screenPixels().height()); }

void setMousePointer(int pointer)
{
    int &current = pointerSetting();
    if (pointer == current) return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (pointer) {
    case 11: shape = Qt::WaitCursor; break;
    case 13: shape = Qt::BusyCursor; break;
    case 3: shape = Qt::IBeamCursor; break;
    case 99: shape = Qt::ArrowCursor; break;
    default: shape = Qt::ArrowCursor; break;
    }
    // At most one override cursor of ours at any time.
    if (pointer == 0)
        QGuiApplication::restoreOverrideCursor();
    else if (current == 0)
        QGuiApplication::setOverrideCursor(QCursor(shape));
    else
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    current = pointer;
}

int mousePointer() { return pointerSetting(); }

void SendKeys(const QString &keys)
{
    for (int i = 0; i < keys.size(); ++i) {
        const QChar ch = keys.at(i);
        if (ch == QLatin1Char('{')) {
            const int close = keys.indexOf(QLatin1Char('}'), i + 2);
            if (close > i) {
                const QString name = keys.mid(i + 1, close - i - 1);
                if (const int key = namedKey(name)) {
                    sendKey(key, key == Qt::Key_Tab ? QStringLiteral("\t") : QString());
                } else if (name.size() == 1) {
                    sendKey(0, name); // a braced special character such as {+}
                }
                i = close;
                continue;
            }
        }
        if (ch == QLatin1Char('~')) {
            sendKey(Qt::Key_Return, QStringLiteral("\r"));
            continue;
        }
        // Printable ASCII keys are their upper-case codes.
        const int key = ch.unicode() < 128 ? ch.toUpper().unicode() : 0;
        sendKey(key, QString(ch));
    }
}

void installLeftButtonFilter(Control &button, std::function<void()> onLeftButtonDown)
{
    QWidget *widget = button.widget();
    if (!widget) return;
    widget->installEventFilter(new LeftButtonFilter(std::move(onLeftButtonDown), widget));
}

void installKeyActivation(Control &button, std::function<void()> onActivate)
{
    QWidget *widget = button.widget();
    if (!widget) return;
    widget->installEventFilter(new KeyActivationFilter(std::move(onActivate), widget));
}

void HtmlHelp(quintptr window, const QString &path, int command, int context)
{
    // The handle is only compared, never dereferenced: a stale one finds no window.
    QWidget *asking = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (reinterpret_cast<quintptr>(w) == window) asking = w;
    answerer().help(asking, path, command, context);
}

} // namespace forms
