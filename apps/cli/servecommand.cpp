// serve: requests one JSON object per line on stdin, responses one per line on stdout, until end of input
// or a "close" request. Only responses reach stdout: anything else written there (a library's stray
// print) is sent to stderr, so a host reading responses line by line never meets a foreign line.
#include "arguments.h"
#include "commands.h"
#include "display.h"
#include "libraryreset.h"
#include "output.h"
#include "server.h"

#include "driver/datalistjson.h"
#include "hostkit/register.h"

#include <QApplication>
#include <QJsonDocument>
#include <cstdio>
#include <unistd.h>

namespace cli {

namespace {

enum class LineRead { Line, TooLong, End };

// One line without its end; a line longer than the limit is read to its end and dropped.
LineRead readLine(std::FILE *in, QByteArray *line)
{
    line->clear();
    bool tooLong = false;
    char buffer[65536];
    while (std::fgets(buffer, sizeof buffer, in)) {
        const qsizetype n = qstrlen(buffer);
        const bool ended = n > 0 && buffer[n - 1] == '\n';
        if (!tooLong) {
            line->append(buffer, ended ? n - 1 : n);
            if (line->size() > driver::MaxJsonFileSize) {
                tooLong = true;
                line->clear();
            }
        }
        if (ended) return tooLong ? LineRead::TooLong : LineRead::Line;
    }
    if (tooLong) return LineRead::TooLong;
    return line->isEmpty() ? LineRead::End : LineRead::Line;
}

bool writeResponse(std::FILE *out, const QJsonObject &response)
{
    const QByteArray text = QJsonDocument(response).toJson(QJsonDocument::Compact) + '\n';
    const size_t size = static_cast<size_t>(text.size());
    return std::fwrite(text.constData(), 1, size, out) == size && std::fflush(out) == 0;
}

} // namespace

int runServe(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    switch (parseArguments(parser, args, 0)) {
    case Parsed::Help: return ExitOk;
    case Parsed::Error: return ExitError;
    case Parsed::Run: break;
    }
    // The responses keep stdout to themselves.
    std::fflush(stdout);
    const int responsesFd = ::dup(STDOUT_FILENO);
    std::FILE *responses = responsesFd >= 0 ? ::fdopen(responsesFd, "w") : nullptr;
    if (!responses || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        printError(QStringLiteral("serve: stdout cannot be kept for the responses"));
        return ExitError;
    }

    hostkit::registerComponents();
    const bool peopleCanSee = canShowWindows();
    if (!peopleCanSee) preferOffscreen();
    QApplication app(argc, argv);
    LibraryReset libraryReset;
    int exitCode = ExitOk;
    {
        Server server(peopleCanSee);
        bool closing = false;
        QByteArray line;
        while (!closing) {
            const LineRead read = readLine(stdin, &line);
            if (read == LineRead::End) break;
            if (read == LineRead::Line && line.trimmed().isEmpty()) continue;
            const QJsonObject response =
                read == LineRead::TooLong
                    ? QJsonObject{{QStringLiteral("id"), QJsonValue::Null},
                                  {QStringLiteral("ok"), false},
                                  {QStringLiteral("error"),
                                   QStringLiteral("request: longer than %1 MiB").arg(driver::MaxJsonFileSize >> 20)}}
                    : server.handleLine(line, &closing);
            // Windows the edit closed go now, not at the end of the session.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            if (!writeResponse(responses, response)) {
                printError(QStringLiteral("serve: a response could not be written to stdout; stopping"));
                exitCode = ExitError;
                break;
            }
        }
    }
    std::fclose(responses);
    return exitCode;
}

} // namespace cli
