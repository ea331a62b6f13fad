// Turns a control table row into a Control and its widget, and wires the widget's notifications.
#include "forms/controlimpl.h"
#include "forms/form.h"
#include "forms/formimpl.h"
#include "forms/kinds/adapter.h"
#include "forms/kinds/registry.h"
#include "forms/widgets.h"

#include <QMouseEvent>

namespace forms {

namespace {

// Mouse notifications of a window's controls, from each control's widget itself or an inner widget
// (viewport, edit field), and the greying of a box that is still to get its derived palette. One watcher
// serves the whole window.
class MouseFilter : public QObject {
public:
    using QObject::QObject;
    void watch(Control &control, QWidget *widget)
    {
        // Several widgets may lead to one control: a tab control is entered with its own widget,
        // its tab bar and each page.
        controls_.insert(widget, &control);
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::EnabledChange) {
            // Qt greys the inner widgets first; the control's own widget is greyed already.
            if (Control *control = controls_.value(watched)) FormBuilder::greyed(*control);
            return false;
        }
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
            return false;
        Control *control = controls_.value(watched);
        if (!control || !control->widget()) return false;
        auto *widget = static_cast<QWidget *>(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        QWidget *hit = widget->childAt(mouse->position().toPoint());
        // The enabled control under the pointer; a disabled one is passed over for what holds it.
        QWidget *under = controlWidgetAt(hit ? hit : widget, nullptr);
        Control *target = nullptr; // nullptr: the form's own surface
        if (control->widget()->isEnabled()) {
            if (under != control->widget()) return false; // over another control inside this one; that one reports it
            target = control;
        } else {
            // Qt ends the event at the disabled widget, so its holder is told here.
            target = controlOf(control, under);
        }
        // An event ignored by an inner widget reaches the outer one again; report it once.
        static struct {
            quint64 timestamp = 0;
            QEvent::Type type = QEvent::None;
            QPointF global;
            const void *target = nullptr;
        } last;
        const void *key = target ? static_cast<const void *>(target) : static_cast<const void *>(control->form());
        if (last.timestamp == mouse->timestamp() && last.type == type && last.global == mouse->globalPosition()
            && last.target == key && mouse->timestamp() != 0)
            return false;
        last = {mouse->timestamp(), type, mouse->globalPosition(), key};

        if (!target) {
            Form *form = control->form();
            if (type == QEvent::MouseMove)
                FormBuilder::fireSurface(*form, Event::MouseMove);
            else if (mouse->button() == Qt::LeftButton)
                FormBuilder::fireSurface(*form, type == QEvent::MouseButtonRelease ? Event::Click : Event::DblClick);
            return false;
        }
        const KindAdapter &kind = FormBuilder::kindOf(*target);
        if (type == QEvent::MouseMove) {
            FormBuilder::fire(target, Event::MouseMove);
        } else if (type == QEvent::MouseButtonRelease) {
            // The document grid clicks wherever it is clicked, its heading row and empty rows too.
            if (mouse->button() == Qt::LeftButton && kind.clicksOnRelease()) FormBuilder::fire(target, Event::Click);
        } else if (mouse->button() == Qt::LeftButton && kind.doubleClicksByMouse()) {
            FormBuilder::fire(target, Event::DblClick);
        }
        return false;
    }

private:
    static Control *controlOf(Control *near, QWidget *w)
    {
        // Null is passed on as null, which the caller takes as the form's surface.
        if (!w) return nullptr;
        for (Control *control : near->form()->controls())
            if (control->widget() == w) return control;
        return nullptr;
    }
    // A watched widget lives as long as the window and this watcher; a control may go first, at unload.
    QHash<const QObject *, QPointer<Control>> controls_;
};

// The window's watcher, made with its first control. A window unloaded before lives on until its
// deletion comes round, its watcher with it: a new window gets a watcher of its own.
MouseFilter *mouseWatcher(QPointer<QObject> &kept, QWidget *window)
{
    // The window owns its watcher, and the guarded pointer turns null when the window is
    // destroyed. The parent test covers the time in between, when an old window still exists
    // beside the new one.
    if (!kept || kept->parent() != window) kept = new MouseFilter(window);
    return static_cast<MouseFilter *>(kept.data());
}

} // namespace

Control *FormBuilder::create(Form &form, const ControlDef &def)
{
    auto *control = new Control(&form, def);
    Control::Impl &d = *control->d;
    Control *container = nullptr;
    QWidget *parent = parentFor(form, def, container, d.containerTab);
    d.container = container;
    d.caption = def.caption;
    d.left = def.left;
    d.top = def.top;
    d.width = def.width;
    d.height = def.height;
    d.enabled = !(def.flags & Disabled);
    d.visible = !(def.flags & Hidden);
    d.autoSize = def.flags & AutoSizeFlag;
    d.kind = kindEntry(def.kind).make(*control);
    const bool onBase = d.kind->surface() == KindAdapter::Surface::Base;
    d.backColor = onBase ? SysWindowBackground : SysButtonFace;

    auto *window = qobject_cast<DialogWindow *>(form.window());
    QWidget *w = d.kind->create({parent, window});
    d.widget = w;
    if (window) window->markControlWidget(w);
    w->setObjectName(def.index >= 0 ? QStringLiteral("%1(%2)").arg(def.name).arg(def.index) : def.name);
    if (onBase) d.applyBackColorWhenGreyed();
    w->setEnabled(d.enabled);
    d.applyGeometry();
    d.kind->applyAutoSize();
    d.kind->wire();

    if (!d.visible)
        w->setVisible(false);
    else if (form.window() && form.window()->isVisible())
        w->show(); // added at run time to a window that is up
    form.d->controls.append(control);
    return control;
}

// Lets the mouse watcher and the signal handlers raise events without access to the control's
// internals.
void FormBuilder::fire(Control *control, Event event) { Control::Impl::fire(control, event); }

void FormBuilder::fireSurface(Form &form, Event event) { form.d->dispatchSurface(event); }

void FormBuilder::tabChanged(Control &control) { control.form()->d->tabChanged(&control); }

const KindAdapter &FormBuilder::kindOf(const Control &control) { return *control.d->kind; }

void FormBuilder::setAccessKey(Control &control, int tab, QChar key) { control.d->kind->setAccessKey(tab, key); }

void FormBuilder::greyed(Control &control)
{
    Control::Impl &d = *control.d;
    // Does nothing while the widget is enabled, so the cost of a derived palette is put off until
    // a box is really greyed.
    if (d.paletteDue && d.widget && !d.widget->isEnabled()) d.applyBackColor();
}

QWidget *FormBuilder::parentFor(Form &form, const ControlDef &def, Control *&container, int &tab)
{
    container = nullptr;
    tab = -1;
    if (def.container.isEmpty()) return form.window();
    Control *holder = form.control(def.container);
    if (!holder) {
        qWarning("forms: container %s of %s is not on form %s; placed on the form", qPrintable(def.container),
                 qPrintable(def.name), qPrintable(form.name()));
        return form.window();
    }
    container = holder;
    tab = def.tab;
    return holder->d->kind->holderFor(tab);
}

void FormBuilder::watchMouse(Control &control, QWidget *widget)
{
    widget->setMouseTracking(true);
    mouseWatcher(control.form()->d->mouseWatcher, control.form()->window())->watch(control, widget);
}

} // namespace forms
