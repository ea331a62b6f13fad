#pragma once
// What the usage text says about each command, read back from it: one command's help, the commands' and
// options' names for "did you mean". The usage text is the one place a command or an option is described,
// so a new option written there is known here too.
#include <QString>
#include <QStringList>

namespace cli {

// The commands the usage text describes, in its order.
QStringList commandNames();
// "Usage: component-dialogs " with the command's entry and the notes that close the usage text; empty for
// a name the usage text does not describe.
QString commandHelpText(const QString &command);
// The long options ("--project") the command's entry names, with --help.
QStringList optionNames(const QString &command);
// "unknown command "X"", with the command meant when it is close, and where the commands are listed.
QString unknownCommandMessage(const QString &command);
// The closest of the candidates to a misspelt word, or empty when none is close enough to be meant.
QString closestMatch(const QString &word, const QStringList &candidates);

} // namespace cli
