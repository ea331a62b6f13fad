// The examples of the documentation hold: each is a file under docs/examples/, shown verbatim on a docs
// page, and run here. A shell example runs in a copy of the folder with the built programs first on PATH
// and PLANT naming a fresh folder; its output is compared with NAME.out (stdout) and NAME.err (stderr),
// where a line "..." stands for any number of lines and the folder of PLANT reads as /tmp/plant. Its
// exit status is 0 unless a line "# exit status: N" says otherwise. Settings files and catalogs are read
// by the host kit's own readers; JSON files are JSON, but for bad-*.json, which show a malformed one.
#include "support/sourcedir.h"

#include "hostkit/inifile.h"
#include "hostkit/translator.h"
#include "support/testbackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

QString sourceRoot() { return testsupport::sourceDir(); }

QString examplesDir() { return QDir(sourceRoot()).filePath(QStringLiteral("docs/examples")); }

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString docsText()
{
    QString text = QString::fromUtf8(readAll(QDir(sourceRoot()).filePath(QStringLiteral("README.md"))));
    for (const QFileInfo &page : QDir(QDir(sourceRoot()).filePath(QStringLiteral("docs"))).entryInfoList({"*.md"}))
        text += QString::fromUtf8(readAll(page.absoluteFilePath()));
    return text;
}

QStringList exampleFiles()
{
    QStringList files = QDir(examplesDir()).entryList(QDir::Files, QDir::Name);
    return files;
}

// Whether the lines match the expected ones, "..." standing for any run of lines.
bool linesMatch(const QStringList &expected, qsizetype e, const QStringList &actual, qsizetype a)
{
    if (e == expected.size()) return a == actual.size();
    if (expected.at(e) == QLatin1String("...")) {
        for (qsizetype skip = a; skip <= actual.size(); ++skip)
            if (linesMatch(expected, e + 1, actual, skip)) return true;
        return false;
    }
    return a < actual.size() && expected.at(e) == actual.at(a) && linesMatch(expected, e + 1, actual, a + 1);
}

QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

TEST(DocsExamples, EveryExampleIsShownOnADocsPage)
{
    const QString docs = docsText();
    const QStringList files = exampleFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString text = QString::fromUtf8(readAll(QDir(examplesDir()).filePath(name))).trimmed();
        EXPECT_TRUE(docs.contains(text)) << "no docs page shows docs/examples/" << name.toStdString() << " as it is";
    }
}

TEST(DocsExamples, ShellExamplesRunAsShown)
{
    const QString bin = QCoreApplication::applicationDirPath();
    for (const QString &name : exampleFiles()) {
        if (!name.endsWith(QLatin1String(".sh"))) continue;
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        for (const QString &file : exampleFiles())
            ASSERT_TRUE(QFile::copy(QDir(examplesDir()).filePath(file), work.filePath(file)));
        const QString plant = work.filePath(QStringLiteral("plant"));
        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A host written for Node.js runs where Node.js is installed; elsewhere the run says why it is left out.
        if (readAll(work.filePath(name)).startsWith("# needs Node.js")
            && QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()) {
            std::printf("%s not run: node is not installed (Debian package nodejs)\n", qPrintable(name));
            continue;
        }
        // An example of a team project runs against the test server, in an empty database of its own.
        if (readAll(work.filePath(name)).startsWith("# needs a database server")) {
            if (!testsupport::backendUnavailable(testsupport::Backend::PostgreSQL).isEmpty()) continue;
            QString database;
            QString error;
            ASSERT_TRUE(testsupport::createEmptyDatabase(&database, &error)) << error.toStdString();
            env.insert(QStringLiteral("DB_SERVER"), env.value(QStringLiteral("COMPONENTDIALOGS_TEST_PGHOST")));
            env.insert(QStringLiteral("DB_PORT"), env.value(QStringLiteral("COMPONENTDIALOGS_TEST_PGPORT")));
            env.insert(QStringLiteral("DB_USER"), env.value(QStringLiteral("COMPONENTDIALOGS_TEST_PGUSER")));
            env.insert(QStringLiteral("DB_NAME"), database);
            env.insert(QStringLiteral("DB_PASSWORD"), env.value(QStringLiteral("COMPONENTDIALOGS_DB_PASSWORD")));
            env.remove(QStringLiteral("COMPONENTDIALOGS_DB_PASSWORD"));
        }
        env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("PLANT"), plant);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), work.path());
        for (const char *unset : {"COMPONENTDIALOGS_HOME", "COMPONENTDIALOGS_PROJECTS", "COMPONENTDIALOGS_HOST_INI"})
            env.remove(QString::fromLatin1(unset));
        shell.setProcessEnvironment(env);
        shell.setWorkingDirectory(work.path());
        shell.start(QStringLiteral("bash"), {name});
        ASSERT_TRUE(shell.waitForFinished(180000));
        const QString script = QString::fromUtf8(readAll(work.filePath(name)));
        static const QRegularExpression exitLine(QStringLiteral("^# exit status: (\\d+)$"),
                                                 QRegularExpression::MultilineOption);
        const QRegularExpressionMatch declared = exitLine.match(script);
        const QString out =
            QString::fromUtf8(shell.readAllStandardOutput()).replace(plant, QStringLiteral("/tmp/plant"));
        const QString err =
            QString::fromUtf8(shell.readAllStandardError()).replace(plant, QStringLiteral("/tmp/plant"));
        EXPECT_EQ(shell.exitCode(), declared.hasMatch() ? declared.captured(1).toInt() : 0) << err.toStdString();
        const QString base = name.chopped(3);
        for (const auto &[suffix, actual] :
             {std::pair{QStringLiteral(".out"), out}, std::pair{QStringLiteral(".err"), err}}) {
            const QString expectedFile = QDir(examplesDir()).filePath(base + suffix);
            if (!QFileInfo::exists(expectedFile)) {
                if (suffix == QLatin1String(".err")) {
                    EXPECT_EQ(err, QString());
                }
                continue;
            }
            const QStringList expected = linesOf(QString::fromUtf8(readAll(expectedFile)));
            EXPECT_TRUE(linesMatch(expected, 0, linesOf(actual), 0))
                << (base + suffix).toStdString() << " expected:\n"
                << expected.join('\n').toStdString() << "\n--- got:\n"
                << actual.toStdString();
        }
    }
}

TEST(DocsExamples, SettingsCatalogsAndJsonExamplesReadAsTheyAreMeant)
{
    for (const QString &name : exampleFiles()) {
        SCOPED_TRACE(name.toStdString());
        const QString path = QDir(examplesDir()).filePath(name);
        QString error;
        if (name.endsWith(QLatin1String(".ini"))) {
            hostkit::IniFile ini;
            EXPECT_TRUE(ini.load(path, &error)) << error.toStdString();
        } else if (name.endsWith(QLatin1String(".txt"))) {
            QHash<QString, QString> entries;
            QStringList blanks;
            EXPECT_TRUE(hostkit::parseCatalog(QString::fromUtf8(readAll(path)), &entries, &error, &blanks))
                << error.toStdString();
            EXPECT_FALSE(entries.isEmpty());
            EXPECT_TRUE(blanks.isEmpty());
        } else if (name.endsWith(QLatin1String(".json"))) {
            // bad-*.json show what a malformed file is told; the others are good JSON.
            QJsonParseError parse;
            QJsonDocument::fromJson(readAll(path), &parse);
            if (name.startsWith(QLatin1String("bad-")))
                EXPECT_NE(parse.error, QJsonParseError::NoError);
            else
                EXPECT_EQ(parse.error, QJsonParseError::NoError) << parse.errorString().toStdString();
        }
    }
}

} // namespace
