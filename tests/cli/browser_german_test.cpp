// The component browser in a German session: its own texts, and the listing that stays data.
#include "sampleproject_fixture.h"

#include "browserwindow.h"
#include "core/state.h"
#include "forms/answerer.h"
#include "hostkit/inifile.h"
#include "hostkit/translator.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

TEST(ComponentBrowserInGerman, ShowsItsOwnTextsInGerman)
{
    clitest::SampleProject project;
    ASSERT_TRUE(project.created()) << project.error().toStdString();
    hostkit::IniFile host;
    QString error;
    const QString hostIni = project.file(QStringLiteral("host.ini"));
    ASSERT_TRUE(host.load(hostIni, &error)) << error.toStdString();
    host.setValue(QStringLiteral("General"), QStringLiteral("Language"), QStringLiteral("DEU"));
    ASSERT_TRUE(host.save(hostIni, &error)) << error.toStdString();
    qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(project.home()));
    {
        browser::BrowserWindow window;
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Komponenten-Browser"));
        EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Kein Projekt geöffnet"));
        ASSERT_TRUE(window.openProject(QStringLiteral("Sample"), &error)) << error.toStdString();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Komponenten-Browser — Sample"));

        QStringList menus;
        for (QAction *a : window.menuBar()->actions()) menus << a->text();
        EXPECT_EQ(menus, (QStringList{"&Datei", "&Bearbeiten", "&Ansicht"}));
        const QAbstractItemModel *model = window.componentTable()->model();
        QStringList headers;
        for (int c = 0; c < model->columnCount(); ++c) headers << model->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(headers, (QStringList{"Tag-Typ", "Tag-Nummer", "Beschreibung"}));
        QStringList buttons;
        for (QPushButton *b : window.findChildren<QPushButton *>()) buttons << b->text();
        // The menu "Bearbeiten" keeps Alt+B; the buttons take free letters of their own words. The grid's page
        // is never shown with the listing's, so its buttons may repeat the listing page's keys.
        EXPECT_EQ(buttons, (QStringList{"A&usgewählte bearbeiten...", "&Zurücknehmen", "&Speichern",
                                        "Bearbeitung &rückgängig", "Bearbeite&n..."}));
        EXPECT_TRUE(window.statusBar()->currentMessage().endsWith(QStringLiteral(" Komponenten")))
            << window.statusBar()->currentMessage().toStdString();
        // The data list's labels are the dialogs' captions in German; the item names stay as stored.
        const QString pump = project.first(QStringLiteral("QM_EQPMP")).keytag;
        ASSERT_TRUE(window.selectComponent(pump));
        const auto edesc = window.dataListTree()->findItems(QStringLiteral("Edesc"), Qt::MatchFixedString);
        ASSERT_FALSE(edesc.isEmpty());
        EXPECT_EQ(edesc.first()->text(2), QStringLiteral("Beschreibung"));
        EXPECT_EQ(window.dataListTree()->headerItem()->text(2), QStringLiteral("Beschriftung"));
        // The listing is data: tag types, numbers and descriptions as stored.
        EXPECT_TRUE(window.listingText().contains(QStringLiteral("Feed Pump"))) << window.listingText().toStdString();
    }
    ZodeUtil::resetState();
    // Later tests of this program speak English again.
    qunsetenv("COMPONENTDIALOGS_HOME");
    hostkit::sharedTranslator()->Init(QString());
}

} // namespace
