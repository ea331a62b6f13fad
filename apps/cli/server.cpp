#include "server.h"

#include "projectopen.h"

#include "automation/error.h"
#include "core/state.h"
#include "driver/datalistjson.h"
#include "driver/jsonerror.h"
#include "driver/scriptjson.h"
#include "driver/session.h"
#include "entry/componentdialogs.h"
#include "entry/dialogtable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <exception>

namespace cli {

namespace {

const QString IdKey = QStringLiteral("id");

QJsonObject failure(const QJsonValue &id, const QString &error)
{
    return QJsonObject{{IdKey, id}, {QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

QJsonObject success(const QJsonValue &id) { return QJsonObject{{IdKey, id}, {QStringLiteral("ok"), true}}; }

// A member that must be a text; empty when it is missing, false when it is something else.
bool textMember(const QJsonObject &request, const QString &name, QString *value, QString *error)
{
    const QJsonValue v = request.value(name);
    if (v.isUndefined()) return true;
    if (!v.isString()) {
        *error = QStringLiteral("\"%1\" must be a text").arg(name);
        return false;
    }
    *value = v.toString();
    return true;
}

QByteArray compact(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(QJsonObject{{QString(), value}}).toJson(QJsonDocument::Compact);
}

} // namespace

Server::Server(bool peopleCanSee) : peopleCanSee_(peopleCanSee) {}

Server::~Server() { dialogs_.reset(); }

QJsonObject Server::handleLine(const QByteArray &line, bool *closing)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &parse);
    if (parse.error != QJsonParseError::NoError)
        return failure(QJsonValue::Null, QStringLiteral("request: ") + driver::describeJsonError(line, parse));
    if (!doc.isObject())
        return failure(QJsonValue::Null, QStringLiteral("request: expected an object such as "
                                                        "{\"id\": 1, \"request\": \"init\", \"project\": \"Sample\"}"));
    const QJsonObject request = doc.object();
    const QJsonValue id = request.value(IdKey);
    if (id.isUndefined() || id.isNull() || id.isArray() || id.isObject())
        return failure(QJsonValue::Null, QStringLiteral("request: \"id\" must be a text or a number"));
    // Text that is no text is refused whole, but the host still learns which request it was.
    const QString lone = driver::describeLoneSurrogate(line);
    if (!lone.isEmpty())
        return failure(id.isString() && id.toString().contains(QChar(0xFFFD)) ? QJsonValue::Null : id,
                       QStringLiteral("request: ") + lone);
    // Errors the library lets pass end the request, never the process.
    try {
        return handle(request, closing);
    } catch (const automation::AutomationError &e) {
        return failure(id, QStringLiteral("error %1: %2").arg(e.number()).arg(e.description()));
    } catch (const std::exception &e) {
        return failure(id, QString::fromLocal8Bit(e.what()));
    }
}

QJsonObject Server::handle(const QJsonObject &request, bool *closing)
{
    const QJsonValue id = request.value(IdKey);
    const QString kind = request.value(QStringLiteral("request")).toString();
    QJsonObject response;
    if (kind == QLatin1String("init"))
        response = init(request);
    else if (kind == QLatin1String("edit"))
        response = edit(request);
    else if (kind == QLatin1String("loadAllForms"))
        response = loadAllForms();
    else if (kind == QLatin1String("close")) {
        *closing = true;
        response = success(QJsonValue::Null);
    } else
        return failure(id,
                       QStringLiteral("\"request\" must be one of \"init\", \"edit\", \"loadAllForms\", \"close\""));
    response.insert(IdKey, id);
    return response;
}

QJsonObject Server::init(const QJsonObject &request)
{
    QString project, app = QStringLiteral("PID"), error;
    if (!textMember(request, QStringLiteral("project"), &project, &error)
        || !textMember(request, QStringLiteral("app"), &app, &error))
        return failure({}, QStringLiteral("init: ") + error);
    if (project.isEmpty()) return failure({}, QStringLiteral("init: \"project\" is required"));
    const auto opened = openProject(project, &error);
    if (!opened) return failure({}, QStringLiteral("init: ") + error);
    if (!dialogs_) dialogs_ = std::make_unique<ComponentDialogs>();
    auto watched = std::make_shared<WatchedProject>(opened);
    automation::Variant projectObject(std::static_pointer_cast<host::ProjectDB>(watched));
    if (!dialogs_->Init(projectObject, app))
        return failure({}, QStringLiteral("init: the dialogs could not be initialised on project \"%1\"").arg(project));
    // A second init replaces the project, as the library's Init does.
    project_ = watched;
    projectName_ = project;
    return success({});
}

QJsonObject Server::loadAllForms()
{
    if (!dialogs_) return failure({}, QStringLiteral("loadAllForms: no project is open; send \"init\" first"));
    dialogs_->LoadAllForms();
    return success({});
}

QJsonObject Server::edit(const QJsonObject &request)
{
    if (!dialogs_ || !project_) return failure({}, QStringLiteral("edit: no project is open; send \"init\" first"));
    QString tagType, formName, error;
    if (!textMember(request, QStringLiteral("tagType"), &tagType, &error)
        || !textMember(request, QStringLiteral("form"), &formName, &error))
        return failure({}, QStringLiteral("edit: ") + error);
    if (tagType.isEmpty() == formName.isEmpty())
        return failure({}, QStringLiteral("edit: give either \"tagType\" or \"form\""));

    // All input is checked before a dialog shows.
    const QJsonValue listValue = request.value(QStringLiteral("dataList"));
    if (!listValue.isArray())
        return failure({}, QStringLiteral("edit: \"dataList\" must be an array of [name, value] pairs"));
    const driver::DataListRead input = driver::dataListFromJson(compact(listValue), QStringLiteral("dataList"));
    if (!input.ok()) return failure({}, QStringLiteral("edit: ") + input.error);
    const QJsonValue scriptValue = request.value(QStringLiteral("script"));
    const bool scripted = !scriptValue.isUndefined() && !scriptValue.isNull();
    QJsonArray steps;
    if (scripted && !driver::scriptFromJson(compact(scriptValue), QStringLiteral("script"), &steps, &error))
        return failure({}, QStringLiteral("edit: ") + error);
    if (!scripted && !peopleCanSee_)
        return failure(
            {}, QStringLiteral("edit: no display to show the dialog on; give a \"script\" or set QT_QPA_PLATFORM"));

    const QString dialogName = tagType.isEmpty() ? formName : dialogs_->dialogNameFor(tagType);
    if (!ZodeUtil::findDialog(dialogName))
        return failure({}, tagType.isEmpty()
                               ? QStringLiteral("edit: there is no dialog named \"%1\"").arg(formName)
                               : QStringLiteral("edit: there is no dialog for tag type \"%1\" (dialog name \"%2\")")
                                     .arg(tagType, dialogName));

    driver::Session session;
    if (scripted && !session.start(steps)) {
        QJsonObject refused =
            failure({}, QStringLiteral("edit: the script was refused; see \"errors\" in the transcript"));
        refused.insert(QStringLiteral("transcript"), session.transcript());
        return refused;
    }
    const qsizetype writesBefore = project_->failedWrites().size();
    host::VariablesPtr list = input.list;
    session.setDataList(*list);
    bool ok;
    try {
        ok = tagType.isEmpty() ? dialogs_->EditByFormName(formName, list) : dialogs_->EditByTagType(tagType, list);
    } catch (...) {
        session.stop();
        throw;
    }
    if (scripted) session.stop();

    QJsonObject response = success({});
    response.insert(QStringLiteral("result"), ok);
    try {
        response.insert(QStringLiteral("dataList"), driver::dataListToJson(*list));
    } catch (const automation::AutomationError &e) {
        return failure(
            {},
            QStringLiteral("edit: the data list that came back cannot be written as JSON: %1").arg(e.description()));
    }
    if (scripted) response.insert(QStringLiteral("transcript"), session.transcript());

    // The data list is handed back in any case; what went wrong besides makes the request fail.
    QStringList problems;
    const QStringList writes = project_->failedWrites().mid(writesBefore);
    if (!writes.isEmpty())
        problems << QStringLiteral("a write the dialog made to the project failed, so the project may lack part of "
                                   "this edit: %1")
                        .arg(writes.join(QStringLiteral("; ")));
    if (scripted && !session.succeeded())
        problems << QStringLiteral("the session did not run as written; see \"errors\" in the transcript");
    if (!problems.isEmpty()) {
        response.insert(QStringLiteral("ok"), false);
        response.insert(QStringLiteral("error"), QStringLiteral("edit: ") + problems.join(QStringLiteral("; ")));
    }
    return response;
}

} // namespace cli
