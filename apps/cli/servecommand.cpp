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
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace cli {

namespace {

enum class LineRead { Line, TooLong, End };

// The lines of an input by their length: a NUL byte is a byte like any other, not the end of a line. A
// line longer than the limit is read to its end and dropped.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}

    LineRead next(QByteArray *line)
    {
        line->clear();
        bool tooLong = false;
        for (;;) {
            const qsizetype end = buffer_.indexOf('\n', start_);
            const qsizetype stop = end < 0 ? buffer_.size() : end;
            if (!tooLong) {
                line->append(buffer_.constData() + start_, stop - start_);
                if (line->size() > driver::MaxJsonFileSize) {
                    tooLong = true;
                    line->clear();
                }
            }
            if (end >= 0) {
                start_ = end + 1;
                return tooLong ? LineRead::TooLong : LineRead::Line;
            }
            if (!fill()) break;
        }
        if (tooLong) return LineRead::TooLong;
        return line->isEmpty() ? LineRead::End : LineRead::Line;
    }

private:
    // What the input has now, without waiting for a whole buffer; false at its end (or an error).
    bool fill()
    {
        start_ = 0;
        buffer_.resize(65536);
        for (;;) {
            const ssize_t n = ::read(fd_, buffer_.data(), size_t(buffer_.size()));
            if (n > 0) {
                buffer_.resize(n);
                return true;
            }
            if (n < 0 && errno == EINTR) continue;
            buffer_.clear();
            return false;
        }
    }

    int fd_;
    QByteArray buffer_;
    qsizetype start_ = 0;
};

bool writeResponse(std::FILE *out, const QByteArray &response)
{
    const QByteArray text = response + '\n';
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
    const bool display = canShowWindows();
    if (!display) preferOffscreen();
    QApplication app(argc, argv);
    LibraryReset libraryReset;
    QString nobodySees;
    if (!display)
        nobodySees = QStringLiteral("without a display");
    else if (!platformShowsWindows())
        nobodySees = QStringLiteral("on the \"%1\" platform").arg(QGuiApplication::platformName());
    int exitCode = ExitOk;
    {
        Server server(nobodySees);
        LineReader requests(STDIN_FILENO);
        bool closing = false;
        QByteArray line;
        while (!closing) {
            const LineRead read = requests.next(&line);
            if (read == LineRead::End) break;
            if (read == LineRead::Line && line.trimmed().isEmpty()) continue;
            const QByteArray response =
                read == LineRead::TooLong
                    ? Server::refusal(QStringLiteral("request: longer than %1 MiB").arg(driver::MaxJsonFileSize >> 20))
                    : server.answer(line, &closing);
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
