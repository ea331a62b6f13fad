/*
 * Turns one line of JSON into one line of JSON: answer() parses the request, handle() picks the
 * operation by its "request" text, and the object that comes back is written with the id in front.
 * An "init" has to come before the requests that work on a project, since it sets up the project
 * and the dialogs they share; describe can do without. An edit's data list travels beside the
 * parsed objects, in requestDataList_ on the way in and in responseDataList_ on the way out.
 * Refused input and caught exceptions become responses with "ok" false.
 */
#include "server.h"

#include "dexpirequests.h"
#include "editmany.h"
#include "historyrequests.h"
#include "hostrequests.h"
#include "membertext.h"
#include "projectopen.h"
#include "tablerequests.h"

#include "driver/datalistjson.h"
#include "driver/jsonerror.h"
#include "driver/jsontext.h"
#include "driver/scriptjson.h"
#include "driver/session.h"
#include "hostkit/itemvalues.h"

#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/entry/componentdialogs.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <exception>
#include <utility>

namespace cli {

namespace {

const QString IdKey = QStringLiteral("id");
const QString RequestKey = QStringLiteral("request");

QJsonObject failure(const QString &error)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

QJsonObject success() { return QJsonObject{{QStringLiteral("ok"), true}}; }

// A member that must be a text; empty when it is missing, false when it is something else.
bool textMember(const QJsonObject &request, const QString &name, QString *value, QString *error)
{
    const QJsonValue v = request.value(name);
    // A missing member leaves *value as the caller set it, so a default survives: init() starts
    // app at "PID" and still has it afterwards. A JSON null is not missing and is refused below.
    if (v.isUndefined()) return true;
    if (!v.isString()) {
        *error = QStringLiteral("\"%1\" must be a text").arg(name);
        return false;
    }
    *value = v.toString();
    return true;
}

// The id as the host wrote it, for the response: a number keeps its own digits (parsed, those past 2^53
// would be lost), a text is written again. Anything else is answered with null.
QByteArray idText(const QJsonObject &request, const QByteArray &line, QStringList *warnings)
{
    const QJsonValue id = request.value(IdKey);
    if (id.isUndefined() || id.isNull()) return QByteArrayLiteral("null");
    if (id.isDouble()) {
        // The digits are looked up in the bytes of the request, because the parsed value is a
        // double: 9007199254740993 would come back as 9007199254740992.
        const QByteArray text = memberText(line, IdKey);
        if (!text.isEmpty()) return text;
    }
    // A text that is no valid text (a lone surrogate) would come back as another one.
    if (id.isDouble() || (id.isString() && id.toString().isValidUtf16())) {
        // A JSON document holds an array or an object, not a bare value, so the id is written
        // inside an array and the brackets are cut off: ["a7"] becomes "a7". A number gets here
        // only when memberText() found no text for it.
        const QByteArray wrapped = driver::jsonText(QJsonArray{id}, QJsonDocument::Compact);
        return wrapped.mid(1, wrapped.size() - 2);
    }
    // A text with a lone surrogate gets null without this warning; answer() searches the whole
    // line for lone surrogates right afterwards and names the place.
    if (!id.isString())
        *warnings << QStringLiteral("\"id\" must be a text or a number; the response carries null instead");
    return QByteArrayLiteral("null");
}

// The response line: the id first, as its own text, then the rest; dataList, when given, is the text of
// the "dataList" member, placed in the order of the others (by name).
QByteArray responseText(const QByteArray &id, const QJsonObject &body, const QByteArray &dataList = QByteArray())
{
    // Without a list the body is written in one go and its opening brace gives way to the id:
    // {"ok":true} becomes {"id":7,"ok":true}. An empty body has its own case, as it would leave a
    // comma before the closing brace.
    if (dataList.isEmpty()) {
        const QByteArray rest = driver::jsonText(body, QJsonDocument::Compact);
        return "{\"id\":" + id + (body.isEmpty() ? QByteArray("}") : ',' + rest.mid(1));
    }
    static const QString DataListKey = QStringLiteral("dataList");
    QByteArray out = "{\"id\":" + id;
    bool placed = false;
    // The list goes out as it is, neither parsed nor escaped, so it must already be valid JSON
    // without a line break; a response is one line.
    const auto placeList = [&] {
        out += ",\"dataList\":";
        out += dataList;
        placed = true;
    };
    for (auto member = body.begin(); member != body.end(); ++member) {
        // The text passed in stands for this member; writing the body's own as well would give the
        // object the same key twice.
        if (member.key() == DataListKey) continue;
        // QJsonObject iterates in key order, so the list goes in front of the first key that sorts
        // after it: with "conflict", "error" and "ok" it lands between "conflict" and "error".
        if (!placed && DataListKey < member.key()) placeList();
        // A member written alone, as the writer writes it within the object.
        const QByteArray one = driver::jsonText(QJsonObject{{member.key(), member.value()}}, QJsonDocument::Compact);
        out += ',';
        // Drops the braces of the one-member object: {"ok":true} leaves "ok":true.
        out += QByteArrayView(one).sliced(1, one.size() - 2);
    }
    // No key sorted after "dataList", or the body is empty, so the list comes last.
    if (!placed) placeList();
    out += '}';
    return out;
}

// The members each request has besides "id" and "request".
const QList<std::pair<QString, QStringList>> &requestMembers()
{
    // Used for warnings only; nothing is refused because of this table. A member that a request
    // starts to read has to be added here too, or the host is told that it was ignored although it
    // was used. A request without a row gets no such warnings.
    static const QList<std::pair<QString, QStringList>> members = {
        {QStringLiteral("init"), {QStringLiteral("project"), QStringLiteral("app"), QStringLiteral("program")}},
        {QStringLiteral("edit"),
         {QStringLiteral("tagType"), QStringLiteral("form"), QStringLiteral("dataList"), QStringLiteral("script"),
          QStringLiteral("tagNo"), QStringLiteral("keytag"), QStringLiteral("store")}},
        {QStringLiteral("get"), {QStringLiteral("tagNo"), QStringLiteral("keytag"), QStringLiteral("tagType")}},
        {QStringLiteral("editMany"),
         {QStringLiteral("tagType"), QStringLiteral("dataLists"), QStringLiteral("tagNos"), QStringLiteral("store"),
          QStringLiteral("script")}},
        {QStringLiteral("store"),
         {QStringLiteral("dataList"), QStringLiteral("token"), QStringLiteral("dataLists"), QStringLiteral("tokens")}},
        {QStringLiteral("list"), {QStringLiteral("tagType"), QStringLiteral("tagNo")}},
        {QStringLiteral("describe"), {QStringLiteral("tagType"), QStringLiteral("form")}},
        {QStringLiteral("export"),
         {QStringLiteral("tagType"), QStringLiteral("path"), QStringLiteral("keytags"), QStringLiteral("tagNos")}},
        {QStringLiteral("import"),
         {QStringLiteral("path"), QStringLiteral("tagType"), QStringLiteral("accept"), QStringLiteral("dryRun")}},
        {QStringLiteral("exportDexpi"), {QStringLiteral("file"), QStringLiteral("tagTypes")}},
        {QStringLiteral("importDexpi"), {QStringLiteral("file"), QStringLiteral("xml"), QStringLiteral("dryRun")}},
        {QStringLiteral("history"),
         {QStringLiteral("tagNo"), QStringLiteral("keytag"), QStringLiteral("tagType"), QStringLiteral("since")}},
        {QStringLiteral("undo"), {QStringLiteral("edit")}},
        {QStringLiteral("loadAllForms"), {}},
        {QStringLiteral("close"), {}},
    };
    return members;
}

// A member the request does not have is ignored, but said: a misspelt "datalist" would otherwise look
// like a missing one.
void warnOfUnknownMembers(const QJsonObject &request, const QString &kind, const QStringList &members,
                          QStringList *warnings)
{
    const QStringList known = QStringList{IdKey, RequestKey} + members;
    QStringList quoted;
    for (const QString &name : known) quoted << QLatin1Char('"') + name + QLatin1Char('"');
    for (const QString &name : request.keys()) {
        if (known.contains(name)) continue;
        // The hint is for names that differ in case alone: "datalist" in an edit is answered with
        // "dataList", while "datalst" gets just the list of known members.
        QString meant;
        for (const QString &k : known)
            if (k.compare(name, Qt::CaseInsensitive) == 0) meant = QStringLiteral(" (did you mean \"%1\"?)").arg(k);
        *warnings << QStringLiteral("\"%1\"%2 was ignored: \"%3\" has the members %4")
                         .arg(name, meant, kind, quoted.join(QStringLiteral(", ")));
    }
}

} // namespace

Server::Server(const QString &nobodySees) : nobodySees_(nobodySees) {}

// The dialogs go while the other members, the project among them, are still alive, whatever order
// the members are declared in.
Server::~Server() { dialogs_.reset(); }

// The id is null because this answers lines whose id was not read, such as one the serve loop
// dropped for its length. It needs no Server object.
QByteArray Server::refusal(const QString &error) { return responseText(QByteArrayLiteral("null"), failure(error)); }

// Each way out of here returns one response line, without its line break. *closing is touched only
// through handle(), on a "close" request, so a refused line keeps the session going.
QByteArray Server::answer(const QByteArray &line, bool *closing)
{
    // The line was read by its length; a NUL in it is no end of anything, and no part of JSON.
    const qsizetype nul = line.indexOf('\0');
    if (nul >= 0)
        return refusal(QStringLiteral("request: %1: a NUL byte, which JSON text never holds (in a text it is "
                                      "written \\u0000)")
                           .arg(driver::describePosition(line, nul)));
    // An edit's data list, the bulk of a large request, is read straight into a list, and the rest of the
    // request parsed without it; anything unusual is left to the parser of the whole line.
    QByteArray text = line;
    // An edit refused early, for a wrong "store" say, returns before it takes its list. What it
    // left must not reach the next request.
    requestDataList_.reset();
    qsizetype listBegin = 0, listEnd = 0;
    if (memberSpan(line, QStringLiteral("dataList"), &listBegin, &listEnd)) {
        requestDataList_ = driver::plainDataList(QByteArrayView(line).sliced(listBegin, listEnd - listBegin));
        // An empty array takes the place of the list, so the bulk is never built as JSON values
        // while edit() still finds an array: {"request":"edit","dataList":[["A","1"]]} is parsed
        // as {"request":"edit","dataList":[]}.
        if (requestDataList_) text = line.left(listBegin) + "[]" + line.mid(listEnd);
    }
    QJsonParseError parse;
    QJsonDocument doc = driver::parseJson(text, &parse);
    // The shortcut holds only for an "edit" that parsed. Another request, such as "store", must
    // see its "dataList" as it was written, and a syntax error must be placed by its position in
    // the whole line, so in both cases the whole line is parsed again.
    if (requestDataList_
        && (parse.error != QJsonParseError::NoError || !doc.isObject()
            || doc.object().value(RequestKey) != QLatin1String("edit"))) {
        requestDataList_.reset();
        text = line;
        doc = driver::parseJson(text, &parse);
    }
    // With an error, text is the whole line again at this point, so the offset in parse fits the
    // line that is passed along with it.
    if (parse.error != QJsonParseError::NoError)
        return refusal(QStringLiteral("request: ") + driver::describeJsonError(line, parse));
    if (!doc.isObject())
        return refusal(QStringLiteral("request: expected an object such as "
                                      "{\"id\": 1, \"request\": \"init\", \"project\": \"Sample\"}"));
    const QJsonObject request = doc.object();
    QStringList warnings;
    const QByteArray id = idText(request, text, &warnings);
    // Text that is no text is refused whole, but the host still learns which request it was.
    const QString lone = driver::describeLoneSurrogate(line);
    // The search ran over line and not over text, so a lone surrogate within a data list that was
    // cut out is found as well.
    if (!lone.isEmpty()) return responseText(id, failure(QStringLiteral("request: ") + lone));
    QJsonObject response;
    responseDataList_.clear();
    // Errors the library lets pass end the request, never the process.
    try {
        response = handle(request, &warnings, closing);
    } catch (const automation::AutomationError &e) {
        response = failure(QStringLiteral("error %1: %2").arg(e.number()).arg(e.description()));
    } catch (const std::exception &e) {
        response = failure(QString::fromLocal8Bit(e.what()));
    }
    // The warnings collected before an exception are kept and go out with the failure.
    if (!warnings.isEmpty()) response.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(warnings));
    // Only an edit's own response hands the list back; a failure after it (an exception) does not.
    const QByteArray dataList = std::exchange(responseDataList_, QByteArray());
    return responseText(id, response, response.contains(QStringLiteral("result")) ? dataList : QByteArray());
}

QJsonObject Server::handle(const QJsonObject &request, QStringList *warnings, bool *closing)
{
    // A missing "request", or one that is no text, becomes an empty text here. It matches nothing
    // below and ends in the last failure, which names the choices.
    const QString kind = request.value(RequestKey).toString();
    for (const auto &[name, members] : requestMembers())
        if (kind == name) warnOfUnknownMembers(request, kind, members, warnings);
    if (kind == QLatin1String("init")) {
        QJsonObject response = init(request);
        // Whether the project opened or not, the host learns what it speaks to.
        response.insert(QStringLiteral("protocolVersion"), ProtocolVersion);
        response.insert(QStringLiteral("libraryVersion"), QStringLiteral(COMPONENTDIALOGS_VERSION));
        return response;
    }
    if (kind == QLatin1String("edit")) return edit(request);
    if (kind == QLatin1String("editMany")) {
        if (!dialogs_ || !project_) return failure(QStringLiteral("editMany: no project is open; send \"init\" first"));
        return editMany(*dialogs_, project_->database(), request, nobodySees_);
    }
    if (kind == QLatin1String("loadAllForms")) return loadAllForms();
    if (kind == QLatin1String("describe")) return describe(request);
    // These work on the project's database without the dialogs. "list" has no test of its own and
    // is what remains at the end of the block, so a kind added to this condition needs its own
    // line, or it is run as "list".
    if (kind == QLatin1String("get") || kind == QLatin1String("store") || kind == QLatin1String("list")
        || kind == QLatin1String("exportDexpi") || kind == QLatin1String("importDexpi")
        || kind == QLatin1String("history") || kind == QLatin1String("undo")) {
        if (!project_) return failure(kind + QStringLiteral(": no project is open; send \"init\" first"));
        if (kind == QLatin1String("get")) return getComponent(project_->database(), request);
        if (kind == QLatin1String("store")) return storeComponent(project_->database(), request);
        if (kind == QLatin1String("exportDexpi")) return exportDexpi(project_->database(), request);
        if (kind == QLatin1String("importDexpi")) return importDexpi(project_->database(), request);
        if (kind == QLatin1String("history")) return historyOf(project_->database(), request);
        if (kind == QLatin1String("undo")) return undoOf(project_->database(), request);
        return listComponents(project_->database(), request);
    }
    if (kind == QLatin1String("export") || kind == QLatin1String("import")) {
        // A project that is set implies dialogs that are set, because init() creates them before
        // it assigns project_. The lambda below uses dialogs_ without a check on that ground.
        if (!project_) return failure(kind + QStringLiteral(": no project is open; send \"init\" first"));
        // The application's view may name another dialog for a tag type.
        const auto dialogNameOf = [this](const QString &tagType) { return dialogs_->dialogNameFor(tagType); };
        if (kind == QLatin1String("export")) return exportTable(project_->database(), request, dialogNameOf);
        return importTable(project_->database(), request, dialogNameOf);
    }
    // Nothing is shut down here. The serve loop writes this response first and then finds closing
    // set.
    if (kind == QLatin1String("close")) {
        *closing = true;
        return success();
    }
    // The names are written out by hand and have to be kept in step with requestMembers() and the
    // branches above.
    return failure(QStringLiteral("\"request\" must be one of \"init\", \"edit\", \"editMany\", \"get\", \"store\", "
                                  "\"list\", \"describe\", \"export\", \"import\", \"exportDexpi\", \"importDexpi\", "
                                  "\"history\", \"undo\", \"loadAllForms\", \"close\""));
}

// project_ and projectName_ are assigned at the very end, so a wrong member or a project that does
// not open leaves the one opened before in use.
QJsonObject Server::init(const QJsonObject &request)
{
    QString project, app = QStringLiteral("PID"), program, error;
    if (!textMember(request, QStringLiteral("project"), &project, &error)
        || !textMember(request, QStringLiteral("app"), &app, &error)
        || !textMember(request, QStringLiteral("program"), &program, &error))
        return failure(QStringLiteral("init: ") + error);
    if (project.isEmpty()) return failure(QStringLiteral("init: \"project\" is required"));
    const auto opened = openProject(project, &error);
    if (!opened) return failure(QStringLiteral("init: ") + error);
    // A host names itself for the project's history; serve is the program otherwise.
    opened->setProgram(program.isEmpty() ? QStringLiteral("serve") : program);
    // Created by the first init that gets this far and used again by later ones, which only call
    // Init() with another project.
    if (!dialogs_) dialogs_ = std::make_unique<ComponentDialogs>();
    // One wrapper serves both sides: the dialogs are given it as a host::ProjectDB, and project_
    // keeps it for the requests that go to the database directly.
    auto watched = std::make_shared<WatchedProject>(opened);
    automation::Variant projectObject(std::static_pointer_cast<host::ProjectDB>(watched));
    if (!dialogs_->Init(projectObject, app))
        return failure(QStringLiteral("init: the dialogs could not be initialised on project \"%1\"").arg(project));
    // A second init replaces the project, as the library's Init does.
    project_ = watched;
    projectName_ = project;
    return success();
}

QJsonObject Server::describe(const QJsonObject &request)
{
    QString tagType, formName, error;
    if (!textMember(request, QStringLiteral("tagType"), &tagType, &error)
        || !textMember(request, QStringLiteral("form"), &formName, &error))
        return failure(QStringLiteral("describe: ") + error);
    // The two are equal when both are empty and when both are given, so one comparison refuses
    // both cases.
    if (tagType.isEmpty() == formName.isEmpty())
        return failure(QStringLiteral("describe: give either \"tagType\" or \"form\""));
    // The application's view may name another dialog for a tag type; without a project the type names it.
    const QString dialogName =
        !formName.isEmpty() ? formName : (dialogs_ && project_ ? dialogs_->dialogNameFor(tagType) : tagType.toUpper());
    const QJsonObject description = describeDialog(dialogName, dialogs_ && project_);
    // An empty object is how describeDialog() says that it knows no such dialog. The message shows
    // the mapped name too when a tag type was given, since the two can differ.
    if (description.isEmpty())
        return failure(formName.isEmpty()
                           ? QStringLiteral("describe: there is no dialog for tag type \"%1\" (dialog name \"%2\")")
                                 .arg(tagType, dialogName)
                           : QStringLiteral("describe: there is no dialog named \"%1\"").arg(formName));
    return description;
}

QJsonObject Server::loadAllForms()
{
    if (!dialogs_) return failure(QStringLiteral("loadAllForms: no project is open; send \"init\" first"));
    dialogs_->LoadAllForms();
    return success();
}

// Works in a fixed order: check the input, start the script, run the dialog, write the list as
// JSON, then store and report. A failure before the dialog returns a plain error. After it,
// "result" and the list stay in the response and only "ok" turns false, except when the list
// cannot be written or an exception passes through.
QJsonObject Server::edit(const QJsonObject &request)
{
    if (!dialogs_ || !project_) return failure(QStringLiteral("edit: no project is open; send \"init\" first"));
    QString tagType, formName, error;
    if (!textMember(request, QStringLiteral("tagType"), &tagType, &error)
        || !textMember(request, QStringLiteral("form"), &formName, &error))
        return failure(QStringLiteral("edit: ") + error);
    const QJsonValue storeValue = request.value(QStringLiteral("store"));
    if (!storeValue.isUndefined() && !storeValue.isBool())
        return failure(QStringLiteral("edit: \"store\" must be true or false"));
    const bool storing = storeValue.toBool();
    // A component of the project: its data list read here, and stored back when asked.
    const bool fromProject = request.contains(QStringLiteral("tagNo")) || request.contains(QStringLiteral("keytag"));
    QString keytag;
    // The list as it was before the dialog. It is set only for a component of the project, and
    // storing, which dereferences it, is refused without one.
    host::VariablesPtr handedOut;
    driver::DataListRead input;
    if (fromProject) {
        if (!formName.isEmpty() || request.contains(QStringLiteral("dataList")))
            return failure(QStringLiteral("edit: a component named by \"tagNo\" or \"keytag\" takes no \"form\" "
                                          "or \"dataList\"; its data list is read from the project"));
        keytag = findComponent(project_->database(), request, &error);
        if (keytag.isEmpty()) return failure(QStringLiteral("edit: ") + error);
        input.list = hostkit::buildDataList(project_->database(), keytag, &error);
        if (!input.list) return failure(QStringLiteral("edit: ") + error);
        // The dialog edits input.list itself. Items shared with it would change here too, and
        // storeEdited() and changedItems() would have no earlier state to compare with.
        handedOut = hostkit::deepCopy(*input.list);
        // A "tagType" in the request does not choose the dialog here; the component's own
        // ^TAG_TYPE does. If that is missing or empty the edit is refused, not filled in from the
        // request.
        tagType.clear();
        for (const host::ItemPtr &item : input.list->items())
            if (item->name().compare(QLatin1String("^TAG_TYPE"), Qt::CaseInsensitive) == 0)
                tagType = item->value().toTextOr();
        if (tagType.isEmpty()) return failure(QStringLiteral("edit: the component [%1] has no tag type").arg(keytag));
    } else {
        if (storing)
            return failure(QStringLiteral("edit: \"store\" needs the component named by \"tagNo\" or \"keytag\""));
        // Exactly one of the two is given after this check. The code below relies on it and tells
        // the cases apart by tagType.isEmpty() alone.
        if (tagType.isEmpty() == formName.isEmpty())
            return failure(QStringLiteral("edit: give either \"tagType\" or \"form\""));
        // All input is checked before a dialog shows.
        const QJsonValue listValue = request.value(QStringLiteral("dataList"));
        // Also true for a list that answer() has already read, as it left an empty array in its
        // place.
        if (!listValue.isArray())
            return failure(QStringLiteral("edit: \"dataList\" must be an array of [name, value] pairs"));
        // A list read ahead is moved out of the member and belongs to this edit alone. Otherwise
        // the pairs are converted here, and a malformed one brings the error text checked below.
        input = requestDataList_ ? driver::DataListRead{std::exchange(requestDataList_, nullptr), QString()}
                                 : driver::dataListFromPairs(listValue.toArray(), QStringLiteral("dataList"));
        if (!input.ok()) return failure(QStringLiteral("edit: ") + input.error);
    }
    const QJsonValue scriptValue = request.value(QStringLiteral("script"));
    // A null "script" counts as none, so the dialog then waits for a person.
    const bool scripted = !scriptValue.isUndefined() && !scriptValue.isNull();
    QJsonArray steps;
    if (scripted && !driver::scriptFromValue(scriptValue, QStringLiteral("script"), &steps, &error))
        return failure(QStringLiteral("edit: ") + error);

    const QString dialogName = tagType.isEmpty() ? formName : dialogs_->dialogNameFor(tagType);
    if (!ComponentDialogs::hasDialog(dialogName))
        return failure(tagType.isEmpty()
                           ? QStringLiteral("edit: there is no dialog named \"%1\"").arg(formName)
                           : QStringLiteral("edit: there is no dialog for tag type \"%1\" (dialog name \"%2\")")
                                 .arg(tagType, dialogName));
    // Its dialog would wait for a person who is not there, and the process with it.
    if (!scripted && !nobodySees_.isEmpty())
        return failure(QStringLiteral("edit: nobody can see a dialog %1; give a \"script\"").arg(nobodySees_));

    driver::Session session;
    // Started before the dialog opens, because the edit calls below come back only when it has
    // closed. A refused script returns here, with no dialog shown and the reasons in the
    // transcript.
    if (scripted && !session.start(steps)) {
        QJsonObject refused = failure(QStringLiteral("edit: the script was refused; see \"errors\" in the transcript"));
        refused.insert(QStringLiteral("transcript"), session.transcript());
        return refused;
    }
    // Has to exist before the dialog runs, since it gathers the writes that fail meanwhile. It is
    // told of an OK below and asked for the failures twice: before storing and for the final
    // error.
    hostkit::ProjectDatabase::Edit projectEdit(project_->database());
    host::VariablesPtr list = input.list;
    session.setDataList(*list);
    bool ok;
    try {
        ok = tagType.isEmpty() ? dialogs_->EditByFormName(formName, list) : dialogs_->EditByTagType(tagType, list);
    } catch (...) {
        // The usual stop() further down is skipped by an exception, so the session is ended here
        // before answer() turns the exception into a response.
        session.stop();
        throw;
    }
    if (ok) projectEdit.closedWithOk();
    if (scripted) session.stop();

    QJsonObject response = success();
    // "result" tells how the dialog was closed and "ok" whether the request went well: a dialog
    // closed without OK gives "result" false and "ok" true.
    response.insert(QStringLiteral("result"), ok);
    try {
        // Written before anything is stored, so a list that cannot become JSON ends the request
        // without reaching storeEdited(). The text waits in the member for answer() to place it in
        // the response.
        responseDataList_ = driver::dataListToCompactJson(*list);
    } catch (const automation::AutomationError &e) {
        return failure(
            QStringLiteral("edit: the data list that came back cannot be written as JSON: %1").arg(e.description()));
    }
    if (scripted) response.insert(QStringLiteral("transcript"), session.transcript());
    if (fromProject) response.insert(QStringLiteral("keytag"), keytag);

    // Stored only after OK, and only when the dialog's own writes all succeeded.
    if (storing) {
        // When this is false nothing is stored and "stored" is false without an error of its own.
        // A dialog closed without OK is no failure, and the other two causes are reported as
        // problems further down.
        const bool storable = ok && projectEdit.failedWrites().isEmpty() && (!scripted || session.succeeded());
        QJsonObject stored = storable ? storeEdited(project_->database(), keytag, *handedOut, *list)
                                      : QJsonObject{{QStringLiteral("ok"), false}};
        response.insert(QStringLiteral("stored"), stored.value(QStringLiteral("ok")).toBool());
        if (stored.value(QStringLiteral("ok")).toBool()) {
            response.insert(QStringLiteral("storedItems"), changedItems(*handedOut, *list));
            response.insert(QStringLiteral("token"), stored.value(QStringLiteral("token")));
        } else if (storable) {
            // The store was tried and did not succeed. Returning from this branch loses no
            // message, because storable has already ruled out both problems collected below.
            response.insert(QStringLiteral("ok"), false);
            response.insert(QStringLiteral("error"),
                            QStringLiteral("edit: ") + stored.value(QStringLiteral("error")).toString());
            if (stored.contains(QStringLiteral("conflict")))
                response.insert(QStringLiteral("conflict"), stored.value(QStringLiteral("conflict")));
            return response;
        }
    }

    // The data list is handed back in any case; what went wrong besides makes the request fail.
    QStringList problems;
    const QStringList writes = projectEdit.failedWrites();
    if (!writes.isEmpty())
        problems << QStringLiteral("a write the dialog made to the project failed, so the project may lack part of "
                                   "this edit: %1")
                        .arg(writes.join(QStringLiteral("; ")));
    if (scripted && !session.succeeded())
        problems << QStringLiteral("the session did not run as written; see \"errors\" in the transcript");
    // Both problems can occur in one edit and then share one error text, joined by "; ". The other
    // members, "result" and the transcript among them, stay as they are.
    if (!problems.isEmpty()) {
        response.insert(QStringLiteral("ok"), false);
        response.insert(QStringLiteral("error"), QStringLiteral("edit: ") + problems.join(QStringLiteral("; ")));
    }
    return response;
}

} // namespace cli
