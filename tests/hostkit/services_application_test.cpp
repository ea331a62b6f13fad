// The application object: host settings, the shared folder, and a dialog font that fits the layouts.
#include "services_fixture.h"

#include "automation/registry.h"
#include "forms/form.h"
#include "forms/units.h"
#include "host/progids.h"
#include "hostkit/application.h"
#include "hostkit/diagnostics.h"
#include "hostkit/tagprompt.h"

#include <QApplication>
#include <QFontInfo>

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

using namespace services_test;

namespace {

// Tests the application object through its public calls: a test writes a host.ini and reads it
// back with getqmini and NetworkPath, or hands UpdateFonts a form and measures the widgets it
// built. The object is made through the automation registry, as a client would get it, and is
// created before any settings file is written, so settings must be looked up at the call.
class ApplicationTest : public ServicesTest {
protected:
    host::ApplicationPtr app =
        std::dynamic_pointer_cast<host::Application>(automation::createObject(host::progid::Application));
};

TEST_F(ApplicationTest, ReadsTheHostSettingsFile)
{
    ASSERT_TRUE(app);
    EXPECT_EQ(app->typeName(), QStringLiteral("OrvelApp"));
    // Language stands twice, ENG before any section and DEU under [General], so a reader that
    // ignored sections could answer ENG. The blanks around help and its value must be trimmed.
    writeHostIni(
        "; host settings\nLanguage=ENG\n[General]\nLanguage=DEU\nNetworkPath=/srv/plant\n[Paths]\n help = /opt/help \n");
    EXPECT_EQ(app->getqmini(QStringLiteral("General"), QStringLiteral("Language")), QStringLiteral("DEU"));
    EXPECT_EQ(app->getqmini(QStringLiteral("general"), QStringLiteral("LANGUAGE")), QStringLiteral("DEU"));
    EXPECT_EQ(app->getqmini(QStringLiteral("Paths"), QStringLiteral("help")), QStringLiteral("/opt/help"));
    EXPECT_EQ(app->getqmini(QStringLiteral("General"), QStringLiteral("Missing")), QString());
    // Language exists in another section, which must not serve as a fallback.
    EXPECT_EQ(app->getqmini(QStringLiteral("Nowhere"), QStringLiteral("Language")), QString());
    EXPECT_EQ(app->NetworkPath(), QStringLiteral("/srv/plant/"));
}

TEST_F(ApplicationTest, NetworkPathAlwaysEndsWithASeparator)
{
    // A closing slash is not doubled, a missing one is added, and a closing backslash counts as a
    // separator. Quotes are dropped before the slash is added, and without the key the path is the
    // shared folder under the settings folder.
    const struct {
        const char *ini;
        QString expected;
    } cases[] = {
        {"[General]\nNetworkPath=/srv/plant/\n", QStringLiteral("/srv/plant/")},
        {"[General]\nNetworkPath=/srv/plant\n", QStringLiteral("/srv/plant/")},
        {"[General]\nNetworkPath=\\\\plant-srv\\shared\\\n", QStringLiteral("\\\\plant-srv\\shared\\")},
        {"[General]\nNetworkPath=\"/srv/plant, north\"\n", QStringLiteral("/srv/plant, north/")},
        {"[General]\nLanguage=ENG\n", home.path() + QStringLiteral("/shared/")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ini);
        // The same object reads every version of the file; a remembered path would fail from the
        // third case on, as the first two expect the same one.
        writeHostIni(c.ini);
        EXPECT_EQ(app->NetworkPath(), c.expected);
    }
}

TEST_F(ApplicationTest, MissingOrMalformedSettingsReadAsEmpty)
{
    EXPECT_EQ(app->getqmini(QStringLiteral("General"), QStringLiteral("Language")), QString()); // no host.ini
    EXPECT_EQ(app->NetworkPath(), home.path() + QStringLiteral("/shared/"));

    // One bad line spoils the whole file: in the second text Language=DEU comes before the faulty
    // line and still reads as empty.
    for (const char *bad :
         {"[General\nLanguage=DEU\n", "[General]\nLanguage=DEU\n[Paths]\nHelp /opt\n", "[]\nLanguage=DEU\n"}) {
        SCOPED_TRACE(bad);
        // Without this, an entry from the previous turn could satisfy the checks below.
        hostkit::diagnostics().clear();
        writeHostIni(bad);
        EXPECT_EQ(app->getqmini(QStringLiteral("General"), QStringLiteral("Language")), QString());
        ASSERT_FALSE(hostkit::diagnostics().entries().isEmpty());
        EXPECT_TRUE(hostkit::diagnostics().last().contains(home.filePath(QStringLiteral("host.ini"))));
        EXPECT_TRUE(hostkit::diagnostics().last().contains(QStringLiteral("malformed")));
    }
}

// Captions at the sizes the layouts give them, in English and in German.
struct Caption {
    forms::Kind kind;
    const char *text;
    // A twip is 1/1440 inch, so 1140 is about 0.79 inch.
    int widthTwips;
};

TEST_F(ApplicationTest, DialogFontFitsTheCaptionsOfTheLayouts)
{
    const Caption captions[] = {
        {forms::Kind::Label, "Enclosure Class", 1212},     {forms::Kind::Label, "Manufacturer", 1032},
        {forms::Kind::Label, "Driven Equip", 1032},        {forms::Kind::Label, "Description:", 972},
        {forms::Kind::Label, "Parent App:", 972},          {forms::Kind::Label, "Beschreibung", 1032},
        {forms::Kind::Label, "Hersteller", 1032},          {forms::Kind::CommandButton, "Add Link...", 1140},
        {forms::Kind::CommandButton, "Delete Link", 1140}, {forms::Kind::CommandButton, "Abbrechen", 1140},
    };
    forms::ControlTable table;
    int top = 120;
    for (const Caption &c : captions) {
        forms::ControlDef def;
        def.kind = c.kind;
        // The size before the append gives c0, c1 and so on, unique names by which the second loop
        // finds the controls.
        def.name = QStringLiteral("c%1").arg(table.size());
        def.caption = QString::fromUtf8(c.text);
        def.left = 120;
        def.top = top;
        def.width = c.widthTwips;
        def.height = c.kind == forms::Kind::Label ? 252 : 330;
        // Steps of 400 exceed the tallest control, 330, so none overlap. Ten captions leave top at
        // 4120 and the form 4720 high.
        top += 400;
        table.append(def);
    }
    forms::Form form(QStringLiteral("FontProbe"), forms::FormDef{QStringLiteral("Font Probe"), 3000, top + 600}, table);
    ASSERT_FALSE(form.isLoaded());
    app->UpdateFonts(form); // loads the form first
    ASSERT_TRUE(form.isLoaded());
    EXPECT_EQ(form.window()->font().pixelSize(), hostkit::dialogFont().pixelSize());

    for (int i = 0; i < table.size(); ++i) {
        const Caption &c = captions[i];
        SCOPED_TRACE(c.text);
        forms::Control *control = form.control(table[i].name);
        ASSERT_TRUE(control);
        QWidget *w = control->widget();
        // Measured with the widget's own font, so a size set on the window alone would not do.
        const QFontMetrics fm(w->font());
        EXPECT_EQ(w->font().pixelSize(), hostkit::dialogFont().pixelSize());
        // A push button draws its text inside a frame of a few pixels each side.
        const int room = w->width() - (c.kind == forms::Kind::CommandButton ? 8 : 0);
        EXPECT_LE(fm.horizontalAdvance(QString::fromUtf8(c.text)), room);
        EXPECT_LE(fm.height(), w->height());
    }
    form.unload();
}

// A prompt the host opens before any dialog has set the forms' size reads as large as a message box, as the
// dialogs do.
TEST(HostDialogFont, APromptOpenedBeforeAnyDialogIsAsLargeAsTheMessageBoxes)
{
    // The scale lives outside the prompt and an earlier test may have changed it.
    forms::setDialogScale(100);
    hostkit::TagNumberPrompt prompt(QString(), hostkit::TagFormat{}, QStringLiteral("P-101"), {});
    // QFontInfo gives the size in pixels even for a font set in points, where QFont::pixelSize
    // returns -1.
    EXPECT_GE(prompt.font().pixelSize(), QFontInfo(QApplication::font("QMessageBox")).pixelSize());
    EXPECT_EQ(prompt.font().pixelSize(), hostkit::dialogFont().pixelSize());
}

} // namespace
