/*
 * Builds the help as a HelpFile value from the program's resources, writes it as one JSON document
 * and reads such a document back. Shipped pages go from the resource manifest through shippedHelp
 * into writeHelpFile. What readHelpFile accepts has a page behind its contents entry and behind
 * each topic. The lookups rely on that: a context is resolved to a page name first, and the name
 * to the page after it. A translation only overlays titles and html on pages that already exist,
 * so names, topics and order are the same in each language.
 */
#include "hostkit/helpfile.h"

#include "hostkit/resources.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace hostkit {

namespace {

// Written by writeHelpFile and compared by readHelpFile: with another text here, files written
// earlier are refused.
const QString Format = QStringLiteral("component-dialogs-help");
// The languages the host kit ships help in besides English, each in a folder of its code.
const QStringList ShippedLanguages{QStringLiteral("DEU"), QStringLiteral("JPN")};
// Compared for equality, so a file with a lower or a higher number is refused, and so is one
// without a version, which reads as 0.
constexpr int Version = 1;

// A resource that cannot be opened gives an empty array, not an error: a page then has empty html,
// and a manifest parses to an empty object.
QByteArray resource(const QString &name)
{
    useResources();
    QFile f(QStringLiteral(":/hostkit/help/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The topics and the page list, as the shipped manifest and the file both hold them.
bool readOutline(const QJsonObject &o, HelpFile *help, QString *error)
{
    // Fills *help as it goes, so a failure further down leaves it partly filled; readHelpFile
    // therefore passes a local value.
    help->title = o.value(QLatin1String("title")).toString();
    help->contents = o.value(QLatin1String("contents")).toString();
    const QJsonObject topics = o.value(QLatin1String("topics")).toObject();
    // JSON keys are texts: "1016" becomes context 1016, while "10a" or a page that is not a string
    // fails the whole outline.
    for (auto it = topics.begin(); it != topics.end(); ++it) {
        bool ok = false;
        const int context = it.key().toInt(&ok);
        if (!ok || !it.value().isString()) {
            *error = QStringLiteral("the topic \"%1\" is not a context number with its page").arg(it.key());
            return false;
        }
        help->topics.insert(context, it.value().toString());
    }
    // pageOfContext falls back to the contents page, so an outline without one is refused.
    if (help->contents.isEmpty()) {
        *error = QStringLiteral("it names no contents page");
        return false;
    }
    return true;
}

// Needs the outline and the pages both loaded, since it looks up each page name the outline uses.
bool checkPages(const HelpFile &help, QString *error)
{
    if (!help.page(help.contents)) {
        *error = QStringLiteral("its contents page %1 is missing").arg(help.contents);
        return false;
    }
    for (auto it = help.topics.begin(); it != help.topics.end(); ++it) {
        if (!help.page(it.value())) {
            *error = QStringLiteral("the page %1 of topic %2 is missing").arg(it.value()).arg(it.key());
            return false;
        }
    }
    return true;
}

} // namespace

// The pointer leads into the pages list and holds only while that list is neither changed nor
// destroyed. With duplicate names the first page wins.
const HelpPage *HelpFile::page(const QString &name) const
{
    for (const HelpPage &p : pages)
        if (p.name == name) return &p;
    return nullptr;
}

// Works on a copy, so the help it is called on keeps all its languages.
HelpFile HelpFile::inLanguage(const QString &language) const
{
    HelpFile shown = *this;
    // The result is already in one language; without the list, a second call on it changes
    // nothing.
    shown.languages.clear();
    // The keys are in upper case, so " deu" finds "DEU". An unknown code returns the help
    // untranslated.
    const auto it = languages.constFind(language.trimmed().toUpper());
    if (it == languages.constEnd()) return shown;
    if (!it->title.isEmpty()) shown.title = it->title;
    for (HelpPage &page : shown.pages)
        for (const HelpPage &translated : it->pages)
            if (translated.name == page.name) {
                // Title and html fall back separately: a translated page with a title but empty
                // html shows that title above the English text.
                if (!translated.title.isEmpty()) page.title = translated.title;
                if (!translated.html.isEmpty()) page.html = translated.html;
            }
    return shown;
}

QString HelpFile::pageOfContext(int context) const
{
    // A context without a topic gives an empty name here, which no page in a read file has, so the
    // contents page is returned.
    const QString topic = topics.value(context);
    return page(topic) ? topic : contents;
}

HelpFile shippedHelp()
{
    HelpFile help;
    QString error;
    const QJsonObject manifest = QJsonDocument::fromJson(resource(QStringLiteral("help.json"))).object();
    readOutline(manifest, &help, &error);
    // The manifest lists only names and titles; each name is also the resource that holds the
    // html. The manifest's order becomes the order of the contents.
    for (const QJsonValue &v : manifest.value(QLatin1String("pages")).toArray()) {
        const QJsonObject p = v.toObject();
        const QString name = p.value(QLatin1String("name")).toString();
        help.pages.append({name, p.value(QLatin1String("title")).toString(), QString::fromUtf8(resource(name))});
    }
    for (const QString &language : ShippedLanguages) {
        const QJsonObject translated =
            QJsonDocument::fromJson(resource(language + QStringLiteral("/help.json"))).object();
        HelpTranslation t{translated.value(QLatin1String("title")).toString(), {}};
        for (const QJsonValue &v : translated.value(QLatin1String("pages")).toArray()) {
            const QString name = v.toObject().value(QLatin1String("name")).toString();
            // A page listed in the language's manifest but absent from its folder gets empty html,
            // which inLanguage takes as not translated.
            t.pages.append({name, v.toObject().value(QLatin1String("title")).toString(),
                            QString::fromUtf8(resource(language + u'/' + name))});
        }
        help.languages.insert(language, t);
    }
    return help;
}

bool readHelpFile(const QString &path, HelpFile *help, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &parse);
    // Text that is no JSON is reported with its offset; valid JSON whose top level is an array
    // gets the shorter message.
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        *error =
            parse.error != QJsonParseError::NoError
                ? QStringLiteral("it is not a help file (%1 at offset %2)").arg(parse.errorString()).arg(parse.offset)
                : QStringLiteral("it is not a help file");
        return false;
    }
    const QJsonObject o = doc.object();
    if (o.value(QLatin1String("format")).toString() != Format) {
        *error = QStringLiteral("it is not a help file of the component dialogs");
        return false;
    }
    if (o.value(QLatin1String("version")).toInt() != Version) {
        *error = QStringLiteral("its version %1 is not known here").arg(o.value(QLatin1String("version")).toInt());
        return false;
    }
    // Everything is read into this value and assigned to *help at the end, so a refused file
    // leaves the caller's help as it was.
    HelpFile read;
    if (!readOutline(o, &read, error)) return false;
    for (const QJsonValue &v : o.value(QLatin1String("pages")).toArray()) {
        const QJsonObject p = v.toObject();
        const HelpPage page{p.value(QLatin1String("name")).toString(), p.value(QLatin1String("title")).toString(),
                            p.value(QLatin1String("html")).toString()};
        // An empty name would match the empty topic of an unknown context in pageOfContext and be
        // opened in place of the contents.
        if (page.name.isEmpty()) {
            *error = QStringLiteral("a page has no name");
            return false;
        }
        read.pages.append(page);
    }
    if (!checkPages(read, error)) return false;
    // A missing "languages" gives an empty object, so the loop does not run and the help stays
    // English only.
    const QJsonObject languages = o.value(QLatin1String("languages")).toObject();
    for (auto it = languages.begin(); it != languages.end(); ++it) {
        const QJsonObject l = it.value().toObject();
        HelpTranslation t{l.value(QLatin1String("title")).toString(), {}};
        for (const QJsonValue &v : l.value(QLatin1String("pages")).toArray()) {
            const QJsonObject p = v.toObject();
            const HelpPage page{p.value(QLatin1String("name")).toString(), p.value(QLatin1String("title")).toString(),
                                p.value(QLatin1String("html")).toString()};
            // Translations overlay pages by name, so one without a counterpart could never be
            // shown. The main pages must be loaded before this check.
            if (!read.page(page.name)) {
                *error = QStringLiteral("the %1 help has a page %2 that the help lacks").arg(it.key(), page.name);
                return false;
            }
            t.pages.append(page);
        }
        // inLanguage looks codes up in upper case, so a file's "deu" has to be stored as "DEU".
        read.languages.insert(it.key().toUpper(), t);
    }
    *help = read;
    return true;
}

bool writeHelpFile(const QString &path, QString *error)
{
    const HelpFile help = shippedHelp();
    QJsonObject topics;
    // JSON object keys must be texts; readOutline turns them back into numbers.
    for (auto it = help.topics.begin(); it != help.topics.end(); ++it)
        topics.insert(QString::number(it.key()), it.value());
    auto pagesOf = [](const QList<HelpPage> &list) {
        QJsonArray pages;
        for (const HelpPage &p : list)
            pages.append(QJsonObject{{QStringLiteral("name"), p.name},
                                     {QStringLiteral("title"), p.title},
                                     {QStringLiteral("html"), p.html}});
        return pages;
    };
    QJsonObject languages;
    for (auto it = help.languages.begin(); it != help.languages.end(); ++it)
        languages.insert(
            it.key(), QJsonObject{{QStringLiteral("title"), it->title}, {QStringLiteral("pages"), pagesOf(it->pages)}});
    const QJsonObject o{{QStringLiteral("format"), Format},      {QStringLiteral("version"), Version},
                        {QStringLiteral("title"), help.title},   {QStringLiteral("contents"), help.contents},
                        {QStringLiteral("topics"), topics},      {QStringLiteral("pages"), pagesOf(help.pages)},
                        {QStringLiteral("languages"), languages}};
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves an existing help file whole.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(o).toJson()) < 0 || !f.commit()) {
        *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace hostkit
