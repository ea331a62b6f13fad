#pragma once
// A modal dialog keeps the keyboard after a window it opened (a message, a host prompt) closes.
class QWidget;

namespace forms {

// While `window` is the modal window in front and a window it opened (a message, a host prompt)
// closes, it is made the active window again if it is not: the window system may hand the focus to
// nobody then (X without a window manager does), and the keys would reach nothing.
void keepActiveWhileModal(QWidget *window);

} // namespace forms
