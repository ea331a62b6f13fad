#pragma once
// A test that needs a second program starts its own test program again, which plays that program when
// the test's variables are set. The second says "ready" once it holds what it must hold, and waits for a
// file the first creates when it is time to go on (once, or once per step); every wait is bounded.
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QString>
#include <QThread>
#include <iostream>
#include <utility>

namespace testsupport {

inline constexpr char ReadyLine[] = "ready";

// Starts this test program again on one test (a --gtest_filter pattern) with the variables set.
inline void startThisProgram(QProcess &program, const QString &test,
                             const QList<std::pair<QString, QString>> &variables)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : variables) env.insert(name, value);
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
}

// The first program: reads the second's output into `output` until it has printed this line, ends, or
// stays silent for the whole timeout. True once it printed it.
inline bool waitForLine(QProcess &program, QByteArray &output, const QByteArray &line, int timeoutMs = 60000)
{
    const QByteArray wanted = line + '\n';
    while (!output.startsWith(wanted) && !output.contains('\n' + wanted)) {
        if (program.state() != QProcess::Running && !program.bytesAvailable()) return false;
        if (!program.waitForReadyRead(timeoutMs) && program.state() == QProcess::Running) return false;
        output += program.readAllStandardOutput();
    }
    return true;
}

// The first program: waits until the second says it is ready.
inline bool waitUntilReady(QProcess &program, QByteArray &output, int timeoutMs = 60000)
{
    return waitForLine(program, output, ReadyLine, timeoutMs);
}

// The first program lets the second go on.
inline bool letGo(const QString &goFile)
{
    QFile go(goFile);
    return go.open(QIODevice::WriteOnly);
}

// The second program: waits at most timeoutMs for the first to let it go on.
inline bool waitToGo(const QString &goFile, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!QFileInfo::exists(goFile) && !deadline.hasExpired()) QThread::msleep(2);
    return QFileInfo::exists(goFile);
}

// The second program: says it is ready and waits at most timeoutMs for the first to let it go on.
inline bool sayReadyAndWait(const QString &goFile, int timeoutMs)
{
    std::cout << ReadyLine << std::endl;
    return waitToGo(goFile, timeoutMs);
}

} // namespace testsupport
