/*
 * Carries the tool's text to the terminal and puts foreign messages into its style. Results go
 * through printOut, which reports whether they arrived; messages go through printError, whose own
 * failure is not reported. keepInTemporaryFile is the fallback for text that found no other place,
 * and it returns a clause to append to an error line.
 */
#include "output.h"

#include <QDir>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {

bool printOut(const QByteArray &utf8)
{
    const size_t size = static_cast<size_t>(utf8.size());
    // An error flag left by an earlier write would otherwise make ferror below fail this one.
    clearerr(stdout);
    const bool written = std::fwrite(utf8.constData(), 1, size, stdout) == size;
    // The data only leaves the buffer here: a full disk shows at the flush.
    const bool flushed = std::fflush(stdout) == 0;
    return written && flushed && !std::ferror(stdout);
}

bool printOut(const QString &text) { return printOut(text.toUtf8()); }

void printError(const QString &message)
{
    const QByteArray line = QStringLiteral("component-dialogs: %1\n").arg(message).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

QString asClause(QString sentence)
{
    sentence = sentence.trimmed();
    // "Cannot open" becomes "cannot open", while "SQL error" and "A file" stay, as their second
    // character is not a lower-case letter.
    if (sentence.size() > 1 && sentence[0].isUpper() && sentence[1].isLower()) sentence[0] = sentence[0].toLower();
    if (sentence.endsWith(QLatin1Char('.')) && !sentence.endsWith(QLatin1String(".."))) sentence.chop(1);
    return sentence;
}

QString keepInTemporaryFile(const QByteArray &text, const QString &what)
{
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("component-dialogs-XXXXXX.json")));
    file.setAutoRemove(false);
    if (file.open() && file.write(text) == text.size() && file.flush()) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return QStringLiteral("; the %1 was kept in %2").arg(what, file.fileName());
    }
    // Read before remove, which can replace the error.
    const QString why = file.errorString();
    if (!file.fileName().isEmpty()) file.remove();
    return QStringLiteral("; the %1 could not be kept in the temporary folder either (%2)").arg(what, why);
}

} // namespace cli
