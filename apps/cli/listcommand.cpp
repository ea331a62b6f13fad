#include "arguments.h"
#include "commands.h"
#include "output.h"
#include "projectopen.h"

#include "hostkit/componentstore.h"
#include "hostkit/register.h"

#include <QCoreApplication>

namespace cli {

int runList(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project."), QStringLiteral("P"));
    parser.addOption(project);
    switch (parseArguments(parser, args, 0)) {
    case Parsed::Help: return ExitOk;
    case Parsed::Error: return ExitError;
    case Parsed::Run: break;
    }
    if (!parser.isSet(project)) {
        printError(QStringLiteral("list: --project is required"));
        return ExitError;
    }
    QCoreApplication app(argc, argv);
    hostkit::registerComponents();
    QString error;
    const auto db = openProject(parser.value(project), &error);
    if (!db) {
        printError(QStringLiteral("list: %1").arg(error));
        return ExitError;
    }
    const auto rows = hostkit::listComponents(*db, &error);
    if (!error.isEmpty()) {
        printError(
            QStringLiteral("list: project \"%1\" cannot be read: %2").arg(parser.value(project), asClause(error)));
        return ExitError;
    }
    if (!printOut(hostkit::listingText(rows))) {
        printError(QStringLiteral("list: the listing could not be written to stdout"));
        return ExitError;
    }
    return ExitOk;
}

} // namespace cli
