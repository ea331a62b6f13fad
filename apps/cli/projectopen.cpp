#include "projectopen.h"

#include "output.h"
#include "projectlocation.h"

#include "hostkit/diagnostics.h"

namespace cli {

hostkit::ProjectDatabasePtr openProject(const QString &argument, QString *error)
{
    const ProjectLocation where = locateProject(argument);
    if (!where.ok()) {
        *error = where.error;
        return {};
    }
    auto db = std::make_shared<hostkit::ProjectDatabase>();
    const qsizetype logged = hostkit::diagnostics().entries().size();
    if (!db->Init(where.initArgument, 0)) {
        // The project database says why in its log.
        const QStringList entries = hostkit::diagnostics().entries();
        const QString reason = entries.size() > logged ? entries.last() : QString();
        *error = QStringLiteral("cannot open project \"%1\"").arg(argument);
        if (!reason.isEmpty()) *error += QStringLiteral(": ") + reason;
        return {};
    }
    // The project opens with its settings empty; the person hears why.
    if (!db->settingsProblem().isEmpty()) printError(QStringLiteral("warning: ") + db->settingsProblem());
    return db;
}

} // namespace cli
