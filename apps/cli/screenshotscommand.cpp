/*
 * Photographs the library's dialogs on a throwaway sample project and can write a gallery of the
 * pictures. The order of the setup matters: environment first, then the application object, the
 * project, its host settings and the font check, and only then the dialogs. A failure during setup
 * ends the command at once. Once pictures are being taken, a failure is printed and remembered in
 * complete, and the run goes on, so one broken dialog does not cost the other pictures.
 */
#include "arguments.h"
#include "commands.h"
#include "display.h"
#include "documentshots.h"
#include "gallery.h"
#include "hostpromptshots.h"
#include "libraryreset.h"
#include "manyshots.h"
#include "output.h"
#include "streamshots.h"
#include "tabcamera.h"

#include "hostkit/application.h"
#include "hostkit/componentstore.h"
#include "hostkit/inifile.h"
#include "hostkit/palettes.h"
#include "hostkit/projectdb.h"
#include "hostkit/register.h"
#include "hostkit/sampleproject.h"
#include "hostkit/translator.h"

#include <ComponentDialogs/entry/componentdialogs.h>
#include <ComponentDialogs/forms/answerer.h>
#include <ComponentDialogs/forms/units.h>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QTemporaryDir>

namespace cli {

namespace {

// Every dialog the library has, by the tag type that opens it (its dialog name).
QStringList builtTagTypes() { return ComponentDialogs::dialogNames(); }

// The first match in the order of rows, ignoring case; an empty string when the project has no
// component of that type.
QString firstComponentOf(const QList<hostkit::ComponentRow> &rows, const QString &tagType)
{
    for (const auto &row : rows)
        if (row.tagType.compare(tagType, Qt::CaseInsensitive) == 0) return row.keytag;
    return {};
}

// The letters of the host language's common captions that no installed font can draw.
QString lettersWithoutFont()
{
    const auto translator = hostkit::sharedTranslator();
    translator->Init(QString());
    QString sample;
    for (const char *english : {"Cancel", "Help", "Associated Docs", "Tag Number", "Description:"})
        sample += translator->tr(QString::fromLatin1(english));
    const QFontMetrics dialog(hostkit::dialogFont());
    const QStringList families = QFontDatabase::families();
    QString missing;
    // Goes by whole code points, so a letter stored as a surrogate pair is tested once and not as
    // two halves.
    for (const char32_t c : sample.toUcs4()) {
        // Spaces and the colon are no letters and are skipped, as is a letter already found
        // missing. Most letters end here because the dialog font has them, which spares the search
        // through all families.
        if (!QChar::isLetter(c) || dialog.inFontUcs4(c) || missing.contains(QString::fromUcs4(&c, 1))) continue;
        // One family with the letter is enough, since Qt can borrow a glyph from another font when
        // the chosen one lacks it.
        const bool drawn = std::any_of(families.cbegin(), families.cend(), [c](const QString &family) {
            return QFontMetrics(QFont(family)).inFontUcs4(c);
        });
        if (!drawn) missing += QString::fromUcs4(&c, 1);
    }
    return missing;
}

} // namespace

int runScreenshots(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption out(QStringLiteral("out"), QString(), QStringLiteral("DIR"),
                                 QStringLiteral("docs/screenshots"));
    const QCommandLineOption language(QStringLiteral("language"), QString(), QStringLiteral("CODE"),
                                      QStringLiteral("ENG"));
    const QCommandLineOption gallery(QStringLiteral("gallery"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption fontSize(QStringLiteral("font-size"), QString(), QStringLiteral("PERCENT"));
    const QCommandLineOption paletteName(QStringLiteral("palette"), QString(), QStringLiteral("NAME"),
                                         QStringLiteral("default"));
    parser.addOptions({out, language, gallery, fontSize, paletteName});
    switch (parseArguments(parser, args, 0)) {
    case Parsed::Help: return ExitOk;
    case Parsed::Error: return ExitError;
    case Parsed::Run: break;
    }
    // Fixed as an absolute path here, so that the files printed later carry full names.
    const QString outDir = QDir(parser.value(out)).absolutePath();
    // Without --font-size the dialogs are drawn at the host's default size.
    bool sizeOk = !parser.isSet(fontSize);
    // 0 stands for no size of its own: it passes the range check, and FontSize is then not written
    // to the settings. Text that is no number also gives 0 but clears sizeOk, so it is refused.
    const int percent = sizeOk ? 0 : parser.value(fontSize).trimmed().toInt(&sizeOk);
    if (!sizeOk || (percent && (percent < forms::MinimumScale || percent > forms::MaximumScale))) {
        printError(QStringLiteral("screenshots: --font-size takes a percent from %1 to %2, not \"%3\"")
                       .arg(forms::MinimumScale)
                       .arg(forms::MaximumScale)
                       .arg(parser.value(fontSize)));
        return ExitError;
    }
    const QString paletteChoice = parser.value(paletteName).trimmed();
    // The word default is accepted here on its own, whether or not the host's list of names
    // contains it.
    if (paletteChoice != QLatin1String("default") && !hostkit::paletteNames().contains(paletteChoice)) {
        printError(QStringLiteral("screenshots: --palette takes default, %1, not \"%2\"")
                       .arg(hostkit::paletteNames().join(QStringLiteral(", ")), paletteChoice));
        return ExitError;
    }

    // A fresh sample project, and host settings of its own, so the pictures never depend on the user's.
    QTemporaryDir home;
    if (!home.isValid()) {
        printError(
            QStringLiteral("screenshots: cannot create a temporary folder: %1").arg(asClause(home.errorString())));
        return ExitError;
    }
    // The folder is removed when home goes out of scope, on the early returns as well, so nothing
    // of the project outlasts the command. The pictures go to outDir instead.
    qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(home.path()));
    // Values inherited from the person's shell are taken out, so that they cannot lead the run
    // away from the fresh folder.
    qunsetenv("COMPONENTDIALOGS_PROJECTS");
    qunsetenv("COMPONENTDIALOGS_HOST_INI");
    // Has to come before QApplication, whose constructor chooses the platform plugin.
    preferOffscreen();

    QApplication app(argc, argv);
    // When no palette is returned for the name, the application keeps the one it started with.
    if (QPalette palette; hostkit::namedPalette(paletteChoice, &palette)) QApplication::setPalette(palette);
    // Locals are destroyed in reverse order, so this releases the dialogs before app goes, on each
    // return below.
    LibraryReset libraryReset;
    hostkit::registerComponents();
    // Nobody is there to answer: a message box is answered and reported instead of waiting.
    auto answerer = std::make_shared<forms::ScriptedAnswerer>();
    // The library gets the same object that is kept here, so the calls it records can be read
    // after each dialog.
    forms::setAnswerer(answerer);

    QString error;
    if (!hostkit::createSampleProject(home.path(), &error)) {
        printError(QStringLiteral("screenshots: %1").arg(asClause(error)));
        return ExitError;
    }
    // The language of the pictures is the host language of that fresh project's settings.
    {
        const QString hostIni = QDir(home.path()).filePath(QStringLiteral("host.ini"));
        hostkit::IniFile settings;
        // The file is loaded before it is changed, so the other settings that came with the
        // project are kept when it is saved.
        if (!settings.load(hostIni, &error)) {
            printError(QStringLiteral("screenshots: %1").arg(asClause(error)));
            return ExitError;
        }
        settings.setValue(QStringLiteral("General"), QStringLiteral("Language"), parser.value(language).trimmed());
        if (percent) settings.setValue(QStringLiteral("General"), QStringLiteral("FontSize"), QString::number(percent));
        if (!settings.save(hostIni, &error)) {
            printError(QStringLiteral("screenshots: %1").arg(asClause(error)));
            return ExitError;
        }
        // The first problem already ends the command: a setting the host does not accept, such as
        // an unknown language, would give pictures other than those asked for.
        for (const QString &problem : hostkit::hostSettingsProblems()) {
            printError(QStringLiteral("screenshots: %1").arg(asClause(problem)));
            return ExitError;
        }
    }
    // Pictures of boxes where the letters should be would pass for a set of screenshots: refuse them.
    if (const QString missing = lettersWithoutFont(); !missing.isEmpty()) {
        printError(QStringLiteral("screenshots: no installed font has the letters \"%1\" of the language %2; "
                                  "install a font for it (Japanese: the Debian package fonts-ipafont-gothic)")
                       .arg(missing, parser.value(language).trimmed()));
        return ExitError;
    }
    if (!QDir().mkpath(outDir)) {
        printError(QStringLiteral("screenshots: cannot create %1").arg(outDir));
        return ExitError;
    }
    auto db = std::make_shared<hostkit::ProjectDatabase>();
    // Opened by name and not by path, so it is looked up in the projects settings of the fresh
    // folder.
    if (!db->Init(QStringLiteral("Sample"), 0)) {
        printError(QStringLiteral("screenshots: the sample project in %1 does not open").arg(home.path()));
        return ExitError;
    }
    // Read once and used twice: to find a component for each dialog and for the edit of several
    // pumps.
    const auto rows = hostkit::listComponents(*db);

    ComponentDialogs dialogs;
    automation::Variant projectObject(db);
    QString appName = QStringLiteral("PID");
    dialogs.Init(projectObject, appName);

    TabCamera camera(outDir);
    // Only ever goes from true to false; later successes do not undo an earlier failure.
    bool complete = true;
    for (const QString &tagType : builtTagTypes()) {
        const QString keytag = firstComponentOf(rows, tagType);
        // A dialog without a component to open it on would be missing from the set unnoticed, so
        // it counts as a failure.
        if (keytag.isEmpty()) {
            printError(QStringLiteral("screenshots: the sample project has no component of tag type %1").arg(tagType));
            complete = false;
            continue;
        }
        host::VariablesPtr list = hostkit::buildDataList(*db, keytag, &error);
        if (!list) {
            printError(QStringLiteral("screenshots: %1: %2").arg(tagType, asClause(error)));
            complete = false;
            continue;
        }
        // The camera keeps the pictures of all dialogs in one list, so only a growth from this
        // count shows that this dialog was photographed.
        const qsizetype before = camera.written().size();
        // Drops the questions of the dialog before, which would otherwise be reported under this
        // tag type.
        answerer->clear();
        // Armed just for the call below, so that other windows opened later are not photographed
        // by it.
        camera.arm();
        // The loop variable is const, so the call gets a copy of its own.
        QString type = tagType;
        dialogs.EditByTagType(type, list);
        camera.disarm();
        // A question is printed for the person to see but does not make the run incomplete.
        for (const auto &call : answerer->calls())
            printError(QStringLiteral("screenshots: %1: the dialog asked \"%2\"")
                           .arg(tagType, call.data.value(QStringLiteral("text")).toString()));
        // A dialog that only tells the person something (its message answered above) has no window.
        if (camera.written().size() == before && answerer->calls().isEmpty()) {
            printError(QStringLiteral("screenshots: %1: no dialog was shown").arg(tagType));
            complete = false;
        }
    }
    QStringList promptProblems;
    // The remaining windows have functions of their own, each returning its files and collecting
    // its problems. All their files also go into otherWindows for the gallery.
    const QStringList prompts = shootHostPrompts(*db, outDir, &promptProblems);
    for (const QString &problem : promptProblems) printError(QStringLiteral("screenshots: %1").arg(asClause(problem)));
    QStringList otherWindows = prompts;
    // printOut stands on the left so that it runs for every file; the other way round, the first
    // failure would silence the rest of the list.
    for (const QString &file : prompts) complete = printOut(file + QLatin1Char('\n')) && complete;
    QStringList documentProblems;
    for (const QString &file : shootDocumentWindows(outDir, &documentProblems)) {
        otherWindows << file;
        complete = printOut(file + QLatin1Char('\n')) && complete;
    }
    for (const QString &problem : documentProblems)
        printError(QStringLiteral("screenshots: %1").arg(asClause(problem)));
    complete = complete && documentProblems.isEmpty();
    QStringList manyProblems;
    // Uses the same initialised dialogs and the same open project as the loop above.
    for (const QString &file : shootManyComponents(dialogs, *db, rows, outDir, &manyProblems)) {
        otherWindows << file;
        complete = printOut(file + QLatin1Char('\n')) && complete;
    }
    for (const QString &problem : manyProblems) printError(QStringLiteral("screenshots: %1").arg(asClause(problem)));
    complete = complete && manyProblems.isEmpty();
    QStringList streamProblems;
    for (const QString &file : shootStreamManager(outDir, &streamProblems)) {
        otherWindows << file;
        complete = printOut(file + QLatin1Char('\n')) && complete;
    }
    for (const QString &problem : streamProblems) printError(QStringLiteral("screenshots: %1").arg(asClause(problem)));
    complete = complete && streamProblems.isEmpty();
    // The prompts' problems were printed earlier but count only from here.
    complete = complete && promptProblems.isEmpty();
    for (const QString &problem : camera.problems())
        printError(QStringLiteral("screenshots: %1").arg(asClause(problem)));
    // The files of the tag type dialogs are printed last, after those of the other windows, though
    // they were taken first.
    for (const QString &file : camera.written()) complete = printOut(file + QLatin1Char('\n')) && complete;
    if (parser.isSet(gallery)) {
        // Written even when some pictures are missing. An empty result means success; otherwise it
        // is the message to print.
        const QString galleryError = writeGallery(parser.value(gallery), camera.shots(), otherWindows);
        if (!galleryError.isEmpty()) {
            printError(QStringLiteral("screenshots: %1").arg(galleryError));
            complete = false;
        }
    }
    // The camera's problems were printed above but not put into complete, so they are asked for
    // here. Files already written stay in outDir when the command fails.
    return complete && camera.problems().isEmpty() ? ExitOk : ExitError;
}

} // namespace cli
