// Opening the help file: where the path comes from, which command a context gives, and no help at all
// without an application object.
#include "support/librarytest.h"

#include "automation/registry.h"
#include "core/state.h"
#include "help/helputilities.h"
#include "host/application.h"
#include "host/progids.h"

#include <QJsonObject>

using namespace librarytest;

namespace {

// An application object whose shared folder the test chooses.
class SharedFolderApp : public host::Application {
public:
    explicit SharedFolderApp(QString folder) : path(std::move(folder)) {}
    host::TranslatorPtr Translate() override { return nullptr; }
    void UpdateFonts(forms::Form &) override {}
    QString getqmini(const QString &, const QString &) override { return QString(); }
    // Read from a public field, so a test can move the shared folder between two calls without
    // making a new object.
    QString NetworkPath() override { return path; }
    QString path;
};

class HelpTest : public LibraryTest {
protected:
    QList<QJsonObject> helpCalls()
    {
        QList<QJsonObject> calls;
        // The answerer records other kinds of calls too, such as messages and prompts; only help
        // calls are counted here.
        for (const auto &call : answers().calls())
            if (call.what == QLatin1String("help")) calls << call.data;
        return calls;
    }
};

TEST_F(HelpTest, ContextAndPathReachTheHelpViewer)
{
    auto app = std::make_shared<SharedFolderApp>(QStringLiteral("C:\\Shared\\"));
    // Putting the object into the state first means the help code uses it instead of creating one.
    // The test keeps its own pointer to change the path later.
    ZodeUtil::state().help.HelpApp = app;
    // A context other than 0 goes with command 15: 1017 gives command 15 and context 1017. Context
    // 0 and the bare file both give command 0 and context 0. The path is the network path with the
    // help file's relative path joined on as it stands.
    const struct {
        const char *what;
        QString networkPath;
        std::function<void()> call;
        const char *path;
        int command, context;
    } cases[] = {
        {"a context", "C:\\Shared\\", [] { HelpUtilities::ShowHelpContext(0, 1017); }, "C:\\Shared\\Help\\dovcom.chm",
         15, 1017},
        {"context 0 opens the default topic", "C:\\Shared\\", [] { HelpUtilities::ShowHelpContext(0, 0); },
         "C:\\Shared\\Help\\dovcom.chm", 0, 0},
        {"the file alone", "D:\\Other\\", [] { HelpUtilities::ShowHelpFile(0); }, "D:\\Other\\Help\\dovcom.chm", 0, 0},
        // Nothing puts in a separator the host left out.
        {"no trailing separator", "C:\\Shared", [] { HelpUtilities::ShowHelpContext(0, 1018); },
         "C:\\SharedHelp\\dovcom.chm", 15, 1018},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the calls of the earlier rows, so that the count of one below is about this row
        // alone.
        answers().clear();
        app->path = c.networkPath; // the path is built afresh on every call
        c.call();
        const QList<QJsonObject> calls = helpCalls();
        // Must stop the test on failure, because the lines below read the first element.
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].value(QLatin1String("path")).toString(), QString::fromLatin1(c.path));
        EXPECT_EQ(calls[0].value(QLatin1String("command")).toInt(), c.command);
        EXPECT_EQ(calls[0].value(QLatin1String("context")).toInt(), c.context);
    }
}

TEST_F(HelpTest, WithoutAnApplicationObjectNothingIsShown)
{
    // With the registration gone there is nothing to create the object from. Both entry points
    // must then return quietly, without an exception and without a call to the viewer.
    automation::Registry::instance().remove(host::progid::Application);
    EXPECT_NO_THROW(HelpUtilities::ShowHelpContext(0, 1016));
    EXPECT_NO_THROW(HelpUtilities::ShowHelpFile(0));
    EXPECT_TRUE(helpCalls().isEmpty());
    // The failed attempt leaves the field null.
    EXPECT_EQ(ZodeUtil::state().help.HelpApp, nullptr);
}

TEST_F(HelpTest, TheApplicationObjectIsCreatedOnFirstNeedAndKept)
{
    // An object already in place would make the test say nothing about creation.
    ASSERT_EQ(ZodeUtil::state().help.HelpApp, nullptr);
    HelpUtilities::ShowHelpContext(0, 1016);
    const host::ApplicationPtr first = ZodeUtil::state().help.HelpApp;
    // Has to be fatal: if both calls left the field null, the comparison further down would find
    // two equal nulls and pass.
    ASSERT_NE(first, nullptr);
    HelpUtilities::ShowHelpContext(0, 1016);
    EXPECT_EQ(ZodeUtil::state().help.HelpApp, first);
    EXPECT_EQ(helpCalls().size(), 2);
}

} // namespace
