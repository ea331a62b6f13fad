/*
 * Brings up the select-document dialog and then the help window, saves a picture of each in the
 * output folder and closes it again. A failure goes into the caller's list of problems and does
 * not stop the other picture, so the result may name none, one or both files.
 */
#include "documentshots.h"

#include "driver/windows.h"
#include "hostkit/application.h"
#include "hostkit/helpviewer.h"
#include "hostkit/helpwindow.h"

#include <ComponentDialogs/forms/control.h>

#include <QApplication>
#include <QDialog>
#include <QDir>

namespace cli {

namespace {

bool save(QWidget &window, const QString &file, QStringList *written, QStringList *problems)
{
    // Pending layout and paint events are handled first, so that the picture shows the window in
    // its settled state.
    QApplication::processEvents();
    if (!window.grab().save(file)) {
        problems->append(QStringLiteral("cannot write %1").arg(file));
        return false;
    }
    written->append(file);
    return true;
}

} // namespace

QStringList shootDocumentWindows(const QString &outDir, QStringList *problems)
{
    QStringList written;
    const QDir out(outDir);

    // The register as Add Link offers it, one document chosen.
    forms::Form &select = driver::documentRegister();
    select.load();
    if (QDialog *window = select.window()) {
        select.show();
        forms::Control &grid = select.at(QStringLiteral("grdDocuments"));
        // A register of three rows or fewer keeps the row it had.
        if (grid.rows() > 3) grid.setRow(3);
        select.at(QStringLiteral("btnOk")).setEnabled(true);
        save(*window, out.filePath(QStringLiteral("select-document.png")), &written, problems);
    } else {
        problems->append(QStringLiteral("the select-document dialog did not open"));
    }
    // Outside the branch because the form may be loaded even when it has no window.
    if (select.isLoaded()) select.unload();

    // The help a component dialog's Help button opens.
    hostkit::HostApplication app;
    hostkit::showHelp(nullptr, app.NetworkPath() + QStringLiteral("Help\\dovcom.chm"), 15, 1016);
    if (hostkit::HelpWindow *help = hostkit::helpWindow()) {
        save(*help, out.filePath(QStringLiteral("help-window.png")), &written, problems);
        help->close();
    } else {
        problems->append(QStringLiteral("the help window did not open"));
    }
    return written;
}

} // namespace cli
