// component-dialogs: the library's dialogs from the command line, and the sample project.
#include "commandhelp.h"
#include "commands.h"
#include "output.h"

#include "hostkit/application.h"
#include "hostkit/diagnostics.h"
#include "hostkit/runtimedir.h"

#include <ComponentDialogs/automation/error.h>

#include <csignal>
#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

    hostkit::prepareRuntimeDir();
    // A closed pipe is a failed write that the command reports, not a signal that ends it unseen.
    std::signal(SIGPIPE, SIG_IGN);
    // Every command reports the errors it meets on one line of its own; the host kit's log stays quiet.
    hostkit::diagnostics().setEcho(false);

    const QString command = args.value(0);
    if (command.isEmpty() || command == QLatin1String("help") || command == QLatin1String("--help")
        || command == QLatin1String("-h")) {
        if (command.isEmpty()) {
            std::fputs(cli::usageText().toUtf8().constData(), stderr);
            return cli::ExitError;
        }
        // "help COMMAND" is that command's help.
        const QString topic = command == QLatin1String("help") ? args.value(1) : QString();
        const QString text = topic.isEmpty() ? cli::usageText() : cli::commandHelpText(topic);
        if (text.isEmpty()) {
            cli::printError(cli::unknownCommandMessage(topic));
            return cli::ExitError;
        }
        if (!cli::printOut(text)) {
            cli::printError(QStringLiteral("the usage could not be written to stdout"));
            return cli::ExitError;
        }
        return cli::ExitOk;
    }
    if (command == QLatin1String("--version")) {
        if (!cli::printOut(QStringLiteral("component-dialogs " COMPONENTDIALOGS_VERSION "\n"))) {
            cli::printError(QStringLiteral("the version could not be written to stdout"));
            return cli::ExitError;
        }
        return cli::ExitOk;
    }

    // Settings the host goes on without are said first, not left to a log nobody reads.
    for (const QString &problem : hostkit::hostSettingsProblems())
        cli::printError(QStringLiteral("warning: ") + cli::asClause(problem));

    // Errors the library lets pass end the command with a message, never with a crash.
    try {
        if (command == QLatin1String("sample-project")) return cli::runSampleProject(argc, argv, args);
        if (command == QLatin1String("list")) return cli::runList(argc, argv, args);
        if (command == QLatin1String("edit")) return cli::runEdit(argc, argv, args);
        if (command == QLatin1String("edit-many")) return cli::runEditMany(argc, argv, args);
        if (command == QLatin1String("screenshots")) return cli::runScreenshots(argc, argv, args);
        if (command == QLatin1String("streams")) return cli::runStreams(argc, argv, args);
        if (command == QLatin1String("serve")) return cli::runServe(argc, argv, args);
        if (command == QLatin1String("get")) return cli::runGet(argc, argv, args);
        if (command == QLatin1String("store")) return cli::runStore(argc, argv, args);
        if (command == QLatin1String("describe")) return cli::runDescribe(argc, argv, args);
        if (command == QLatin1String("export")) return cli::runExport(argc, argv, args);
        if (command == QLatin1String("import")) return cli::runImport(argc, argv, args);
        if (command == QLatin1String("export-dexpi")) return cli::runExportDexpi(argc, argv, args);
        if (command == QLatin1String("import-dexpi")) return cli::runImportDexpi(argc, argv, args);
        if (command == QLatin1String("history")) return cli::runHistory(argc, argv, args);
        if (command == QLatin1String("undo")) return cli::runUndo(argc, argv, args);
    } catch (const automation::AutomationError &e) {
        cli::printError(QStringLiteral("error %1: %2").arg(e.number()).arg(e.description()));
        return cli::ExitError;
    } catch (const std::exception &e) {
        cli::printError(cli::asClause(QString::fromLocal8Bit(e.what())));
        return cli::ExitError;
    }
    cli::printError(cli::unknownCommandMessage(command));
    return cli::ExitError;
}
