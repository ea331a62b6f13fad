#include "arguments.h"
#include "commands.h"
#include "output.h"
#include "projectopen.h"

#include "hostkit/componentstore.h"
#include "hostkit/register.h"

#include <QCoreApplication>

namespace cli {

// Aligned columns with a heading; the description is last, so it needs no width.
static QString listing(const QList<hostkit::ComponentRow> &rows)
{
    const QString typeHead = QStringLiteral("TAG TYPE"), numberHead = QStringLiteral("TAG NUMBER");
    qsizetype typeWidth = typeHead.size(), numberWidth = numberHead.size();
    for (const auto &row : rows) {
        typeWidth = std::max(typeWidth, row.tagType.size());
        numberWidth = std::max(numberWidth, row.tagNo.size());
    }
    QString out = typeHead.leftJustified(typeWidth + 2) + numberHead.leftJustified(numberWidth + 2)
                  + QStringLiteral("DESCRIPTION\n");
    for (const auto &row : rows)
        out += row.tagType.leftJustified(typeWidth + 2) + row.tagNo.leftJustified(numberWidth + 2)
               + row.description + QLatin1Char('\n');
    return out;
}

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
    printOut(listing(hostkit::listComponents(*db)));
    return ExitOk;
}

} // namespace cli
