// edit-many: several components of one tag type in one dialog, from the command line; what it prints is
// the object serve's editMany request answers.
#include "arguments.h"
#include "commands.h"
#include "display.h"
#include "editmany.h"
#include "libraryreset.h"
#include "output.h"
#include "projectopen.h"
#include "scriptfile.h"
#include "stdininput.h"
#include "watchedproject.h"

#include "driver/datalistjson.h"
#include "driver/jsonerror.h"
#include "driver/jsontext.h"
#include "hostkit/register.h"

#include <ComponentDialogs/entry/componentdialogs.h>

#include <QApplication>
#include <QFile>
#include <QJsonDocument>

namespace cli {

namespace {

// The data lists of the file (a JSON array of data lists), or of stdin for "-".
bool readDataLists(const QString &path, QJsonArray *lists, QString *error)
{
    QByteArray text;
    if (isStdin(path)) {
        // Stdin is held to the same size limit as a file, and error is passed on so that the
        // reader can say what went wrong.
        if (!readStdin(driver::MaxJsonFileSize, QStringLiteral("the data lists"), &text, error)) return false;
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1: cannot be read: %2").arg(path, asClause(file.errorString()));
            return false;
        }
        // Asking for one byte more than the limit tells an oversized file from one that just fits,
        // without loading all of a huge one: a file of exactly MaxJsonFileSize bytes passes the
        // test below, and one byte more fails it.
        text = file.read(driver::MaxJsonFileSize + 1);
        // The shift by 20 turns bytes into MiB for the message, so a limit of 4194304 bytes would
        // read as 4 MiB.
        if (text.size() > driver::MaxJsonFileSize) {
            *error = QStringLiteral("%1: larger than %2 MiB").arg(path).arg(driver::MaxJsonFileSize >> 20);
            return false;
        }
    }
    QJsonParseError parse;
    const QJsonDocument doc = driver::parseJson(text, &parse);
    // Parse errors name the source the user gave, with the word stdin in place of the path that
    // stands for it.
    const QString where = isStdin(path) ? QStringLiteral("stdin") : path;
    if (parse.error != QJsonParseError::NoError) {
        *error = where + QStringLiteral(": ") + driver::describeJsonError(text, parse);
        return false;
    }
    // Just the outer array is checked here. Its elements go to editMany as they are, so a badly
    // formed inner list passes this function.
    if (!doc.isArray()) {
        *error = where + QStringLiteral(": expected an array of data lists, each an array of [name, value] pairs");
        return false;
    }
    *lists = doc.array();
    return true;
}

} // namespace

// Apart from a help request, the exit status follows the answer: ExitOk when both "ok" and
// "result" are true, ExitCancelled when "ok" is true but "result" is not, and ExitError for a
// failure. argc is a reference because QApplication keeps using it for as long as it lives.
int runEditMany(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption project(QStringLiteral("project"), QString(), QStringLiteral("P"));
    const QCommandLineOption tagType(QStringLiteral("tag-type"), QString(), QStringLiteral("T"));
    const QCommandLineOption dataLists(QStringLiteral("data-lists"), QString(), QStringLiteral("IN.json"));
    const QCommandLineOption tagNo(QStringLiteral("tag-no"), QString(), QStringLiteral("N"));
    const QCommandLineOption store(QStringLiteral("store"), QString());
    const QCommandLineOption script(QStringLiteral("script"), QString(), QStringLiteral("S.json"));
    parser.addOptions({project, tagType, dataLists, tagNo, store, script});
    switch (parseArguments(parser, args, 0)) {
    case Parsed::Help: return ExitOk;
    case Parsed::Error: return ExitError;
    case Parsed::Run: break;
    }
    const QString command = QStringLiteral("edit-many");
    if (!parser.isSet(project)) {
        printError(command + QStringLiteral(": --project is required"));
        return ExitError;
    }
    // Equal flags mean both options or neither, and both cases are refused, so from here on
    // exactly one source of components is set.
    if (parser.isSet(dataLists) == parser.isSet(tagNo)) {
        printError(command + QStringLiteral(": give either --data-lists or --tag-no"));
        return ExitError;
    }
    // Stdin can be read to its end once, so the second reader would find nothing left.
    if (isStdin(parser.value(dataLists)) && isStdin(parser.value(script))) {
        printError(command + QStringLiteral(": --data-lists and --script cannot both be read from stdin"));
        return ExitError;
    }

    // All input is read before the project opens or a dialog shows.
    QJsonObject request;
    if (parser.isSet(tagType)) request.insert(QStringLiteral("tagType"), parser.value(tagType));
    QString error;
    if (parser.isSet(dataLists)) {
        QJsonArray lists;
        if (!readDataLists(parser.value(dataLists), &lists, &error)) {
            printError(error);
            return ExitError;
        }
        request.insert(QStringLiteral("dataLists"), lists);
    } else {
        // The option may be repeated, and values() keeps each occurrence in order: --tag-no P-1
        // --tag-no P-2 becomes ["P-1", "P-2"].
        request.insert(QStringLiteral("tagNos"), QJsonArray::fromStringList(parser.values(tagNo)));
    }
    if (parser.isSet(store)) request.insert(QStringLiteral("store"), true);
    const bool scripted = parser.isSet(script);
    if (scripted) {
        QJsonArray steps;
        if (!readScriptFile(parser.value(script), &steps, &error)) {
            printError(error);
            return ExitError;
        }
        request.insert(QStringLiteral("script"), steps);
    }

    hostkit::registerComponents();
    // A script needs no screen; a person does.
    if (scripted)
        preferOffscreen();
    else if (!canShowWindows()) {
        printError(command
                   + QStringLiteral(": no display to show the dialog on; give a --script or set QT_QPA_PLATFORM"));
        return ExitError;
    }
    // Qt picks its platform in this constructor and ends the process if it can load none, so the
    // offscreen preference and the display check have to come before it.
    QApplication app(argc, argv);
    // Declared before the project and the dialogs, so it is destroyed after them, while app still
    // exists. Moving it down would change that order.
    LibraryReset libraryReset;
    const auto opened = openProject(parser.value(project), &error);
    if (!opened) {
        printError(command + QStringLiteral(": ") + error);
        return ExitError;
    }
    // The dialogs work on the project through this wrapper, whereas editMany below is given the
    // opened database itself.
    const auto db = std::make_shared<WatchedProject>(opened);
    ComponentDialogs dialogs;
    automation::Variant projectObject(db);
    QString appName = QStringLiteral("PID");
    if (!dialogs.Init(projectObject, appName)) {
        printError(
            command
            + QStringLiteral(": the dialogs could not be initialised on project \"%1\"").arg(parser.value(project)));
        return ExitError;
    }
    // This is asked once app exists, because the platform name is known from then on. If the
    // platform shows no windows, the text reads, for example, on the "offscreen" platform.
    const QString nobodySees = platformShowsWindows()
                                   ? QString()
                                   : QStringLiteral("on the \"%1\" platform").arg(QGuiApplication::platformName());

    // Passing command makes the errors in the answer start with "edit-many: ", which is why they
    // are printed below without a further prefix.
    const QJsonObject answer = editMany(dialogs, *opened, request, nobodySees, command);
    // What came back is printed whenever there is some, so that no edit is lost.
    if (answer.contains(QStringLiteral("dataLists")) || answer.contains(QStringLiteral("transcript"))) {
        if (!printOut(driver::jsonText(answer, QJsonDocument::Indented))) {
            printError(command + QStringLiteral(": the answer could not be written to stdout"));
            return ExitError;
        }
    }
    // A failed answer that still holds data lists or a transcript has gone to stdout by now, and
    // its error follows on stderr.
    if (!answer.value(QStringLiteral("ok")).toBool()) {
        printError(answer.value(QStringLiteral("error")).toString());
        return ExitError;
    }
    return answer.value(QStringLiteral("result")).toBool() ? ExitOk : ExitCancelled;
}

} // namespace cli
