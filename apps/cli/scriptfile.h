#pragma once
// Reading a scripted session from a file. Outside input: every failure comes back as a text that names
// the file and, for a syntax error, the line and column.
#include <QJsonArray>
#include <QString>

namespace cli {

// "-" reads the script from stdin.
// False with *error set when the file cannot be read, is not JSON, or is not an array of steps.
bool readScriptFile(const QString &path, QJsonArray *steps, QString *error);

} // namespace cli
