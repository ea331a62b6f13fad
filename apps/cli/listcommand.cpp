/*
 * Prints the components of one project to stdout, as a text listing or as indented JSON. The
 * options are parsed and checked before the application object and the project exist, so a help
 * request or a usage error opens no database. From there the data run one way: rows are read,
 * narrowed by the two filters, turned into bytes and written in a single call.
 */
#include "arguments.h"
#include "commands.h"
#include "hostrequests.h"
#include "output.h"
#include "projectopen.h"

#include "hostkit/componentstore.h"
#include "hostkit/register.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace cli {

int runList(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project."), QStringLiteral("P"));
    parser.addOption(project);
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("One JSON object a component: keytag, tagType, tagNo, description."));
    const QCommandLineOption tagType(QStringLiteral("tag-type"), QStringLiteral("Only components of this tag type."),
                                     QStringLiteral("T"));
    const QCommandLineOption tagNo(QStringLiteral("tag-no"),
                                   QStringLiteral("Only tag numbers that fit this pattern (* and ?)."),
                                   QStringLiteral("PATTERN"));
    parser.addOptions({json, tagType, tagNo});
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
    // openProject leaves error alone when it succeeds, so text in it after this line comes from
    // the read. The filters run before error is looked at; a failed read still prints no rows. An
    // option that was not given arrives as an empty string.
    const auto rows = filteredRows(hostkit::listComponents(*db, &error), parser.value(tagType), parser.value(tagNo));
    if (!error.isEmpty()) {
        printError(
            QStringLiteral("list: project \"%1\" cannot be read: %2").arg(parser.value(project), asClause(error)));
        return ExitError;
    }
    // Both forms end as UTF-8 bytes, so the byte version of printOut takes them unchanged.
    const QByteArray text = parser.isSet(json) ? QJsonDocument(componentsJson(rows)).toJson(QJsonDocument::Indented)
                                               : hostkit::listingText(rows).toUtf8();
    if (!printOut(text)) {
        printError(QStringLiteral("list: the listing could not be written to stdout"));
        return ExitError;
    }
    return ExitOk;
}

} // namespace cli
