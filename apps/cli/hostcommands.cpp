// get, store and describe from the command line: the objects serve answers, printed as JSON on stdout.
#include "arguments.h"
#include "commands.h"
#include "hostrequests.h"
#include "libraryreset.h"
#include "output.h"
#include "projectopen.h"

#include "driver/jsonerror.h"
#include "driver/jsontext.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <memory>

namespace cli {

namespace {

// The answer on stdout; a refusal also as one line on stderr, and exit status 2.
int printAnswer(const QString &command, const QJsonObject &answer)
{
    // The answer is printed before "ok" is looked at, so a program reading stdout gets the error
    // object too. An answer without a true "ok" counts as a refusal.
    if (!printOut(QJsonDocument(answer).toJson(QJsonDocument::Indented))) {
        printError(command + QStringLiteral(": the answer could not be written to stdout"));
        return ExitError;
    }
    if (answer.value(QStringLiteral("ok")).toBool()) return ExitOk;
    printError(answer.value(QStringLiteral("error")).toString());
    return ExitError;
}

// The JSON object in the file, or on stdin for "-"; empty with *error set when there is none.
QJsonObject readObject(const QString &path, QString *error)
{
    // Both ways of opening share this one QFile. For a named file, the comma expression sets the
    // name first and then yields the result of open().
    QFile file;
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        *error = QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString());
        return {};
    }
    const QByteArray text = file.readAll();
    QJsonParseError parse;
    const QJsonDocument doc = driver::parseJson(text, &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = path + QStringLiteral(": ") + driver::describeJsonError(text, parse);
        return {};
    }
    // An empty object is valid here and comes back empty with *error untouched, so a caller must
    // look at *error to tell it from a failure.
    if (!doc.isObject()) {
        *error = path + QStringLiteral(": expected an object with \"dataList\" and \"token\", as get prints it");
        return {};
    }
    return doc.object();
}

} // namespace

// Looks up one component by tag number or keytag and prints the object getComponent answers. With
// its data list edited, that object is the input runStore expects.
int runGet(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project."), QStringLiteral("P"));
    const QCommandLineOption tagNo(QStringLiteral("tag-no"), QStringLiteral("The component's tag number."),
                                   QStringLiteral("T"));
    const QCommandLineOption keytag(QStringLiteral("keytag"), QStringLiteral("The component's keytag."),
                                    QStringLiteral("K"));
    const QCommandLineOption tagType(QStringLiteral("tag-type"),
                                     QStringLiteral("The tag type, when tag numbers repeat across types."),
                                     QStringLiteral("TYPE"));
    parser.addOptions({project, tagNo, keytag, tagType});
    switch (parseArguments(parser, args, 0)) {
    case Parsed::Help: return ExitOk;
    case Parsed::Error: return ExitError;
    case Parsed::Run: break;
    }
    // Equal flags mean both or neither, and either way it would be unclear which component is
    // meant.
    if (parser.isSet(tagNo) == parser.isSet(keytag)) {
        printError(QStringLiteral("get: give either --tag-no or --keytag"));
        return ExitError;
    }
    QCoreApplication app(argc, argv);
    const auto db = openProjectOf(QStringLiteral("get"), parser, project);
    if (!db) return ExitError;
    QJsonObject request;
    // Just the given options enter the request, so getComponent sees one of the two keys, with the
    // tag type beside it when that was given.
    if (parser.isSet(tagNo)) request.insert(QStringLiteral("tagNo"), parser.value(tagNo));
    if (parser.isSet(keytag)) request.insert(QStringLiteral("keytag"), parser.value(keytag));
    if (parser.isSet(tagType)) request.insert(QStringLiteral("tagType"), parser.value(tagType));
    return printAnswer(QStringLiteral("get"), getComponent(*db, request));
}

// Reads the edited object, opens the project and hands the object to storeComponent as it was
// read, including the token that get printed.
int runStore(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project."), QStringLiteral("P"));
    const QCommandLineOption in(QStringLiteral("in"),
                                QStringLiteral("The object get printed, its data list edited (- for stdin)."),
                                QStringLiteral("IN.json"));
    parser.addOptions({project, in});
    switch (parseArguments(parser, args, 0)) {
    case Parsed::Help: return ExitOk;
    case Parsed::Error: return ExitError;
    case Parsed::Run: break;
    }
    QCoreApplication app(argc, argv);
    if (!parser.isSet(in)) {
        printError(QStringLiteral("store: --in is required"));
        return ExitError;
    }
    QString error;
    const QJsonObject edited = readObject(parser.value(in), &error);
    // Both conditions are needed: an input of {} is empty without an error and goes on to
    // storeComponent, while a failed read is empty and has one.
    if (edited.isEmpty() && !error.isEmpty()) {
        printError(QStringLiteral("store: ") + error);
        return ExitError;
    }
    // The project is opened after the input has been read, so a missing or malformed file ends the
    // command without touching the project.
    const auto db = openProjectOf(QStringLiteral("store"), parser, project);
    if (!db) return ExitError;
    return printAnswer(QStringLiteral("store"), storeComponent(*db, edited));
}

// Describes a dialog, found either by its own name or by a tag type. Without a project the tag
// type in capitals serves as the dialog's name; with one, the initialised library is asked for the
// name.
int runDescribe(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption tagType(QStringLiteral("tag-type"), QStringLiteral("The tag type."), QStringLiteral("T"));
    const QCommandLineOption form(QStringLiteral("form"), QStringLiteral("The dialog's name."), QStringLiteral("F"));
    const QCommandLineOption project(QStringLiteral("project"),
                                     QStringLiteral("The project whose lists give the choices of choice lists."),
                                     QStringLiteral("P"));
    parser.addOptions({tagType, form, project});
    switch (parseArguments(parser, args, 0)) {
    case Parsed::Help: return ExitOk;
    case Parsed::Error: return ExitError;
    case Parsed::Run: break;
    }
    // Exactly one of the two must be given, and the choice of name and of error message below
    // relies on it.
    if (parser.isSet(tagType) == parser.isSet(form)) {
        printError(QStringLiteral("describe: give either --tag-type or --form"));
        return ExitError;
    }
    // The dialogs are Qt objects, but none is shown: no display is needed, whatever the platform chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is read from the environment in this constructor, so the variable has to be set
    // before it. Setting it replaces a value the user chose.
    QApplication app(argc, argv);
    // Declared before dialogs, so it is destroyed after them and before app.
    LibraryReset libraryReset;
    // With a project the library is initialised on it, as for an edit: its lists fill the choices, and the
    // application's view names the dialog of a tag type.
    std::unique_ptr<ComponentDialogs> dialogs;
    // Without a project, dialogs stays null, and the code below uses that to tell which of the two
    // cases it is in.
    if (parser.isSet(project)) {
        const auto db = openProjectOf(QStringLiteral("describe"), parser, project);
        if (!db) return ExitError;
        dialogs = dialogsOn(QStringLiteral("describe"), db, parser.value(project));
        if (!dialogs) return ExitError;
    }
    // A name given with --form is used as typed. For --tag-type at_pump without a project the name
    // is AT_PUMP, and with a project it is whatever dialogNameFor returns.
    const QString name = parser.isSet(form) ? parser.value(form)
                         : dialogs          ? dialogs->dialogNameFor(parser.value(tagType))
                                            : parser.value(tagType).toUpper();
    // The second argument tells describeDialog whether the library has been initialised on a
    // project.
    const QJsonObject description = describeDialog(name, dialogs != nullptr);
    // An empty description means that no dialog has this name. For a tag type the message repeats
    // what the user typed, not the name derived from it.
    if (description.isEmpty()) {
        printError(parser.isSet(form)
                       ? QStringLiteral("describe: there is no dialog named \"%1\"").arg(name)
                       : QStringLiteral("describe: there is no dialog for tag type \"%1\"").arg(parser.value(tagType)));
        return ExitError;
    }
    // printAnswer takes its exit status from "ok", so the description must hold a true "ok" for
    // the command to succeed.
    return printAnswer(QStringLiteral("describe"), description);
}

} // namespace cli
