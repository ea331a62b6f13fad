// component-dialogs streams: the stream manager on a project, for a person or a scripted session.
#include "arguments.h"
#include "commands.h"
#include "display.h"
#include "libraryreset.h"
#include "output.h"
#include "projectopen.h"
#include "scriptfile.h"
#include "watchedproject.h"

#include "driver/jsontext.h"
#include "driver/session.h"
#include "hostkit/register.h"

#include <ComponentDialogs/entry/componentdialogs.h>

#include <QApplication>
#include <QJsonDocument>

namespace cli {

// Checks everything that needs no window first: the arguments, the script, the display. Only then
// does it build the application, open the project and show the stream manager. A scripted run also
// prints a transcript as JSON; a run by a person prints nothing unless something fails.
int runStreams(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption project(QStringLiteral("project"), QString(), QStringLiteral("P"));
    const QCommandLineOption script(QStringLiteral("script"), QString(), QStringLiteral("S.json"));
    parser.addOptions({project, script});
    switch (parseArguments(parser, args, 0)) {
    case Parsed::Help: return ExitOk;
    case Parsed::Error: return ExitError;
    case Parsed::Run: break;
    }
    if (!parser.isSet(project)) {
        printError(QStringLiteral("streams: --project is required"));
        return ExitError;
    }
    const QString scriptFile = parser.value(script);
    const bool scripted = !scriptFile.isEmpty();
    hostkit::registerComponents();

    QJsonArray steps;
    QString error;
    // The script is read before the application and the project exist, so an unreadable one ends
    // the command with neither touched.
    if (scripted && !readScriptFile(scriptFile, &steps, &error)) {
        printError(error);
        return ExitError;
    }
    // The platform has to be settled before QApplication is built, since Qt picks its platform
    // plugin in that constructor.
    if (scripted)
        preferOffscreen();
    else if (!canShowWindows()) {
        printError(QStringLiteral(
            "streams: no display to show the stream manager on; give a --script or set QT_QPA_PLATFORM"));
        return ExitError;
    }
    QApplication app(argc, argv);
    // Declared after app, so it is destroyed before app on every return below.
    LibraryReset libraryReset;

    const auto opened = openProject(parser.value(project), &error);
    if (!opened) {
        printError(QStringLiteral("streams: %1").arg(error));
        return ExitError;
    }
    const auto db = std::make_shared<WatchedProject>(opened);

    // The stream manager on a platform that draws nowhere would wait for a person who cannot see it.
    if (!scripted && !platformShowsWindows()) {
        printError(QStringLiteral("streams: nobody can see the stream manager on the \"%1\" platform; give a --script")
                       .arg(QGuiApplication::platformName()));
        return ExitError;
    }
    driver::Session session;
    // The session must be running before the stream manager is shown, because control does not
    // come back here until that call ends. A refused script still prints its transcript, since
    // that is where its errors are listed.
    if (scripted && !session.start(steps)) {
        if (!printOut(driver::jsonText(session.transcript(), QJsonDocument::Indented)))
            printError(QStringLiteral("streams: the transcript could not be written to stdout"));
        printError(QStringLiteral("%1: the script was refused; see \"errors\" in the transcript").arg(scriptFile));
        return ExitError;
    }
    QStringList failedWrites;
    {
        // The edit object lives just for this block. Its list of failed writes is copied out
        // before it is destroyed, so that the report can come later.
        hostkit::ProjectDatabase::Edit edit(*opened);
        ComponentDialogs::showStreamManager(db);
        failedWrites = edit.failedWrites();
    }
    // Every change of the stream manager is written at once; one that failed is missing from the project.
    int exitCode = ExitOk;
    // Names the first failure and counts the others: three failed writes give the first one and "
    // (and 2 more)". It sets exitCode rather than returning, so the caller can go on to its own
    // checks.
    auto reportFailedWrites = [&] {
        if (failedWrites.isEmpty()) return;
        const QString more =
            failedWrites.size() > 1 ? QStringLiteral(" (and %1 more)").arg(failedWrites.size() - 1) : QString();
        printError(QStringLiteral("streams: a write to the project failed, so the project may lack part of this "
                                  "session: %1%2")
                       .arg(failedWrites.first(), more));
        exitCode = ExitError;
    };
    if (!scripted) {
        reportFailedWrites();
        return exitCode;
    }

    // Stopped before the transcript is taken, so the text printed is that of a finished session.
    session.stop();
    const QByteArray transcript = driver::jsonText(session.transcript(), QJsonDocument::Indented);
    if (!printOut(transcript)) {
        printError(QStringLiteral("streams: the transcript could not be written to stdout%1")
                       .arg(keepInTemporaryFile(transcript, QStringLiteral("transcript"))));
        return ExitError;
    }
    // Comes after the transcript is out, so a failed write does not cost the caller the record of
    // the session. Failed writes and a failed session are both reported when both happen.
    reportFailedWrites();
    if (!session.succeeded()) {
        printError(
            QStringLiteral("%1: the session did not run as written; see \"errors\" in the transcript").arg(scriptFile));
        return ExitError;
    }
    return exitCode;
}

} // namespace cli
