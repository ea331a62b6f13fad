// Identity, common properties and geometry of a control; the rest goes to its kind's adapter.
#include "forms/control.h"

#include "automation/error.h"
#include "forms/controlimpl.h"
#include "forms/form.h"
#include "forms/formimpl.h"
#include "forms/keyboard.h"
#include "forms/kinds/adapter.h"
#include "forms/readable.h"
#include "forms/units.h"

#include <QApplication>

namespace forms {

// Where a control on a tab that is not in front reports itself, as the tabbed dialog control does.
constexpr int HiddenTabShift = 75000;

// Declared [[noreturn]] in controlimpl.h, as is invalidCall, so a method with a result may end on
// either call without a return. Both must keep throwing on every path.
void notSupported() { throw automation::AutomationError::notSupported(); }
void invalidCall() { throw automation::AutomationError::invalidCall(); }

// Hands the error back instead of throwing it, so callers have to write throw in front; a bare
// call would let the bad value through.
static automation::AutomationError invalidValue()
{
    return automation::AutomationError(380, QStringLiteral("Invalid property value"));
}

// Only the form and a copy of the definition are set here. The widget and the kind's adapter are
// still null, and most methods use d->kind unchecked, so it has to be in place before they are
// called. The form is the QObject parent and deletes the control with itself.
Control::Control(Form *form, const ControlDef &def) : QObject(form), d(new Impl)
{
    d->form = form;
    d->def = def;
}

// Defaulted here and not in the header, because unique_ptr needs the whole Impl to delete it and
// control.h only declares it.
Control::~Control() = default;

// ---- Impl

Control::Impl::Impl() = default;
// The same holds for the adapter: controlimpl.h only declares KindAdapter, and its full type comes
// from adapter.h.
Control::Impl::~Impl() = default;

// Asks the direct container only, and asks afresh on each call, so a tab switch needs no rewriting
// of stored positions. A control placed straight on the form has no container and is never
// shifted.
bool Control::Impl::onHiddenTab() const { return container && !container->d->kind->showsTab(containerTab); }

void Control::Impl::applyGeometry()
{
    if (!widget) return;
    // Uses the stored left, the real place, and not what left() reports; a control on a hidden tab
    // would otherwise be laid out 75000 twips off.
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    // Comes after setGeometry so that the adapter finds the widget at its new place and size.
    kind->placed();
}

// Changes one colour role of the widget's present palette. The form keeps each result under the
// starting palette's key, the role and the colour, so controls that start alike share one derived
// palette instead of building their own.
void Control::Impl::applyBackColor()
{
    paletteDue = false;
    if (!widget) return;
    const QColor colour = colourOf(backColor, QApplication::palette());
    QPalette::ColorRole role = QPalette::Window;
    switch (kind->surface()) {
    case KindAdapter::Surface::Base: role = QPalette::Base; break;
    case KindAdapter::Surface::Button: role = QPalette::Button; break;
    // The role is already Window here. A plain child widget does not paint its own background
    // unless auto fill is on, so the colour would not show.
    case KindAdapter::Surface::Window: widget->setAutoFillBackground(true); break;
    }
    const QPalette base = widget->palette();
    Form::Impl &owner = *form->d;
    if (const QPalette *derived = owner.derivedPalette(base.cacheKey(), role, colour.rgba())) {
        widget->setPalette(*derived);
        return;
    }
    QPalette palette = base;
    palette.setColor(role, colour); // all colour groups: a disabled box keeps the colour set
    keepDisabledTextReadable(palette, role);
    // Stored under the key of the palette before the change, since the lookup above is made with
    // that one; the changed palette has a key of its own.
    owner.keepDerivedPalette(base.cacheKey(), role, colour.rgba(), palette);
    widget->setPalette(palette);
}

void Control::Impl::applyBackColorWhenGreyed()
{
    if (!widget) return;
    const QColor colour = colourOf(backColor, QApplication::palette());
    const QPalette &shown = widget->palette();
    // Both flags are asked because Qt also reports a widget as disabled when its parent is. Only
    // the Active and Inactive groups are compared: the Disabled group may differ, and that is the
    // part put off through paletteDue.
    if (enabled && widget->isEnabled() && shown.color(QPalette::Active, QPalette::Base) == colour
        && shown.color(QPalette::Inactive, QPalette::Base) == colour) {
        paletteDue = true;
        return;
    }
    applyBackColor();
}

void Control::Impl::fire(Control *control, Event event)
{
    // Held back while code changes the control quietly (list operations, a held fill).
    if ((event == Event::Click && control->d->quietClick) || (event == Event::Change && control->d->quietChange))
        return;
    // A handler run by dispatch may delete the control. The guard then turns null and no signal is
    // sent from a dead object.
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

QString Control::text() const { return d->kind->text(); }
void Control::setText(const QString &text) { d->kind->setText(text); }
void Control::typeText(const QString &text)
{
    d->kind->typeText(text);
    // Set after the adapter's call, so if that throws the mark stays as it was.
    d->editedByPerson = true;
}

bool Control::editedByPerson() const { return d->editedByPerson; }
void Control::markEditedByPerson() { d->editedByPerson = true; }
void Control::setPlaceholderText(const QString &text) { d->kind->setPlaceholderText(text); }
QString Control::placeholderText() const { return d->kind->placeholderText(); }
bool Control::tabEnabled(int index) const { return d->kind->tabEnabled(index); }
void Control::setTabEnabled(int index, bool on, const QString &toolTip) { d->kind->setTabEnabled(index, on, toolTip); }
QString Control::caption() const { return d->kind->caption(); }
void Control::setCaption(const QString &caption)
{
    d->kind->setCaption(caption);
    // A caption changed while the window is up keeps its keys unique; the values labels show are no captions.
    const bool captions = d->def.kind == Kind::CommandButton || d->def.kind == Kind::TabControl
                          || (d->def.kind == Kind::Label && !(d->def.flags & Border));
    // The keys of the whole form are dealt out again, since a new caption can clash with the
    // letter of any other control. A label with the Border flag counts as showing a value and does
    // not trigger this.
    if (captions && d->form && d->form->isVisible()) assignAccessKeys(*d->form);
}

QString Control::toolTipText() const
{
    if (!d->kind->hasToolTip()) notSupported();
    return d->toolTip;
}

void Control::setToolTipText(const QString &tip)
{
    if (!d->kind->hasToolTip()) notSupported();
    // The text is kept as given, so toolTipText() returns exactly what was set even when the
    // widget receives an escaped form of it.
    d->toolTip = tip;
    // A tip is plain text: project values that look like markup are shown as they are, never rendered.
    d->widget->setToolTip(Qt::mightBeRichText(tip) ? Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal) : tip);
}

bool Control::enabled() const { return d->enabled; }

// The control's own setting is kept apart from the widget's state: inside a disabled container the
// widget reports disabled while enabled() still returns true.
void Control::setEnabled(bool on)
{
    d->enabled = on;
    d->widget->setEnabled(on);
}

bool Control::visible() const { return d->visible; }

// Kept apart for the same reason: Qt calls a widget invisible while its window or parent is
// hidden, but visible() tells what was asked for.
void Control::setVisible(bool on)
{
    d->visible = on;
    d->widget->setVisible(on);
}

uint32_t Control::backColor() const
{
    if (!d->kind->hasBackColor()) notSupported();
    return d->backColor;
}

void Control::setBackColor(uint32_t colour)
{
    if (!d->kind->hasBackColor()) notSupported();
    // The value is stored unresolved, so a system colour reads back as set; applyBackColor turns
    // it into a real colour.
    d->backColor = colour;
    d->applyBackColor();
}

// ---- geometry

int Control::left() const { return d->onHiddenTab() ? d->left - HiddenTabShift : d->left; }

// Undoes the shift left() adds. A control at 120 on a hidden tab reports -74880, and setting
// -74880 stores 120 again, so reading and writing back does not move it.
void Control::setLeft(int twips)
{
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
    // Checked before storing, so a refused width leaves the control unchanged. Zero is accepted.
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

bool Control::autoSize() const { return d->kind->autoSize(); }
void Control::setAutoSize(bool on) { d->kind->setAutoSize(on); }

// Both sizes are checked before anything is stored, so a refused move changes nothing. The left is
// taken as left() reports it, and the geometry is applied once for all four values.
void Control::move(int left, int top, int width, int height)
{
    if (width < 0 || height < 0) throw invalidValue();
    d->left = d->onHiddenTab() ? left + HiddenTabShift : left;
    d->top = top;
    d->width = width;
    d->height = height;
    d->applyGeometry();
}

void Control::bringToFront() { d->widget->raise(); }

// ---- list and combo boxes

void Control::clear() { d->kind->clear(); }
void Control::addItem(const QString &item, int index) { d->kind->addItem(item, index); }
void Control::addItems(const QStringList &items) { d->kind->addItems(items); }
void Control::removeItem(int index) { d->kind->removeItem(index); }
int Control::listIndex() const { return d->kind->listIndex(); }
void Control::setListIndex(int index) { d->kind->setListIndex(index); }
int Control::listCount() const { return d->kind->listCount(); }
QString Control::list(int index) const { return d->kind->list(index); }
bool Control::selected(int index) const { return d->kind->selected(index); }
void Control::setSelected(int index, bool on) { d->kind->setSelected(index, on); }
void Control::setTabStop(int dialogUnits) { d->kind->setTabStop(dialogUnits); }

// ---- focus and text selection

void Control::setFocus()
{
    if (!d->kind->takesFocus()) notSupported();
    // Looks at the control's own settings only; a disabled or hidden container does not raise the
    // error here.
    if (!d->enabled || !d->visible) invalidCall();
    d->widget->setFocus(Qt::OtherFocusReason);
}

int Control::selStart() const { return d->kind->selStart(); }

void Control::setSelStart(int start)
{
    // Only the sign is checked here; a start beyond the end of the text goes on to the adapter.
    if (start < 0) throw invalidValue();
    d->kind->setSelStart(start);
}

int Control::selLength() const { return d->kind->selLength(); }

void Control::setSelLength(int length)
{
    if (length < 0) throw invalidValue();
    d->kind->setSelLength(length);
}

void Control::setSelText(const QString &text)
{
    // Text put in by code, though the widget tells it as an edit.
    const bool edited = d->editedByPerson;
    d->kind->setSelText(text);
    // Put back rather than cleared: if the person had typed before, the mark stays true.
    d->editedByPerson = edited;
}

// ---- the tab control

int Control::tab() const { return d->kind->tab(); }
void Control::setTab(int index) { d->kind->setTab(index); }
int Control::tabs() const { return d->kind->tabs(); }
QString Control::tabCaption(int index) const { return d->kind->tabCaption(index); }
void Control::setTabCaption(int index, const QString &caption) { d->kind->setTabCaption(index, caption); }
QString Control::tabToolTipText(int index) const { return d->kind->tabToolTip(index); }
void Control::setTabToolTipText(int index, const QString &tip) { d->kind->setTabToolTip(index, tip); }

// ---- grids

void Control::setFormatString(const QString &format) { d->kind->setFormatString(format); }

void Control::setColWidth(int col, int twips)
{
    // A negative width raises invalidCall here, not the invalid property value error that setWidth
    // uses. The column number goes on unchecked.
    if (twips < 0) invalidCall();
    d->kind->setColWidth(col, twips);
}

int Control::colWidth(int col) const { return d->kind->colWidth(col); }
int Control::rows() const { return d->kind->rows(); }
int Control::cols() const { return d->kind->cols(); }
int Control::row() const { return d->kind->row(); }
void Control::setRow(int row) { d->kind->setRow(row); }
QString Control::textMatrix(int row, int col) const { return d->kind->textMatrix(row, col); }
void Control::setDataSource(QAbstractItemModel *model) { d->kind->setDataSource(model); }
QAbstractItemModel *Control::dataSource() const { return d->kind->dataSource(); }
void Control::setColHidden(int col, bool hidden) { d->kind->setColHidden(col, hidden); }
bool Control::colHidden(int col) const { return d->kind->colHidden(col); }
int Control::col() const { return d->kind->col(); }

void Control::setCol(int col)
{
    // With three columns 0 to 2 pass and 3 raises; with no columns every number raises.
    if (col < 0 || col >= cols()) invalidCall();
    d->kind->setCol(col);
}

void Control::editCurrentCell() { d->kind->editCurrentCell(); }
QString Control::errorText() const { return d->kind->errorText(); }

// ---- the status bar

QString Control::panelText(int panel) const { return d->kind->panelText(panel); }
// The panel number is passed on as given, counted from 1 and not checked here.
void Control::setPanelText(int panel, const QString &text) { d->kind->setPanelText(panel, text); }

} // namespace forms
