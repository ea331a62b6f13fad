#include "projectopen.h"

#include "output.h"
#include "projectlocation.h"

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
    hostkit::registerComponents();
    QString error;
    auto db = openProject(parser.value(project), &error);
    if (!db) printError(QStringLiteral("%1: %2").arg(command, error));
    return db;
}

} // namespace cli
