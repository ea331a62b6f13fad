// The README's layout table is where a newcomer learns the tree: every folder it names must exist, and every
// folder of the library and of the tests must be in it.
#include "support/sourcedir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString sourceRoot() { return testsupport::sourceDir(); }

// The folders named in backquotes in the README's "Layout" section.
QSet<QString> layoutFolders()
{
    QFile readme(QDir(sourceRoot()).filePath(QStringLiteral("README.md")));
    if (!readme.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QLatin1String("\n## Layout"));
    const qsizetype end = text.indexOf(QLatin1String("\n## "), start + 1);
    const QString section = text.mid(start, end < 0 ? -1 : end - start);
    QSet<QString> folders;
    static const QRegularExpression folder(QStringLiteral("`([A-Za-z][A-Za-z0-9_./-]*/)`"));
    for (auto it = folder.globalMatch(section); it.hasNext();) folders.insert(it.next().captured(1));
    return folders;
}

TEST(ReadmeLayout, NamesTheFoldersThatExistAndEveryFolderOfTheLibraryAndTests)
{
    const QSet<QString> named = layoutFolders();
    ASSERT_FALSE(named.isEmpty()) << "no layout table in README.md";
    const QDir root(sourceRoot());
    for (const QString &folder : named) {
        if (folder.startsWith(QLatin1String("build/"))) continue; // made by the build
        EXPECT_TRUE(root.exists(folder)) << "README names " << folder.toStdString() << ", which does not exist";
    }
    for (const char *parent : {"src", "tests", "apps"}) {
        const QDir dir(root.filePath(QString::fromLatin1(parent)));
        for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString folder = QStringLiteral("%1/%2/").arg(QString::fromLatin1(parent), sub);
            // A test folder per library folder need not be named one by one; the library's and the shared ones must.
            if (QLatin1String(parent) == QLatin1String("tests")
                && !QSet<QString>{"support", "fuzz", "package"}.contains(sub))
                continue;
            EXPECT_TRUE(named.contains(folder)) << folder.toStdString() << " is missing from the README's layout table";
        }
    }
}

} // namespace
