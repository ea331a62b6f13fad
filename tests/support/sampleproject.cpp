#include "librarytest.h"

#include "hostkit/sampleproject.h"

#include <QFile>
#include <QTemporaryDir>

namespace librarytest {

QString sampleProjectHome(QString *error)
{
    // Once per test program; the folder is also the host's settings folder, so that no test reads or
    // writes the settings of the person running them.
    static QTemporaryDir home;
    static QString failure;
    static const bool created = [] {
        if (!home.isValid()) {
            failure = home.errorString();
            return false;
        }
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(home.path()));
        qunsetenv("COMPONENTDIALOGS_PROJECTS");
        qunsetenv("COMPONENTDIALOGS_HOST_INI");
        return hostkit::createSampleProject(home.path(), &failure);
    }();
    if (error) *error = failure;
    return created ? home.path() : QString();
}

} // namespace librarytest
