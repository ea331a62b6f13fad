// Creating the sample project with its progress shown: the steps the writing reports, the browser's
// progress dialog following them, and a refused folder leaving the dialog where the failure stopped it.
#include "samplecreate.h"

#include "hostkit/sampleproject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates the sample project directly through hostkit, recording each progress report as a Step,
// and then through the browser's wrapper with a real QProgressDialog. The direct run checks how
// the reports are numbered; the wrapper runs check where the dialog ends after success and after a
// refusal. Each run has its own temporary home, so no earlier Sample folder gets in the way.
struct Step {
    int step;
    int steps;
    QString text;
};

TEST(SampleProgress, EveryStepIsToldInOrderBeforeTheProjectIsComplete)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    std::vector<Step> told;
    QString error;
    ASSERT_TRUE(hostkit::createSampleProject(
        home.path(), nullptr,
        [&](int step, int steps, const QString &text) {
            told.push_back({step, steps, text});
        },
        &error))
        << error.toStdString();
    // With nothing reported, the loop below would pass without checking anything.
    ASSERT_FALSE(told.empty());
    for (size_t i = 0; i < told.size(); ++i) {
        // Steps count from 1 and carry one fixed total: three reports would have to read 1 of 3, 2
        // of 3, 3 of 3.
        EXPECT_EQ(told[i].step, int(i) + 1);
        EXPECT_EQ(told[i].steps, int(told.size()));
        EXPECT_FALSE(told[i].text.trimmed().isEmpty());
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral("Sample/project.db"))));
}

TEST(SampleProgress, BrowserDialogEndsFullOnSuccessAndStopsWhereARefusalCameOtherwise)
{
    struct Case {
        const char *name;
        bool occupied; // the Sample folder already holds a file
        bool made;
    };
    const Case cases[] = {{"empty folder", false, true}, {"Sample folder in use", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        if (c.occupied) {
            ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Sample")));
            QFile keep(QDir(home.path()).filePath(QStringLiteral("Sample/mine.txt")));
            ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
            keep.write("not the sample's");
        }
        QProgressDialog progress;
        QString error;
        EXPECT_EQ(browser::createSampleProject(home.path(), progress, &error), c.made) << error.toStdString();
        if (c.made) {
            EXPECT_GT(progress.maximum(), 1);
            // By default a QProgressDialog resets itself on reaching its maximum and its value
            // drops back, so this holds only if the bar is left full.
            EXPECT_EQ(progress.value(), progress.maximum());
            EXPECT_EQ(progress.labelText(), QStringLiteral("Writing the settings files"));
        } else {
            EXPECT_FALSE(error.isEmpty());
            EXPECT_NE(progress.value(), progress.maximum());
            // A refusal must not remove the file that was already there; its content is not
            // compared.
            EXPECT_TRUE(QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral("Sample/mine.txt"))));
        }
    }
}

} // namespace
