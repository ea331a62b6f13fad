#include "arguments.h"
#include "commands.h"
#include "output.h"

#include "hostkit/sampleproject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace cli {

namespace {

// The text as one word for the shell: as it is when it holds only plain characters, else in single quotes.
QString shellWord(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    if (plain.match(text).hasMatch()) return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// How to run this tool again as it can be typed: its name when the PATH finds this very program, else its
// full path.
QString toolCommand()
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString name = QFileInfo(self).fileName();
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == self) return name;
    return shellWord(self);
}

} // namespace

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
                            "Use it with: COMPONENTDIALOGS_HOME=%3 %4 list --project Sample\n")
                 .arg(where, where, shellWord(where), toolCommand()));
    if (!said) {
        printError(QStringLiteral("sample-project: the project was created in %1, but that could not be written to stdout").arg(where));
        return ExitError;
    }
    return ExitOk;
}

} // namespace cli
