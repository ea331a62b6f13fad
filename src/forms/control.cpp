// Identity, common properties, geometry, focus and text selection of a control.
#include "forms/control.h"

#include "automation/error.h"
#include "forms/controlimpl.h"
#include "forms/form.h"
#include "forms/formimpl.h"
#include "forms/readable.h"
#include "forms/textboxes.h"
#include "forms/units.h"
#include "forms/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>

namespace forms {

// Where a control on a tab that is not in front reports itself, as the tabbed dialog control does.
constexpr int HiddenTabShift = 75000;

// Throws, so a getter can end with a call to it and need no return value on that path.
void notSupported() { throw automation::AutomationError::notSupported(); }
void invalidCall() { throw automation::AutomationError::invalidCall(); }

// Builds the error for the caller to throw. The setters use it for negative sizes, positions and
// lengths.
static automation::AutomationError invalidValue()
{
    return automation::AutomationError(380, QStringLiteral("Invalid property value"));
}

// Passing the form as QObject parent makes it the owner: it deletes the control when it is
// destroyed. No widget is created here.
Control::Control(Form *form, const ControlDef &def) : QObject(form), d(new Impl)
{
    d->form = form;
    d->def = def;
}

// Defaulted here rather than in the header because unique_ptr needs the complete Impl type to
// delete it, and the header only declares it.
Control::~Control() = default;

// ---- Impl

bool Control::Impl::onHiddenTab() const
{
    // Only the direct container is examined, so a control inside a frame is judged by the frame
    // and not by a tab control further out.
    return container && container->d->tabs && container->d->tabs->current() != containerTab;
}

void Control::Impl::applyGeometry()
{
    // Without a widget the twips simply stay stored, and a later call applies them.
    if (!widget) return;
    // The stored left is used here, never the shifted one that left() reports, so a control on a
    // hidden tab keeps its real place.
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    if (list) list->updateGrid();
}

void Control::Impl::applyAutoSize()
{
    if (!autoSize || !label) return;
    // With wrapping off the text stays on its lines as written, which is what the width measured
    // below assumes.
    label->setWordWrap(false);
    const QMargins margins = label->contentsMargins();
    // The label's margin counts on both sides: text 40 pixels wide with contents margins of 1 and
    // 1 and a margin of 2 gives 40 + 1 + 1 + 4 = 46.
    const int pixels =
        label->fontMetrics().horizontalAdvance(label->text()) + margins.left() + margins.right() + 2 * label->margin();
    // Stored in twips like a width set by code, so width() reports the fitted size; left, top and
    // height are kept.
    width = pixelsToTwips(pixels);
    applyGeometry();
}

void Control::Impl::applyBackColor()
{
    // A full application settles whatever applyBackColorWhenGreyed() had put off.
    paletteDue = false;
    if (!widget) return;
    const QColor colour = colourOf(backColor, QApplication::palette());
    QPalette::ColorRole role = QPalette::Window;
    switch (def.kind) {
    case Kind::TextBox:
    case Kind::ListBox:
    case Kind::ComboBox:
    case Kind::DocGrid:
    case Kind::DataGrid: role = QPalette::Base; break;
    case Kind::CommandButton: role = QPalette::Button; break;
    // The remaining kinds paint their background from the Window role, and a child widget does not
    // fill that by itself unless this is switched on.
    default: widget->setAutoFillBackground(true); break;
    }
    const QPalette base = widget->palette();
    Form::Impl &owner = *form->d;
    // The form keeps palettes already worked out, keyed by the starting palette, the role and the
    // colour, so controls that start alike and get the same colour share one result.
    if (const QPalette *derived = owner.derivedPalette(base.cacheKey(), role, colour.rgba())) {
        widget->setPalette(*derived);
        return;
    }
    QPalette palette = base;
    palette.setColor(role, colour); // all colour groups: a disabled box keeps the colour set
    keepDisabledTextReadable(palette, role);
    // The key comes from the palette the widget had before the change, the same key the lookup
    // above used; the key of the new palette would never be found again.
    owner.keepDerivedPalette(base.cacheKey(), role, colour.rgba(), palette);
    widget->setPalette(palette);
}

void Control::Impl::applyBackColorWhenGreyed()
{
    if (!widget) return;
    const QColor colour = colourOf(backColor, QApplication::palette());
    const QPalette &shown = widget->palette();
    // When the control is enabled and both enabled colour groups already show the colour, a new
    // palette would change nothing visible now, so the work is only marked as due.
    if (enabled && widget->isEnabled() && shown.color(QPalette::Active, QPalette::Base) == colour
        && shown.color(QPalette::Inactive, QPalette::Base) == colour) {
        paletteDue = true;
        return;
    }
    applyBackColor();
}

// Reports an event in two steps: first to the form's dispatch, then as the matching Qt signal. The
// quiet flags hold back Click and Change alone; the other events always pass.
void Control::Impl::fire(Control *control, Event event)
{
    // Held back while code changes the control quietly (list operations, a held fill).
    if ((event == Event::Click && control->d->quietClick) || (event == Event::Change && control->d->quietChange))
        return;
    // A handler run by dispatch may delete the control. The QPointer then turns null, and the
    // check after the call stops before a signal is emitted on a dead object.
    QPointer<Control> guard(control);
    control->d->form->d->dispatch(control, event);
    if (!guard) return;
    switch (event) {
    case Event::Click: emit guard->clicked(guard); break;
    case Event::Change: emit guard->changed(guard); break;
    case Event::DblClick: emit guard->doubleClicked(guard); break;
    case Event::MouseMove: emit guard->mouseMoved(guard); break;
    case Event::Error: emit guard->errorRaised(guard); break;
    }
}

// ---- identity

QString Control::name() const { return d->def.name; }
int Control::index() const { return d->def.index; }
Kind Control::kind() const { return d->def.kind; }
QString Control::kindName() const { return forms::kindName(d->def.kind); }
Form *Control::form() const { return d->form; }
Control *Control::container() const { return d->container; }
int Control::containerTab() const { return d->containerTab; }
const ControlDef &Control::definition() const { return d->def; }
QWidget *Control::widget() const { return d->widget; }

// ---- common properties

QString Control::tag() const { return d->tag; }
void Control::setTag(const QString &tag) { d->tag = tag; }

QString Control::text() const
{
    if (d->line) return d->line->text();
    if (d->multi) return d->multiText();
    if (d->combo) return d->combo->currentText();
    if (d->list) {
        const int row = d->list->currentRow();
        // With no current row the index is negative and item() would have nothing to give, so the
        // result is an empty text.
        return row >= 0 ? d->list->item(row)->text() : QString();
    }
    notSupported();
}

void Control::setText(const QString &text)
{
    if (d->line) {
        d->line->setText(text);
        // A value set by code shows from its start, as a text box does (Qt leaves the caret at the end).
        d->line->setCursorPosition(0);
        return;
    }
    if (d->multi) {
        // Setting the text it already has leaves the caret, the undo history and the flags alone
        // and raises no Change.
        if (d->multiText() == text) return;
        // Set first: a Change handler run by the new text reads it back.
        d->codeText = text;
        d->textFromCode = true;
        // Raised only around setPlainText(), which emits its change signal before it returns, so
        // code run by that signal can still see the flag.
        d->settingText = true;
        // The editor keeps line breaks as a single '\n', so the style of the incoming text is
        // noted for multiText() to restore.
        static_cast<TextBoxMulti *>(d->multi)->setCrLf(text.contains(QLatin1String("\r\n")));
        d->multi->setPlainText(text);
        d->settingText = false;
        return;
    }
    if (d->combo) {
        if (d->combo->isEditable()) {
            d->combo->setEditText(text);
            return;
        }
        // A choice-only combo box takes a text only when it is one of its entries.
        const int found = d->combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // The match covers the whole entry and respects case: "abc" selects neither "Abc" nor
        // "abcd". A failed match leaves the current entry as it was.
        if (found < 0) throw automation::AutomationError(383, QStringLiteral("'Text' property is read-only"));
        d->combo->setCurrentIndex(found);
        return;
    }
    if (d->list) {
        // The first matching row wins among duplicates. A text that matches no row leaves the
        // selection unchanged and raises no error.
        for (int i = 0; i < d->list->count(); ++i) {
            if (d->list->item(i)->text() == text) {
                d->list->setCurrentRow(i);
                return;
            }
        }
        return;
    }
    notSupported();
}

void Control::typeText(const QString &text)
{
    // The cast gives null both for a missing widget and for one of another class, so the code
    // falls through to the next kind of box.
    if (auto *line = qobject_cast<TextBoxLine *>(d->line)) {
        line->typeReplacing(text);
        return;
    }
    if (auto *multi = qobject_cast<TextBoxMulti *>(d->multi)) {
        multi->typeReplacing(text);
        return;
    }
    if (d->combo && d->combo->lineEdit()) {
        // insert() replaces the selection, so selecting everything first swaps the whole text. A
        // choice-only combo box has no line edit and ends in notSupported().
        d->combo->lineEdit()->selectAll();
        d->combo->lineEdit()->insert(text);
        return;
    }
    notSupported();
}

QString Control::caption() const
{
    switch (d->def.kind) {
    case Kind::Label:
    case Kind::CommandButton:
    case Kind::Frame: return d->caption;
    // A tab control has no caption of its own: reading and setting both go to the tab in front.
    case Kind::TabControl: return d->tabs->bar()->tabText(d->tabs->current());
    default: notSupported();
    }
}

void Control::setCaption(const QString &caption)
{
    switch (d->def.kind) {
    case Kind::Label:
        d->caption = caption;
        d->label->setText(caption);
        // The new text needs a new width; the call does nothing while auto-size is off.
        d->applyAutoSize();
        return;
    case Kind::CommandButton:
        d->caption = caption;
        d->button->setText(caption);
        return;
    case Kind::Frame:
        d->caption = caption;
        d->frame->setTitle(caption);
        return;
    case Kind::TabControl: setTabCaption(d->tabs->current(), caption); return;
    default: notSupported();
    }
}

QString Control::toolTipText() const
{
    if (d->def.kind == Kind::Line) notSupported();
    return d->toolTip;
}

void Control::setToolTipText(const QString &tip)
{
    if (d->def.kind == Kind::Line) notSupported();
    // The tip is kept as given, so toolTipText() returns the original even when the widget
    // receives a converted form.
    d->toolTip = tip;
    // A tip is plain text: project values that look like markup are shown as they are, never rendered.
    d->widget->setToolTip(Qt::mightBeRichText(tip) ? Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal) : tip);
}

// The control's own setting; the widget's isEnabled() would also turn false when a parent is
// disabled.
bool Control::enabled() const { return d->enabled; }

void Control::setEnabled(bool on)
{
    d->enabled = on;
    d->widget->setEnabled(on);
}

// The value last set, whereas the widget's isVisible() also depends on its parents being shown.
bool Control::visible() const { return d->visible; }

void Control::setVisible(bool on)
{
    d->visible = on;
    d->widget->setVisible(on);
}

uint32_t Control::backColor() const
{
    if (d->def.kind == Kind::Line || d->def.kind == Kind::StatusBar) notSupported();
    // The value as it was set: a system colour such as 0x8000000F comes back unchanged, and is
    // resolved to a real colour only when the palette is built.
    return d->backColor;
}

void Control::setBackColor(uint32_t colour)
{
    if (d->def.kind == Kind::Line || d->def.kind == Kind::StatusBar) notSupported();
    d->backColor = colour;
    d->applyBackColor();
}

// ---- geometry

int Control::left() const { return d->onHiddenTab() ? d->left - HiddenTabShift : d->left; }

void Control::setLeft(int twips)
{
    // Undoes the shift that left() adds, so a value read and written back changes nothing: a
    // stored 1200 on a hidden tab reads as -73800, and setting -73800 stores 1200 again.
    d->left = d->onHiddenTab() ? twips + HiddenTabShift : twips;
    d->applyGeometry();
}

int Control::top() const { return d->top; }

void Control::setTop(int twips)
{
    d->top = twips;
    d->applyGeometry();
}

int Control::width() const { return d->width; }

void Control::setWidth(int twips)
{
    if (twips < 0) throw invalidValue();
    d->width = twips;
    d->applyGeometry();
}

int Control::height() const { return d->height; }

void Control::setHeight(int twips)
{
    if (twips < 0) throw invalidValue();
    d->height = twips;
    d->applyGeometry();
}

bool Control::autoSize() const
{
    if (d->def.kind != Kind::Label) notSupported();
    return d->autoSize;
}

// Switching it on fits the width at once. Switching it off brings wrapping back but keeps the last
// fitted width.
void Control::setAutoSize(bool on)
{
    if (d->def.kind != Kind::Label) notSupported();
    d->autoSize = on;
    if (on)
        d->applyAutoSize();
    else
        d->label->setWordWrap(true);
}

void Control::move(int left, int top, int width, int height)
{
    // Both sizes are checked before anything is stored, so a rejected move leaves the control
    // where it was. Zero is allowed.
    if (width < 0 || height < 0) throw invalidValue();
    d->left = d->onHiddenTab() ? left + HiddenTabShift : left;
    d->top = top;
    d->width = width;
    d->height = height;
    d->applyGeometry();
}

void Control::bringToFront() { d->widget->raise(); }

// ---- focus and text selection

void Control::setFocus()
{
    // Kinds that take no focus are refused first, so a disabled label reports "not supported"
    // rather than an invalid call.
    switch (d->def.kind) {
    case Kind::Label:
    case Kind::Frame:
    case Kind::Line:
    case Kind::StatusBar: notSupported();
    default: break;
    }
    if (!d->enabled || !d->visible) invalidCall();
    d->widget->setFocus(Qt::OtherFocusReason);
}

QString Control::Impl::multiText() const
{
    // While the text is the one set by code, that exact string is returned, untouched by the
    // editor's own handling of line ends.
    if (textFromCode) return codeText;
    QString text = multi->toPlainText();
    // "a\nb" in the editor becomes "a\r\nb" when the box uses two-character line ends.
    if (static_cast<const TextBoxMulti *>(multi)->crlf()) text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// The single-line editor shared by the selection methods: a text box's own, or the one inside an
// editable combo box. Null sends the callers on to the multi-line box or to notSupported().
QLineEdit *Control::Impl::lineEdit() const
{
    if (line) return line;
    if (combo && combo->lineEdit()) return combo->lineEdit();
    return nullptr;
}

int Control::selStart() const
{
    // QLineEdit gives -1 as selection start when nothing is selected, so the caret position stands
    // in.
    if (QLineEdit *edit = d->lineEdit())
        return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    if (d->multi) return d->multi->textCursor().selectionStart();
    notSupported();
}

void Control::setSelStart(int start)
{
    if (start < 0) throw invalidValue();
    if (QLineEdit *edit = d->lineEdit()) {
        // A start past the end is clamped: 10 in "abc" puts the caret at 3. Moving the caret also
        // drops the selection, so the length becomes 0.
        edit->setCursorPosition(qMin(start, int(edit->text().size())));
        return;
    }
    if (d->multi) {
        QTextCursor cursor = d->multi->textCursor();
        // QTextCursor ignores a position outside the document, so the start is limited to the
        // text's length.
        cursor.setPosition(qMin(start, int(d->multi->toPlainText().size())));
        d->multi->setTextCursor(cursor);
        return;
    }
    notSupported();
}

int Control::selLength() const
{
    if (QLineEdit *edit = d->lineEdit()) return int(edit->selectedText().size());
    if (d->multi) {
        const QTextCursor cursor = d->multi->textCursor();
        return cursor.selectionEnd() - cursor.selectionStart();
    }
    notSupported();
}

void Control::setSelLength(int length)
{
    if (length < 0) throw invalidValue();
    if (QLineEdit *edit = d->lineEdit()) {
        const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        // The end is cut at the text's end: in "abcdef" with start 4 and length 10 it becomes 6,
        // which selects two characters. Length 0 leaves just a caret at the start.
        const int end = qMin(start + length, int(edit->text().size()));
        if (end > start)
            edit->setSelection(start, end - start);
        else
            edit->setCursorPosition(start);
        return;
    }
    if (d->multi) {
        QTextCursor cursor = d->multi->textCursor();
        const int start = cursor.selectionStart();
        // Moves the anchor and the position together to the start; the next call then moves only
        // the position, which spans the selection.
        cursor.setPosition(start);
        cursor.setPosition(qMin(start + length, int(d->multi->toPlainText().size())), QTextCursor::KeepAnchor);
        d->multi->setTextCursor(cursor);
        return;
    }
    notSupported();
}

void Control::setSelText(const QString &text)
{
    if (QLineEdit *edit = d->lineEdit()) {
        // Replaces the selected text, or inserts at the caret when nothing is selected; the
        // multi-line branch below does the same.
        edit->insert(text);
        return;
    }
    if (d->multi) {
        d->multi->insertPlainText(text);
        return;
    }
    notSupported();
}

} // namespace forms
