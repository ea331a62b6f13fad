/*
 * Turns a dialog's declaration into its form definition, control table and list of field captions.
 * A row starts at place() and passes through chained modifiers; tab() and dialog() gather the rows
 * into a declaration. controlTable() then adds the frame, the tab control, the declared tabs, the
 * optional documents tab and the button row, while controls() builds what a single row needs.
 * fieldCaptions() walks the same declaration in the same order, so a change to the order of one
 * belongs in the other too.
 */
#include "dialogs/declaration.h"

#include "dialogs/standardlayout.h"
#include "links/lookups.h"

namespace ZodeUtil {

static const QString DocumentsTabCaption = QStringLiteral("Associated Docs");
constexpr int PickerWidth = 375;
// Caption labels of text boxes stand this far below the box top, level with its text.
constexpr int CaptionDrop = 60;
constexpr int ComboHeight = 315;

// Like the modifiers below, this changes a copy, so one row can serve as the base for several
// others.
FieldRow FieldRow::withCaption(const QString &caption) const
{
    FieldRow r = *this;
    r.field.caption = caption;
    return r;
}

FieldRow FieldRow::withMaxLength(int maxLength) const
{
    FieldRow r = *this;
    r.field.maxLength = maxLength;
    return r;
}

FieldRow FieldRow::withPicker(Picker p) const
{
    FieldRow r = *this;
    r.picker = std::move(p);
    return r;
}

// A height of 0 or less counts as not given: boxes, labels and buttons then keep their default,
// while lines and list boxes take the number as it is.
FieldRow FieldRow::withHeight(int h) const
{
    FieldRow r = *this;
    r.height = h;
    return r;
}

// Only stores the name; ComponentDialog wires the click that makes the chosen row the current
// entry of that nested list.
FieldRow FieldRow::selecting(const QString &nestedItem) const
{
    FieldRow r = *this;
    r.selects = nestedItem;
    return r;
}

// A left of 0 or more overrides the column columnFor() would choose. A negative width keeps that
// column's width, and with a negative left both numbers are ignored.
FieldRow FieldRow::captionAt(int captionLeftTwips, int captionWidthTwips) const
{
    FieldRow r = *this;
    r.captionLeft = captionLeftTwips;
    r.captionWidth = captionWidthTwips;
    return r;
}

// Among the controls only text boxes take the Hidden flag from this, but a row of any kind is left
// out of fieldCaptions().
FieldRow FieldRow::hidden() const
{
    FieldRow r = *this;
    r.isHidden = true;
    return r;
}

FieldRow FieldRow::showingOtherFields() const
{
    FieldRow r = *this;
    r.showsOtherFields = true;
    return r;
}

// The index reaches the control only for lines; a combo family numbers its two members itself.
FieldRow FieldRow::member(int arrayIndex) const
{
    FieldRow r = *this;
    r.index = arrayIndex;
    return r;
}

// Read for combo families only: ComponentDialog fills these after the others, and can refill them
// alone.
FieldRow FieldRow::followingEntry() const
{
    FieldRow r = *this;
    r.followsEntry = true;
    return r;
}

// The text is copied so that fieldCaptions() names this field too, while captionShared keeps
// addTab() from making a second label. Give the first cell its caption before passing it here, as
// a later change to it does not reach this copy.
FieldRow FieldRow::sharingCaptionOf(const FieldRow &firstCell) const
{
    FieldRow r = *this;
    r.field.caption = firstCell.field.caption;
    r.captionShared = true;
    r.captionOf = firstCell.field.name;
    return r;
}

FieldRow FieldRow::under(const QString &heading) const
{
    FieldRow r = *this;
    r.columnHeading = heading;
    return r;
}

FieldRow place(const Field &field, int left, int top, int width)
{
    FieldRow r;
    r.field = field;
    r.left = left;
    r.top = top;
    r.width = width;
    return r;
}

// An empty caption makes the tab show the dialog's own caption. List the caption columns from left
// to right, as columnFor() depends on that order.
TabDecl tab(const char *caption, QVector<CaptionColumn> captions, QVector<FieldRow> rows)
{
    TabDecl t;
    t.caption = QString::fromLatin1(caption);
    t.captions = std::move(captions);
    t.rows = std::move(rows);
    return t;
}

DialogDecl dialog(const char *className, const char *caption, DialogFrame frame, QVector<TabDecl> tabs)
{
    DialogDecl d;
    d.className = QString::fromLatin1(className);
    d.caption = QString::fromLatin1(caption);
    d.frame = std::move(frame);
    d.tabs = std::move(tabs);
    return d;
}

// These numbers belong together: the tab control starts at 120 and is 3432 high, so it ends at
// 3552, leaving 168 above the buttons at 3720. With tagFrame off, controlTable() places ownFrame
// instead.
DialogFrame frameWithoutTagNumber()
{
    DialogFrame f;
    f.height = 4185;
    f.tagFrame = false;
    f.tabTop = 120;
    f.tabHeight = 3432;
    f.buttonTop = 3720;
    f.documentsTab = false;
    return f;
}

QString captionLabelName(const QString &fieldName) { return QStringLiteral("lbl") + fieldName; }

// The position in this list is the tab's index, so the documents tab must stay last:
// controlTable() takes the final position for it.
QStringList tabCaptions(const DialogDecl &decl)
{
    QStringList captions;
    for (const TabDecl &tab : decl.tabs) captions << (tab.caption.isEmpty() ? decl.caption : tab.caption);
    if (decl.frame.documentsTab) captions << DocumentsTabCaption;
    return captions;
}

forms::FormDef formDef(const DialogDecl &decl)
{
    return forms::FormDef{decl.caption, decl.frame.width, decl.frame.height};
}

// Picks the last listed column that starts left of the control, or the first when none does. With
// columns at 120 and 4000, a control at 5500 gets the one at 4000 and a control at 1500 the one at
// 120. A tab without columns yields a default column instead of failing.
static CaptionColumn columnFor(const TabDecl &tab, const FieldRow &row)
{
    CaptionColumn chosen = tab.captions.value(0);
    for (const CaptionColumn &column : tab.captions)
        if (column.left < row.left) chosen = column;
    if (row.captionLeft >= 0) chosen = {row.captionLeft, row.captionWidth >= 0 ? row.captionWidth : chosen.width};
    return chosen;
}

// The kinds whose label addTab() lowers by CaptionDrop: a text box at 600 has its label at 660, a
// list box at 600 has it at 600.
static bool boxed(FieldKind kind)
{
    switch (kind) {
    case FieldKind::TextBox:
    case FieldKind::MultiLineTextBox:
    case FieldKind::ComboBox:
    case FieldKind::DropDownList:
    case FieldKind::ComboFamily: return true;
    default: return false;
    }
}

// Whether the row's caption is the control's own text rather than a label beside it.
static bool captionsItself(FieldKind kind)
{
    return kind == FieldKind::Button || kind == FieldKind::Heading || kind == FieldKind::Line;
}

static forms::ControlDef combo(const layout::Place &at, const FieldRow &row, bool choiceOnly)
{
    forms::ControlDef d = forms::controlRow(forms::Kind::ComboBox, row.field.name, at.container, at.tab, row.left,
                                            row.top, row.width, row.height > 0 ? row.height : ComboHeight);
    if (choiceOnly) d.flags |= forms::DropDownList;
    return d;
}

// Builds a row's controls without its label or picker button: two for a combo family, one for the
// other kinds handled, and an empty table for a kind without a case.
static forms::ControlTable controls(const layout::Place &at, const FieldRow &row)
{
    const Field &f = row.field;
    switch (f.kind) {
    case FieldKind::TextBox:
    case FieldKind::MultiLineTextBox: {
        forms::ControlDef d = layout::textBox(at, f.name, row.left, row.top, row.width, f.maxLength);
        if (row.height > 0) d.height = row.height;
        if (f.kind == FieldKind::MultiLineTextBox) d.flags |= forms::MultiLine;
        if (row.isHidden) d.flags |= forms::Hidden;
        return {d};
    }
    case FieldKind::ComboBox: return {combo(at, row, false)};
    case FieldKind::DropDownList: return {combo(at, row, true)};
    case FieldKind::ComboFamily: {
        // Both members show the family's hidden field, the one field the data list loads and saves.
        forms::ControlDef typing = combo(at, row, false);
        // Both members have the same name and place and differ by index. Member 0 starts visible
        // and member 1 hidden, until the edit options decide which one shows.
        typing.index = 0;
        typing.flags |= forms::ShowsOtherField;
        forms::ControlDef choice = combo(at, row, true);
        choice.index = 1;
        choice.flags |= forms::Hidden | forms::ShowsOtherField;
        return {typing, choice};
    }
    case FieldKind::Button:
        return {layout::button(at, f.name, f.caption, row.left, row.top, row.width,
                               row.height > 0 ? row.height : layout::ButtonHeight)};
    case FieldKind::Line: {
        forms::ControlDef d = forms::controlRow(forms::Kind::Line, f.name, at.container, at.tab, row.left, row.top,
                                                row.width, row.height);
        d.index = row.index;
        return {d};
    }
    case FieldKind::Heading: {
        forms::ControlDef d = layout::label(at, f.name, f.caption, row.left, row.top, row.width);
        if (row.height > 0) d.height = row.height;
        return {d};
    }
    case FieldKind::ValueLabel: {
        forms::ControlDef d = layout::valueLabel(at, f.name, row.left, row.top, row.width);
        if (row.height > 0) d.height = row.height;
        return {d};
    }
    case FieldKind::ListBox:
        return {layout::listBox(at, f.name, row.left, row.top, row.width, row.height, row.listColumns)};
    }
    return {};
}

static void addTab(forms::ControlTable &table, const TabDecl &tab, int index)
{
    const layout::Place at = layout::onTab(index);
    for (const FieldRow &row : tab.rows) {
        if (!row.field.caption.isEmpty() && !captionsItself(row.field.kind) && !row.captionShared) {
            const CaptionColumn column = columnFor(tab, row);
            table << layout::label(at, captionLabelName(row.field.name), row.field.caption, column.left,
                                   row.top + (boxed(row.field.kind) ? CaptionDrop : 0), column.width);
        }
        // Flags and headings go on every control made for the row, so both members of a combo
        // family carry them.
        forms::ControlTable made = controls(at, row);
        if (row.showsOtherFields)
            for (forms::ControlDef &d : made) d.flags |= forms::ShowsOtherField;
        if (!row.columnHeading.isEmpty())
            for (forms::ControlDef &d : made) {
                d.columnHeading = row.columnHeading;
                // A cell with a shared caption has no label of its own, so its row heading names
                // the first cell's label.
                d.rowHeading = captionLabelName(row.captionShared ? row.captionOf : row.field.name);
            }
        table << made;
        // The button stands level with the box it fills and as tall as it, whatever top it was given.
        if (!row.picker.name.isEmpty())
            table << layout::button(at, row.picker.name, QStringLiteral("..."), row.picker.left, row.top, PickerWidth,
                                    row.height > 0 ? row.height : layout::TextBoxHeight);
    }
}

QVector<FieldCaption> fieldCaptions(const DialogDecl &decl)
{
    QVector<FieldCaption> captions;
    const auto add = [&captions](const Field &field) {
        if (!field.caption.isEmpty() && !captionsItself(field.kind)) captions.push_back({field.name, field.caption});
    };
    // The same choice as in controlTable(), so the captions listed belong to the frame that is
    // shown.
    for (const Field &field : decl.frame.tagFrame ? layout::TagFrameFields : decl.frame.ownFrameFields) add(field);
    for (const TabDecl &tab : decl.tabs)
        for (const FieldRow &row : tab.rows) {
            if (row.isHidden) continue;
            // A lookup family's combo boxes show its hidden field: that is the field its caption names.
            if (row.field.kind == FieldKind::ComboFamily)
                add(Field{FieldKind::TextBox, HiddenFieldOf(row.field.name), row.field.caption, 0});
            else
                add(row.field);
        }
    if (decl.frame.documentsTab)
        for (const layout::DocumentDetail &detail : layout::documentDetails(decl.frame.documents)) add(detail.field);
    return captions;
}

forms::ControlTable controlTable(const DialogDecl &decl)
{
    const QStringList captions = tabCaptions(decl);
    forms::ControlTable table;
    if (decl.frame.tagFrame)
        table << layout::tagFrame(decl.frame);
    else
        table << decl.frame.ownFrame;
    if (!captions.isEmpty()) table << layout::mainTab(captions, decl.frame);
    for (qsizetype i = 0; i < decl.tabs.size(); ++i) addTab(table, decl.tabs[i], static_cast<int>(i));
    // With two declared tabs there are three captions, so the documents tab gets index 2, just
    // after the declared ones.
    if (decl.frame.documentsTab)
        table << layout::associatedDocsTab(static_cast<int>(captions.size()) - 1, decl.frame.documents);
    table << layout::buttonRow(decl.frame);
    return table;
}

} // namespace ZodeUtil
