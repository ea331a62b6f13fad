/*
 * Parses one subcommand's arguments and deals with help and errors on the spot, so a caller only
 * has to map the returned value to an exit code. args[0] begins each error message and also picks
 * the usage entry from which help and corrections are taken.
 */
#include "arguments.h"

#include "commandhelp.h"
#include "commands.h"
#include "output.h"

namespace cli {

Parsed parseArguments(QCommandLineParser &parser, const QStringList &args, int maxPositional)
{
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(help);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!parser.parse(args)) {
        QString message = QStringLiteral("%1: %2").arg(args.value(0), asClause(parser.errorText()));
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // The parser reports unknown names without dashes while the candidates carry them, so
            // the dashes are put back before the distance is measured.
            const QString meant = closestMatch(QStringLiteral("--") + unknown.first(), optionNames(args.value(0)));
            if (!meant.isEmpty()) message += QStringLiteral("; did you mean %1?").arg(meant);
        }
        printError(message);
        return Parsed::Error;
    }
    // Tested before the positional count, so --help wins over a surplus argument.
    if (parser.isSet(help)) {
        if (!printOut(commandHelpText(args.value(0)))) {
            printError(QStringLiteral("%1: the usage could not be written to stdout").arg(args.value(0)));
            return Parsed::Error;
        }
        return Parsed::Help;
    }
    // With maxPositional 1 and the arguments a b, the size 2 is too large and value(1) names b,
    // the first one too many.
    if (parser.positionalArguments().size() > maxPositional) {
        printError(QStringLiteral("%1: unexpected argument \"%2\"")
                       .arg(args.value(0), parser.positionalArguments().value(maxPositional)));
        return Parsed::Error;
    }
    return Parsed::Run;
}

} // namespace cli
