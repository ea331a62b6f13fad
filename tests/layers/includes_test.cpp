// The layer table of README.md and docs/architecture.md holds for every #include of the library, the driver, the
// host kit, the programs and the benchmarks; the host kit and the programs reach the library only through the
// installed headers (and the driver), exactly as a host outside this tree does.
#include "includerules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString sourceRoot() { return QStringLiteral(COMPONENTDIALOGS_SOURCE_DIR); }

bool existsInTree(const QString &file) { return QFileInfo::exists(QDir(sourceRoot()).filePath(file)); }

class TreeIncludes : public testing::TestWithParam<const char *> {};

TEST_P(TreeIncludes, KeepTheLayerTable)
{
    const QSet<QString> installed = layers::installedHeaders(sourceRoot());
    ASSERT_FALSE(installed.isEmpty()) << "tests/package/installed-headers.txt is missing or empty";
    const QList<layers::Include> includes = layers::includesUnder(sourceRoot(), QString::fromLatin1(GetParam()));
    ASSERT_FALSE(includes.isEmpty()) << "no includes read under " << GetParam();
    for (const layers::Include &include : includes) {
        const QString why = layers::breach(include, installed, existsInTree);
        EXPECT_TRUE(why.isEmpty()) << include.file.toStdString() << ':' << include.line << ": #include "
                                   << include.target.toStdString() << ": " << why.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, TreeIncludes, testing::Values("src", "hostkit", "apps", "bench"),
                         [](const auto &folder) { return std::string(folder.param); });

// The rule itself, on includes the tree once had and on those it must keep allowing.
struct Verdict {
    const char *file;
    const char *target;
    bool angled;
    bool allowed;
};

class IncludeVerdicts : public testing::TestWithParam<Verdict> {};

TEST_P(IncludeVerdicts, FollowTheTable)
{
    const Verdict &c = GetParam();
    QString target = QString::fromLatin1(c.target);
    if (c.angled) target = target.mid(1, target.size() - 2); // as the directive holds it, without <>
    const layers::Include include{QString::fromLatin1(c.file), 1, target, c.angled};
    const QString why = layers::breach(include, layers::installedHeaders(sourceRoot()), existsInTree);
    EXPECT_EQ(why.isEmpty(), c.allowed) << c.file << " including " << c.target << ": " << why.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeVerdicts,
    testing::Values(
        // A layer includes those below it, never one above.
        Verdict{"src/entry/dispatcher.cpp", "dialogs/componentdialog.h", false, true},
        Verdict{"src/dialogs/processline.cpp", "streams/frmstreammanager.h", false, true},
        Verdict{"src/streams/frmstreammanager.cpp", "links/doclinks.h", false, true},
        Verdict{"src/links/doclinks.cpp", "help/helputilities.h", false, true},
        Verdict{"src/streams/frmstreammanager.cpp", "forms/placement.h", false, true},
        Verdict{"src/streams/frmstreammanager.cpp", "dialogs/placement.h", false, false},
        Verdict{"src/help/dialoghelp.cpp", "links/doclinks.h", false, false},
        Verdict{"src/links/lookups.cpp", "tags/tags.h", false, false},
        Verdict{"src/forms/form.cpp", "binding/binding.h", false, false},
        Verdict{"src/core/state.cpp", "entry/componentdialogs.h", false, false},
        Verdict{"src/forms/form.cpp", "hostkit/application.h", false, false},
        Verdict{"src/dialogs/componentdialog.cpp", "driver/session.h", false, false},
        // An installed header reaches the others as a host's compiler finds them.
        Verdict{"src/host/projectdb.h", "<ComponentDialogs/automation/variant.h>", true, true},
        Verdict{"src/host/projectdb.h", "automation/variant.h", false, false},
        Verdict{"src/host/projectdb.h", "componentdialogs_export.h", false, false},
        // The programs and the host kit: the installed headers, the driver (not the host kit), their own.
        Verdict{"apps/cli/server.cpp", "<ComponentDialogs/entry/componentdialogs.h>", true, true},
        Verdict{"apps/cli/server.cpp", "driver/session.h", false, true},
        Verdict{"apps/cli/server.cpp", "hostkit/register.h", false, true},
        Verdict{"apps/cli/server.cpp", "output.h", false, true},
        Verdict{"apps/cli/server.cpp", "core/state.h", false, false},
        Verdict{"apps/cli/server.cpp", "entry/dialogtable.h", false, false},
        Verdict{"apps/cli/streamscommand.cpp", "streams/frmstreammanager.h", false, false},
        Verdict{"apps/cli/documentshots.cpp", "links/frmselectdocfromreg.h", false, false},
        Verdict{"apps/demo/main.cpp", "entry/componentdialogs.h", false, false},
        Verdict{"apps/demo/main.cpp", "<ComponentDialogs/core/state.h>", true, false},
        Verdict{"apps/demo/main.cpp", "nosuchheader.h", false, false},
        Verdict{"hostkit/projectdb.cpp", "<ComponentDialogs/data/recordset.h>", true, true},
        Verdict{"hostkit/projectdb.cpp", "data/recordset.h", false, false},
        Verdict{"hostkit/projectdb.cpp", "<ComponentDialogs/data/recordsetmodel.h>", true, false},
        Verdict{"hostkit/projectdb.cpp", "driver/session.h", false, false},
        // The benchmarks measure internals against twins, as tests do.
        Verdict{"bench/against_twin.cpp", "core/state.h", false, true},
        Verdict{"bench/against_twin.cpp", "support/twin.h", false, true},
        // A benchmark of a program reaches the program's own headers from the tree's root; the host kit does not.
        Verdict{"bench/plant_scale.cpp", "apps/demo/browserwindow.h", false, true},
        Verdict{"bench/plant_scale.cpp", "apps/demo/nosuchheader.h", false, false},
        Verdict{"hostkit/projectdb.cpp", "apps/demo/browserwindow.h", false, false},
        Verdict{"bench/component_grid.cpp", "apps/demo/componentgrid.h", false, true},
        Verdict{"bench/component_grid.cpp", "apps/demo/nosuchheader.h", false, false},
        Verdict{"src/driver/windows.cpp", "streams/frmstreammanager.h", false, true},
        Verdict{"src/driver/session.cpp", "hostkit/register.h", false, false}));

// Dialogs holds the dialog table; entry includes it, and no layer below dialogs can.
TEST(DialogTable, DialogsHoldsItAndEntryIncludesIt)
{
    const QDir root(sourceRoot());
    const QString header = QStringLiteral("src/dialogs/dialogtable.h");
    ASSERT_TRUE(root.exists(header)) << "no dialog table in src/dialogs/";
    const QString target = header.mid(4);
    bool entryIncludes = false;
    for (const layers::Include &include : layers::includesUnder(sourceRoot(), QStringLiteral("src"))) {
        if (include.target != target) continue;
        const QString layer = include.file.section(QLatin1Char('/'), 1, 1);
        if (layer == QLatin1String("entry")) entryIncludes = true;
        EXPECT_TRUE(layer == QLatin1String("entry") || layer == QLatin1String("dialogs"))
            << include.file.toStdString() << " includes the dialog table";
    }
    EXPECT_TRUE(entryIncludes) << "entry/ does not include " << target.toStdString();
}

// The layer table as a page shows it: the src/ folders of its rows, in row order.
QStringList tableLayers(const QString &page, const QString &section)
{
    QFile file(QDir(sourceRoot()).filePath(page));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("\n## ") + section);
    if (start < 0) return {};
    const qsizetype end = text.indexOf(QLatin1String("\n## "), start + 1);
    static const QRegularExpression row(QStringLiteral("^\\| `src/([a-z]+)/` \\|"),
                                        QRegularExpression::MultilineOption);
    QStringList found;
    for (auto it = row.globalMatch(text.mid(start, end < 0 ? -1 : end - start)); it.hasNext();) {
        const QString folder = it.next().captured(1);
        if (layers::libraryLayers().contains(folder)) found << folder;
    }
    return found;
}

struct StatedOrder {
    const char *page;
    const char *section;
};

class LayerTable : public testing::TestWithParam<StatedOrder> {};

TEST_P(LayerTable, StatesTheOrderTheIncludesKeep)
{
    EXPECT_EQ(tableLayers(QString::fromLatin1(GetParam().page), QString::fromLatin1(GetParam().section)),
              layers::libraryLayers())
        << "the layer table of " << GetParam().page << " lists the layers in another order, or not each on a row";
}

INSTANTIATE_TEST_SUITE_P(Pages, LayerTable,
                         testing::Values(StatedOrder{"README.md", "Layout"},
                                         StatedOrder{"docs/architecture.md", "Layers"}),
                         [](const auto &page) {
                             return QFileInfo(QString::fromLatin1(page.param.page)).baseName().toStdString();
                         });

// The build lists the library's sources in the same order.
TEST(LayerTable, TheBuildListsTheSourcesInTheSameOrder)
{
    QFile file(QDir(sourceRoot()).filePath(QStringLiteral("src/CMakeLists.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression loop(QStringLiteral("foreach\\(layer ([a-z ]+)\\)"));
    const auto m = loop.match(text);
    ASSERT_TRUE(m.hasMatch()) << "no foreach(layer ...) in src/CMakeLists.txt";
    EXPECT_EQ(m.captured(1).split(QLatin1Char(' ')), layers::libraryLayers());
    static const QRegularExpression set(QStringLiteral("^set\\(([a-z]+)_sources$"),
                                        QRegularExpression::MultilineOption);
    QStringList lists;
    for (auto it = set.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (layers::libraryLayers().contains(name)) lists << name;
    }
    EXPECT_EQ(lists, layers::libraryLayers()) << "the source lists of src/CMakeLists.txt stand in another order";
}

} // namespace
