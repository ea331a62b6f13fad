#pragma once
// Parsing a subcommand's options with QCommandLineParser, without an application object yet.
#include <QCommandLineParser>
#include <QStringList>

namespace cli {

enum class Parsed { Run, Help, Error };

// args[0] is the subcommand's name. Positional arguments beyond maxPositional are an error.
// Prints the error or the help text itself.
Parsed parseArguments(QCommandLineParser &parser, const QStringList &args, int maxPositional);

} // namespace cli
