// export and import from the command line: a tag type's components to a table file, and the file's changes
// back, after a preview.
#include "arguments.h"
#include "commands.h"
#include "libraryreset.h"
#include "output.h"
#include "projectopen.h"
#include "tablerequests.h"


#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace cli {

namespace {

// Joins repeated options and comma lists into one list: "--tag-no 1,2 --tag-no 3" gives 1, 2 and
// 3. Empty parts are dropped, so "1,,2" gives two values. Spaces around a value are kept.
QStringList listValues(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    QStringList out;
    for (const QString &v : parser.values(option)) out << v.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return out;
}

// The dialog of a tag type as the project's application view names it, as an edit would open.
std::function<QString(const QString &)> dialogNamesOf(const ComponentDialogs &dialogs)
{
    // The function holds a reference, not a copy, so the dialogs object must outlive it. Both
    // callers keep theirs in a local until the request has been answered.
    return [&dialogs](const QString &tagType) { return dialogs.dialogNameFor(tagType); };
}

} // namespace

// Turns the options into the JSON request that exportTable takes and prints its answer, so the
// rules for tag types and tag numbers are kept there and not here. The required options are
// checked before the application is built and the project opened.
int runExport(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project."), QStringLiteral("P"));
    const QCommandLineOption tagType(QStringLiteral("tag-type"), QStringLiteral("The tag type."), QStringLiteral("T"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The file: .xlsx for a workbook, else CSV."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption tagNo(QStringLiteral("tag-no"),
                                   QStringLiteral("Only these tag numbers (repeat, or commas)."), QStringLiteral("N"));
    const QCommandLineOption keytag(QStringLiteral("keytag"), QStringLiteral("Only these keytags (repeat, or commas)."),
                                    QStringLiteral("K"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print the answer as JSON."));
    parser.addOptions({project, tagType, out, tagNo, keytag, json});
    switch (parseArguments(parser, args, 0)) {
    case Parsed::Help: return ExitOk;
    case Parsed::Error: return ExitError;
    case Parsed::Run: break;
    }
    if (!parser.isSet(tagType) || !parser.isSet(out)) {
        printError(QStringLiteral("export: --tag-type and --out are required"));
        return ExitError;
    }
    // The dialogs describe their fields; none is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads the platform variable while this object is built, so setting it after this line
    // would have no effect.
    QApplication app(argc, argv);
    LibraryReset libraryReset;
    const auto db = openProjectOf(QStringLiteral("export"), parser, project);
    if (!db) return ExitError;
    const std::unique_ptr<ComponentDialogs> dialogs = dialogsOn(QStringLiteral("export"), db, parser.value(project));
    if (!dialogs) return ExitError;
    QJsonObject request{{QStringLiteral("tagType"), parser.value(tagType)},
                        {QStringLiteral("path"), parser.value(out)}};
    // A filter that was not given is left out of the request, which exportTable reads as an empty
    // list.
    if (parser.isSet(tagNo))
        request.insert(QStringLiteral("tagNos"), QJsonArray::fromStringList(listValues(parser, tagNo)));
    if (parser.isSet(keytag))
        request.insert(QStringLiteral("keytags"), QJsonArray::fromStringList(listValues(parser, keytag)));
    const QJsonObject answer = exportTable(*db, request, dialogNamesOf(*dialogs));
    // With --json the failed answer is printed as well as the error, so a program reading the
    // output finds an object with "ok" false instead of nothing.
    if (!answer.value(QStringLiteral("ok")).toBool()) {
        if (parser.isSet(json) && !printOut(QJsonDocument(answer).toJson())) return ExitError;
        printError(answer.value(QStringLiteral("error")).toString());
        return ExitError;
    }
    // The text form reads like "12 rows of PUMP written to pumps.csv". The tag type comes from the
    // answer, where it is trimmed and in upper case, and not from the option as typed.
    const bool written =
        parser.isSet(json) ? printOut(QJsonDocument(answer).toJson())
                           : printOut(QStringLiteral("%1 rows of %2 written to %3\n")
                                          .arg(answer.value(QStringLiteral("rows")).toInteger())
                                          .arg(answer.value(QStringLiteral("tagType")).toString(), parser.value(out)));
    if (!written) {
        printError(QStringLiteral("export: the answer could not be written to stdout"));
        return ExitError;
    }
    return ExitOk;
}

// Builds one request for importTable, which makes the preview and stores the accepted changes in
// the same call. What is printed afterwards therefore tells what has already happened; there is no
// question in between.
int runImport(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project."), QStringLiteral("P"));
    const QCommandLineOption in(QStringLiteral("in"), QStringLiteral("The file an export wrote, edited."),
                                QStringLiteral("FILE"));
    const QCommandLineOption tagType(QStringLiteral("tag-type"), QStringLiteral("Refuse rows of other tag types."),
                                     QStringLiteral("T"));
    const QCommandLineOption accept(QStringLiteral("accept"),
                                    QStringLiteral("The changes to store: all, ids, rows, ROW:ITEM cells."),
                                    QStringLiteral("LIST"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"), QStringLiteral("Store nothing."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print the preview as JSON."));
    parser.addOptions({project, in, tagType, accept, dryRun, json});
    switch (parseArguments(parser, args, 0)) {
    case Parsed::Help: return ExitOk;
    case Parsed::Error: return ExitError;
    case Parsed::Run: break;
    }
    if (!parser.isSet(in)) {
        printError(QStringLiteral("import: --in is required"));
        return ExitError;
    }
    // Needed here too: the columns of the table are taken from the descriptions of the dialogs, so
    // the library runs although no window is shown. It must come before QApplication.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LibraryReset libraryReset;
    const auto db = openProjectOf(QStringLiteral("import"), parser, project);
    if (!db) return ExitError;
    const std::unique_ptr<ComponentDialogs> dialogs = dialogsOn(QStringLiteral("import"), db, parser.value(project));
    if (!dialogs) return ExitError;
    QJsonObject request{{QStringLiteral("path"), parser.value(in)}, {QStringLiteral("dryRun"), parser.isSet(dryRun)}};
    // The readable preview is asked for only when it will be printed; with --json the answer
    // carries the same changes as data.
    if (!parser.isSet(json)) request.insert(QStringLiteral("withText"), true);
    if (parser.isSet(tagType)) request.insert(QStringLiteral("tagType"), parser.value(tagType));
    // Without --accept the request names no change, so the import ends as a preview and stores
    // nothing.
    if (parser.isSet(accept))
        request.insert(QStringLiteral("accept"), QJsonArray::fromStringList(listValues(parser, accept)));
    const QJsonObject answer = importTable(*db, request, dialogNamesOf(*dialogs));
    const bool ok = answer.value(QStringLiteral("ok")).toBool();
    // Stays true when there is nothing to print. An import that fails before its preview has no
    // "changes" member, so without --json only the error below is shown.
    bool written = true;
    if (parser.isSet(json)) {
        written = printOut(QJsonDocument(answer).toJson());
    } else if (answer.contains(QStringLiteral("changes"))) {
        QString text = answer.value(QStringLiteral("previewText")).toString();
        // In a dry run "stored" is empty, so that message has to count "accepted" instead.
        const qsizetype stored = answer.value(QStringLiteral("stored")).toArray().size();
        const qsizetype accepted = answer.value(QStringLiteral("accepted")).toArray().size();
        // The failed case comes first because an answer whose storing failed still carries its
        // preview. After it and the dry run, an empty "stored" means either that the file held no
        // changes or that none was accepted; the last two branches tell these apart.
        if (!ok)
            text += QStringLiteral("Nothing was stored.\n");
        else if (parser.isSet(dryRun))
            text += QStringLiteral("Dry run: %1 accepted changes would be stored; nothing was stored.\n").arg(accepted);
        else if (stored > 0)
            text +=
                stored == 1 ? QStringLiteral("Stored 1 change.\n") : QStringLiteral("Stored %1 changes.\n").arg(stored);
        else if (answer.value(QStringLiteral("changes")).toArray().isEmpty())
            text += QStringLiteral("Nothing to store.\n");
        else
            text +=
                QStringLiteral("Nothing was stored; give --accept all, or the ids, rows or ROW:ITEM cells to store.\n");
        written = printOut(text);
    }
    if (!written) {
        printError(QStringLiteral("import: the answer could not be written to stdout"));
        return ExitError;
    }
    // Checked after the output, so a failed store shows the preview first and then the reason.
    if (!ok) {
        printError(answer.value(QStringLiteral("error")).toString());
        return ExitError;
    }
    return ExitOk;
}

} // namespace cli
