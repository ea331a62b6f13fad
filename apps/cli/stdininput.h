#pragma once
// "-" as a file name: the input is read from stdin, as command-line tools do. Only one input of a command
// can be stdin.
#include "driver/datalistjson.h"

#include <QString>

namespace cli {

inline bool isStdin(const QString &path) { return path == QLatin1String("-"); }

// All of stdin, up to limit bytes; false with *error set ("stdin: ...") when it cannot be read or is longer.
bool readStdin(qint64 limit, const QString &what, QByteArray *text, QString *error);
// A data list from the file, or from stdin for "-".
driver::DataListRead readDataListInput(const QString &path);

} // namespace cli
