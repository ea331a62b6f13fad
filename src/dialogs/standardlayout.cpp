/*
 * Builds the shared parts of a dialog as rows of plain data, without creating a control. The small
 * helpers go through row(), which takes container and tab from a Place, and then set what their
 * kind needs, such as a caption, a flag or a maximum length. The table functions combine these
 * rows and take their measures from a DialogFrame or DocumentsTabLayout. Rows made with onTab()
 * refer to the tab control by name, so a dialog that uses associatedDocsTab() needs the row from
 * mainTab() too.
 */
#include "dialogs/standardlayout.h"

namespace ZodeUtil::layout {

using forms::ControlDef;
using forms::ControlTable;
using forms::Kind;

// Serves as the frame's own name and as the container of the controls in it, so the two cannot
// drift apart.
static const QString TagFrameName = QStringLiteral("fraTagNumber");

forms::FormDef dialogDef(const QString &caption) { return forms::FormDef{caption, DialogWidth, DialogHeight}; }

// A default Place has an empty container and tab -1, which puts the row on the form itself.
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

// Same kind and height as label(), but with the border flag and the caption left unset.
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

// The status caption starts 660 left of its box and is 600 wide, leaving a gap of 60. It starts 60
// lower but is 60 less high, so both end at 612.
ControlTable tagFrame(const DialogFrame &shape)
{
    ControlDef frame = row(Kind::Frame, Place{}, TagFrameName, 120, 120, shape.contentWidth, 792);
    frame.caption = shape.tagFrameCaption;
    const Place inFrame{TagFrameName, -1};
    return {
        frame,
        textBox(inFrame, TagNo.name, 180, 300, shape.tagNoWidth, TagNo.maxLength),
        label(inFrame, QStringLiteral("lblStatus"), ProjStat.caption, shape.statusLeft - 660, 360, 600),
        textBox(inFrame, ProjStat.name, shape.statusLeft, 300, 1332, ProjStat.maxLength),
    };
}

ControlTable mainTab(const QStringList &tabCaptions, const DialogFrame &shape)
{
    // A tabWidth of zero or less means the tab control is as wide as the tag frame.
    const int width = shape.tabWidth > 0 ? shape.tabWidth : shape.contentWidth;
    ControlDef tabs = row(Kind::TabControl, Place{}, MainTabName, 120, shape.tabTop, width, shape.tabHeight);
    // Captions travel as one string, "A|B|C" for three tabs, so a caption must not contain the bar
    // itself.
    tabs.caption = tabCaptions.join(QLatin1Char('|'));
    return {tabs};
}

// The caption's left comes before the value's left in the arguments; both are plain ints, so a
// swap would still compile.
static DocumentDetail detail(const QString &name, const char *caption, const char *label, int labelIndex,
                             int captionLeft, int left, int top, int width)
{
    return {Field{FieldKind::ValueLabel, name, QString::fromLatin1(caption), 0},
            QString::fromLatin1(label),
            labelIndex,
            captionLeft,
            left,
            top,
            width};
}

QVector<DocumentDetail> documentDetails(const DocumentsTabLayout &shape)
{
    using namespace docfields;
    const int top = shape.detailTop;
    const int right = shape.rightCaptionLeft;
    const int value = shape.rightValueLeft;
    return {
        detail(Doc_desc, "Description:", "Label22", 1, 120, 1140, top, shape.descWidth),
        detail(Doc_fname, "Filename:", "Label18", 1, 120, 1140, top + 300, shape.fnameWidth),
        detail(Regapp, "Parent App:", "labelx", 0, right, value, top + 300, 1092),
        detail(Doc_type, "Type:", "Label26", 1, 120, 1140, top + 600, shape.typeWidth),
        detail(Doc_id, "Doc Number:", "labelx", 1, right, value, top + 600, 1092),
    };
}

ControlTable associatedDocsTab(int tab, const DocumentsTabLayout &shape)
{
    const Place at = onTab(tab);
    // The buttons go down from 480 by buttonStep; a step of 400 puts them at 480, 880 and 1280.
    ControlTable table{
        listBox(at, docfields::Doc_name, 120, 480, shape.listWidth, shape.listHeight, 3),
        button(at, docfields::btnView, QStringLiteral("View..."), shape.buttonLeft, 480),
        button(at, docfields::btnAddLink, QStringLiteral("Add Link..."), shape.buttonLeft, 480 + shape.buttonStep),
        button(at, docfields::btnDeleteLink, QStringLiteral("Delete Link"), shape.buttonLeft,
               480 + 2 * shape.buttonStep),
    };
    for (const DocumentDetail &d : documentDetails(shape)) {
        ControlDef caption = label(at, d.label, d.field.caption, d.captionLeft, d.top, 972);
        // Two captions share the name "labelx", and only the index, 0 or 1, tells them apart.
        caption.index = d.labelIndex;
        table << caption << valueLabel(at, d.field.name, d.left, d.top, d.width);
    }
    return table;
}

ControlTable buttonRow(const DialogFrame &shape)
{
    const Place onForm{};
    const int top = shape.buttonTop;
    const int left = shape.buttonLeft;
    // Built before the choice below because both forms of the row begin with it.
    const ControlDef ok =
        button(onForm, btnOk, QStringLiteral("OK"), left, top, ButtonWidth, ButtonHeight, forms::DefaultButton);
    if (shape.buttons == ButtonRow::OkOnly) return {ok};
    // Each button starts 1440 after the one before; with a width of 1140 that leaves 300 between
    // them.
    return {
        ok,
        button(onForm, btnCancel, QStringLiteral("Cancel"), left + 1440, top, ButtonWidth, ButtonHeight,
               forms::CancelButton),
        button(onForm, btnHelp, QStringLiteral("Help"), left + 2880, top),
    };
}

} // namespace ZodeUtil::layout
