#include "dialogs/standardlayout.h"

namespace ZodeUtil::layout {

using forms::ControlDef;
using forms::ControlTable;
using forms::Kind;

static const QString TagFrameName = QStringLiteral("fraTagNumber");

forms::FormDef dialogDef(const QString &caption) { return forms::FormDef{caption, DialogWidth, DialogHeight}; }

static ControlDef row(Kind kind, const Place &at, const QString &name, int left, int top, int width, int height)
{
    return forms::controlRow(kind, name, at.container, at.tab, left, top, width, height);
}

Place onTab(int tab) { return Place{MainTabName, tab}; }

ControlDef textBox(const Place &at, const QString &name, int left, int top, int width, int maxLength)
{
    ControlDef d = row(Kind::TextBox, at, name, left, top, width, TextBoxHeight);
    d.maxLength = maxLength;
    return d;
}

ControlDef label(const Place &at, const QString &name, const QString &caption, int left, int top, int width)
{
    ControlDef d = row(Kind::Label, at, name, left, top, width, LabelHeight);
    d.caption = caption;
    return d;
}

ControlDef valueLabel(const Place &at, const QString &name, int left, int top, int width)
{
    ControlDef d = row(Kind::Label, at, name, left, top, width, LabelHeight);
    d.flags = forms::Border;
    return d;
}

ControlDef button(const Place &at, const QString &name, const QString &caption, int left, int top, int width,
    int height, unsigned flags)
{
    ControlDef d = row(Kind::CommandButton, at, name, left, top, width, height);
    d.caption = caption;
    d.flags = flags;
    return d;
}

ControlDef listBox(const Place &at, const QString &name, int left, int top, int width, int height, int columns)
{
    ControlDef d = row(Kind::ListBox, at, name, left, top, width, height);
    d.columns = columns;
    return d;
}

ControlTable tagFrame(const DialogFrame &shape)
{
    ControlDef frame = row(Kind::Frame, Place{}, TagFrameName, 120, 120, shape.contentWidth, 792);
    frame.caption = QStringLiteral("Tag Number");
    const Place inFrame{TagFrameName, -1};
    return {
        frame,
        textBox(inFrame, QStringLiteral("Tag_no"), 180, 300, shape.tagNoWidth, 24),
        label(inFrame, QStringLiteral("lblStatus"), QStringLiteral("Status"), shape.statusLeft - 660, 360, 600),
        textBox(inFrame, QStringLiteral("Proj_stat"), shape.statusLeft, 300, 1332, 16),
    };
}

ControlTable mainTab(const QStringList &tabCaptions, const DialogFrame &shape)
{
    ControlDef tabs = row(Kind::TabControl, Place{}, MainTabName, 120, shape.tabTop, shape.contentWidth, shape.tabHeight);
    tabs.caption = tabCaptions.join(QLatin1Char('|'));
    return {tabs};
}

// The caption labels of the document tab are members of control arrays: items and the tag-number and
// translation steps reach them by these names ("Label22" takes a caption mark, "labelx" grows to fit).
static ControlDef arrayLabel(const Place &at, const QString &name, int index, const QString &caption, int left, int top)
{
    ControlDef d = label(at, name, caption, left, top, 972);
    d.index = index;
    return d;
}

ControlTable associatedDocsTab(int tab)
{
    const Place at = onTab(tab);
    return {
        listBox(at, QStringLiteral("Doc_name"), 120, 480, 4572, 1425, 3),
        button(at, QStringLiteral("btnView"), QStringLiteral("View..."), 4860, 480),
        button(at, QStringLiteral("btnAddLink"), QStringLiteral("Add Link..."), 4860, 900),
        button(at, QStringLiteral("btnDeleteLink"), QStringLiteral("Delete Link"), 4860, 1320),
        arrayLabel(at, QStringLiteral("Label22"), 1, QStringLiteral("Description:"), 120, 2220),
        valueLabel(at, QStringLiteral("Doc_desc"), 1140, 2220, 3552),
        arrayLabel(at, QStringLiteral("Label18"), 1, QStringLiteral("Filename:"), 120, 2520),
        valueLabel(at, QStringLiteral("Doc_fname"), 1140, 2520, 1524),
        arrayLabel(at, QStringLiteral("labelx"), 0, QStringLiteral("Parent App:"), 2940, 2520),
        valueLabel(at, QStringLiteral("Regapp"), 4080, 2520, 1092),
        arrayLabel(at, QStringLiteral("Label26"), 1, QStringLiteral("Type:"), 120, 2820),
        valueLabel(at, QStringLiteral("Doc_type"), 1140, 2820, 612),
        arrayLabel(at, QStringLiteral("labelx"), 1, QStringLiteral("Doc Number:"), 2940, 2820),
        valueLabel(at, QStringLiteral("Doc_id"), 4080, 2820, 1092),
    };
}

ControlTable buttonRow(const DialogFrame &shape)
{
    const Place onForm{};
    const int top = shape.buttonTop;
    const ControlDef ok = button(
        onForm, QStringLiteral("btnOk"), QStringLiteral("OK"), 1260, top, ButtonWidth, ButtonHeight, forms::DefaultButton);
    if (shape.buttons == ButtonRow::OkOnly) return {ok};
    return {
        ok,
        button(onForm, QStringLiteral("btnCancel"), QStringLiteral("Cancel"), 2700, top, ButtonWidth, ButtonHeight,
            forms::CancelButton),
        button(onForm, QStringLiteral("btnHelp"), QStringLiteral("Help"), 4140, top),
    };
}

} // namespace ZodeUtil::layout
