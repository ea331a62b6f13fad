// The component browser on the sample project of whichever back end the run selects: listed by name in
// the projects settings file, its database a project.db file or a database on a server. Listing, editing
// and storing work the same on each; a connection that fails says why and leaves the shown project.
#include "browserwindow.h"
#include "core/state.h"
#include "driver/session.h"
#include "forms/answerer.h"
#include "hostkit/componentstore.h"
#include "hostkit/inifile.h"
#include "hostkit/projectdb.h"
#include "support/testbackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class BrowserProjectDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        QString error;
        ASSERT_TRUE(testsupport::createSampleProject(home_.path(), &error)) << error.toStdString();
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(home_.path()));
        password_ = qgetenv("COMPONENTDIALOGS_DB_PASSWORD");
        answerer_ = std::make_shared<forms::ScriptedAnswerer>();
        forms::setAnswerer(answerer_);
        window_ = std::make_unique<browser::BrowserWindow>();
        ASSERT_TRUE(window_->openProject(QStringLiteral("Sample"), &error)) << error.toStdString();
        project_ = std::make_shared<hostkit::ProjectDatabase>();
        ASSERT_TRUE(project_->Init(QStringLiteral("Sample"), 0));
    }

    void TearDown() override
    {
        window_.reset();
        project_.reset();
        ZodeUtil::resetState();
        qputenv("COMPONENTDIALOGS_DB_PASSWORD", password_);
        qunsetenv("COMPONENTDIALOGS_HOME");
        forms::setAnswerer(std::make_shared<forms::ScriptedAnswerer>());
    }

    QString keytagOf(const QString &tagNo)
    {
        for (const hostkit::ComponentRow &row : hostkit::listComponents(*project_))
            if (row.tagNo == tagNo) return row.keytag;
        ADD_FAILURE() << "no component " << tagNo.toStdString();
        return {};
    }

    // Runs component-browser with these arguments, as a person at a terminal would.
    struct Run {
        int exitCode = -1;
        QString out, err;
    };
    static Run browserProgram(const QStringList &args)
    {
        QProcess program;
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/component-browser"), args);
        Run r;
        if (!program.waitForFinished(180000)) {
            program.kill();
            program.waitForFinished();
            ADD_FAILURE() << "component-browser did not finish";
            return r;
        }
        r.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        r.out = QString::fromUtf8(program.readAllStandardOutput());
        r.err = QString::fromUtf8(program.readAllStandardError());
        return r;
    }

    // A second project listed beside the sample: its settings those of the sample, changed by edit.
    QString listProject(const QString &name, const std::function<void(hostkit::IniFile &)> &edit)
    {
        const QString folder = QDir(home_.path()).filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        hostkit::IniFile settings;
        QString why;
        EXPECT_TRUE(settings.load(QDir(home_.path()).filePath(QStringLiteral("Sample/project.ini")), &why))
            << why.toStdString();
        edit(settings);
        EXPECT_TRUE(settings.save(QDir(folder).filePath(QStringLiteral("project.ini")), &why)) << why.toStdString();
        hostkit::IniFile projects;
        const QString projectsFile = QDir(home_.path()).filePath(QStringLiteral("projects.ini"));
        EXPECT_TRUE(projects.load(projectsFile, &why)) << why.toStdString();
        projects.setValue(QStringLiteral("Projects"), name, folder);
        EXPECT_TRUE(projects.save(projectsFile, &why)) << why.toStdString();
        return folder;
    }

    QTemporaryDir home_;
    QByteArray password_;
    std::shared_ptr<forms::ScriptedAnswerer> answerer_;
    std::unique_ptr<browser::BrowserWindow> window_;
    hostkit::ProjectDatabasePtr project_; // a connection of its own, to see what was stored
};

TEST_F(BrowserProjectDatabase, ListsEditsAndStoresTheProjectItOpenedByName)
{
    // Every component of the project is listed, and only those.
    QSet<QString> stored, shown;
    for (const hostkit::ComponentRow &row : hostkit::listComponents(*project_)) stored << row.keytag;
    for (const hostkit::ComponentRow &row : window_->shownComponents()) shown << row.keytag;
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_EQ(shown, stored);

    // The pump's dialog: a new description with quotes and letters beyond ASCII, and a document linked on
    // its documents tab (row 8 of the register, sorted by name, is SPEC-PIP, D0005), then OK.
    const QString pump = keytagOf(QStringLiteral("P-101A"));
    ASSERT_TRUE(window_->selectComponent(pump));
    const QString description = QStringLiteral("Spare pump 'B'; \"Ölpumpe\" 50%");
    const QJsonArray script{QJsonObject{{"type", "Edesc"}, {"text", description}},
                            QJsonObject{{"tab", "Associated Docs"}},
                            QJsonObject{{"click", "btnAddLink"}},
                            QJsonObject{{"wait", "Select Document"}},
                            QJsonObject{{"choose", "grdDocuments"}, {"row", 8}},
                            QJsonObject{{"click", "btnOk"}},
                            QJsonObject{{"click", "btnOk"}}};
    driver::Session session;
    ASSERT_TRUE(session.start(QJsonDocument(script).toJson()));
    EXPECT_TRUE(window_->editSelected());
    session.stop();
    EXPECT_TRUE(session.succeeded()) << QJsonDocument(session.transcript()).toJson().toStdString();

    // In the project, as another program reads it.
    const host::VariablesPtr list = hostkit::buildDataList(*project_, pump);
    QString edesc;
    for (const host::ItemPtr &item : list->items())
        if (item->name().compare(QLatin1String("Edesc"), Qt::CaseInsensitive) == 0) edesc = item->value().toTextOr();
    EXPECT_EQ(edesc, description);
    QSqlQuery links(project_->connection());
    ASSERT_TRUE(links.exec(QStringLiteral("SELECT DOC_ID FROM doc_link WHERE KEYTAG = '%1'").arg(pump)));
    QStringList linked;
    while (links.next()) linked << links.value(0).toString();
    linked.sort();
    EXPECT_EQ(linked, (QStringList{"D0001", "D0003", "D0005", "D0006"}));

    // In the window: the data list and the project's rows of the pump, and the listing.
    const auto found =
        window_->dataListTree()->findItems(QStringLiteral("Edesc"), Qt::MatchFixedString | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found.first()->text(1), description);
    QStringList rows;
    for (QTreeWidgetItemIterator it(window_->projectRowsTree()); *it; ++it) rows << (*it)->text(0);
    EXPECT_TRUE(rows.join(QLatin1Char('\n')).contains(QStringLiteral("SPEC-PIP"))) << rows.join(' ').toStdString();
    EXPECT_TRUE(window_->listingText().contains(description)) << window_->listingText().toStdString();

    // And the browser program, started by a person on the project's name, lists it so.
    const Run listing =
        browserProgram({QStringLiteral("--project"), QStringLiteral("Sample"), QStringLiteral("--list")});
    EXPECT_EQ(listing.exitCode, 0) << listing.err.toStdString();
    EXPECT_TRUE(listing.out.contains(description)) << listing.out.toStdString();
}

TEST_F(BrowserProjectDatabase, AProjectThatCannotBeOpenedSaysWhyAndTheShownOneStays)
{
    const bool server = testsupport::onServer();
    const QByteArray wrongPassword = "not-the-password";
    struct Case {
        const char *what;
        bool onServer;                    // a case of a server project (else of a file project)
        std::function<QString()> prepare; // gives the project to open
        const char *says;
    };
    const Case cases[] = {
        {"a wrong password", true,
         [&] {
             qputenv("COMPONENTDIALOGS_DB_PASSWORD", wrongPassword);
             return QStringLiteral("Sample");
         },
         "The database server refused the password of"},
        {"an unreachable server", true,
         [&] {
             // Opened by its folder, as File > Open Project does.
             return listProject(QStringLiteral("Elsewhere"), [&](hostkit::IniFile &ini) {
                 ini.setValue(QStringLiteral("Database"), QStringLiteral("Server"), home_.filePath("no-server-here"));
             });
         },
         "cannot be reached"},
        {"a project folder without its database file", false,
         [&] { return listProject(QStringLiteral("Emptied"), [](hostkit::IniFile &) {}); }, "does not exist"},
    };
    const QList<hostkit::ComponentRow> before = window_->shownComponents();
    for (const Case &c : cases) {
        if (c.onServer != server) continue;
        SCOPED_TRACE(c.what);
        const QString project = c.prepare();
        QString error;
        EXPECT_FALSE(window_->openProject(project, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Project \"%1\" cannot be opened. ").arg(project)))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        // A server project has no database file to name.
        if (server) {
            EXPECT_FALSE(error.contains(QLatin1String("project.db"))) << error.toStdString();
        }
        for (const QByteArray &secret : {wrongPassword, password_})
            if (!secret.isEmpty()) {
                EXPECT_FALSE(error.contains(QString::fromUtf8(secret))) << error.toStdString();
            }
        EXPECT_EQ(window_->projectName(), QStringLiteral("Sample"));
        EXPECT_EQ(window_->shownComponents().size(), before.size());

        // The program started on it ends with one line on stderr and exit status 2.
        const Run r = browserProgram({QStringLiteral("--project"), project, QStringLiteral("--list")});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
        qputenv("COMPONENTDIALOGS_DB_PASSWORD", password_);
    }
    // The project shown is still the one the window works on.
    EXPECT_TRUE(window_->selectComponent(keytagOf(QStringLiteral("P-101A"))));
}

} // namespace
