// history and undo from the command line: what serve's history and undo requests answer, as text or JSON.
#include "arguments.h"
#include "commands.h"
#include "historyrequests.h"
#include "output.h"
#include "projectopen.h"

#include "driver/jsontext.h"
#include "hostkit/register.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace cli {

namespace {

// Opens the project for either command and prints the reason itself when that fails, so callers
// just test for null and return ExitError.
hostkit::ProjectDatabasePtr openFor(const QString &command, const QString &project)
{
    hostkit::registerComponents();
    QString error;
    auto db = openProject(project, &error);
    if (!db) printError(QStringLiteral("%1: %2").arg(command, error));
    return db;
}

// Turns the outcome of writing to stdout into an exit status, so that a closed pipe or full disk
// does not end as a success.
int printed(const QString &command, const QByteArray &text)
{
    if (printOut(text)) return ExitOk;
    printError(command + QStringLiteral(": the answer could not be written to stdout"));
    return ExitError;
}

} // namespace

// Checks the options first, then opens the project, turns the options into the same request object
// serve takes, and lets historyChanges answer it. The result is printed as JSON or as text.
int runHistory(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project."), QStringLiteral("P"));
    const QCommandLineOption tag(QStringLiteral("tag"), QStringLiteral("The component's tag number."),
                                 QStringLiteral("T"));
    const QCommandLineOption keytag(QStringLiteral("keytag"), QStringLiteral("The component's keytag."),
                                    QStringLiteral("K"));
    const QCommandLineOption tagType(QStringLiteral("tag-type"),
                                     QStringLiteral("The tag type, when tag numbers repeat across types."),
                                     QStringLiteral("TYPE"));
    const QCommandLineOption since(QStringLiteral("since"),
                                   QStringLiteral("Only changes at or after DATE (2027-01-02, 2027-01-02T10:30Z)."),
                                   QStringLiteral("DATE"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("One JSON object a change."));
    parser.addOptions({project, tag, keytag, tagType, since, json});
    switch (parseArguments(parser, args, 0)) {
    case Parsed::Help: return ExitOk;
    case Parsed::Error: return ExitError;
    case Parsed::Run: break;
    }
    if (!parser.isSet(project)) {
        printError(QStringLiteral("history: --project is required"));
        return ExitError;
    }
    // Giving neither is allowed and asks for the history of the whole project.
    if (parser.isSet(tag) && parser.isSet(keytag)) {
        printError(QStringLiteral("history: give --tag or --keytag, not both"));
        return ExitError;
    }
    // An empty result from historyTimeOf means the text is no date. Testing it here reports a
    // typing mistake in terms of the option, before the project is opened; the request still
    // carries the text as typed, and historyChanges converts it again.
    if (parser.isSet(since) && hostkit::historyTimeOf(parser.value(since)).isEmpty()) {
        printError(QStringLiteral("history: --since \"%1\" is no date; give one such as 2027-01-02 or "
                                  "2027-01-02T10:30:00Z")
                       .arg(parser.value(since)));
        return ExitError;
    }
    // No window is shown, so a QCoreApplication is enough. It has to exist before the project
    // opens, since Qt loads its SQL drivers through the application object.
    QCoreApplication app(argc, argv);
    const auto db = openFor(QStringLiteral("history"), parser.value(project));
    if (!db) return ExitError;
    QJsonObject request;
    // Options that were not given are left out rather than sent empty, because historyChanges
    // looks at whether a key is present: an empty "since" would be refused as a bad date.
    if (parser.isSet(tag)) request.insert(QStringLiteral("tagNo"), parser.value(tag));
    if (parser.isSet(keytag)) request.insert(QStringLiteral("keytag"), parser.value(keytag));
    if (parser.isSet(tagType)) request.insert(QStringLiteral("tagType"), parser.value(tagType));
    if (parser.isSet(since)) request.insert(QStringLiteral("since"), parser.value(since));
    QList<hostkit::HistoryChange> changes;
    QString error;
    if (!historyChanges(*db, request, &changes, &error)) {
        // historyChanges gives its errors without a prefix, so the command's name is added here,
        // as historyOf does for serve.
        printError(QStringLiteral("history: ") + error);
        return ExitError;
    }
    if (parser.isSet(json)) return printed(QStringLiteral("history"), driver::jsonText(changesJson(changes)));
    return printed(QStringLiteral("history"), historyText(changes).toUtf8());
}

// Passes the edit id to undoOf and prints the whole answer on stdout, whether the undo worked or
// not. A refusal also puts its error on stderr and returns ExitError.
int runUndo(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project."), QStringLiteral("P"));
    const QCommandLineOption edit(QStringLiteral("edit"), QStringLiteral("The edit id history gives."),
                                  QStringLiteral("ID"));
    parser.addOptions({project, edit});
    switch (parseArguments(parser, args, 0)) {
    case Parsed::Help: return ExitOk;
    case Parsed::Error: return ExitError;
    case Parsed::Run: break;
    }
    if (!parser.isSet(project) || !parser.isSet(edit)) {
        printError(QStringLiteral("undo: --project and --edit are required"));
        return ExitError;
    }
    QCoreApplication app(argc, argv);
    const auto db = openFor(QStringLiteral("undo"), parser.value(project));
    if (!db) return ExitError;
    // A blank id gets past the option check above, which sees just that the option was given;
    // undoOf refuses it.
    const QJsonObject answer = undoOf(*db, QJsonObject{{QStringLiteral("edit"), parser.value(edit)}});
    // The undo has been attempted by now. ExitError from this branch says that the answer was
    // lost, not that the project is unchanged.
    if (!printOut(driver::jsonText(answer))) {
        printError(QStringLiteral("undo: the answer could not be written to stdout"));
        return ExitError;
    }
    if (answer.value(QStringLiteral("ok")).toBool()) return ExitOk;
    // The error already starts with "undo: ", put there by undoOf.
    printError(answer.value(QStringLiteral("error")).toString());
    return ExitError;
}

} // namespace cli
