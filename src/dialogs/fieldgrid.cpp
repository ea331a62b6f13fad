/*
 * Turns field descriptions into control tables for one tab. fieldGrid walks its rows and passes
 * each side to addField, which appends a label and a box; nozzlesTab builds a fixed layout and
 * varies only the tab and the list height. Both return a new table and keep no state between
 * calls.
 */
#include "dialogs/fieldgrid.h"

#include "dialogs/standardlayout.h"

namespace ZodeUtil::layout {

static QString captionName(const QString &field) { return QStringLiteral("lbl") + field; }

// The caption's top is derived from the box's: a row at 480 puts the box at 480 and its label at
// 540.
static void addField(forms::ControlTable &table, const Place &at, const Field &field, int top, int boxLeft,
    int captionLeft, int captionWidth)
{
    // Without this, a one-sided row would add a nameless box and a label called just "lbl".
    if (field.name.isEmpty()) return;
    table << label(at, captionName(field.name), field.caption, captionLeft, top + CaptionDrop, captionWidth)
          << textBox(at, field.name, boxLeft, top, field.width, field.maxLength);
}

forms::ControlTable fieldGrid(int tab, const QVector<FieldRow> &rows, RightCaptions right)
{
    const Place at = onTab(tab);
    forms::ControlTable table;
    for (const FieldRow &row : rows) {
        addField(table, at, row.left, row.top, LeftBoxLeft, LeftCaptionLeft, LeftCaptionWidth);
        addField(table, at, row.right, row.top, RightBoxLeft, right.left, right.width);
    }
    return table;
}

forms::ControlTable nozzlesTab(int tab, int listHeight)
{
    const Place at = onTab(tab);
    struct Pair {
        QString caption, field;
    };
    const struct {
        int top;
        Pair left, right;
    } rows[] = {
        {540, {QStringLiteral("Line No:"), QStringLiteral("Ltag")},
            {QStringLiteral("Run:"), QStringLiteral("Run_name")}},
        {840, {QStringLiteral("Type:"), QStringLiteral("Ndirect")}, {QStringLiteral("Size:"), QStringLiteral("Psz")}},
        {1140, {QStringLiteral("Service:"), QStringLiteral("Pserv")},
            {QStringLiteral("Spec:"), QStringLiteral("Pspec")}},
    };
    // Captions and values here are both labels, so they share row.top with no CaptionDrop between
    // them.
    forms::ControlTable table{listBox(at, QStringLiteral("Noztag"), 120, 480, 1752, listHeight)};
    for (const auto &row : rows) {
        table << label(at, captionName(row.left.field), row.left.caption, 2160, row.top, 732)
              << valueLabel(at, row.left.field, 2940, row.top, 1032)
              << label(at, captionName(row.right.field), row.right.caption, 4260, row.top, 612)
              << valueLabel(at, row.right.field, 4920, row.top, 972);
    }
    return table;
}

} // namespace ZodeUtil::layout
