#pragma once
// The mark of a row the last edit changed, in the colours of the window's palette: a tint of the
// selection colour over the list's ground, with text that reads on it in a light, dark or high-contrast
// palette alike.
#include <QBrush>
#include <QPalette>
#include <QTreeWidgetItem>

namespace browser {

struct ChangeMark {
    QBrush background;
    QBrush foreground;
};

ChangeMark changeMarkOf(const QPalette &palette);
void markChanged(QTreeWidgetItem *row, int column, const QPalette &palette);

} // namespace browser
