// What the tool says when something is wrong: which thing, in one style (every clause starts in lower case,
// no closing period), never an SQL statement; a step on a field the dialog greyed says why it is greyed.
#include "cli_fixture.h"

#include <QDir>
#include <QRegularExpression>
#include <functional>

namespace {

using clitest::CommandLineTool;
using clitest::Outcome;

// The clauses of a message: its start and what follows ": " or "; ", leaving out the bracketed and quoted
// parts (the server's or the driver's own words, names).
QStringList clausesOf(QString message)
{
    // Quoted parts go first, so that a bracket, colon or semicolon inside a name is not taken for
    // the message's own punctuation.
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"|'[^']*'"));
    message.remove(quoted);
    QString outside;
    // Counts open brackets. It rises before the test and falls after it, so both brackets are
    // dropped with their content, nested ones too: "cannot read (Foo: Bar); try again" splits into
    // "cannot read " and "try again". A stray closing bracket must not take it below 0, or nothing
    // after it would be collected.
    int depth = 0;
    for (const QChar c : std::as_const(message)) {
        if (c == QLatin1Char('(')) ++depth;
        if (depth == 0) outside += c;
        if (c == QLatin1Char(')') && depth > 0) --depth;
    }
    static const QRegularExpression separator(QStringLiteral(": |; "));
    return outside.split(separator);
}

// Empty when every line of stderr is in the tool's style; otherwise what is not.
QString styleProblems(const QString &err)
{
    QStringList problems;
    for (const QString &line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("component-dialogs: "))) {
            problems << QStringLiteral("no program name: ") + line;
            continue;
        }
        if (line.endsWith(QLatin1Char('.'))) problems << QStringLiteral("a closing period: ") + line;
        // 19 is the length of "component-dialogs: ", which the check above has made sure is there.
        for (const QString &clause : clausesOf(line.mid(19))) {
            const QString c = clause.trimmed();
            // Only an upper-case letter followed by a lower-case one counts, so "Cannot" is
            // reported while a code such as QM_EQPMP may start a clause. The size test keeps c[1]
            // within the string.
            if (c.size() > 1 && c[0].isUpper() && c[1].isLower())
                problems << QStringLiteral("\"%1\" starts in upper case: %2").arg(c, line);
        }
    }
    return problems.join(QLatin1Char('\n'));
}

// Fills the bytes from `from` up to but not including `to` and keeps the file's size. The file
// must be longer than `to`. A failed ASSERT leaves only this function, and the caller carries on
// with the test already marked as failed.
void overwrite(const QString &path, qint64 from, qint64 to, char byte)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    ASSERT_GT(bytes.size(), to) << path.toStdString();
    for (qint64 i = from; i < to; ++i) bytes[i] = byte;
    // Reading left the position at the end of the file; without the seek the bytes would be
    // appended.
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void writeAt(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

class ToolMessages : public CommandLineTool {
protected:
    QStringList listSample() const { return {QStringLiteral("list"), QStringLiteral("--project"), "Sample"}; }
};

TEST_F(ToolMessages, ErrorPathsSayWhatIsWrongInOneStyle)
{
    const QString db = project_.databaseFile();
    const QString hostIni = project_.file(QStringLiteral("host.ini"));
    const QString projectIni = QDir(project_.projectFolder()).filePath(QStringLiteral("project.ini"));
    struct Case {
        const char *name;
        // Runs after the files have been restored and before the tool starts, so its damage is
        // what the tool finds.
        std::function<void()> prepare;
        QStringList args;
        int exitCode;
        QString says;
        // Text that must not appear in stderr. A case that leaves it out gets the default, which
        // catches a leaked SQL query.
        QString never = QStringLiteral("SELECT");
    };
    const QString notes = project_.file(QStringLiteral("notes.txt"));
    // The first damaged-page case starts at byte 100 to leave SQLite's 100-byte file header
    // intact. The second spoils the bytes from 4096 up to 163840, so the sample database has to be
    // larger than that. The two malformed settings files only draw a warning, and the tool still
    // exits with 0.
    const Case cases[] = {
        {"an unknown option", [] {}, {"list", "--bogus"}, 2, "list: unknown option 'bogus'"},
        {"an option without its value", [] {}, {"list", "--project"}, 2, "list: missing value after '--project'"},
        {"an unknown command", [] {}, {"frobnicate"}, 2, "unknown command \"frobnicate\""},
        {"a project name the projects file does not list",
         [] {},
         {"list", "--project", "Nope"},
         2,
         "cannot open project \"Nope\": it is not listed in the [Projects] section of"},
        {"a data list file that is not there",
         [] {},
         {"edit", "--project", "Sample", "--tag-type", "QM_EQPMP", "--data-list", "no-such.json"},
         2,
         "no-such.json: cannot be read: no such file or directory"},
        {"a server without a user",
         [] {},
         {"sample-project", project_.file("team"), "--server", "db.example.org", "--database", "plant_a"},
         2,
         "sample-project: --server needs --user",
         "@db.example.org"},
        {"a file that is no database",
         [&] { writeAt(notes, "meeting notes\n"); },
         {"list", "--project", notes},
         2,
         QStringLiteral("its database %1 is damaged or no database at all").arg(notes)},
        {"a project whose first page is damaged", [&] { overwrite(db, 100, 4096, 0x55); }, listSample(), 2,
         QStringLiteral("cannot open project \"Sample\": its database %1 is damaged").arg(db)},
        {"a project whose tables are damaged", [&] { overwrite(db, 4096, 4096 * 40, 0x55); }, listSample(), 2,
         // Found when the project's id is read at open, or when the listing reads the damaged pages.
         QStringLiteral("its database %1 is damaged").arg(db)},
        {"a malformed host settings file", [&] { writeAt(hostIni, "[General\n"); }, listSample(), 0,
         QStringLiteral("warning: the host settings file is malformed: %1, line 1").arg(hostIni)},
        {"a malformed project settings file", [&] { writeAt(projectIni, "[Database\n"); }, listSample(), 0,
         QStringLiteral("warning: the project settings file is malformed: %1, line 1").arg(projectIni)},
    };
    // Each case on the sample as it was made.
    QHash<QString, QByteArray> made;
    // The contents are kept in memory before any case runs, since the cases damage these files in
    // place.
    for (const QString &file : {db, hostIni, projectIni}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        made.insert(file, f.readAll());
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All three files are put back, not just the last one damaged, so no case depends on the
        // order of the table.
        for (auto it = made.cbegin(); it != made.cend(); ++it) writeAt(it.key(), it.value());
        c.prepare();
        const Outcome r = run(QStringLiteral("component-dialogs"), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(c.never)) << r.err.toStdString();
        // The style is checked for the warnings of successful runs as well as for errors.
        EXPECT_EQ(styleProblems(r.err), QString());
    }
}

// A step on a field the data list did not feed says so, whether the item is missing or read-only.
TEST_F(ToolMessages, AStepOnAGreyedFieldSaysWhyItIsGreyed)
{
    // Read once, ahead of the loop, because each case writes its own variant over this same file.
    QFile original(pumpList_);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QJsonArray pump = QJsonDocument::fromJson(original.readAll()).array();
    original.close();
    struct Case {
        const char *name;
        QString renamedTo; // empty: the item is left out
        QString error;
    };
    const Case cases[] = {
        {"no Edesc item", QString(), "Edesc is disabled: the data list has no Edesc item"},
        {"a read-only Edesc item", "#Edesc", "Edesc is disabled: the data list's Edesc item is read-only (#Edesc)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonArray list;
        for (const QJsonValue &pair : pump) {
            // Other pairs are copied unchanged. The Edesc pair is dropped when renamedTo is empty;
            // otherwise it keeps its place and value under the new name, here "#Edesc".
            if (pair.toArray().at(0).toString() != QLatin1String("Edesc"))
                list.append(pair);
            else if (!c.renamedTo.isEmpty())
                list.append(QJsonArray{c.renamedTo, pair.toArray().at(1)});
        }
        writeAt(pumpList_, QJsonDocument(list).toJson());
        const Outcome r = edit(R"([{"type": "Edesc", "text": "Spare feed pump"}, {"click": "btnOk"}])");
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        const QJsonArray steps = transcriptOf(r).value(QStringLiteral("steps")).toArray();
        // Stops the test here if the transcript has no steps, since first() may not be called on
        // an empty array.
        ASSERT_FALSE(steps.isEmpty()) << r.out.toStdString();
        // The typing step is the first in the script, so its error is looked for in the first
        // entry.
        EXPECT_EQ(steps.first().toObject().value(QStringLiteral("error")).toString(), c.error);
        EXPECT_EQ(styleProblems(r.err), QString());
    }
}

} // namespace
