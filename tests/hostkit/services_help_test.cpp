// The host's help: the shipped help file, the help window at a context's page, and clear messages for a
// help folder or file that is missing or is no help.
#include "services_fixture.h"

#include "forms/platform.h"
#include "hostkit/helpfile.h"
#include "hostkit/helpviewer.h"
#include "hostkit/helpwindow.h"
#include "hostkit/register.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>

namespace services_test {
namespace {

// Installs the shipped help below a temporary shared folder and asks for pages by command and
// context number, then inspects the window or the message that results. The help window is reached
// through the free function helpWindow(), not through the fixture, so it would outlive a test; the
// fixture closes it and forces its deletion before the base class tears down. Bad paths and bad
// files must end in a message caught by the scripted answerer, with no window open. The last test
// takes the route of a dialog, through the registered components and an interactive answerer.
class HelpTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        shared = home.filePath(QStringLiteral("shared"));
        QString error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without an
        // installed help file.
        ASSERT_TRUE(hostkit::installHelp(shared, &error)) << error.toStdString();
        // As the dialogs build it: the shared folder, then "Help\" and the file name.
        path = shared + QStringLiteral("/Help\\dovcom.chm");
    }
    void TearDown() override
    {
        closeHelp();
        ServicesTest::TearDown();
    }
    static void closeHelp()
    {
        // The QPointer is null when no window is open, so this may be called at any time, also
        // twice in a row.
        if (QPointer<hostkit::HelpWindow> w = hostkit::helpWindow()) w->close();
        // No event loop runs between the steps of a test, so a deletion posted by close() would
        // stay pending. Sending it here makes helpWindow() null before the next step looks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The first text block of the page as rendered, which shows that the page's content was loaded
    // and not just its name recorded.
    static QString heading(hostkit::HelpWindow &w) { return w.browser()->document()->begin().text(); }

    QString shared, path;
};

TEST_F(HelpTest, EachContextOpensItsPageAndAnUnknownOneTheContents)
{
    // Contexts 1015 to 1018 have pages of their own. Context 4242 has none and falls back to
    // index.html, the same page that command 0 with context 0 gives.
    const struct {
        int command, context;
        const char *page, *heading;
    } cases[] = {
        {15, 1015, "document-data.html", "Document Data"},
        {15, 1016, "component-dialogs.html", "Editing a component"},
        {15, 1017, "select-document.html", "Select Document"},
        {15, 1018, "stream-manager.html", "Stream Manager"},
        {15, 4242, "index.html", "Component Dialogs Help"},
        {0, 0, "index.html", "Component Dialogs Help"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.context);
        hostkit::showHelp(nullptr, path, c.command, c.context);
        // Fetched again after each call, since showHelp may replace the window, as the next test
        // shows for a change of owner.
        hostkit::HelpWindow *w = hostkit::helpWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->currentPage(), QString::fromLatin1(c.page));
        EXPECT_EQ(heading(*w), QString::fromLatin1(c.heading));
        EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - Component Dialogs Help")));
        // The entry selected in the contents list must follow the page shown. Each entry carries
        // its page name under Qt::UserRole, so the comparison does not depend on the visible
        // title.
        ASSERT_NE(w->contentsList()->currentItem(), nullptr);
        EXPECT_EQ(w->contentsList()->currentItem()->data(Qt::UserRole).toString(), QString::fromLatin1(c.page));
    }
    // The fallback for context 4242 is silent: opening the contents instead of a page is no error
    // to report.
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(HelpTest, TheWindowBelongsToTheAskingWindowAndIsReused)
{
    // Held by pointer so that the test can destroy the owner while its help window is still open.
    auto asking = std::make_unique<QWidget>();
    asking->show();
    hostkit::showHelp(asking.get(), path, 15, 1016);
    // A QPointer turns null when its object is destroyed, which is how the replaced window is
    // recognised as gone below.
    QPointer<hostkit::HelpWindow> first = hostkit::helpWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parentWidget(), asking.get());
    // Having a parent gives the window an owner but must not embed it there; it stays a top-level
    // window.
    EXPECT_TRUE(first->isWindow());

    hostkit::showHelp(asking.get(), path, 15, 1017);
    EXPECT_EQ(hostkit::helpWindow(), first.data());
    EXPECT_EQ(first->currentPage(), QStringLiteral("select-document.html"));

    // Another window asking gets a window of its own; the window goes with its owner.
    hostkit::showHelp(nullptr, path, 15, 1018);
    // The window replaced by the call above is deleted through a posted event, so the event has to
    // be delivered before the pointer can be seen to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    hostkit::showHelp(asking.get(), path, 15, 1016);
    QPointer<hostkit::HelpWindow> owned = hostkit::helpWindow();
    // Destroying a parent deletes its children at once, so no posted events need sending here.
    asking.reset();
    EXPECT_TRUE(owned.isNull());
}

TEST_F(HelpTest, LinksBetweenPagesStayInTheHelpFile)
{
    const hostkit::HelpFile help = hostkit::shippedHelp();
    ASSERT_FALSE(help.pages.isEmpty());
    // A context missing from topics yields an empty name, for which no page is expected, so one
    // check covers both the topic entry and the page it names.
    for (int context : {1015, 1016, 1017, 1018}) EXPECT_NE(help.page(help.topics.value(context)), nullptr) << context;

    hostkit::showHelp(nullptr, path, 0, 0);
    hostkit::HelpWindow *w = hostkit::helpWindow();
    ASSERT_NE(w, nullptr);
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (const hostkit::HelpPage &page : help.pages) {
        SCOPED_TRACE(page.name.toStdString());
        EXPECT_FALSE(page.title.isEmpty());
        // The contents page is exempt: its heading may differ from its title.
        EXPECT_TRUE(page.html.contains(QStringLiteral("<h1>") + page.title + QStringLiteral("</h1>"))
                    || page.name == help.contents);
        for (auto m = href.globalMatch(page.html); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_NE(help.page(target), nullptr) << "a link to " << target.toStdString();
            // Following the previous link has moved the window on, so it is put back first and
            // each link starts from the page that holds it.
            w->showPage(page.name);
            // Navigation goes through the browser and not through showPage, so currentPage() has
            // to keep up with moves the window did not start itself.
            w->browser()->setSource(QUrl(target));
            EXPECT_EQ(w->currentPage(), target);
        }
    }
    // A page the file does not have leaves the page shown.
    w->showPage(QStringLiteral("tag-numbers.html"));
    w->browser()->setSource(QUrl(QStringLiteral("nowhere.html")));
    EXPECT_EQ(w->currentPage(), QStringLiteral("tag-numbers.html"));
}

TEST_F(HelpTest, AMissingFolderOrFileOrNoHelpIsNamedInAMessage)
{
    const QString folder = shared + QStringLiteral("/Help");
    // Written with forward slashes throughout, although the path passed in has a backslash; the
    // messages are expected to name the file in this form.
    const QString file = folder + QStringLiteral("/dovcom.chm");
    const struct {
        const char *what;
        QString path;
        QByteArray content; // written to the help file first; empty to remove it
        QString message;
    } cases[] = {
        {"no Help folder", home.filePath(QStringLiteral("elsewhere/Help\\dovcom.chm")), "x",
         QStringLiteral("The help folder [%1] does not exist.").arg(home.filePath(QStringLiteral("elsewhere/Help")))},
        {"no help file", path, "", QStringLiteral("The help file [%1] was not found.").arg(file)},
        {"not JSON", path, "<html>old help</html>",
         QStringLiteral("The help file [%1] cannot be shown: it is not a help file (illegal value at offset 1).")
             .arg(file)},
        {"another format", path, R"({"format": "other"})",
         QStringLiteral("The help file [%1] cannot be shown: it is not a help file of the component dialogs.")
             .arg(file)},
        {"a topic without its page", path,
         R"({"format": "component-dialogs-help", "version": 1, "contents": "index.html",
             "topics": {"1016": "gone.html"}, "pages": [{"name": "index.html", "title": "Contents", "html": ""}]})",
         QStringLiteral("The help file [%1] cannot be shown: the page gone.html of topic 1016 is missing.").arg(file)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts clean: no earlier messages, no open window that could hide a wrongly
        // opened one, and no help file left by the case before.
        answers->clear();
        closeHelp();
        QFile::remove(file);
        if (!c.content.isEmpty()) {
            // The inner block closes the file at its end, so the content is written out before
            // showHelp reads it.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        EXPECT_NO_THROW(hostkit::showHelp(nullptr, c.path, 15, 1016));
        EXPECT_EQ(hostkit::helpWindow(), nullptr);
        EXPECT_EQ(messages(), QStringList{c.message});
    }
}

// The dialogs' help calls reach the help window through the real answerer once the host kit is registered.
TEST_F(HelpTest, TheRegisteredHostShowsTheHelpTheDialogsAskFor)
{
    // Without a scripted answer in between, the interactive answerer's call has to reach the help
    // window itself; context 1017 leads to select-document.html.
    hostkit::registerComponents();
    forms::InteractiveAnswerer person;
    person.help(nullptr, path, forms::HH_HELP_CONTEXT, 1017);
    ASSERT_NE(hostkit::helpWindow(), nullptr);
    EXPECT_EQ(hostkit::helpWindow()->currentPage(), QStringLiteral("select-document.html"));
}

} // namespace
} // namespace services_test
