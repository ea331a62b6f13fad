#include "arguments.h"
#include "commands.h"
#include "output.h"

#include "hostkit/sampleproject.h"

#include <QCoreApplication>
#include <QDir>

namespace cli {

int runSampleProject(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    switch (parseArguments(parser, args, 1)) {
    case Parsed::Help: return ExitOk;
    case Parsed::Error: return ExitError;
    case Parsed::Run: break;
    }
    const QString dir = parser.positionalArguments().value(0);
    if (dir.isEmpty()) {
        printError(QStringLiteral("sample-project: give the folder to create the project in"));
        return ExitError;
    }
    QCoreApplication app(argc, argv);
    QString error;
    if (!hostkit::createSampleProject(dir, &error)) {
        printError(QStringLiteral("sample-project: %1").arg(error));
        return ExitError;
    }
    const QString where = QDir(dir).absolutePath();
    const bool said = printOut(QStringLiteral("Sample project created in %1\n"
                            "Projects settings file: %2/projects.ini\n"
                            "Use it with: COMPONENTDIALOGS_HOME=%1 component-dialogs list --project Sample\n")
                 .arg(where, where));
    if (!said) {
        printError(QStringLiteral("sample-project: the project was created in %1, but that could not be written to stdout").arg(where));
        return ExitError;
    }
    return ExitOk;
}

} // namespace cli
