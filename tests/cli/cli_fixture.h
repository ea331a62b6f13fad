#pragma once
// The command-line tool as a user runs it: a separate process on a real sample project.
#include "sampleproject_fixture.h"

#include "driver/datalistjson.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace clitest {

struct Outcome {
    // Stays -1 when the process crashed, did not start or was killed at the time limit, so a test
    // that expects 0, 1 or 2 fails.
    int exitCode = -1;
    // Empty when stdoutFile_ is set, as the output then goes to that file.
    QByteArray out;
    QString err;
};

class CommandLineTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(project_.created()) << project_.error().toStdString();
        pump_ = project_.first(QStringLiteral("QM_EQPMP"));
        const auto db = project_.open();
        pumpList_ = project_.file(QStringLiteral("pump.json"));
        // The writer returns its error text, so an empty string means success.
        ASSERT_EQ(driver::writeDataListFile(pumpList_, *hostkit::buildDataList(*db, pump_.keytag)), QString());
    }

    // The tool's environment: the sample project's home, no other project list or host settings, the
    // platform given (none: no display at all).
    QProcessEnvironment toolEnvironment(const QString &platform = QStringLiteral("offscreen")) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("COMPONENTDIALOGS_HOME"), project_.home());
        env.remove(QStringLiteral("COMPONENTDIALOGS_PROJECTS"));
        env.remove(QStringLiteral("COMPONENTDIALOGS_HOST_INI"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        if (platform.isEmpty())
            for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
                env.remove(QString::fromLatin1(name));
        if (!tempDir_.isEmpty()) env.insert(QStringLiteral("TMPDIR"), tempDir_);
        return env;
    }

    Outcome run(const QString &program, const QStringList &args, bool withDisplay = true) const
    {
        return runWith(program, args, withDisplay ? QStringLiteral("offscreen") : QString(), nullptr);
    }

    // serve on the given request lines, on the platform given.
    Outcome serve(const QByteArray &input, const QString &platform = QStringLiteral("offscreen")) const
    {
        return runWith(QStringLiteral("component-dialogs"), {QStringLiteral("serve")}, platform, &input);
    }
    Outcome serve(const QList<QJsonObject> &requests) const { return serve(requestLines(requests)); }
    // The tool with the input on its stdin.
    Outcome runWithInput(const QStringList &args, const QByteArray &input) const
    {
        return runWith(QStringLiteral("component-dialogs"), args, QStringLiteral("offscreen"), &input);
    }

    // One compact JSON line a request.
    static QByteArray requestLines(const QList<QJsonObject> &requests)
    {
        QByteArray input;
        for (const QJsonObject &r : requests) input += QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n';
        return input;
    }
    // The response lines of serve's output, each a JSON object.
    static QList<QJsonObject> responsesOf(const QByteArray &out)
    {
        QList<QJsonObject> responses;
        for (const QByteArray &text : out.split('\n')) {
            if (text.isEmpty()) continue;
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << "not a JSON response line: " << text.toStdString();
            responses << doc.object();
        }
        return responses;
    }

    // A file of the project's folder with the text.
    QString writeFile(const QString &name, const QByteArray &text) const
    {
        const QString path = project_.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return path;
    }

    Outcome edit(const QByteArray &script, const QStringList &extra = {}) const
    {
        const QString scriptFile = writeFile(QStringLiteral("script.json"), script);
        return run(QStringLiteral("component-dialogs"),
                   QStringList{QStringLiteral("edit"), QStringLiteral("--project"), QStringLiteral("Sample"),
                               QStringLiteral("--tag-type"), QStringLiteral("QM_EQPMP"), QStringLiteral("--data-list"),
                               pumpList_, QStringLiteral("--script"), scriptFile}
                       + extra);
    }

    static QJsonObject transcriptOf(const Outcome &r)
    {
        // On malformed output the document is null and object() gives an empty object, so the
        // caller's later lookups find nothing instead of crashing.
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString() << r.err.toStdString();
        return doc.object();
    }

    // The value of the first pair of that name in a JSON data list.
    static QJsonValue valueIn(const QJsonArray &list, const QString &name)
    {
        for (const QJsonValue &pair : list)
            if (pair.toArray().at(0).toString() == name) return pair.toArray().at(1);
        // Undefined keeps a missing name apart from a pair whose value is null or an empty string.
        return QJsonValue::Undefined;
    }

    clitest::SampleProject project_;
    QString stdoutFile_; // where the tool's stdout goes instead of the test, when set ("/dev/full")
    QString tempDir_;    // the tool's temporary folder, when set
    hostkit::ComponentRow pump_;
    QString pumpList_;

private:
    // Runs a program next to the test binary, the input on its stdin when given, and waits for it.
    Outcome runWith(const QString &program, const QStringList &args, const QString &platform,
                    const QByteArray *input) const
    {
        QProcess process;
        process.setProcessEnvironment(toolEnvironment(platform));
        if (!stdoutFile_.isEmpty()) process.setStandardOutputFile(stdoutFile_);
        process.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, args);
        if (input) {
            process.write(*input);
            process.closeWriteChannel();
        }
        Outcome r;
        // Long enough for any machine; a hang is a fault of its own, reported below.
        if (!process.waitForFinished(180000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << program.toStdString() << " did not finish: " << args.join(' ').toStdString();
            return r;
        }
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = process.readAllStandardOutput();
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }
};

} // namespace clitest
