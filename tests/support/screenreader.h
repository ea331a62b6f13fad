#pragma once
// A window as a screen reader meets it through Qt's accessibility interface.
#include <QStringList>

class QWidget;

namespace testsupport {

// What a reader cannot tell in the window as shown: each input control without a name or without the
// role of its kind, each button without a name ("<object name>: <what is missing>").
QStringList unreadControls(QWidget *window);

// The column headings a reader announces for a grid: its table's column header cells in order. With a
// row in the grid, each heading is also the one its first row's cell names as its column header.
QStringList columnHeadingsRead(QWidget *grid);

} // namespace testsupport
