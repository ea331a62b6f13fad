// Help as a person sees it: a dialog's Help button opens the host's help window at the dialog's page.
#include "support/librarytest.h"

#include "forms/platform.h"
#include "hostkit/helpviewer.h"
#include "hostkit/helpwindow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

using namespace librarytest;

namespace {

// The help window is reached through a global function, so one left open would still be there for
// the next test. The tear-down closes it and has it deleted before the library's own tear-down
// runs.
class HelpWindowTest : public LibraryTest {
protected:
    void TearDown() override
    {
        if (QPointer<hostkit::HelpWindow> w = hostkit::helpWindow()) w->close();
        // Deletions put off with deleteLater wait for an event loop; sending them by hand carries
        // them out now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LibraryTest::TearDown();
    }
};

// The help button answered by the real answerer: the host's help window, not a record of the call.
void pressHelpForReal(forms::Form &form)
{
    // The previous answerer comes back from the call and is restored right after the click. Only
    // the Help button meets the real one, and later messages and prompts are recorded again.
    auto scripted = forms::setAnswerer(std::make_shared<forms::InteractiveAnswerer>());
    click(form, QStringLiteral("btnHelp"));
    forms::setAnswerer(scripted);
}

TEST_F(HelpWindowTest, TheHelpButtonShowsTheDialogsTopicOverTheDialog)
{
    QString page;
    // Stays null if no help window opened, so the comparison with the form's window fails too.
    QWidget *owner = nullptr;
    // The steps run while editByName has the dialog open, and the Cancel click at their end closes
    // it. The page is copied out because the help window is gone by the time editByName has
    // returned.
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
    // The help window's deletion may still be pending, and the pointer checked next would not yet
    // be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(hostkit::helpWindow(), nullptr) << "the help window goes with its dialog";
    EXPECT_TRUE(messages().isEmpty());
}

// Esc closes the help window from its contents list and from the page alike; the dialog stays open.
TEST_F(HelpWindowTest, EscClosesTheHelpWindowAndLeavesTheDialogOpen)
{
    // Each round opens a new dialog and help window, since the list and the text browser are
    // separate widgets that each receive the key themselves.
    for (const char *where : {"contents", "page"}) {
        SCOPED_TRACE(where);
        // Both start as false, so steps that stop early at a failed assertion cannot pass the
        // checks after the dialog.
        bool closed = false, dialogOpen = false;
        Person person({[&](forms::Form &form) {
            pressHelpForReal(form);
            // A QPointer turns null when the window is deleted, which makes it possible to ask
            // about the window after Esc.
            QPointer<hostkit::HelpWindow> w = hostkit::helpWindow();
            ASSERT_TRUE(w);
            // The two branches find different widget types, so both are cast to the common base
            // for the conditional expression.
            QWidget *target = QLatin1String(where) == QLatin1String("page")
                                  ? static_cast<QWidget *>(w->findChild<QTextBrowser *>())
                                  : static_cast<QWidget *>(w->findChild<QListWidget *>());
            ASSERT_NE(target, nullptr);
            w->activateWindow();
            // Activation is asynchronous on many platforms; setting the focus and pressing the key
            // wait until it has happened.
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Deleted or merely hidden both count as closed. The null test must come first, as the
            // pointer may be gone.
            closed = !w || !w->isVisible();
            // Read before the Cancel click, which closes the dialog in any case.
            dialogOpen = form.isVisible();
            click(form, QStringLiteral("btnCancel"));
        }});
        editByName(QStringLiteral("QM_EQVES"), dataList({{"Tag_no", "V-101"}}));
        EXPECT_TRUE(closed);
        EXPECT_TRUE(dialogOpen);
    }
}

// The help file lies in the shared folder, which the whole team may write to: whatever links it holds,
// the help window follows only web pages and its own pages, and says why it leaves another alone.
class HelpLinksTest : public HelpWindowTest {
protected:
    // Every link the test clicks must stand here, because the page is built from this list and
    // clickLink reports a failure for one it cannot find.
    static inline const QStringList Links{
        QStringLiteral("other.html"),
        QStringLiteral("https://example.com/manual"),
        QStringLiteral("http://example.com/"),
        QStringLiteral("ssh://plant-server/"),
        QStringLiteral("smb://fileserver/share/setup.exe"),
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("data:text/plain;base64,aGk="),
        QStringLiteral("plantviewer://open?tag=P-101A"),
        QStringLiteral("file:///usr/bin/xterm"),
        QStringLiteral("nowhere.html"),
    };

    // The help file and the settings are written, and the environment variable set, before the
    // base set-up runs, so anything there that reads the host's settings already finds this
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(shared_.isValid());
        QString error;
        ASSERT_FALSE(sampleProjectHome(&error).isEmpty()) << error.toStdString();
        ASSERT_TRUE(QDir(shared_.path()).mkpath(QStringLiteral("Help")));
        QString list;
        // Escaping keeps a quote or ampersand in a link from breaking the attribute. One arg call
        // fills both places marked %1.
        for (const QString &link : Links)
            list += QStringLiteral("<li><a href=\"%1\">Follow the link %1</a></li>").arg(link.toHtmlEscaped());
        // The help file is JSON despite its .chm name. Links and showPage refer to pages by the
        // "name" given here; "nowhere.html" is left out so that one link leads to no page.
        const QJsonObject help{
            {QStringLiteral("format"), QStringLiteral("component-dialogs-help")},
            {QStringLiteral("version"), 1},
            {QStringLiteral("title"), QStringLiteral("Plant Help")},
            {QStringLiteral("contents"), QStringLiteral("links.html")},
            {QStringLiteral("topics"), QJsonObject{{QStringLiteral("1016"), QStringLiteral("links.html")}}},
            {QStringLiteral("pages"),
             QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("links.html")},
                                    {QStringLiteral("title"), QStringLiteral("Links")},
                                    {QStringLiteral("html"), QStringLiteral("<h1>Links</h1><ul>%1</ul>").arg(list)}},
                        QJsonObject{{QStringLiteral("name"), QStringLiteral("other.html")},
                                    {QStringLiteral("title"), QStringLiteral("Other")},
                                    {QStringLiteral("html"), QStringLiteral("<h1>Other</h1>")}}}},
        };
        QFile file(QDir(shared_.path()).filePath(QStringLiteral("Help/dovcom.chm")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(help).toJson());
        // Closing writes out what is still buffered, so a later reader gets the whole file.
        file.close();
        const QString ini = QDir(shared_.path()).filePath(QStringLiteral("host.ini"));
        QFile settings(ini);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Text));
        // The slash after %1 matters: the help path is joined on without a separator, so a folder
        // "shared" would otherwise give "sharedHelp".
        settings.write(QStringLiteral("[General]\nLanguage=ENG\nNetworkPath=%1/\n").arg(shared_.path()).toUtf8());
        settings.close();
        qputenv("COMPONENTDIALOGS_HOST_INI", QFile::encodeName(ini));
        HelpWindowTest::SetUp();
    }
    void TearDown() override
    {
        // The variable is still set while the base tears down, and is removed afterwards so that
        // later tests do not read settings from a folder that goes with this fixture.
        HelpWindowTest::TearDown();
        qunsetenv("COMPONENTDIALOGS_HOST_INI");
    }

private:
    QTemporaryDir shared_;
};

// Clicks the link to href on the page shown, with the mouse, as a person does.
void clickLink(QTextBrowser &browser, const QString &href)
{
    QTextDocument *page = browser.document();
    // Walks the document's blocks and their text fragments until an anchor has exactly this
    // address; the first match is clicked.
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isAnchor() || f.charFormat().anchorHref() != href) continue;
            QTextCursor at(page);
            // Aims at the middle of the link's text, away from its edges: a fragment at position
            // 10 with 20 characters is clicked at position 20.
            at.setPosition(f.position() + f.length() / 2);
            // The cursor's rectangle is in viewport coordinates, and the viewport is the widget
            // that receives the mouse.
            QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, browser.cursorRect(at).center());
            return;
        }
    }
    ADD_FAILURE() << "no link to " << href.toStdString();
}

TEST_F(HelpLinksTest, OnlyWebPagesAndTheHelpsOwnPagesAreFollowed)
{
    const QString scheme = QStringLiteral(
        "48|%1|The link [%2] was not followed: only web pages (http, https) and the pages of this help are opened.");
    // The file link in the table gets this message as well, not the one about web pages: it is
    // answered like the name of a page the help lacks.
    const QString noPage = QStringLiteral("48|%1|The link [%2] was not followed: this help has no such page.");
    const QString title = forms::defaultTitle();
    const struct {
        const char *link;
        const char *page;   // the page shown afterwards
        bool toBrowser;     // handed to the desktop's browser
        const QString *why; // the message; none when null
    } cases[] = {
        {"other.html", "other.html", false, nullptr},
        {"https://example.com/manual", "links.html", true, nullptr},
        {"http://example.com/", "links.html", true, nullptr},
        {"ssh://plant-server/", "links.html", false, &scheme},
        {"smb://fileserver/share/setup.exe", "links.html", false, &scheme},
        {"javascript:alert(1)", "links.html", false, &scheme},
        {"data:text/plain;base64,aGk=", "links.html", false, &scheme},
        {"plantviewer://open?tag=P-101A", "links.html", false, &scheme},
        {"file:///usr/bin/xterm", "links.html", false, &noPage},
        {"nowhere.html", "links.html", false, &noPage},
    };
    Person person({[&](forms::Form &form) {
        pressHelpForReal(form);
        hostkit::HelpWindow *w = hostkit::helpWindow();
        ASSERT_NE(w, nullptr);
        // The link's position on screen is only meaningful once the window is shown and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        for (const auto &c : cases) {
            SCOPED_TRACE(c.link);
            const QString link = QString::fromUtf8(c.link);
            answers().clear();
            // The first case leaves the window on other.html, so every case goes back to the page
            // with the links before it clicks.
            w->showPage(QStringLiteral("links.html"));
            ASSERT_EQ(w->currentPage(), QStringLiteral("links.html"));
            // The scripted answerer is in place again, so no browser starts: the request arrives
            // as a prompt, and this answer reports the link as opened. The other cases queue
            // nothing, as they should ask nothing.
            if (c.toBrowser) answers().queuePromptAnswer(QJsonObject{{QStringLiteral("opened"), true}});
            clickLink(*w->browser(), link);
            EXPECT_EQ(w->currentPage(), QString::fromUtf8(c.page));
            QStringList handedOn;
            // Each prompt is noted as its kind, a space and the address, so a link handed on in
            // the wrong way or changed on the way shows up in the comparison.
            for (const auto &call : answers().calls())
                if (call.what == QLatin1String("prompt"))
                    handedOn << call.data.value("kind").toString() + QLatin1Char(' ')
                                    + call.data.value("request").toObject().value("url").toString();
            EXPECT_EQ(handedOn, c.toBrowser ? QStringList{QStringLiteral("web-link ") + link} : QStringList{});
            // The two-argument form of arg fills both places in one pass, so a percent sign in the
            // title or link is not taken for a place marker. Without a reason in the table, no
            // message at all may appear.
            EXPECT_EQ(messages(), c.why ? QStringList{c.why->arg(title, link)} : QStringList{});
        }
        click(form, QStringLiteral("btnCancel"));
    }});
    editByName(QStringLiteral("QM_EQVES"), dataList({{"Tag_no", "V-101"}}));
}

} // namespace
