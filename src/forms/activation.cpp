#include "forms/activation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace forms {

namespace {

// Sees the window come free of a window it opened; by then the window system may have handed the
// focus to nobody (X without a window manager does), so it asks for it back.
class ActivationKeeper : public QObject {
public:
    // Not the window's child: the window's children are its controls, in the order they stack.
    explicit ActivationKeeper(QWidget *window) : window_(window)
    {
        window->setProperty(Marker, true);
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, &QObject::deleteLater);
    }

    static constexpr const char *Marker = "keepsActiveWhileModal";

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::WindowUnblocked)
            // Queued: the window that closed is still in the modal stack while it hides.
            QTimer::singleShot(0, this, [this] {
                if (window_ && window_->isVisible() && !window_->isActiveWindow()
                    && QApplication::activeModalWidget() == window_)
                    window_->activateWindow();
            });
        return false;
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

void keepActiveWhileModal(QWidget *window)
{
    if (!window || window->property(ActivationKeeper::Marker).toBool()) return;
    new ActivationKeeper(window);
}

} // namespace forms
