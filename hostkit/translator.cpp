/*
 * Translates the host's texts through a catalog of quoted English and translated pairs, looked up
 * by the English text itself. Init() takes the language from the host's settings, loadLanguage()
 * picks the catalog file and loadFile() decodes and parses it; the lookups in tr() and shortTr()
 * then work on the two tables this fills. Whenever a catalog cannot be used, loadLanguage() leaves
 * the tables empty and the texts stay in English, with a note in the diagnostics.
 * sharedTranslator() is the one instance that also serves Qt's own widgets, through a bridge that
 * Init() installs.
 */
#include "hostkit/translator.h"

#include "hostkit/application.h"
#include "hostkit/diagnostics.h"
#include "hostkit/paths.h"
#include "hostkit/resources.h"

#include <ComponentDialogs/automation/resume.h>
#include <ComponentDialogs/forms/control.h>
#include <ComponentDialogs/forms/form.h>
#include <ComponentDialogs/forms/platform.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTranslator>

namespace hostkit {

namespace {

// One quoted text starting at pos (at the opening quote); advances pos past the closing quote.
bool readQuoted(const QString &line, qsizetype &pos, QString *out, QString *why)
{
    if (pos >= line.size() || line.at(pos) != u'"') {
        *why = QStringLiteral("a text in double quotes was expected");
        return false;
    }
    QString text;
    // Steps over the opening quote first. For "A\"B" with its quotes the text becomes A"B and pos
    // ends at 6, just past the closing quote.
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line.at(pos);
        if (c == u'"') {
            ++pos;
            *out = text;
            return true;
        }
        if (c == u'\\') {
            // A backslash at the very end of the line has nothing to escape; leaving the loop
            // reports the missing closing quote.
            if (++pos >= line.size()) break;
            const QChar e = line.at(pos);
            if (e == u'n')
                text += u'\n';
            else if (e == u't')
                text += u'\t';
            else if (e == u'"' || e == u'\\')
                text += e;
            else {
                *why = QStringLiteral("unknown escape \\%1").arg(e);
                // An unknown escape fails the line instead of passing through, so a mistyped one
                // is noticed when the catalog is loaded.
                return false;
            }
            continue;
        }
        text += c;
    }
    *why = QStringLiteral("the closing double quote is missing");
    return false;
}

void skipBlanks(const QString &line, qsizetype &pos)
{
    while (pos < line.size() && line.at(pos).isSpace()) ++pos;
}

} // namespace

// Reads lines such as "Save" = "Speichern" / "Sich." # note, where the short form and the note may
// be missing. The first malformed line ends the parsing, and entries and shortForms are written
// only after the last line went through. blanks is filled along the way, so it means something
// only when the result is true.
bool parseCatalog(const QString &text, QHash<QString, QString> *entries, QString *error, QStringList *blanks,
                  QHash<QString, QString> *shortForms)
{
    QHash<QString, QString> result, shortResult;
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        if (line.endsWith(u'\r')) line.chop(1);
        qsizetype pos = 0;
        skipBlanks(line, pos);
        // Empty lines and lines that start with "#" hold no entry.
        if (pos == line.size() || line.at(pos) == u'#') continue;
        QString source, target, why;
        bool ok = readQuoted(line, pos, &source, &why);
        if (ok) {
            skipBlanks(line, pos);
            ok = pos < line.size() && line.at(pos) == u'=';
            if (!ok) why = QStringLiteral("'=' was expected after the English text");
            ++pos;
        }
        if (ok) {
            skipBlanks(line, pos);
            ok = readQuoted(line, pos, &target, &why);
        }
        QString brief;
        if (ok) {
            skipBlanks(line, pos);
            // A second, shorter translation for the places with little room: the captions of tabs.
            if (pos < line.size() && line.at(pos) == u'/') {
                ++pos;
                skipBlanks(line, pos);
                ok = readQuoted(line, pos, &brief, &why);
                // A blank short form is an error, whereas a blank main translation is merely
                // listed in blanks: whoever writes the slash is expected to give a text after it.
                if (ok && brief.trimmed().isEmpty()) {
                    ok = false;
                    why = QStringLiteral("the short translation is blank");
                }
                skipBlanks(line, pos);
            }
        }
        if (ok) {
            // After the last text only a comment may follow; a stray word or a third text fails
            // the line.
            ok = pos == line.size() || line.at(pos) == u'#';
            if (!ok) why = QStringLiteral("unexpected text after the translation");
        }
        if (ok && source.isEmpty()) {
            ok = false;
            why = QStringLiteral("the English text is empty");
        }
        if (!ok) {
            // n starts at 0, while a person counts the lines of a file from 1.
            if (error) *error = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
            return false;
        }
        // A blank translation would blank a caption or a button: the English text stays.
        if (!target.trimmed().isEmpty()) {
            // A later line for the same English text replaces the earlier one. If it has no short
            // form, the earlier short form goes as well, so that a tab does not show the
            // abbreviation of a translation no longer in use.
            result.insert(source, target);
            if (!brief.isEmpty())
                shortResult.insert(source, brief);
            else
                shortResult.remove(source);
        } else if (blanks)
            blanks->append(QStringLiteral("line %1: \"%2\"").arg(n + 1).arg(source));
    }
    if (entries) *entries = result;
    if (shortForms) *shortForms = shortResult;
    return true;
}

namespace {

// Texts Qt's own widgets show (message-box buttons, standard dialog buttons) go through the host's catalog,
// as a platform's message boxes speak the language of the system.
class CatalogBridge : public QTranslator {
public:
    // Context, disambiguation and plural count are ignored, as the catalog knows texts alone. A
    // null string tells Qt that there is no translation here, so it goes on to its other
    // translators or the source text; an unchanged text from tr() is reported that way too. The
    // shared translator is asked at each call, so a language loaded later takes effect without a
    // new bridge.
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        const auto translator = sharedTranslator();
        if (translator->size() == 0 || !sourceText) return QString();
        const QString source = QString::fromUtf8(sourceText);
        const QString text = translator->tr(source);
        return text == source ? QString() : text;
    }
    // No translation file is loaded into this object, so the inherited answer would be that it is
    // empty.
    bool isEmpty() const override { return false; }
};

} // namespace

// The argument is not used; the language comes from the host's settings. Only the shared instance
// touches what the whole process sees, Qt's translator and the default title; another Translator
// fills its own tables and nothing more.
bool Translator::Init(const QString &)
{
    const bool loaded = loadLanguage(hostSetting(QStringLiteral("General"), QStringLiteral("Language")));
    if (this == sharedTranslator().get()) {
        static CatalogBridge *bridge = nullptr;
        // Without an application object there is nothing to install into, so the bridge stays null
        // and a later Init() tries again. Once made it is kept for the life of the process,
        // because Qt does not take ownership of it.
        if (!bridge && QCoreApplication::instance()) {
            bridge = new CatalogBridge;
            QCoreApplication::installTranslator(bridge);
        }
        // Comes after loadLanguage(), so the title is looked up in the language just loaded.
        forms::setDefaultTitle(tr(QStringLiteral("Component Dialogs")));
    }
    return loaded;
}

bool Translator::loadLanguage(const QString &language)
{
    // Cleared before anything can fail, so no early return leaves texts of the previous language
    // behind.
    entries_.clear();
    shortForms_.clear();
    // " deu " becomes "DEU", the form used in the file name and the messages. The code stays in
    // language_ even when no catalog is found for it.
    language_ = language.trimmed().toUpper();
    if (language_.isEmpty() || language_ == QStringLiteral("ENG")) return true;
    // The code becomes part of a file name: letters only.
    static const QRegularExpression plainCode(QStringLiteral("^[A-Z]{2,8}$"));
    if (!plainCode.match(language_).hasMatch()) {
        diagnostics().add(QStringLiteral("The host language \"%1\" is not a language code such as DEU; texts stay "
                                         "in English.")
                              .arg(language));
        return false;
    }
    const QString site = hostSettingsDir() + QStringLiteral("/catalogs/") + language_ + QStringLiteral(".txt");
    useResources();
    const QString builtIn = QStringLiteral(":/hostkit/catalogs/") + language_ + QStringLiteral(".txt");
    // A catalog in the settings directory replaces the built-in one as a whole. If it turns out
    // unreadable or malformed, its failure is the result and the built-in one is not tried.
    if (QFileInfo::exists(site)) return loadFile(site);
    if (QFileInfo::exists(builtIn)) return loadFile(builtIn);
    diagnostics().add(QStringLiteral("There is no message catalog for the host language %1 (looked for %2); texts "
                                     "stay in English.")
                          .arg(language_, site));
    return false;
}

bool Translator::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        diagnostics().add(QStringLiteral("The message catalog %1 cannot be read: %2; texts stay in English.")
                              .arg(path, file.errorString()));
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    // decode() does its work when its result is turned into a QString, so the text must have that
    // type here for hasError() below to speak for the whole file.
    const QString text = utf8.decode(file.readAll());
    QString error;
    QHash<QString, QString> entries, shortForms;
    QStringList blanks;
    if (utf8.hasError())
        error = QStringLiteral("it is not UTF-8 text");
    else if (!parseCatalog(text, &entries, &error, &blanks, &shortForms))
        error = QStringLiteral("at ") + error;
    if (!error.isEmpty()) {
        diagnostics().add(
            QStringLiteral("The message catalog %1 is malformed, %2; texts stay in English.").arg(path, error));
        return false;
    }
    if (!blanks.isEmpty())
        diagnostics().add(QStringLiteral("The message catalog %1 leaves texts blank (%2); they stay in English.")
                              .arg(path, blanks.join(QStringLiteral(", "))));
    // The tables change only here, after the file has been decoded and parsed to its end; a
    // half-read catalog never gets this far.
    entries_ = entries;
    shortForms_ = shortForms;
    return true;
}

// The exact text is tried first, so an entry written with its colon wins. Otherwise "Tag Number:"
// is looked up as "Tag Number" and the colon is put back behind the translation. A text without an
// entry comes back unchanged, which callers use to tell that nothing was found.
QString Translator::tr(const QString &text) const
{
    if (entries_.isEmpty() || text.isEmpty()) return text;
    const auto it = entries_.constFind(text);
    if (it != entries_.constEnd()) return *it;
    // Caption labels often carry a colon that the catalog entry lacks.
    if (text.endsWith(u':')) {
        const auto bare = entries_.constFind(text.chopped(1));
        if (bare != entries_.constEnd()) return *bare + u':';
    }
    return text;
}

QString Translator::shortTr(const QString &text) const
{
    // Short forms are found by the exact text alone; the colon rule applies again once tr() takes
    // over.
    const auto it = shortForms_.constFind(text);
    return it != shortForms_.constEnd() ? *it : tr(text);
}

QString Translator::Qm_Msg(QString &text) { return tr(text); }

// The captions in place are the lookup keys, so the form should still hold its English texts when
// this runs. Kinds the switch does not name keep their captions and get just their tool tip
// translated.
void Translator::TranslateForm(forms::Form &form)
{
    if (!form.isLoaded()) form.load();
    form.setCaption(tr(form.caption()));
    for (forms::Control *c : form.controls()) {
        switch (c->kind()) {
        case forms::Kind::Label:
        case forms::Kind::CommandButton:
        case forms::Kind::Frame: c->setCaption(tr(c->caption())); break;
        case forms::Kind::TabControl:
            // A tab shows the short form where the catalog has one, and its whole caption as its tip.
            for (int i = 0; i < c->tabs(); ++i) {
                // Read before the caption is overwritten, because both lookups need the English
                // text. With "Allgemeines" as the whole and "Allg." as the short form the tab
                // shows "Allg." and its tip says "Allgemeines"; without a short form both are
                // equal and the tip is emptied.
                const QString english = c->tabCaption(i);
                const QString whole = tr(english);
                const QString shown = shortTr(english);
                c->setTabCaption(i, shown);
                c->setTabToolTipText(i, shown != whole ? whole : QString());
            }
            break;
        default: break;
        }
        // A kind without tool tips (a drawn line) ends nothing: the controls after it still need their texts.
        automation::step([&] {
            const QString tip = c->toolTipText();
            if (!tip.isEmpty()) c->setToolTipText(tr(tip));
        });
    }
}

// Made at the first call and then the same object for everyone, which is what Init() relies on
// when it compares itself with it. Until a catalog is loaded its tables are empty and tr() returns
// the English text.
std::shared_ptr<Translator> sharedTranslator()
{
    static const std::shared_ptr<Translator> translator = std::make_shared<Translator>();
    return translator;
}

} // namespace hostkit
