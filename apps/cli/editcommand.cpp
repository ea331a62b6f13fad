/*
 * Runs one component dialog on a data list read from a file or stdin, worked by a script or by a
 * person, and hands back the result. Options, input, script and output folder are checked first;
 * then the application object is created, the project opened and the dialogs initialised on it.
 * After the dialog name has been checked, the edit runs. Its outcome, the list, the session and
 * the project writes that failed all go to one closing function, which chooses where the output
 * goes and the exit code.
 */
#include "arguments.h"
#include "commands.h"
#include "display.h"
#include "libraryreset.h"
#include "output.h"
#include "projectopen.h"
#include "scriptfile.h"
#include "stdininput.h"
#include "watchedproject.h"

#include "driver/datalistjson.h"
#include "driver/jsontext.h"
#include "driver/session.h"
#include "hostkit/register.h"

#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/entry/componentdialogs.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace cli {

namespace {

struct EditOptions {
    // An option left out is an empty text here, and that is how the rest of the code tells whether
    // it was given.
    QString project, tagType, formName, dataList, out, script;
};

// False means that the command ends here with the code in exitCode, which is ExitOk after help. o
// is filled only when true is returned, so a caller must not read it otherwise.
bool readOptions(const QStringList &args, EditOptions *o, int *exitCode)
{
    QCommandLineParser parser;
    const QCommandLineOption project(QStringLiteral("project"), QString(), QStringLiteral("P"));
    const QCommandLineOption tagType(QStringLiteral("tag-type"), QString(), QStringLiteral("T"));
    const QCommandLineOption form(QStringLiteral("form"), QString(), QStringLiteral("F"));
    const QCommandLineOption dataList(QStringLiteral("data-list"), QString(), QStringLiteral("IN.json"));
    const QCommandLineOption out(QStringLiteral("out"), QString(), QStringLiteral("OUT.json"));
    const QCommandLineOption script(QStringLiteral("script"), QString(), QStringLiteral("S.json"));
    parser.addOptions({project, tagType, form, dataList, out, script});
    switch (parseArguments(parser, args, 0)) {
    case Parsed::Help: *exitCode = ExitOk; return false;
    case Parsed::Error: *exitCode = ExitError; return false;
    case Parsed::Run: break;
    }
    *exitCode = ExitError;
    if (!parser.isSet(project)) {
        printError(QStringLiteral("edit: --project is required"));
        return false;
    }
    // Equal means both or neither, and in both cases it would be open which dialog to show.
    if (parser.isSet(tagType) == parser.isSet(form)) {
        printError(QStringLiteral("edit: give either --tag-type or --form"));
        return false;
    }
    if (!parser.isSet(dataList)) {
        printError(QStringLiteral("edit: --data-list is required"));
        return false;
    }
    // Stdin can be read to its end only once, so the second reader would find nothing.
    if (isStdin(parser.value(dataList)) && isStdin(parser.value(script))) {
        printError(QStringLiteral("edit: --data-list and --script cannot both be read from stdin"));
        return false;
    }
    o->project = parser.value(project);
    o->tagType = parser.value(tagType);
    o->formName = parser.value(form);
    o->dataList = parser.value(dataList);
    o->out = parser.value(out);
    o->script = parser.value(script);
    return true;
}

QByteArray jsonText(const QJsonObject &object) { return driver::jsonText(object, QJsonDocument::Indented); }

// What the edit hands back, and where: the data list to --out after OK (a Cancel leaves the file as it
// was), the transcript or the data list to stdout. No edit is lost: what cannot be written where it was
// meant to go is kept elsewhere, and the error line says where.
int finishEdit(const EditOptions &o, bool ok, const host::Variables &list, driver::Session *session,
               const QStringList &failedWrites)
{
    // Converted before anything is written: a list that has no JSON form ends the command here,
    // with the --out file untouched.
    QByteArray listText;
    try {
        listText = driver::dataListToJsonText(list);
    } catch (const automation::AutomationError &e) {
        printError(
            QStringLiteral("edit: the data list that came back cannot be written as JSON: %1").arg(e.description()));
        return ExitError;
    }
    // This tells OK from Cancel. The failures below replace it with ExitError, and none of them
    // sets it back.
    int exitCode = ok ? ExitOk : ExitCancelled;
    QString outError;
    // outError stays empty when the file was written and also when there was nothing to write,
    // after a Cancel or without --out.
    if (ok && !o.out.isEmpty()) outError = driver::writeDataListFile(o.out, list);
    QByteArray stdoutText;
    QString stdoutWhat;
    // A session always yields its transcript, with the list inside. Without one, the list goes to
    // stdout only if there is no --out or if writing it failed. A person's Cancel with --out given
    // therefore prints nothing.
    if (session) {
        QJsonObject transcript = session->transcript();
        transcript.insert(QStringLiteral("result"), ok);
        transcript.insert(QStringLiteral("dataList"), driver::dataListToJson(list));
        stdoutText = jsonText(transcript);
        stdoutWhat = QStringLiteral("transcript");
    } else if (o.out.isEmpty() || !outError.isEmpty()) {
        stdoutText = listText;
        stdoutWhat = QStringLiteral("data list");
    }
    // Having nothing to print counts as success, so the branches below see only real write
    // failures.
    const bool stdoutOk = stdoutText.isEmpty() || printOut(stdoutText);
    if (!outError.isEmpty() && stdoutOk) {
        // The data list went to stdout instead, alone or in the transcript.
        printError(outError
                   + (session ? QStringLiteral("; the data list is in the transcript on stdout")
                              : QStringLiteral("; the data list was written to stdout instead")));
        exitCode = ExitError;
    } else if (!outError.isEmpty()) {
        // The temporary file is the last resort. Its call returns the words that end the message,
        // so it has to run while the message is being built.
        printError(outError + QStringLiteral("; stdout could not be written either")
                   + keepInTemporaryFile(stdoutText, stdoutWhat));
        exitCode = ExitError;
    } else if (!stdoutOk) {
        // With --out written the data list is safe there; what was meant for stdout is kept as well.
        printError(QStringLiteral("edit: the %1 could not be written to stdout%2")
                       .arg(stdoutWhat, keepInTemporaryFile(stdoutText, stdoutWhat)));
        exitCode = ExitError;
    }
    // Reported in addition to any output error above, and it turns even an OK into ExitError.
    // Three failed writes print the first one followed by "(and 2 more)".
    if (!failedWrites.isEmpty()) {
        QString more;
        if (failedWrites.size() > 1) more = QStringLiteral(" (and %1 more)").arg(failedWrites.size() - 1);
        printError(QStringLiteral("edit: a write the dialog made to the project failed, so the project may lack part "
                                  "of this edit: %1%2")
                       .arg(failedWrites.first(), more));
        exitCode = ExitError;
    }
    if (session && !session->succeeded()) {
        printError(
            QStringLiteral("%1: the session did not run as written; see \"errors\" in the transcript").arg(o.script));
        exitCode = ExitError;
    }
    return exitCode;
}

} // namespace

// argc is passed on by reference because QApplication keeps that reference for as long as it
// lives; a local copy made in a helper would not last.
int runEdit(int &argc, char **argv, const QStringList &args)
{
    EditOptions o;
    int exitCode = ExitError;
    if (!readOptions(args, &o, &exitCode)) return exitCode;
    const bool scripted = !o.script.isEmpty();
    hostkit::registerComponents();

    // All input is checked before the project is opened or a dialog shows.
    const driver::DataListRead input = readDataListInput(o.dataList);
    if (!input.ok()) {
        printError(input.error);
        return ExitError;
    }
    QJsonArray steps;
    QString error;
    if (scripted && !readScriptFile(o.script, &steps, &error)) {
        printError(error);
        return ExitError;
    }
    // Tested now because otherwise a bad path would show only after the edit was done. For
    // out/x.json the folder out must exist, and the path itself must not be a folder.
    if (!o.out.isEmpty()) {
        const QFileInfo outInfo(o.out);
        if (!outInfo.absoluteDir().exists() || outInfo.isDir()) {
            printError(QStringLiteral("%1: cannot be written: no such folder, or it is a folder").arg(o.out));
            return ExitError;
        }
    }
    // A script needs no screen; a person does.
    if (scripted)
        preferOffscreen();
    else if (!canShowWindows()) {
        printError(QStringLiteral("edit: no display to show the dialog on; give a --script or set QT_QPA_PLATFORM"));
        return ExitError;
    }
    // Built only after the platform has been settled above, since it picks its platform on
    // construction.
    QApplication app(argc, argv);
    // Locals are destroyed in reverse order, so this one goes after the dialogs and the project
    // objects declared below it but before the application object. Moving the declaration changes
    // that order.
    LibraryReset libraryReset;

    const auto opened = openProject(o.project, &error);
    if (!opened) {
        printError(QStringLiteral("edit: %1").arg(error));
        return ExitError;
    }
    // The dialogs work through this wrapper, while the Edit object further down is made on the
    // opened project itself.
    const auto db = std::make_shared<WatchedProject>(opened);

    ComponentDialogs dialogs;
    automation::Variant projectObject(db);
    QString appName = QStringLiteral("PID");
    if (!dialogs.Init(projectObject, appName)) {
        printError(QStringLiteral("edit: the dialogs could not be initialised on project \"%1\"").arg(o.project));
        return ExitError;
    }

    // A name no dialog answers to is an error of the command, not a cancelled edit.
    const QString dialogName = o.tagType.isEmpty() ? o.formName : dialogs.dialogNameFor(o.tagType);
    if (!ComponentDialogs::hasDialog(dialogName)) {
        printError(o.tagType.isEmpty()
                       ? QStringLiteral("edit: there is no dialog named \"%1\"").arg(o.formName)
                       : QStringLiteral("edit: there is no dialog for tag type \"%1\" (dialog name \"%2\")")
                             .arg(o.tagType, dialogName));
        return ExitError;
    }

    // A dialog on a platform that draws nowhere would wait for a person who cannot see it (said after the
    // project and the dialog name, whose errors come first).
    if (!scripted && !platformShowsWindows()) {
        printError(QStringLiteral("edit: nobody can see a dialog on the \"%1\" platform; give a --script")
                       .arg(QGuiApplication::platformName()));
        return ExitError;
    }
    driver::Session session;
    // A refused script still prints its transcript, because that is where the reasons are. No
    // dialog has been opened yet.
    if (scripted && !session.start(steps)) {
        const QByteArray transcript = jsonText(session.transcript());
        if (!printOut(transcript)) {
            printError(QStringLiteral("%1: the script was refused, and its transcript could not be written to stdout%2")
                           .arg(o.script, keepInTemporaryFile(transcript, QStringLiteral("transcript"))));
            return ExitError;
        }
        printError(QStringLiteral("%1: the script was refused; see \"errors\" in the transcript").arg(o.script));
        return ExitError;
    }

    // The edit call gets this variable, and the same variable is read afterwards, so what
    // finishEdit writes is the list as the dialog left it.
    host::VariablesPtr list = input.list;
    session.setDataList(*list);
    bool ok;
    // Created before the dialog opens and kept until the end, because failedWrites() is asked of
    // it after the edit. It learns of an OK only through closedWithOk(), so a Cancel passes
    // without that call.
    hostkit::ProjectDatabase::Edit edit(*opened);
    if (!o.tagType.isEmpty()) {
        QString tagType = o.tagType;
        ok = dialogs.EditByTagType(tagType, list);
    } else {
        QString formName = o.formName;
        ok = dialogs.EditByFormName(formName, list);
    }
    if (ok) edit.closedWithOk();

    // Stopped before finishEdit reads the transcript and asks whether the session succeeded.
    if (scripted) session.stop();
    // A null session tells finishEdit that a person did the edit, so there is no transcript to
    // print.
    return finishEdit(o, ok, *list, scripted ? &session : nullptr, edit.failedWrites());
}

} // namespace cli
