#pragma once
// The layer table as the include test checks it, and the verdict on one #include of the tree.
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace layers {

// The library's layers, top first: each includes only itself and the layers after it.
const QStringList &libraryLayers();
// The headers the package installs, as tests/package/installed-headers.txt lists them ("host/projectdb.h").
QSet<QString> installedHeaders(const QString &sourceRoot);

struct Include {
    QString file;   // the including file, relative to the source root ("src/streams/streamlists.cpp")
    int line = 0;   // 1-based
    QString target; // as written between the quotes or angle brackets
    bool angled = false;
};

// Every #include of the .h and .cpp files under the folder (relative to the source root).
QList<Include> includesUnder(const QString &sourceRoot, const QString &folder);

// Why the include breaks the rule; empty when it keeps it. exists tells whether a file (relative to the
// source root) is there, for includes of a folder's own headers.
QString breach(const Include &include, const QSet<QString> &installed,
               const std::function<bool(const QString &)> &exists);

} // namespace layers
