#include "commandhelp.h"

#include "commands.h"

#include <QRegularExpression>

#include <algorithm>

namespace cli {

namespace {

// The usage text's layout: a command's entry starts with its name indented by two spaces and runs, on lines
// indented further, up to the next entry or a blank line.
constexpr int EntryIndent = 2;

bool startsEntry(const QString &line)
{
    return line.size() > EntryIndent && line.startsWith(QString(EntryIndent, QLatin1Char(' ')))
           && !line.at(EntryIndent).isSpace();
}

QString entryName(const QString &line) { return line.mid(EntryIndent).section(QLatin1Char(' '), 0, 0); }

// The lines of the Commands section, and what follows it.
struct UsageParts {
    QStringList commandLines;
    QString notes;
};

UsageParts usageParts()
{
    UsageParts parts;
    const QStringList lines = usageText().split(QLatin1Char('\n'));
    const qsizetype start = lines.indexOf(QStringLiteral("Commands:"));
    if (start < 0) return parts;
    qsizetype i = start + 1;
    for (; i < lines.size() && !lines.at(i).isEmpty(); ++i) parts.commandLines << lines.at(i);
    parts.notes = lines.mid(i).join(QLatin1Char('\n'));
    return parts;
}

QStringList entryOf(const QString &command)
{
    QStringList entry;
    for (const QString &line : usageParts().commandLines) {
        if (startsEntry(line)) {
            if (!entry.isEmpty()) break;
            // "help, --help" names two spellings of one entry.
            if (entryName(line).remove(QLatin1Char(',')) != command) continue;
        } else if (entry.isEmpty()) {
            continue;
        }
        entry << line;
    }
    return entry;
}

// Edits that turn a into b: a letter inserted, dropped, changed, or two neighbours swapped ("edti").
int editDistance(const QString &a, const QString &b)
{
    const qsizetype n = a.size(), m = b.size();
    QList<QList<int>> d(n + 1, QList<int>(m + 1));
    for (qsizetype i = 0; i <= n; ++i) d[i][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j) d[0][j] = int(j);
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j) {
            const int change = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

} // namespace

QStringList commandNames()
{
    QStringList names;
    for (const QString &line : usageParts().commandLines)
        if (startsEntry(line)) names << entryName(line).remove(QLatin1Char(','));
    return names;
}

QString commandHelpText(const QString &command)
{
    const QStringList entry = entryOf(command);
    if (entry.isEmpty()) return QString();
    QStringList lines;
    lines << QStringLiteral("Usage: component-dialogs ") + entry.first().mid(EntryIndent);
    for (const QString &line : entry.mid(1)) lines << line;
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + usageParts().notes;
}

QStringList optionNames(const QString &command)
{
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z0-9-]*"));
    QStringList names;
    for (const QString &line : entryOf(command)) {
        auto it = option.globalMatch(line);
        while (it.hasNext()) names << it.next().captured();
    }
    names << QStringLiteral("--help");
    names.removeDuplicates();
    return names;
}

QString unknownCommandMessage(const QString &command)
{
    QString message = QStringLiteral("unknown command \"%1\"").arg(command);
    const QString meant = closestMatch(command, commandNames());
    if (!meant.isEmpty()) return message + QStringLiteral("; did you mean \"%1\"?").arg(meant);
    return message + QStringLiteral("; see component-dialogs --help");
}

QString closestMatch(const QString &word, const QStringList &candidates)
{
    // A third of the word may be wrong, one letter at least: "tagtype" is meant as "tag-type", "x" as nothing.
    const int allowed = std::max(1, int(word.size()) / 3);
    QString best;
    int bestDistance = allowed + 1;
    for (const QString &candidate : candidates) {
        const int d = editDistance(word.toLower(), candidate.toLower());
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

} // namespace cli
