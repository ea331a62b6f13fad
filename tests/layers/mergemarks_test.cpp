// No text file of the tree keeps the marks a merge leaves where two changes met: a page or a source that
// still holds them shows both versions, or does not build.
#include "support/sourcedir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(MergeMarks, NoTextFileOfTheTreeKeepsThem)
{
    const QDir root(testsupport::sourceDir());
    const QStringList texts{"*.md",  "*.cpp", "*.h",   "*.txt",   "*.tsv",         "*.json", "*.jsonl",
                            "*.sh",  "*.py",  "*.js",  "*.cmake", "*.ini",         "*.qrc",  "*.bash",
                            "*.out", "*.err", "*.xml", "*.html",  "CMakeLists.txt"};
    QStringList found;
    for (const char *top : {"README.md", "docs", "src", "hostkit", "apps", "tests", "bench", "scripts"}) {
        const QString path = root.filePath(QString::fromLatin1(top));
        QStringList files;
        if (QFileInfo(path).isFile()) {
            files << path;
        } else {
            QDirIterator it(path, texts, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) files << it.next();
        }
        for (const QString &file : files) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) continue;
            int line = 0;
            while (!f.atEnd()) {
                const QByteArray text = f.readLine();
                ++line;
                if (text.startsWith("<<<<<<< ") || text.startsWith(">>>>>>> "))
                    found << QStringLiteral("%1:%2").arg(root.relativeFilePath(file)).arg(line);
            }
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
