#pragma once
// Writing to the terminal: UTF-8 text on stdout and stderr. Every write to stdout is checked: a full disk
// or a closed pipe is an error of the command, never a silent loss.
#include <QByteArray>
#include <QString>

namespace cli {

// False when the text did not reach stdout whole.
[[nodiscard]] bool printOut(const QByteArray &utf8);
[[nodiscard]] bool printOut(const QString &text);
// One line on stderr, prefixed with the program's name. Every message is in one style: it starts in lower
// case and ends without a period.
void printError(const QString &message);
// A sentence of the host kit, of Qt or of the system in the style of the tool's messages: its first word in
// lower case (a name in capitals stays as it is) and no closing period.
QString asClause(QString sentence);

// Keeps text that could not be written where it was meant to go in a new file of the temporary folder.
// Returns " the <what> was kept in <file>" for an error line, or why even that failed.
QString keepInTemporaryFile(const QByteArray &text, const QString &what);

// Exit codes of every command.
enum ExitCode : int { ExitOk = 0, ExitCancelled = 1, ExitError = 2 };

} // namespace cli
