// Test main: the offscreen platform before the application exists, the host kit registered,
// and message boxes and prompts answered by script unless a test installs its own answerer.
#include "forms/answerer.h"
#include "hostkit/register.h"
#include "hostkit/runtimedir.h"
#include "testbackend.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    hostkit::prepareRuntimeDir();
    QApplication app(argc, argv);
    hostkit::registerComponents();
    forms::setAnswerer(std::make_shared<forms::ScriptedAnswerer>());
    ::testing::InitGoogleTest(&argc, argv);
    const bool listing = ::testing::GTEST_FLAG(list_tests);
    if (const QString why = testsupport::backendUnavailable(); !why.isEmpty() && !listing) {
        std::fprintf(stderr, "skipped: %s\n", qPrintable(why));
        return testsupport::SkipExitCode;
    }
    const int result = RUN_ALL_TESTS();
    testsupport::dropTestDatabases();
    return result;
}
