/*
 * Reads the #include directives of a source folder as text and judges each one against the layer
 * order and the list of installed headers. includesUnder yields the directives with paths relative
 * to the source root, and breach takes them one at a time, with the set from installedHeaders, and
 * returns a reason or an empty string. It first works out which part of the tree the including
 * file belongs to, then goes by the form of the include and the first folder of its target. The
 * checks run from special to general and the first that applies decides, so their order is part of
 * the rule.
 */
#include "includerules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace layers {

// The position in this list is the rule itself: layerBreach compares indexes, from entry at 0 to
// automation at 11, so moving a name changes which includes are allowed.
const QStringList &libraryLayers()
{
    static const QStringList layers{QStringLiteral("entry"),   QStringLiteral("dialogs"), QStringLiteral("streams"),
                                    QStringLiteral("tags"),    QStringLiteral("links"),   QStringLiteral("help"),
                                    QStringLiteral("binding"), QStringLiteral("core"),    QStringLiteral("host"),
                                    QStringLiteral("data"),    QStringLiteral("forms"),   QStringLiteral("automation")};
    return layers;
}

// A list that cannot be opened gives an empty set, the same as a list without entries, so a caller
// has to check for emptiness before trusting verdicts based on it.
QSet<QString> installedHeaders(const QString &sourceRoot)
{
    QFile list(QDir(sourceRoot).filePath(QStringLiteral("tests/package/installed-headers.txt")));
    QSet<QString> headers;
    if (!list.open(QIODevice::ReadOnly)) return headers;
    for (const QByteArray &raw : list.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) headers.insert(line);
    }
    return headers;
}

// Nothing is preprocessed: an include inside an #if branch is reported whichever way the condition
// goes.
QList<Include> includesUnder(const QString &sourceRoot, const QString &folder)
{
    // The first capture is the opening mark, which tells angled from quoted, and the second is the
    // target: #include <QDir> gives "<" and "QDir". A directive behind // does not match, because
    // only spaces may precede the #.
    static const QRegularExpression directive(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
    const QDir root(sourceRoot);
    QList<Include> includes;
    QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString relative = root.relativeFilePath(file.fileName());
        int number = 0;
        for (const QByteArray &raw : file.readAll().split('\n')) {
            ++number;
            const auto m = directive.match(QString::fromUtf8(raw));
            if (m.hasMatch()) includes.append({relative, number, m.captured(2), m.captured(1) == QLatin1String("<")});
        }
    }
    return includes;
}

namespace {

const QString Prefix = QStringLiteral("ComponentDialogs/");
const QString ExportHeader = QStringLiteral("componentdialogs_export.h");

// A path without a slash comes back whole, so "output.h" gives "output.h", which matches no layer
// or folder name.
QString firstPart(const QString &path) { return path.section(QLatin1Char('/'), 0, 0); }

// Where the including file stands: a library layer, the driver, the host kit, a program, the benchmarks.
enum class Part { Layer, Driver, HostKit, App, Bench, Other };

// Sets layer only for files under src/ outside the driver, and callers use it only when the result
// is Part::Layer. value() gives an empty string past the end, so a short path falls through to
// Other.
Part partOf(const QString &file, QString *layer)
{
    const QStringList parts = file.split(QLatin1Char('/'));
    if (parts.value(0) == QLatin1String("src")) {
        if (parts.value(1) == QLatin1String("driver")) return Part::Driver;
        *layer = parts.value(1);
        return libraryLayers().contains(*layer) ? Part::Layer : Part::Other;
    }
    if (parts.value(0) == QLatin1String("hostkit")) return Part::HostKit;
    if (parts.value(0) == QLatin1String("apps")) return Part::App;
    if (parts.value(0) == QLatin1String("bench")) return Part::Bench;
    return Part::Other;
}

// The folder a program's or the benchmarks' own headers are found from: apps/cli/, bench/.
QString ownRoot(const QString &file)
{
    const QStringList parts = file.split(QLatin1Char('/'));
    if (parts.value(0) == QLatin1String("apps")) return parts.mid(0, 2).join(QLatin1Char('/'));
    return parts.value(0);
}

// A layer may include itself and the layers below it.
QString layerBreach(const QString &from, const QString &to)
{
    const int a = libraryLayers().indexOf(from);
    const int b = libraryLayers().indexOf(to);
    // Links is 4 and tags is 3, so links including tags is refused, while equal indexes, a layer
    // including itself, pass. A name that is not in the table has index -1 and is refused from
    // every layer.
    if (b < a)
        return QStringLiteral("%1/ is above %2/ in the layer table; a layer includes only the layers below it")
            .arg(to, from);
    return {};
}

} // namespace

QString breach(const Include &include, const QSet<QString> &installed,
               const std::function<bool(const QString &)> &exists)
{
    QString layer;
    const Part part = partOf(include.file, &layer);
    const QString &target = include.target;
    // The installed list names headers without "src/", so four characters are dropped:
    // src/host/projectdb.h is looked up as host/projectdb.h.
    const bool installedHeader =
        include.file.startsWith(QLatin1String("src/")) && installed.contains(include.file.mid(4));

    if (include.angled) {
        if (!target.startsWith(Prefix)) return {}; // Qt, the standard library, the frameworks
        const QString header = target.mid(Prefix.size());
        if (!installed.contains(header))
            return QStringLiteral("<%1> is not an installed header (tests/package/installed-headers.txt)").arg(target);
        // The export header lies in no layer folder, so its index would be -1 and layerBreach
        // would refuse it; hence the exception. Only layers are held to the order here; other
        // parts may use any installed header.
        if (part == Part::Layer && header != ExportHeader) return layerBreach(layer, firstPart(header));
        return {};
    }

    const QString first = firstPart(target);
    const bool library = libraryLayers().contains(first);
    // Must come before the layer check, which would accept "automation/variant.h" from
    // host/projectdb.h because automation lies below host. The quoted form is refused in an
    // installed header even when the order is kept.
    if (installedHeader && (library || target == ExportHeader))
        return QStringLiteral("an installed header includes the library as a host finds it: <ComponentDialogs/%1>")
            .arg(target);
    if (library) {
        switch (part) {
        case Part::Layer: return layerBreach(layer, first);
        case Part::Driver:
        case Part::Bench: return {}; // the tool's toolkit and the measurements reach the internals, as tests do
        case Part::HostKit:
        case Part::App:
            // Both answers refuse the include; they differ in the remedy. A header that is not
            // installed is out of reach, while an installed one only has to be written in angle
            // brackets.
            if (!installed.contains(target))
                return QStringLiteral("\"%1\" is not installed; the host kit and the programs use the public class, "
                                      "the installed headers, the driver and the host kit")
                    .arg(target);
            return QStringLiteral("includes the library as a host does, an installed header as "
                                  "<ComponentDialogs/...>, not \"%1\"")
                .arg(target);
        case Part::Other: return {};
        }
    }
    // The driver is not in the layer table, so the branch above never catches it. Programs,
    // benchmarks and the driver itself pass here.
    if (first == QLatin1String("driver")) {
        if (part == Part::Layer) return QStringLiteral("the library never includes the driver");
        if (part == Part::HostKit) return QStringLiteral("the host kit is a host's and never includes the driver");
        return {};
    }
    if (first == QLatin1String("hostkit")) {
        if (part == Part::Layer || part == Part::Driver)
            return QStringLiteral("the library and the driver never include the host kit");
        return {};
    }
    // The benchmarks measure a program's windows as the tests drive them: by the header's path from the root.
    if (part == Part::Bench && first == QLatin1String("apps") && exists(target)) return {};
    // A header of the folder's own: next to the file, or under the program's or the benchmarks' folder.
    const QString dir = include.file.section(QLatin1Char('/'), 0, -2);
    // For bench/against_twin.cpp, "support/twin.h" is found as bench/support/twin.h. The second
    // lookup matters for files in deeper folders, which may name a header from their program's top
    // folder.
    if (exists(dir + QLatin1Char('/') + target) || exists(ownRoot(include.file) + QLatin1Char('/') + target)) return {};
    return QStringLiteral("\"%1\" is none of the tree's own headers").arg(target);
}

} // namespace layers
