// The browser on a project of many components: the first rows show as soon as the project is open, the
// rest follows page by page with its progress in the status bar, and the reading can be stopped with the
// rows read so far kept and the window usable.
#include "browser_fixture.h"

#include "componentlisting.h"
#include "hostkit/generatedplant.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace clitest {
namespace {

constexpr int Generated = 12000;

class BrowserOnLargeProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(project_.created()) << project_.error().toStdString();
        {
            const auto db = project_.open();
            QString error;
            ASSERT_TRUE(hostkit::addGeneratedComponents(*db, Generated, &error)) << error.toStdString();
            total_ = hostkit::countComponents(*db);
        }
        ASSERT_GT(total_, Generated);
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(project_.home()));
        forms::setAnswerer(std::make_shared<forms::ScriptedAnswerer>());
        window_ = std::make_unique<browser::BrowserWindow>();
        QString error;
        ASSERT_TRUE(window_->openProject(QStringLiteral("Sample"), &error)) << error.toStdString();
    }

    void TearDown() override
    {
        window_.reset();
        ZodeUtil::resetState();
        qunsetenv("COMPONENTDIALOGS_HOME");
        forms::setAnswerer(std::make_shared<forms::ScriptedAnswerer>());
    }

    int listed() const { return window_->componentTable()->model()->rowCount(); }

    // Lets the event loop run until the reading ended, a minute at most.
    void waitForTheListing()
    {
        QDeadlineTimer deadline(60000);
        while (window_->listingInProgress() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_FALSE(window_->listingInProgress()) << "the listing was still being read after a minute";
    }

    QString status() const { return window_->statusBar()->currentMessage(); }

    SampleProject project_;
    int total_ = 0;
    std::unique_ptr<browser::BrowserWindow> window_;
};

TEST_F(BrowserOnLargeProject, ShowsTheFirstRowsAtOnceAndTheRestWithItsProgress)
{
    // Open, with the first page listed and a component selected and shown.
    ASSERT_TRUE(window_->listingInProgress());
    EXPECT_EQ(listed(), browser::ComponentListing::FirstPageRows);
    EXPECT_TRUE(window_->componentTable()->currentIndex().isValid());
    EXPECT_FALSE(window_->selectedKeytag().isEmpty());
    EXPECT_GT(window_->dataListTree()->topLevelItemCount(), 0);
    ASSERT_NE(window_->listingProgress(), nullptr);
    EXPECT_FALSE(window_->listingProgress()->isHidden());
    EXPECT_EQ(window_->listingProgress()->maximum(), total_);
    EXPECT_EQ(window_->listingProgress()->value(), browser::ComponentListing::FirstPageRows);
    EXPECT_EQ(
        status(),
        QStringLiteral("Reading the components: %1 of %2").arg(browser::ComponentListing::FirstPageRows).arg(total_));
    const QString selected = window_->selectedKeytag();

    waitForTheListing();
    EXPECT_EQ(listed(), total_);
    EXPECT_TRUE(window_->listingProgress()->isHidden());
    EXPECT_TRUE(window_->stopListingButton()->isHidden());
    EXPECT_EQ(status(), QStringLiteral("%1 components").arg(total_));
    EXPECT_EQ(window_->selectedKeytag(), selected) << "the selection stays while rows come";
    // Every component once, as the project lists them.
    QSet<QString> shown;
    for (const hostkit::ComponentRow &row : window_->shownComponents()) shown.insert(row.keytag);
    QSet<QString> stored;
    for (const hostkit::ComponentRow &row : hostkit::listComponents(*project_.open())) stored.insert(row.keytag);
    EXPECT_EQ(shown.size(), total_);
    EXPECT_EQ(shown, stored);
    // The kinds offered are those of the whole listing.
    EXPECT_GT(window_->kindBox()->count(), 20);
}

TEST_F(BrowserOnLargeProject, StopKeepsTheRowsReadAndTheWindowUsable)
{
    ASSERT_TRUE(window_->listingInProgress());
    ASSERT_NE(window_->stopListingButton(), nullptr);
    QTest::mouseClick(window_->stopListingButton(), Qt::LeftButton);
    EXPECT_FALSE(window_->listingInProgress());
    const int kept = listed();
    EXPECT_GE(kept, browser::ComponentListing::FirstPageRows);
    EXPECT_LT(kept, total_);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(listed(), kept) << "no page comes after the stop";
    EXPECT_EQ(status(), QStringLiteral("%1 of %2 components listed: the reading was stopped").arg(kept).arg(total_));
    EXPECT_TRUE(window_->listingProgress()->isHidden());

    // A listed component is edited and stored as ever; the listing is then read afresh.
    const hostkit::ComponentRow pump = project_.first(QStringLiteral("QM_EQPMP"));
    ASSERT_TRUE(window_->selectComponent(pump.keytag));
    driver::Session session;
    ASSERT_TRUE(session.start(QByteArray(R"([{"type": "Edesc", "text": "Stopped listing"}, {"click": "btnOk"}])")));
    EXPECT_TRUE(window_->editSelected());
    session.stop();
    EXPECT_TRUE(session.succeeded());
    EXPECT_EQ(project_.field(pump.keytag, QStringLiteral("Edesc")), QStringLiteral("Stopped listing"));
    EXPECT_EQ(window_->selectedKeytag(), pump.keytag);
    waitForTheListing();
    EXPECT_EQ(listed(), total_);
}

// An edit's dialog has the project to itself: the listing waits while it is up and goes on after it.
TEST_F(BrowserOnLargeProject, NoPageIsReadWhileADialogIsUp)
{
    ASSERT_TRUE(window_->listingInProgress());
    const int before = listed();
    int duringDialog = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget()) duringDialog = std::max(duringDialog, listed());
    });
    watch.start(0);
    driver::Session session;
    ASSERT_TRUE(session.start(QByteArray(R"([{"snapshot": "up"}, {"snapshot": "still up"}, {"click": "btnCancel"}])")));
    EXPECT_FALSE(window_->editSelected());
    session.stop();
    watch.stop();
    EXPECT_TRUE(session.succeeded());
    EXPECT_EQ(duringDialog, before);
    waitForTheListing();
    EXPECT_EQ(listed(), total_);
}

// A listing that is needed whole (printed, saved) is read to its end at once.
TEST_F(BrowserOnLargeProject, TheListingTextIsTheWholeProject)
{
    window_->finishListing();
    EXPECT_FALSE(window_->listingInProgress());
    EXPECT_EQ(window_->listingText().count(QLatin1Char('\n')), total_ + 1);
    EXPECT_EQ(status(), QStringLiteral("%1 components").arg(total_));
}

} // namespace
} // namespace clitest
