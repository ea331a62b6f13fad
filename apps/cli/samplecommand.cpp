/*
 * Creates the sample project in a folder, with its data in a local file or on a database server,
 * and prints the command line that uses it. All options are checked first, so a wrong one leaves
 * nothing behind. Then the project is created, the extra components are added if asked for, and
 * the closing text is written. A failure in one of the later steps leaves the project in place,
 * and its message says so.
 */
#include "arguments.h"
#include "commands.h"
#include "output.h"

#include "hostkit/generatedplant.h"
#include "hostkit/projectdb.h"
#include "hostkit/sampleproject.h"
#include "hostkit/serverdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>
#ifdef _WIN32
#include <io.h>
// The Windows runtime has these two calls under names with an underscore.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace cli {

namespace {

// The text as one word for the shell: as it is when it holds only plain characters, else in single quotes.
QString shellWord(const QString &text)
{
    // Both anchors and the plus matter: a single other character, such as a space, or an empty
    // text means quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    if (plain.match(text).hasMatch()) return text;
    QString quoted = text;
    // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one is added
    // and a new quote is opened: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// How to run this tool again as it can be typed: its name when the PATH finds this very program, else its
// full path.
QString toolCommand()
{
    // The canonical path has symbolic links resolved, so a link in a PATH folder that leads to
    // this program compares equal below.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString name = QFileInfo(self).fileName();
    const QString onPath = QStandardPaths::findExecutable(name);
    // Another program of the same name may come first in the PATH; the bare name would then start
    // that one, so the full path is given.
    if (!onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == self) return name;
    return shellWord(self);
}

} // namespace

int runSampleProject(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    // A team project: the data go into an existing, empty database on a PostgreSQL server.
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("database server"),
                                    QStringLiteral("HOST"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("its port"), QStringLiteral("N"),
                                  QStringLiteral("5432"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("database"), QStringLiteral("NAME"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("user"), QStringLiteral("USER"));
    const QCommandLineOption odbc(QStringLiteral("odbc"), QStringLiteral("through ODBC"));
    const QCommandLineOption dsn(QStringLiteral("dsn"), QStringLiteral("ODBC data source"), QStringLiteral("NAME"));
    const QCommandLineOption odbcDriver(QStringLiteral("odbc-driver"), QStringLiteral("ODBC driver"),
                                        QStringLiteral("NAME"));
    // For measuring at plant scale: that many more components, copied from the sample's own. Not in the help.
    QCommandLineOption components(QStringLiteral("components"), QStringLiteral("generated components"),
                                  QStringLiteral("N"));
    components.setFlags(QCommandLineOption::HiddenFromHelp);
    const QCommandLineOption empty(QStringLiteral("empty"), QStringLiteral("tag types and lookup lists only"));
    parser.addOptions({server, port, database, user, odbc, dsn, odbcDriver, empty, components});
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
    hostkit::ServerConnection connection;
    // Either option is enough to choose the server; without both, connection is filled in no
    // further and is not passed on.
    const bool onServer = parser.isSet(server) || parser.isSet(dsn);
    if (onServer) {
        // A data source is an ODBC notion, so --dsn implies ODBC even without --odbc.
        connection.connectType =
            parser.isSet(odbc) || parser.isSet(dsn) ? QStringLiteral("ODBC") : QStringLiteral("POSTGRESQL");
        connection.server = parser.value(server);
        bool ok = false;
        // The option has a default, so this parses 5432 when no port was given. "abc" fails
        // through ok, 0 and 65536 through the range.
        connection.port = parser.value(port).toInt(&ok);
        if (!ok || connection.port <= 0 || connection.port > 65535) {
            printError(QStringLiteral("sample-project: --port %1 is not a port number").arg(parser.value(port)));
            return ExitError;
        }
        connection.database = parser.value(database);
        connection.user = parser.value(user);
        connection.dsn = parser.value(dsn);
        // Set only when given, so that the connection otherwise keeps the driver it was
        // constructed with.
        if (parser.isSet(odbcDriver)) connection.odbcDriver = parser.value(odbcDriver);
        // With a data source the database may be left out, as the source can name it.
        if (connection.dsn.isEmpty() && connection.database.isEmpty()) {
            printError(QStringLiteral(
                "sample-project: --server needs --database (the empty database to write the project into)"));
            return ExitError;
        }
        // A data source may name its user itself; a server connection says whom it connects as.
        if (connection.dsn.isEmpty() && connection.user.trimmed().isEmpty()) {
            printError(QStringLiteral("sample-project: --server needs --user (the role to connect as)"));
            return ExitError;
        }
    } else if (parser.isSet(database) || parser.isSet(user) || parser.isSet(odbc)) {
        // Without a server these options would be ignored and a local project made instead, which
        // is not what was asked for.
        printError(QStringLiteral("sample-project: --database, --user and --odbc go with --server or --dsn"));
        return ExitError;
    }
    int generated = 0;
    if (parser.isSet(components)) {
        bool ok = false;
        // Text that is no whole number, or one too large for an int, clears ok. Without the option
        // generated stays 0 and the step after the creation is skipped.
        generated = parser.value(components).toInt(&ok);
        if (!ok || generated < 0 || generated > 900000) {
            printError(QStringLiteral("sample-project: --components %1 is not a number from 0 to 900000")
                           .arg(parser.value(components)));
            return ExitError;
        }
    }
    // Must exist before toolCommand asks for the path of the application file.
    QCoreApplication app(argc, argv);
    QString error;
    // A person watching sees each step; a pipe or a log file (and so the documented output) stays as it was.
    hostkit::SampleProgress progress;
    // The steps are printed to stderr, so that is the stream tested; stdout may be redirected
    // while a person still watches. Otherwise progress stays an empty function.
    if (isatty(fileno(stderr)))
        progress = [](int step, int steps, const QString &text) {
            printError(QStringLiteral("sample-project: [%1/%2] %3...").arg(step).arg(steps).arg(text));
        };
    // A null connection asks for the local project. --empty arrives inverted: set, it passes
    // false.
    if (!hostkit::createSampleProject(dir, onServer ? &connection : nullptr, progress, !parser.isSet(empty), &error)) {
        printError(QStringLiteral("sample-project: %1").arg(asClause(error)));
        return ExitError;
    }
    if (generated > 0) {
        hostkit::ProjectDatabase db;
        // The project just made is opened again to add to it. If Init fails, the second call does
        // not run and error is still empty, which is why the reason is then taken from
        // initFailure.
        if (!db.Init(QDir(dir).filePath(hostkit::SampleProjectName), 0)
            || !hostkit::addGeneratedComponents(db, generated, &error)) {
            if (error.isEmpty()) error = db.initFailure();
            printError(QStringLiteral("sample-project: the project was created, but the %1 components were not "
                                      "added: %2")
                           .arg(generated)
                           .arg(asClause(error)));
            return ExitError;
        }
    }
    // Made absolute because the printed command may be typed in another directory.
    const QString where = QDir(dir).absolutePath();
    const QString databaseLine = onServer ? QStringLiteral("Its database: %1\n").arg(connection.describe()) : QString();
    // The last arg call fills its three places in one pass, so a folder with "%2" in its name is
    // not filled in again. The settings path is shown plain for reading, while the one in the
    // command line is quoted for the shell.
    const bool said = printOut(QStringLiteral("Sample project created in %1\n").arg(where) + databaseLine
                               + QStringLiteral("Projects settings file: %1/projects.ini\n"
                                                "Use it with: COMPONENTDIALOGS_HOME=%2 %3 list --project Sample\n")
                                     .arg(where, shellWord(where), toolCommand()));
    if (!said) {
        // The project exists by now, so the message names its folder: the person would otherwise
        // not learn where it is.
        printError(
            QStringLiteral("sample-project: the project was created in %1, but that could not be written to stdout")
                .arg(where));
        return ExitError;
    }
    return ExitOk;
}

} // namespace cli
