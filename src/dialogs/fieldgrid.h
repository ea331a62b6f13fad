#pragma once
// The two-column field grid of an equipment dialog's first tab, and its "Nozzles" tab.
#include "forms/controltable.h"

#include <QString>
#include <QVector>

namespace ZodeUtil::layout {

// A text box with its caption label; an empty name leaves the place empty.
struct Field {
    QString name;
    QString caption;
    int maxLength = 0;
    int width = 1392;
};

struct FieldRow {
    int top = 0;
    Field left;
    Field right;
};

// Where the caption labels of the right column stand.
struct RightCaptions {
    int left = 3420;
    int width = 1092;
};

constexpr int LeftBoxLeft = 1380;
constexpr int RightBoxLeft = 4560;
constexpr int LeftCaptionLeft = 120;
constexpr int LeftCaptionWidth = 1032;
// Caption labels stand this far below the top of their text box.
constexpr int CaptionDrop = 60;

// Caption label, then text box, row by row, left before right. Caption labels are named "lbl" + field.
forms::ControlTable fieldGrid(int tab, const QVector<FieldRow> &rows, RightCaptions right = {});
// The nozzle list and the value labels of the chosen nozzle.
forms::ControlTable nozzlesTab(int tab, int listHeight);

} // namespace ZodeUtil::layout
