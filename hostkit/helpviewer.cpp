/*
 * Connects the dialogs' help calls to a help window and puts the help file where those calls look
 * for it. A call's path is made local, the file is read and translated, and the window is opened
 * or reused for the context. One remembered window is shared by the calls, and a problem with the
 * folder or file ends in a message box instead.
 */
#include "hostkit/helpviewer.h"

#include "hostkit/helpfile.h"
#include "hostkit/helpwindow.h"
#include "hostkit/translator.h"

#include <ComponentDialogs/forms/answerer.h>
#include <ComponentDialogs/forms/platform.h>

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace hostkit {

namespace {

// A QPointer turns null when its window is destroyed, by closing or along with its parent, so no
// stale pointer is left behind.
QPointer<HelpWindow> &lastWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

void cannotShow(const QString &text) { forms::MsgBox(text, forms::vbExclamation); }

} // namespace

// "/srv/team/Help\dovcom.chm" becomes "/srv/team/Help/dovcom.chm". Cleaning also gives one
// spelling to paths that differ in doubled separators, which the comparison in showHelp needs.
QString localHelpPath(const QString &path)
{
    return QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

void showHelp(QWidget *asking, const QString &path, int command, int context)
{
    const QString file = localHelpPath(path);
    const QFileInfo info(file);
    auto *tr = sharedTranslator().get();
    auto translated = [&](const QString &text) { return tr ? tr->tr(text) : text; };
    if (!info.dir().exists()) {
        cannotShow(translated(QStringLiteral("The help folder [%1] does not exist.")).arg(info.path()));
        return;
    }
    HelpFile help;
    QString why;
    if (!info.isFile()) {
        cannotShow(translated(QStringLiteral("The help file [%1] was not found.")).arg(file));
        return;
    }
    if (!readHelpFile(file, &help, &why)) {
        cannotShow(translated(QStringLiteral("The help file [%1] cannot be shown: %2.")).arg(file, why));
        return;
    }

    // The help speaks the host language where the file has it.
    if (tr) help = help.inLanguage(tr->language());

    // A reference, so that assigning the new window below also updates what helpWindow returns.
    QPointer<HelpWindow> &window = lastWindow();
    // A window is reused only for the same asker and file. One belonging to another dialog is
    // replaced, because it would close with that dialog.
    if (!window || window->parentWidget() != asking || window->path() != file) {
        if (window) window->close();
        window = new HelpWindow(help, file, asking);
    }
    // Any other command passes 0, which opens the contents page unless the file has a topic 0.
    window->showContext(command == forms::HH_HELP_CONTEXT ? context : 0);
    window->show();
    window->raise();
    window->activateWindow();
}

HelpWindow *helpWindow() { return lastWindow(); }

void installHelpViewer() { forms::setHelpViewer(showHelp); }

bool installHelp(const QString &sharedFolder, QString *error)
{
    const QString folder = QDir(sharedFolder).filePath(HelpFolderName);
    // mkpath also succeeds when the folder is already there, so installing again just replaces the
    // file.
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("the folder %1 cannot be created").arg(folder);
        return false;
    }
    QString why;
    if (!writeHelpFile(QDir(folder).filePath(HelpFileName), &why)) {
        *error = QStringLiteral("the help file cannot be written in %1: %2").arg(folder, why);
        return false;
    }
    return true;
}

} // namespace hostkit
