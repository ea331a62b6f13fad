/*
 * Opens a modal dialog, lets it paint, closes it and returns the times, once for the library's
 * dialog and once for its twin. Both openers block in a nested event loop, so the work between
 * paint and close sits in a callback handed to FirstPaintCloser, which must exist before that loop
 * starts. The callback's click, accept or reject ends the loop; control then returns to the
 * opener, which flushes deferred deletions before it reads the clock.
 */
#include "display.h"
#include "projectreads.h"

#include "entry/componentdialogs.h"
#include "forms/control.h"
#include "forms/form.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

namespace bench {

namespace {

double msSince(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e6; }

void clickButton(forms::Form &form, const QString &name)
{
    auto *button = qobject_cast<QAbstractButton *>(form.at(name).widget());
    if (!button) qFatal("%s has no button %s", qPrintable(form.name()), qPrintable(name));
    button->click();
}

} // namespace

FirstPaintCloser::FirstPaintCloser(std::function<void(QWidget *)> close) : close_(std::move(close))
{
    // The filter sits on the application because the library's dialog does not exist yet when the
    // closer is made.
    QCoreApplication::instance()->installEventFilter(this);
    // A display that never paints would hang the run: say so instead.
    QTimer::singleShot(30000, this, [this] {
        if (!painted_) qFatal("no dialog was painted within 30 s");
    });
}

FirstPaintCloser::~FirstPaintCloser() { QCoreApplication::instance()->removeEventFilter(this); }

bool FirstPaintCloser::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false lets the paint go on to the dialog. The filter sees the event before the
    // window does, so closing right here would come ahead of the painting.
    if (painted_ || event->type() != QEvent::Paint) return false;
    auto *window = qobject_cast<QDialog *>(watched);
    if (!window || !window->isWindow()) return false;
    painted_ = true;
    // The dialog may be destroyed before the second timer fires; the pointer is then null and the
    // close is skipped.
    QPointer<QDialog> target(window);
    QTimer::singleShot(0, this, [this, target] {
        QTimer::singleShot(0, this, [this, target] {
            if (target) close_(target);
        });
    });
    return false;
}

void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

LibraryAction libraryTab(const QString &caption)
{
    return [caption](forms::Form &form) {
        forms::Control &tabs = form.at(QStringLiteral("MainTab"));
        // The loop runs on after a match, so of two tabs with the same caption the last wins; with
        // no match the current tab stays.
        for (int t = 0; t < tabs.tabs(); ++t)
            if (tabs.tabCaption(t) == caption) tabs.setTab(t);
        // Unlike update(), repaint() draws at once, so the cost falls inside the measured display.
        form.window()->repaint();
    };
}

TwinAction twinTab(const QString &caption)
{
    return [caption](QDialog &window) {
        for (QTabWidget *tabs : window.findChildren<QTabWidget *>())
            for (int t = 0; t < tabs->count(); ++t)
                if (tabs->tabText(t) == caption) tabs->setCurrentIndex(t);
        window.repaint();
    };
}

LibraryDisplay openLibrary(ComponentDialogs &dialogs, const QString &tagType, host::VariablesPtr list, Close close,
                           bool capture, const LibraryAction &action)
{
    LibraryDisplay display;
    FirstPaintCloser closer([&](QWidget *) {
        forms::Form *form = forms::Form::activeModal();
        if (!form) qFatal("the painted dialog is not the library's modal form");
        if (action) action(*form);
        if (capture) {
            display.content = captureContent(*form);
            display.image = form->window()->grab().toImage();
        }
        QElapsedTimer clickTime;
        clickTime.start();
        clickButton(*form, close == Close::Ok ? QStringLiteral("btnOk") : QStringLiteral("btnCancel"));
        display.closeMs = msSince(clickTime);
    });
    QString type = tagType;
    // The callback runs inside EditByTagType, so ms also includes the action and, when capture is
    // set, the content and image grabs; closeMs leaves both out.
    QElapsedTimer timer;
    timer.start();
    display.result = dialogs.EditByTagType(type, list);
    flushDeletions();
    display.ms = msSince(timer);
    if (!closer.painted()) qFatal("the %s dialog was not shown", qPrintable(tagType));
    return display;
}

TwinDisplay openTwin(const forms::FormDef &def, const forms::ControlTable &table, const DialogContent &content,
                     Close close, QImage *image, const TwinAction &action, const ProjectReads *reads)
{
    TwinDisplay display;
    QElapsedTimer timer;
    timer.start();
    {
        // The inner block destroys the twin before the flush and the last clock reading, so ms
        // covers its building, the project reads and its teardown.
        QHash<int, QStringList> entries;
        if (reads) entries = reads->read();
        std::unique_ptr<QDialog> twin = buildTwin(def, table, content, reads ? &entries : nullptr);
        FirstPaintCloser closer([&](QWidget *window) {
            if (action) action(*static_cast<QDialog *>(window));
            if (image) *image = window->grab().toImage();
            QElapsedTimer clickTime;
            clickTime.start();
            if (close == Close::Ok) {
                // The pairs are dropped after being gathered; reading them is the twin's
                // counterpart of the save behind OK.
                QList<std::pair<QString, QString>> saved;
                for (QLineEdit *edit : window->findChildren<QLineEdit *>())
                    saved.append({edit->objectName(), edit->text()});
                static_cast<QDialog *>(window)->accept();
            } else {
                static_cast<QDialog *>(window)->reject();
            }
            display.closeMs = msSince(clickTime);
        });
        twin->exec();
        if (!closer.painted()) qFatal("the twin was not shown");
    }
    flushDeletions();
    display.ms = msSince(timer);
    return display;
}

} // namespace bench
