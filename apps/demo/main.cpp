// component-browser: the demo host. Lists a project's components and edits them in the library's dialogs.
#include "browserwindow.h"
#include "componentgrid.h"
#include "uitext.h"

#include "hostkit/application.h"
#include "hostkit/diagnostics.h"
#include "hostkit/register.h"
#include "hostkit/runtimedir.h"

#include <ComponentDialogs/entry/componentdialogs.h>
#include <ComponentDialogs/forms/platform.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

// Writes the text as UTF-8 whatever the locale, by length and not up to a terminator. The flush
// after each call keeps lines on stdout and stderr in the order they were printed.
static void printText(FILE *stream, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stream);
    std::fflush(stream);
}

// The exit status is 0 when a one-shot run went well and 2 when the project did not open, the
// grid's tag type is not there or the screenshot could not be written. An interactive run returns
// what the event loop returns.
int main(int argc, char **argv)
{
    hostkit::prepareRuntimeDir();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("component-browser"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lists a project's components and edits them in their dialogs."));
    parser.addHelpOption();
    const QCommandLineOption project(QStringLiteral("project"),
                                     QStringLiteral("Project name from the projects settings file, a project "
                                                    "folder or its project.db (default Sample)."),
                                     QStringLiteral("NAME"), QStringLiteral("Sample"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save the window as a PNG file once the listing is filled, then exit."), QStringLiteral("FILE"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("Print the component listing, then exit."));
    const QCommandLineOption select(QStringLiteral("select"),
                                    QStringLiteral("Select the component with that tag number first."),
                                    QStringLiteral("TAG"));
    const QCommandLineOption grid(QStringLiteral("grid"),
                                  QStringLiteral("Open on the grid of the components of tag type T."),
                                  QStringLiteral("T"));
    parser.addOptions({project, screenshot, list, select, grid});
    // Ends the program here for --help or an option it does not know, before the project is
    // touched.
    parser.process(app);

    // Without a person at a screen (offscreen, or a one-shot run) an error ends the program with one line
    // on stderr; the host kit's log then stays quiet, so that no error is printed twice.
    const bool oneShot =
        parser.isSet(screenshot) || parser.isSet(list) || QGuiApplication::platformName() == QLatin1String("offscreen");
    hostkit::diagnostics().setEcho(!oneShot);
    hostkit::registerComponents();
    const QStringList settingsProblems = hostkit::hostSettingsProblems();
    int status = 0;
    {
        // The window lives in a block of its own, so that it is destroyed before releaseDialogs
        // runs below.
        browser::BrowserWindow window;
        QString error;
        bool opened = window.openProject(parser.value(project), &error);
        if (opened && parser.isSet(select)) {
            bool found = false;
            // The first component that can be selected wins; once found is set, later rows with
            // the same tag number are passed over. A tag number that is not there gives a warning
            // and leaves the exit status alone.
            for (const hostkit::ComponentRow &row : window.shownComponents())
                if (!found && row.tagNo == parser.value(select)) found = window.selectComponent(row.keytag);
            if (!found)
                printText(stderr, QStringLiteral("component-browser: warning: no component %1 to select\n")
                                      .arg(parser.value(select)));
        }
        if (opened && parser.isSet(grid)) {
            window.showGrid(true);
            // An unknown tag type counts as a failure to open, so the branches below report it
            // like any other error: a one-shot run ends with status 2, an interactive one shows a
            // message over the window.
            if (!window.grid()->chooseTagType(parser.value(grid))) {
                error = QStringLiteral("the project has no components of tag type %1").arg(parser.value(grid));
                opened = false;
            }
        }
        // A project that opened with its settings empty is said as well.
        QStringList problems = settingsProblems;
        // Asked only when the project opened, as project() is dereferenced here.
        if (opened && !window.project()->settingsProblem().isEmpty()) problems << window.project()->settingsProblem();
        if (oneShot)
            for (const QString &problem : problems)
                printText(stderr, QStringLiteral("component-browser: warning: %1\n").arg(problem));
        // A failed one-shot run prints its error and nothing on stdout, so a script reading the
        // listing never gets half of one.
        if (!opened && oneShot) {
            printText(stderr, QStringLiteral("component-browser: %1\n").arg(error));
            status = 2;
        } else if (oneShot) {
            // What is printed or saved is the whole listing.
            window.finishListing();
            if (!parser.isSet(list) && !parser.isSet(screenshot))
                printText(stderr, QStringLiteral("component-browser: no screen to show the window on; "
                                                 "use --list or --screenshot FILE\n"));
            // Both options may be given together: the listing is printed first, then the line
            // about the screenshot.
            if (parser.isSet(list)) printText(stdout, window.listingText());
            if (parser.isSet(screenshot)) {
                // The window is shown and its waiting events are handled before the grab, so that
                // the picture has the final layout. The event loop itself is never started in a
                // one-shot run.
                window.show();
                QApplication::processEvents();
                const QString file = parser.value(screenshot);
                if (window.grab().save(file, "PNG")) {
                    printText(stdout, QStringLiteral("Screenshot saved to %1\n").arg(file));
                } else {
                    printText(stderr, QStringLiteral("component-browser: cannot write %1\n").arg(file));
                    status = 2;
                }
            }
        } else {
            // Shown even when the project did not open, so that the error has a window to appear
            // over.
            window.show();
            // A timer of zero waits for the event loop, which starts only at exec() below; called
            // directly, the box would hold up the start. The window is the timer's context, so
            // nothing fires once it is gone. The lambda holds its own copy of the texts.
            if (!problems.isEmpty())
                QTimer::singleShot(0, &window, [problems] {
                    forms::MsgBox(problems.join(QStringLiteral("\n\n")), forms::vbExclamation,
                                  browser::uiText(QStringLiteral("Component Browser")));
                });
            if (!opened)
                QTimer::singleShot(0, &window, [error] {
                    forms::MsgBox(error, forms::vbCritical, browser::uiText(QStringLiteral("Component Browser")));
                });
            status = QApplication::exec();
        }
    }
    // The library's dialogs are Qt objects: they go while the application still exists.
    ComponentDialogs::releaseDialogs();
    return status;
}
