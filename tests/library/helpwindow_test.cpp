// Help as a person sees it: a dialog's Help button opens the host's help window at the dialog's page.
#include "librarytest.h"

#include "hostkit/helpviewer.h"
#include "hostkit/helpwindow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>

using namespace librarytest;

namespace {

class HelpWindowTest : public LibraryTest {
protected:
    void TearDown() override
    {
        if (QPointer<hostkit::HelpWindow> w = hostkit::helpWindow()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LibraryTest::TearDown();
    }
};

// The help button answered by the real answerer: the host's help window, not a record of the call.
void pressHelpForReal(forms::Form &form)
{
    auto scripted = forms::setAnswerer(std::make_shared<forms::InteractiveAnswerer>());
    click(form, QStringLiteral("btnHelp"));
    forms::setAnswerer(scripted);
}

TEST_F(HelpWindowTest, TheHelpButtonShowsTheDialogsTopicOverTheDialog)
{
    QString page;
    QWidget *owner = nullptr;
    Person person({[&](forms::Form &form) {
        pressHelpForReal(form);
        if (hostkit::HelpWindow *w = hostkit::helpWindow()) {
            page = w->currentPage();
            owner = w->parentWidget();
            EXPECT_TRUE(w->isVisible());
        }
        EXPECT_EQ(owner, form.window());
        click(form, QStringLiteral("btnCancel"));
    }});
    editByName(QStringLiteral("QM_EQVES"), dataList({{"Tag_no", "V-101"}}));
    EXPECT_EQ(page, QStringLiteral("component-dialogs.html"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(hostkit::helpWindow(), nullptr) << "the help window goes with its dialog";
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace
