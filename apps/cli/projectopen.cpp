/*
 * Takes a command from the project argument to an open database, and from there to initialised
 * dialogs. openProject hands its reason back through error, while openProjectOf and dialogsOn
 * print theirs and return null, so a caller of those two needs no message of its own.
 */
#include "projectopen.h"

#include "output.h"
#include "projectlocation.h"
#include "watchedproject.h"

#include "hostkit/register.h"


namespace cli {

hostkit::ProjectDatabasePtr openProject(const QString &argument, QString *error)
{
    const ProjectLocation where = locateProject(argument);
    if (!where.ok()) {
        *error = where.error;
        return {};
    }
    auto db = std::make_shared<hostkit::ProjectDatabase>();
    // Init only says yes or no; the reason is asked for afterwards and added when there is one.
    if (!db->Init(where.initArgument, 0)) {
        *error = QStringLiteral("cannot open project \"%1\"").arg(argument);
        if (const QString reason = db->initFailure(); !reason.isEmpty())
            *error += QStringLiteral(": ") + asClause(reason);
        return {};
    }
    // The project opens with its settings empty; the person hears why.
    if (!db->settingsProblem().isEmpty()) printError(QStringLiteral("warning: ") + asClause(db->settingsProblem()));
    return db;
}

hostkit::ProjectDatabasePtr openProjectOf(const QString &command, const QCommandLineParser &parser,
                                          const QCommandLineOption &project)
{
    if (!parser.isSet(project)) {
        printError(command + QStringLiteral(": --project is required"));
        return nullptr;
    }
    // Registered before the project is opened.
    hostkit::registerComponents();
    QString error;
    auto db = openProject(parser.value(project), &error);
    if (!db) printError(QStringLiteral("%1: %2").arg(command, error));
    return db;
}

std::unique_ptr<ComponentDialogs> dialogsOn(const QString &command, const hostkit::ProjectDatabasePtr &db,
                                            const QString &project)
{
    auto dialogs = std::make_unique<ComponentDialogs>();
    // The dialogs get a WatchedProject built on db instead of db itself. The cast makes the
    // variant hold it as a host::ProjectDB pointer, the interface type, not the derived one.
    automation::Variant projectObject(std::static_pointer_cast<host::ProjectDB>(std::make_shared<WatchedProject>(db)));
    QString appName = QStringLiteral("PID");
    if (!dialogs->Init(projectObject, appName)) {
        printError(QStringLiteral("%1: the dialogs could not be initialised on project \"%2\"").arg(command, project));
        return nullptr;
    }
    return dialogs;
}

} // namespace cli
