/*
 * Drives the stream manager through three states and saves a PNG of each. The states build on one
 * another: the form is loaded and shown, a stream is chosen, then a cell of its grid is opened for
 * typing. A failed step is noted in the caller's problem list, and the pictures taken so far are
 * still returned.
 */
#include "streamshots.h"

#include "driver/windows.h"

#include <ComponentDialogs/forms/control.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>

namespace cli {

namespace {

bool save(QWidget &window, const QString &file, QStringList *written, QStringList *problems)
{
    // Several passes, because handling one event can post another, such as a layout followed by a
    // repaint; the picture should show the settled window.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    if (!window.grab().save(file)) {
        problems->append(QStringLiteral("cannot write %1").arg(file));
        return false;
    }
    written->append(file);
    return true;
}

// The pointer resting on a control, which puts its hint into the status bar.
void pointAt(forms::Control &control)
{
    // The event is made by hand with no button down, so the real pointer is neither needed nor
    // moved. sendEvent delivers it before returning, so the control has handled it when the
    // picture is taken.
    QWidget *w = control.widget();
    const QPointF centre(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, centre, w->mapToGlobal(centre), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

} // namespace

QStringList shootStreamManager(const QString &outDir, QStringList *problems)
{
    QStringList written;
    const QDir out(outDir);
    forms::Form &manager = driver::streamManager();
    manager.load();
    QDialog *window = manager.window();
    if (!window) {
        problems->append(QStringLiteral("the stream manager did not open"));
        return written;
    }
    manager.show();
    pointAt(manager.at(QStringLiteral("btnNew")));
    save(*window, out.filePath(QStringLiteral("stream-manager.png")), &written, problems);

    forms::Control &streams = manager.at(QStringLiteral("lbStreams"));
    int chosen = -1;
    for (int i = 0; i < streams.listCount(); ++i)
        if (streams.list(i) == QLatin1String("S-101")) chosen = i;
    // Without the stream the two later pictures are skipped, but the form is still unloaded below.
    if (chosen < 0) {
        problems->append(QStringLiteral("the sample project has no stream S-101"));
    } else {
        streams.setListIndex(chosen);
        pointAt(manager.at(QStringLiteral("cmdAddRec")));
        save(*window, out.filePath(QStringLiteral("stream-manager-stream.png")), &written, problems);

        // The second record's description open for typing, the text not yet written.
        forms::Control &grid = manager.at(QStringLiteral("vsFlexGrid1"));
        grid.setRow(2);
        grid.setCol(2);
        grid.editCurrentCell();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        // The editor exists only while a cell is open, so it is looked up after the events have
        // run. The text goes into the editor alone; nothing here commits it to the grid.
        if (auto *editor = grid.widget()->findChild<QLineEdit *>()) {
            editor->setText(QStringLiteral("Maximum throughput, summer"));
            save(*window, out.filePath(QStringLiteral("stream-manager-editing.png")), &written, problems);
        } else {
            problems->append(QStringLiteral("the stream manager's grid did not open a cell for typing"));
        }
    }
    manager.unload();
    return written;
}

} // namespace cli
