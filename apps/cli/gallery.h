#pragma once
// The gallery page: every picture the screenshots command took, in one Markdown file, the dialogs by
// their captions with a heading per tab, then the windows the dialogs open.
#include "tabcamera.h"

#include <QString>
#include <QStringList>

namespace cli {

// Writes the page to path (through a temporary file); image links are relative to its folder.
// Returns an error text, empty on success.
QString writeGallery(const QString &path, const QList<TabCamera::Shot> &dialogTabs, const QStringList &otherWindows);

} // namespace cli
