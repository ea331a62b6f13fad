#include "arguments.h"
#include "commands.h"
#include "display.h"
#include "libraryreset.h"
#include "output.h"
#include "projectopen.h"
#include "scriptfile.h"

#include "driver/datalistjson.h"
#include "driver/driver.h"
#include "entry/componentdialogs.h"
#include "hostkit/register.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace cli {

namespace {

struct EditOptions {
    QString project, tagType, formName, dataList, out, script;
};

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
    if (parser.isSet(tagType) == parser.isSet(form)) {
        printError(QStringLiteral("edit: give either --tag-type or --form"));
        return false;
    }
    if (!parser.isSet(dataList)) {
        printError(QStringLiteral("edit: --data-list is required"));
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

QByteArray jsonText(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

} // namespace

int runEdit(int &argc, char **argv, const QStringList &args)
{
    EditOptions o;
    int exitCode = ExitError;
    if (!readOptions(args, &o, &exitCode))
        return exitCode;
    const bool scripted = !o.script.isEmpty();
    hostkit::registerComponents();

    // All input is checked before the project is opened or a dialog shows.
    const driver::DataListRead input = driver::readDataListFile(o.dataList);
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
    QApplication app(argc, argv);
    LibraryReset libraryReset;

    const auto db = openProject(o.project, &error);
    if (!db) {
        printError(QStringLiteral("edit: %1").arg(error));
        return ExitError;
    }

    ComponentDialogs dialogs;
    automation::Variant projectObject(db);
    QString appName = QStringLiteral("PID");
    if (!dialogs.Init(projectObject, appName)) {
        printError(QStringLiteral("edit: the dialogs could not be initialised on project \"%1\"").arg(o.project));
        return ExitError;
    }

    driver::Session session;
    if (scripted && !session.start(steps)) {
        printOut(jsonText(session.transcript()));
        printError(QStringLiteral("%1: the script was refused; see \"errors\" in the transcript").arg(o.script));
        return ExitError;
    }

    host::VariablesPtr list = input.list;
    bool ok;
    if (!o.tagType.isEmpty()) {
        QString tagType = o.tagType;
        ok = dialogs.EditByTagType(tagType, list);
    } else {
        QString formName = o.formName;
        ok = dialogs.EditByFormName(formName, list);
    }

    // The edit is never lost: when the file cannot be written, the data list goes to stdout instead.
    QString writeError;
    if (!o.out.isEmpty())
        writeError = driver::writeDataListFile(o.out, *list);
    if (scripted) {
        session.stop();
        QJsonObject transcript = session.transcript();
        transcript.insert(QStringLiteral("result"), ok);
        transcript.insert(QStringLiteral("dataList"), driver::dataListToJson(*list));
        printOut(jsonText(transcript));
    } else if (o.out.isEmpty() || !writeError.isEmpty()) {
        printOut(driver::dataListToJsonText(*list));
    }
    if (!writeError.isEmpty()) {
        printError(writeError);
        return ExitError;
    }
    if (scripted && !session.succeeded()) {
        printError(QStringLiteral("%1: the session did not run as written; see \"errors\" in the transcript").arg(o.script));
        return ExitError;
    }
    return ok ? ExitOk : ExitCancelled;
}

} // namespace cli
