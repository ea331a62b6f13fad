// The translator: the built-in German catalog on a real form, English pass-through, broken catalogs.
#include "services_fixture.h"

#include "forms/form.h"
#include "hostkit/application.h"
#include "hostkit/diagnostics.h"
#include "hostkit/translator.h"

#include "forms/answerer.h"
#include "forms/platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

using namespace services_test;

namespace {

// Follows translations from catalog text to what a form, a message or a message box shows. The
// fixture writes a host ini and, where needed, a site catalog, and these must be on disk before
// Init, which reads the language and loads its catalog. Init, Qm_Msg and TranslateForm are reached
// through a new application object each time, yet the chosen language carries over because the
// translator is shared. Problems are read back from the shared diagnostics. The catalog tests
// further down skip all this and call parseCatalog directly, with no project or form.
forms::ControlDef control(forms::Kind kind, const char *name, const char *caption, const QString &container = {},
                          int tab = -1)
{
    forms::ControlDef d = forms::controlRow(kind, QString::fromUtf8(name), container, tab, 120, 480, 1200,
                                            kind == forms::Kind::TabControl ? 2000 : 300);
    d.caption = QString::fromUtf8(caption);
    return d;
}

// A small pump dialog: caption, a frame, labels, a text box, buttons and three tabs.
std::unique_ptr<forms::Form> pumpForm()
{
    const QString tab = QStringLiteral("MainTab");
    // Rows that name the tab control and index 0 sit on its first tab; the others stand on the
    // form itself. The tab control's caption is split at "|" into three tabs, 0 to 2.
    forms::ControlTable t{
        control(forms::Kind::Frame, "Frame1", "Tag Number"),
        control(forms::Kind::TabControl, "MainTab", "Pump Data|Nozzles|Associated Docs"),
        control(forms::Kind::Label, "Label1", "Description", tab, 0),
        control(forms::Kind::TextBox, "Edesc", "", tab, 0),
        control(forms::Kind::Label, "Label2", "Manufacturer:", tab, 0),
        control(forms::Kind::Label, "Label3", "Widget Count", tab, 0),
        control(forms::Kind::CommandButton, "btnCancel", "Cancel"),
        control(forms::Kind::CommandButton, "btnHelp", "Help"),
        control(forms::Kind::CommandButton, "btnTag", "..."),
    };
    // The form has the same caption as its first tab, so one catalog entry has to reach both
    // places. The form is returned unloaded: a test loads it, or TranslateForm does.
    return std::make_unique<forms::Form>(QStringLiteral("Qm_Probe"),
                                         forms::FormDef{QStringLiteral("Pump Data"), 6405, 5175}, t);
}

class TranslatorTest : public ServicesTest {
protected:
    std::shared_ptr<hostkit::Translator> translator() { return hostkit::sharedTranslator(); }
    host::TranslatorPtr viaApplication() { return hostkit::newHostApplication()->Translate(); }
    // Goes through a fresh application object, so the result depends only on language state kept
    // outside that object.
    QString msg(const char *text)
    {
        QString t = QString::fromUtf8(text);
        return viaApplication()->Qm_Msg(t);
    }
};

TEST_F(TranslatorTest, GermanCatalogTranslatesAFormInPlace)
{
    // Lower case on purpose: the language is expected back as "DEU".
    writeHostIni("[General]\nLanguage=deu\n");
    ASSERT_TRUE(viaApplication()->Init(QStringLiteral("PRD")));
    EXPECT_EQ(translator()->language(), QStringLiteral("DEU"));

    auto form = pumpForm();
    form->load();
    // The tip and the text are set after loading and before translating, to show that a tip is
    // translated while what a text box holds is left alone.
    form->control(QStringLiteral("btnTag"))->setToolTipText(QStringLiteral("Edit Tag Number"));
    form->control(QStringLiteral("Edesc"))->setText(QStringLiteral("Feed pump"));
    viaApplication()->TranslateForm(*form);

    EXPECT_EQ(form->caption(), QStringLiteral("Pumpendaten"));
    EXPECT_EQ(form->at(QStringLiteral("Frame1")).caption(), QStringLiteral("Tag-Nummer"));
    EXPECT_EQ(form->at(QStringLiteral("Label1")).caption(), QStringLiteral("Beschreibung"));
    EXPECT_EQ(form->at(QStringLiteral("Label2")).caption(), QStringLiteral("Hersteller:"));
    EXPECT_EQ(form->at(QStringLiteral("Label3")).caption(), QStringLiteral("Widget Count")); // not in the catalog
    EXPECT_EQ(form->at(QStringLiteral("btnCancel")).caption(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(form->at(QStringLiteral("btnHelp")).caption(), QStringLiteral("Hilfe"));
    EXPECT_EQ(form->at(QStringLiteral("btnTag")).toolTipText(), QStringLiteral("Tag-Nummer bearbeiten"));
    const forms::Control &tabs = form->at(QStringLiteral("MainTab"));
    EXPECT_EQ(tabs.tabCaption(0), QStringLiteral("Pumpendaten"));
    EXPECT_EQ(tabs.tabCaption(1), QStringLiteral("Stutzen"));
    // A tab with little room shows the catalog's short form, and the whole caption as its tip.
    EXPECT_EQ(tabs.tabCaption(2), QStringLiteral("Dokumente"));
    EXPECT_EQ(tabs.tabToolTipText(2), QStringLiteral("Zugeordnete Dokumente"));
    // A tab that shows its full translation gets no tip; only the shortened one needs it.
    EXPECT_EQ(tabs.tabToolTipText(1), QString());
    EXPECT_EQ(form->at(QStringLiteral("Edesc")).text(), QStringLiteral("Feed pump")); // data is no caption

    EXPECT_EQ(msg("Error Message"), QStringLiteral("Fehlermeldung"));
    // Text the catalog does not have comes back unchanged and is no error.
    EXPECT_EQ(msg("Something else"), QStringLiteral("Something else"));
    form->unload();
}

TEST_F(TranslatorTest, EnglishOrNoLanguagePassesEverythingThrough)
{
    // The second ini has no Language entry at all. Init succeeds for both, so a missing language
    // counts as English and not as a failure.
    for (const char *ini : {"[General]\nLanguage=ENG\n", "[General]\nNetworkPath=/x\n"}) {
        SCOPED_TRACE(ini);
        writeHostIni(ini);
        EXPECT_TRUE(viaApplication()->Init(QStringLiteral("PRD")));
        EXPECT_EQ(msg("Pump Data"), QStringLiteral("Pump Data"));
        auto form = pumpForm();
        viaApplication()->TranslateForm(*form); // loads the form when it is not loaded
        ASSERT_TRUE(form->isLoaded());
        EXPECT_EQ(form->caption(), QStringLiteral("Pump Data"));
        EXPECT_EQ(form->at(QStringLiteral("MainTab")).tabCaption(2), QStringLiteral("Associated Docs"));
        form->unload();
    }
    // Checked after both rounds: English needs no catalog, so nothing may be reported as missing.
    EXPECT_TRUE(hostkit::diagnostics().entries().isEmpty());
}

TEST_F(TranslatorTest, SiteCatalogTakesPrecedence)
{
    writeHostIni("[General]\nLanguage=DEU\n");
    // Once C++ has resolved its own escapes, the last line of the catalog still has a backslash
    // before each inner quote, and the parser turns \"hi\" into plain quotes, giving the key Say
    // "hi". A # starts a comment both on a line of its own and after an entry.
    writeHomeFile(QStringLiteral("catalogs/DEU.txt"),
                  "# our own words\n\"Pump Data\" = \"Pumpe\"  # short\n\"Say \\\"hi\\\"\" = \"Sag \\\"hallo\\\"\"\n");
    EXPECT_TRUE(viaApplication()->Init(QStringLiteral("PRD")));
    EXPECT_EQ(msg("Pump Data"), QStringLiteral("Pumpe"));
    EXPECT_EQ(msg("Say \"hi\""), QStringLiteral("Sag \"hallo\""));
    EXPECT_EQ(msg("Cancel"), QStringLiteral("Cancel")); // the site's catalog replaces the built-in one
}

TEST_F(TranslatorTest, BrokenCatalogOrLanguageGivesADiagnosticAndPassesThrough)
{
    const struct {
        const char *language;
        QByteArray catalog; // written as the site catalog when not empty
        const char *diagnostic;
    } cases[] = {
        {"DEU", "\"Pump Data\" = \"Pumpendaten\"\n\"Cancel\" Abbrechen\n", "line 2"},
        {"DEU", "\"Pump Data\" = \"Pumpendaten\n", "line 1"},
        {"DEU", "\"\" = \"leer\"\n", "line 1"},
        {"DEU", "\"Pump Data\" = \"Pumpendaten\" extra\n", "line 1"},
        {"DEU", "\"Pump Data\" = \"Pumpendaten\" / \" \"\n", "line 1"},
        {"DEU", "\"Pump Data\" = \"Pumpendaten\" / \"Pumpe\" extra\n", "line 1"},
        {"DEU", QByteArray("\"Pump Data\" = \"\xff\xfe\"\n"), "UTF-8"},
        {"XYZ", "", "XYZ"},
        {"../DEU", "", "../DEU"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // Cleared for each case, so that the entry read below cannot come from the one before.
        hostkit::diagnostics().clear();
        writeHostIni(QByteArray("[General]\nLanguage=") + c.language + "\n");
        const QString site = home.filePath(QStringLiteral("catalogs/DEU.txt"));
        // Takes away the catalog of the previous case, which the cases without one must not find.
        // On the first round there is no file, and remove then just returns false.
        QFile::remove(site);
        if (!c.catalog.isEmpty()) writeHomeFile(QStringLiteral("catalogs/DEU.txt"), c.catalog);

        EXPECT_FALSE(viaApplication()->Init(QStringLiteral("PRD")));
        // One bad line discards the whole catalog: in the first case the entry for "Pump Data" is
        // valid, yet the English text is returned.
        EXPECT_EQ(msg("Pump Data"), QStringLiteral("Pump Data"));
        ASSERT_FALSE(hostkit::diagnostics().entries().isEmpty());
        EXPECT_TRUE(hostkit::diagnostics().last().contains(QString::fromUtf8(c.diagnostic)))
            << hostkit::diagnostics().last().toStdString();
        if (!c.catalog.isEmpty()) {
            // A fault in a site catalog is reported with the file's full path, so that a person
            // can find it.
            EXPECT_TRUE(hostkit::diagnostics().last().contains(site));
        }
    }
}

} // namespace

namespace {

// A translation that drops or adds a "%1" would show a message without its value.
TEST(ServicesCatalog, BuiltInCatalogsParseAndKeepTheirPlaceholders)
{
    for (const char *language : {"DEU", "JPN"}) {
        SCOPED_TRACE(language);
        // A ":/" path reads from the resources built into the program, so a site catalog cannot
        // influence this test.
        QFile file(QStringLiteral(":/hostkit/catalogs/%1.txt").arg(QLatin1String(language)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QHash<QString, QString> entries;
        QString error;
        ASSERT_TRUE(hostkit::parseCatalog(QString::fromUtf8(file.readAll()), &entries, &error)) << error.toStdString();
        // A known entry must exist, since an empty catalog would pass the loop below without a
        // single check.
        EXPECT_NE(entries.value(QStringLiteral("Pump Data")), QString());
        // Matches one digit, so "%1" to "%9" are told apart, while "%10" would count as "%1".
        const QRegularExpression placeholder(QStringLiteral("%\\d"));
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            QStringList from, to;
            for (const auto &m : placeholder.globalMatch(it.key())) from.append(m.captured());
            for (const auto &m : placeholder.globalMatch(it.value())) to.append(m.captured());
            // Sorted because a translation may change the order of its values: "%1 of %2" and "%2
            // von %1" both give %1, %2. A placeholder used twice must also appear twice in the
            // translation.
            from.sort();
            to.sort();
            EXPECT_EQ(from, to) << it.key().toStdString();
            EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
        }
    }
}

// A short form serves the tab captions only; everything else shows the whole translation.
TEST(ServicesCatalog, AShortFormServesTheTabsAndLeavesTheWholeTextElsewhere)
{
    QHash<QString, QString> entries, shortForms;
    QString error;
    ASSERT_TRUE(
        hostkit::parseCatalog(QStringLiteral("\"Associated Docs\" = \"Zugeordnete Dokumente\" / \"Dokumente\" # tab\n"
                                             "\"Associated Docs\" = \"Dokumente (zugeordnet)\"\n"
                                             "\"Pump Data\" = \"Pumpendaten\"\n"),
                              &entries, &error, nullptr, &shortForms))
        << error.toStdString();
    // The later entry wins, its lack of a short form included.
    EXPECT_EQ(entries.value(QStringLiteral("Associated Docs")), QStringLiteral("Dokumente (zugeordnet)"));
    EXPECT_FALSE(shortForms.contains(QStringLiteral("Associated Docs")));
    // Reads into the same two tables, so the entry left by the first text must give way and the
    // short form must now appear.
    ASSERT_TRUE(
        hostkit::parseCatalog(QStringLiteral("\"Associated Docs\" = \"Zugeordnete Dokumente\" / \"Dokumente\"\n"),
                              &entries, &error, nullptr, &shortForms));
    EXPECT_EQ(entries.value(QStringLiteral("Associated Docs")), QStringLiteral("Zugeordnete Dokumente"));
    EXPECT_EQ(shortForms.value(QStringLiteral("Associated Docs")), QStringLiteral("Dokumente"));
}

} // namespace

namespace {

// Unlike an empty key or a blank short form, which reject the catalog, a blank translation costs
// only its own entry: loading succeeds and "Pump Data" is still translated.
TEST_F(TranslatorTest, ABlankTranslationKeepsTheEnglishTextAndIsReported)
{
    writeHomeFile(QStringLiteral("catalogs/DEU.txt"),
                  "\"Cancel\" = \"\"\n\"Help\" = \"  \"\n\"Pump Data\" = \"Pumpendaten\"\n");
    hostkit::diagnostics().clear();
    // A translator of its own, so the shared one keeps its language.
    hostkit::Translator t;
    ASSERT_TRUE(t.loadLanguage(QStringLiteral("DEU")));
    EXPECT_EQ(t.tr(QStringLiteral("Cancel")), QStringLiteral("Cancel"));
    EXPECT_EQ(t.tr(QStringLiteral("Help")), QStringLiteral("Help"));
    EXPECT_EQ(t.tr(QStringLiteral("Pump Data")), QStringLiteral("Pumpendaten"));
    // Both blank entries are expected in this one diagnostic, each with its line number; a value
    // made up of blanks counts as blank too.
    const QString said = hostkit::diagnostics().last();
    EXPECT_TRUE(said.contains(QStringLiteral("line 1: \"Cancel\""))
                && said.contains(QStringLiteral("line 2: \"Help\"")))
        << said.toStdString();
}

// Qt's own windows in a German session: a message box's buttons and the title a message gets by default.
TEST_F(TranslatorTest, MessageBoxesSpeakTheHostLanguage)
{
    struct Case {
        const char *language;
        QStringList buttons;
        const char *title;
    };
    const Case cases[] = {
        {"DEU", {"&Ja", "&Nein"}, "Komponentendialoge"},
        {"ENG", {"&Yes", "&No"}, "Component Dialogs"},
    };
    // German first, then English in the same process, so the second round also shows that the
    // German texts are given up again.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        writeHostIni(QByteArray("[General]\nLanguage=") + c.language + "\n");
        ASSERT_TRUE(hostkit::sharedTranslator()->Init(QString()));
        QStringList buttons;
        QString title;
        // Set up before the message box opens, because messageBox does not return until the box is
        // closed. The timer fires inside the box's own event loop, where the lambda copies the
        // title and button texts and then rejects the box, which lets the call below return.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            title = box->windowTitle();
            for (QAbstractButton *b : box->buttons()) buttons << b->text();
            box->reject();
        });
        // The empty last argument leaves the title open, so the default title is the one shown and
        // translated.
        forms::InteractiveAnswerer().messageBox(QStringLiteral("?"), forms::vbYesNo, QString());
        // The order of a message box's buttons differs between platforms, so both lists are sorted
        // before comparing. The "&" marks the shortcut letter and is part of the text.
        buttons.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(buttons, expected);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
    }
}

} // namespace
