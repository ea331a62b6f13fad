#pragma once
// The few platform calls outside the forms: message boxes, screen, mouse pointer, keystrokes, help.
// The ones a person answers go through the current Answerer.
#include <ComponentDialogs/componentdialogs_export.h>

#include <QString>
#include <functional>

namespace forms {

class Control;

enum MsgStyle : int {
    vbOKOnly = 0,
    vbYesNo = 4,
    vbCritical = 16,
    vbExclamation = 48,
    vbInformation = 64,
};
enum MsgResult : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

// The title a message box gets when none is given.
COMPONENTDIALOGS_EXPORT QString defaultTitle();
COMPONENTDIALOGS_EXPORT void setDefaultTitle(const QString &title);

// Shows a message box with a style number (0, 4, 16, 48, 64, combined); returns vbOK, vbYes or vbNo.
COMPONENTDIALOGS_EXPORT int MsgBox(const QString &text, int style = vbOKOnly, const QString &title = QString());

COMPONENTDIALOGS_EXPORT int screenWidthTwips();
COMPONENTDIALOGS_EXPORT int screenHeightTwips();

// 11 hourglass, 0 default.
COMPONENTDIALOGS_EXPORT void setMousePointer(int pointer);
COMPONENTDIALOGS_EXPORT int mousePointer();

// Sends "{TAB}" or "{F2}" (or plain characters) to the focused window.
COMPONENTDIALOGS_EXPORT void SendKeys(const QString &keys);

// Calls onLeftButtonDown whenever the left mouse button goes down on the button; the button then
// handles the event as usual. Keyboard activation does not call it.
COMPONENTDIALOGS_EXPORT void installLeftButtonFilter(Control &button, std::function<void()> onLeftButtonDown);
// Calls onActivate when Space or Enter is pressed on the focused button, instead of the button's own
// press (Enter then does not reach the default button). Its automation errors are ignored.
COMPONENTDIALOGS_EXPORT void installKeyActivation(Control &button, std::function<void()> onActivate);

// Help commands.
constexpr int HH_DISPLAY_TOPIC = 0;
constexpr int HH_HELP_CONTEXT = 15;
// window is a form's hWnd(); the answerer gets that form's window (nullptr for any other value).
COMPONENTDIALOGS_EXPORT void HtmlHelp(quintptr window, const QString &path, int command, int context);

} // namespace forms
