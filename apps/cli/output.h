#pragma once
// Writing to the terminal: UTF-8 text on stdout and stderr.
#include <QByteArray>
#include <QString>

namespace cli {

void printOut(const QByteArray &utf8);
void printOut(const QString &text);
// One line on stderr, prefixed with the program's name.
void printError(const QString &message);

// Exit codes of every command.
enum ExitCode : int { ExitOk = 0, ExitCancelled = 1, ExitError = 2 };

} // namespace cli
