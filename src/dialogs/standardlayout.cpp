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
    frame.caption = shape.tagFrameCaption;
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
    const int width = shape.tabWidth > 0 ? shape.tabWidth : shape.contentWidth;
    ControlDef tabs = row(Kind::TabControl, Place{}, MainTabName, 120, shape.tabTop, width, shape.tabHeight);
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

ControlTable associatedDocsTab(int tab, const DocumentsTabLayout &shape)
{
    const Place at = onTab(tab);
    const int top = shape.detailTop;
    const int left = shape.rightCaptionLeft;
    const int value = shape.rightValueLeft;
    return {
        listBox(at, QStringLiteral("Doc_name"), 120, 480, shape.listWidth, shape.listHeight, 3),
        button(at, QStringLiteral("btnView"), QStringLiteral("View..."), shape.buttonLeft, 480),
        button(at, QStringLiteral("btnAddLink"), QStringLiteral("Add Link..."), shape.buttonLeft,
               480 + shape.buttonStep),
        button(at, QStringLiteral("btnDeleteLink"), QStringLiteral("Delete Link"), shape.buttonLeft,
               480 + 2 * shape.buttonStep),
        arrayLabel(at, QStringLiteral("Label22"), 1, QStringLiteral("Description:"), 120, top),
        valueLabel(at, QStringLiteral("Doc_desc"), 1140, top, shape.descWidth),
        arrayLabel(at, QStringLiteral("Label18"), 1, QStringLiteral("Filename:"), 120, top + 300),
        valueLabel(at, QStringLiteral("Doc_fname"), 1140, top + 300, shape.fnameWidth),
        arrayLabel(at, QStringLiteral("labelx"), 0, QStringLiteral("Parent App:"), left, top + 300),
        valueLabel(at, QStringLiteral("Regapp"), value, top + 300, 1092),
        arrayLabel(at, QStringLiteral("Label26"), 1, QStringLiteral("Type:"), 120, top + 600),
        valueLabel(at, QStringLiteral("Doc_type"), 1140, top + 600, shape.typeWidth),
        arrayLabel(at, QStringLiteral("labelx"), 1, QStringLiteral("Doc Number:"), left, top + 600),
        valueLabel(at, QStringLiteral("Doc_id"), value, top + 600, 1092),
    };
}

ControlTable buttonRow(const DialogFrame &shape)
{
    const Place onForm{};
    const int top = shape.buttonTop;
    const int left = shape.buttonLeft;
    const ControlDef ok = button(onForm, QStringLiteral("btnOk"), QStringLiteral("OK"), left, top, ButtonWidth,
                                 ButtonHeight, forms::DefaultButton);
    if (shape.buttons == ButtonRow::OkOnly) return {ok};
    return {
        ok,
        button(onForm, QStringLiteral("btnCancel"), QStringLiteral("Cancel"), left + 1440, top, ButtonWidth,
               ButtonHeight, forms::CancelButton),
        button(onForm, QStringLiteral("btnHelp"), QStringLiteral("Help"), left + 2880, top),
    };
}

} // namespace ZodeUtil::layout
