#pragma once
// The host's help viewer: what the dialogs' help calls reach on this platform. The help file's path comes
// as the dialogs build it, with Windows separators ("<shared folder>Help\dovcom.chm"); it is read as a
// local path, and the file's page for the context is shown in a help window.
#include <QString>

class QWidget;

namespace hostkit {

class HelpWindow;

// The path as a local file name: backslashes are folder separators.
QString localHelpPath(const QString &path);
// command 15 (a context) or 0 (the default topic). A missing folder or file, or a file that is no help,
// gets a message naming it. The window belongs to the asking window, so it stays usable while that is
// modal, and goes with it.
void showHelp(QWidget *asking, const QString &path, int command, int context);
// The help window shown last, if it is still open.
HelpWindow *helpWindow();
// Makes showHelp the help viewer of the dialogs.
void installHelpViewer();
// Writes the shipped help into the Help folder of a shared folder, creating the folder.
bool installHelp(const QString &sharedFolder, QString *error);

} // namespace hostkit
