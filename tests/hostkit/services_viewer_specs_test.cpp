// The document viewer and the spec server, as the dialogs create and call them.
#include "services_fixture.h"

#include "automation/registry.h"
#include "host/application.h"
#include "host/progids.h"
#include "hostkit/variables.h"

using namespace services_test;

namespace {

// Tests two automation objects, the document viewer and the spec server, created by their program
// ids. The viewer is judged by the calls recorded in answers: an existing file leads to a viewer
// prompt, and a failure to a message. The spec server has to be given a project database through
// setProjDb before Specs() can read PIPING_SPEC from it.
class ViewerTest : public ServicesTest {
protected:
    host::DocViewerPtr viewer =
        std::dynamic_pointer_cast<host::DocViewer>(automation::createObject(host::progid::DocViewer));
};

TEST_F(ViewerTest, ExistingFileGoesToTheViewer)
{
    ASSERT_TRUE(viewer);
    // The ampersand and the space must reach the viewer's request unchanged.
    const QString file = writeHomeFile(QStringLiteral("docs/P&ID 001.pdf"), "%PDF-1.4\n");
    answers->queuePromptAnswer(QJsonObject{{QStringLiteral("opened"), true}});
    viewer->View(file, automation::Variant(), true);
    ASSERT_EQ(answers->calls().size(), 1);
    const QJsonObject call = answers->calls().first().data;
    EXPECT_EQ(call.value("kind").toString(), QStringLiteral("document-viewer"));
    EXPECT_EQ(call.value("request").toObject().value("file").toString(), file);
}

TEST_F(ViewerTest, MissingFileOrFailedOpenIsReported)
{
    const QString missing = home.filePath(QStringLiteral("docs/none.pdf"));
    // A path with no file, an empty name and a folder: the folder exists but is no document, so it
    // must be refused as well.
    for (const QString &name : {missing, QString(), home.path()}) {
        answers->clear();
        viewer->View(name, automation::Variant(), true);
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Cannot open document [%1].").arg(name)});
        EXPECT_EQ(answers->calls().size(), 1); // no viewer prompt
        EXPECT_EQ(answers->calls().first().data.value("style").toInt(), 48);
    }

    const QString file = writeHomeFile(QStringLiteral("docs/a.dwg"), "x");
    answers->clear();
    // Here the file exists and the viewer itself answers that it did not open; the message is the
    // same.
    answers->queuePromptAnswer(QJsonObject{{QStringLiteral("opened"), false}});
    viewer->View(file, automation::Variant(), true);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Cannot open document [%1].").arg(file)});
}

class SpecServerTest : public ServicesTest {
protected:
    host::SpecServerPtr server =
        std::dynamic_pointer_cast<host::SpecServer>(automation::createObject(host::progid::SpecServer));
};

TEST_F(SpecServerTest, ListsThePipingSpecsInTheirOrder)
{
    ASSERT_TRUE(server);
    // Inserted out of order, so the result proves sorting by SEQ: 1, 2, 3 give A150, B300, C300.
    // The blank after B300 must be gone from the name.
    exec(QStringLiteral("insert into PIPING_SPEC (SEQ, NAME) values (3, 'C300'), (1, 'A150'), (2, 'B300 ')"));
    server->setProjDb(db);
    QStringList names;
    for (const host::SpecElement &e : server->Specs()) names.append(e.Name);
    EXPECT_EQ(names, (QStringList{"A150", "B300", "C300"}));
}

TEST_F(SpecServerTest, RefusesAnythingButAProjectDatabase)
{
    EXPECT_THROW(server->Specs(), automation::AutomationError); // no project yet
    // An automation object of another kind is refused as soon as it is set, and so is null.
    EXPECT_THROW(server->setProjDb(hostkit::newVariables()), automation::AutomationError);
    EXPECT_THROW(server->setProjDb(nullptr), automation::AutomationError);

    exec(QStringLiteral("drop table PIPING_SPEC"));
    // Setting the database still succeeds without the table; the error comes when Specs() reads
    // it.
    server->setProjDb(db);
    EXPECT_THROW(server->Specs(), automation::AutomationError);
}

} // namespace
