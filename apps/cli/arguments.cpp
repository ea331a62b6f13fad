#include "arguments.h"

#include "commands.h"
#include "output.h"

namespace cli {

Parsed parseArguments(QCommandLineParser &parser, const QStringList &args, int maxPositional)
{
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(help);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!parser.parse(args)) {
        printError(QStringLiteral("%1: %2").arg(args.value(0), asClause(parser.errorText())));
        return Parsed::Error;
    }
    if (parser.isSet(help)) {
        if (!printOut(usageText())) {
            printError(QStringLiteral("%1: the usage could not be written to stdout").arg(args.value(0)));
            return Parsed::Error;
        }
        return Parsed::Help;
    }
    if (parser.positionalArguments().size() > maxPositional) {
        printError(QStringLiteral("%1: unexpected argument \"%2\"")
                       .arg(args.value(0), parser.positionalArguments().value(maxPositional)));
        return Parsed::Error;
    }
    return Parsed::Run;
}

} // namespace cli
