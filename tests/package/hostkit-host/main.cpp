// A host that opens a project through the installed host kit instead of a project database of its own:
// it writes the sample project into the folder it is given, opens it by name and counts its components.
#include <ComponentDialogs/automation/variant.h>
#include <ComponentDialogs/host/recordset.h>
#include <ComponentDialogs/hostkit/projectdb.h>
#include <ComponentDialogs/hostkit/register.h>
#include <ComponentDialogs/hostkit/sampleproject.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: hostkit-host FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QString error;
    if (!hostkit::createSampleProject(folder, &error)) {
        std::fprintf(stderr, "cannot write the sample project: %s\n", qPrintable(error));
        return 1;
    }
    qputenv("COMPONENTDIALOGS_HOME", folder.toLocal8Bit());
    hostkit::registerComponents();

    hostkit::ProjectDatabase project;
    if (!project.Init(hostkit::SampleProjectName, 0)) {
        std::fprintf(stderr, "cannot open the sample project: %s\n", qPrintable(project.initFailure()));
        return 1;
    }
    automation::Variant rows;
    if (!project.ExecuteSQL(QStringLiteral("select count(*) from tag_reg"), rows)) {
        std::fprintf(stderr, "the query failed\n");
        return 1;
    }
    auto recordset = std::dynamic_pointer_cast<host::Recordset>(rows.toObject());
    if (!recordset || recordset->eof()) {
        std::fprintf(stderr, "no recordset\n");
        return 1;
    }
    std::printf("project %s (%s): components registered: %s\n", qPrintable(project.ID()),
                qPrintable(project.connectType()), qPrintable(recordset->value(0).toTextOr()));
    return 0;
}
