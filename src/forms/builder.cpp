// Turns a control table row into a Control and its widget, and wires the widget's notifications.
#include "forms/controlimpl.h"
#include "forms/form.h"
#include "forms/formimpl.h"
#include "forms/readable.h"
#include "forms/textboxes.h"
#include "forms/widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <limits>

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
    // Returns false on every path: the filter only observes, and Qt goes on to handle the event as
    // usual.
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
        // The entry may be empty because the control has been deleted while its widget still
        // exists.
        if (!control || !control->widget()) return false;
        auto *widget = static_cast<QWidget *>(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        // childAt gives null when the pointer is over no child, or has left the widget during a
        // drag; the widget itself is used then.
        QWidget *hit = widget->childAt(mouse->position().toPoint());
        // The enabled control under the pointer; a disabled one is passed over for what holds it.
        QWidget *under = controlWidgetAt(hit ? hit : widget, nullptr);
        Control *target = nullptr; // nullptr: the form's own surface
        if (control->widget()->isEnabled()) {
            // For example, if a label inside a frame lets a release through to the frame, the
            // widget found is the label's, not the frame's, so the frame stays silent.
            if (under != control->widget()) return false; // over another control inside this one; that one reports it
            target = control;
        } else {
            // Qt ends the event at the disabled widget, so its holder is told here.
            target = controlOf(control, under);
        }
        // An event ignored by an inner widget reaches the outer one again; report it once.
        static struct {
            // One record for all windows, holding the last event reported: its time, type,
            // position and receiver.
            quint64 timestamp = 0;
            QEvent::Type type = QEvent::None;
            QPointF global;
            const void *target = nullptr;
        } last;
        // The form's own address stands for its surface, so a surface event and a control event
        // are never taken for each other.
        const void *key = target ? static_cast<const void *>(target) : static_cast<const void *>(control->form());
        // All four values must agree for an event to count as a repeat, so the same event still
        // reaches a different receiver. A timestamp of 0 says nothing about identity, and such
        // events are always reported.
        if (last.timestamp == mouse->timestamp() && last.type == type && last.global == mouse->globalPosition()
            && last.target == key && mouse->timestamp() != 0)
            return false;
        last = {mouse->timestamp(), type, mouse->globalPosition(), key};

        if (!target) {
            // Moves are reported whatever button is held, while Click and DblClick need the left
            // one.
            Form *form = control->form();
            if (type == QEvent::MouseMove)
                FormBuilder::fireSurface(*form, Event::MouseMove);
            else if (mouse->button() == Qt::LeftButton)
                FormBuilder::fireSurface(*form, type == QEvent::MouseButtonRelease ? Event::Click : Event::DblClick);
            return false;
        }
        // A release makes a Click only for kinds whose widget has no signal for it in wire();
        // buttons, lists, combo boxes and the data grid report theirs there, and would otherwise
        // fire twice or at the wrong moment.
        const Kind kind = target->kind();
        if (type == QEvent::MouseMove) {
            FormBuilder::fire(target, Event::MouseMove);
        } else if (type == QEvent::MouseButtonRelease) {
            // The document grid clicks wherever it is clicked, its heading row and empty rows too.
            if (mouse->button() == Qt::LeftButton
                && (kind == Kind::Label || kind == Kind::Frame || kind == Kind::DocGrid))
                FormBuilder::fire(target, Event::Click);
        } else if (mouse->button() == Qt::LeftButton && kind != Kind::ListBox && kind != Kind::DocGrid
                   && kind != Kind::DataGrid && kind != Kind::CommandButton) {
            // List boxes and both grids are left out above because wire() raises their DblClick
            // from Qt's own signals. A command button reports only Click.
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

bool paintsOnBase(Kind kind)
{
    // These kinds start with the window background colour and the others with the button face; the
    // same test decides which boxes get their greyed colour set up in create.
    return kind == Kind::TextBox || kind == Kind::ListBox || kind == Kind::ComboBox || kind == Kind::DocGrid
           || kind == Kind::DataGrid;
}

} // namespace

// Builds a control from its table row in a fixed order: values first, then the widget, its state
// and size, and the signals. The control joins the form's list only at the end, so the row of a
// container must come before the rows of what it holds.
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
    d.backColor = paintsOnBase(def.kind) ? SysWindowBackground : SysButtonFace;

    createWidget(*control, parent);
    QWidget *w = d.widget;
    if (auto *window = qobject_cast<DialogWindow *>(form.window())) window->markControlWidget(w);
    // An element of a control array gets its index in the name: name "Opt" with index 2 becomes
    // "Opt(2)". A negative index means the control is not in an array.
    w->setObjectName(def.index >= 0 ? QStringLiteral("%1(%2)").arg(def.name).arg(def.index) : def.name);
    // Must come before setEnabled: disabling sends EnabledChange at once, and the watcher's call
    // to greyed() does nothing unless paletteDue is already set.
    if (paintsOnBase(def.kind)) d.applyBackColorWhenGreyed();
    w->setEnabled(d.enabled);
    d.applyGeometry();
    d.applyAutoSize();
    // Connected after the starting values are in place, so that building a control raises no
    // Change or Click.
    wire(*control);

    // Hidden explicitly, because Qt would otherwise show the widget together with its window.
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
    // -1 means that the control is on no tab page; it stays so for a control on the form or in a
    // frame.
    tab = -1;
    if (def.container.isEmpty()) return form.window();
    Control *holder = form.control(def.container);
    // A wrong container name costs only the placement: the control is still created, with the
    // window as parent and no container.
    if (!holder) {
        qWarning("forms: container %s of %s is not on form %s; placed on the form", qPrintable(def.container),
                 qPrintable(def.name), qPrintable(form.name()));
        return form.window();
    }
    container = holder;
    if (holder->d->tabs) {
        // Limits the page number to the pages there are: with three pages, 5 becomes 2 and -1
        // becomes 0.
        tab = qBound(0, def.tab, holder->d->tabs->count() - 1);
        return holder->d->tabs->page(tab);
    }
    if (holder->d->frame) return holder->d->frame;
    return holder->widget();
}

// Makes the widget for the row's kind and stores it twice: in the member typed for that kind, and
// in d.widget for code that treats all controls alike. wire() decides by the typed members what to
// connect, so a new kind needs its own member there to raise events.
void FormBuilder::createWidget(Control &control, QWidget *parent)
{
    Control::Impl &d = *control.d;
    const ControlDef &def = d.def;
    auto *window = qobject_cast<DialogWindow *>(control.form()->window());
    MouseFilter *watcher = mouseWatcher(control.form()->d->mouseWatcher, control.form()->window());
    auto watchMouse = [watcher](Control &c, QWidget *widget) {
        // Without tracking, Qt sends moves only while a button is held down.
        widget->setMouseTracking(true);
        watcher->watch(c, widget);
    };
    switch (def.kind) {
    case Kind::TextBox:
        if (def.flags & MultiLine) {
            auto *multi = new TextBoxMulti(parent);
            multi->setUserLimit(def.maxLength);
            d.multi = multi;
            // Tab moves on to the next control instead of typing a tab character.
            d.multi->setTabChangesFocus(true);
            d.widget = d.multi;
            // Qt delivers the mouse events of a scrolling widget to its viewport, so that is what
            // gets watched, here and for lists and grids.
            watchMouse(control, d.multi->viewport());
        } else {
            auto *line = new TextBoxLine(parent);
            line->setUserLimit(def.maxLength);
            d.line = line;
            if (def.flags & RightAlign) d.line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            d.widget = d.line;
            watchMouse(control, d.line);
        }
        break;
    case Kind::Label:
        d.label = (def.flags & Border) ? new ValueLabelWidget(parent) : new QLabel(parent);
        // Captions and values are shown literally, even when they contain something that looks
        // like markup.
        d.label->setTextFormat(Qt::PlainText);
        d.label->setWordWrap(true);
        d.label->setAlignment(((def.flags & RightAlign) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        d.label->setText(def.caption);
        d.widget = d.label;
        watchMouse(control, d.label);
        break;
    case Kind::ComboBox:
        // The box's own model at first: giving every box a model of its own costs as much as a hundred
        // entries do. A long lookup list changes it to plain texts (Control::addItems).
        d.combo = new ComboBoxWidget(parent);
        d.combo->setEditable(!(def.flags & DropDownList));
        // Enter in the edit field must not add the typed text to the list.
        d.combo->setInsertPolicy(QComboBox::NoInsert);
        d.combo->setMaxVisibleItems(8);
        // Only an editable box has an edit field; a DropDownList box skips this. Qt's own
        // completer is removed, as it would finish the user's text from the list.
        if (d.combo->lineEdit()) {
            d.combo->setCompleter(nullptr);
            // Qt's default limit of 32767 would cut a long value set by code.
            d.combo->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
            watchMouse(control, d.combo->lineEdit());
        }
        d.widget = d.combo;
        watchMouse(control, d.combo);
        break;
    case Kind::ListBox:
        d.list = new ListBoxWidget(parent);
        d.list->setColumns(def.columns);
        d.widget = d.list;
        watchMouse(control, d.list->viewport());
        break;
    case Kind::CommandButton:
        d.button = new QPushButton(def.caption, parent);
        // In a Qt dialog, buttons are auto-default, and one with the focus would take over Enter.
        // This leaves Enter to the button flagged as default.
        d.button->setAutoDefault(false);
        if (window && (def.flags & DefaultButton)) {
            d.button->setDefault(true);
            window->defaultButton = d.button;
        }
        if (window && (def.flags & CancelButton)) window->cancelButton = d.button;
        d.widget = d.button;
        watchMouse(control, d.button);
        break;
    case Kind::Frame:
        d.frame = new FrameWidget(def.caption, parent);
        d.widget = d.frame;
        watchMouse(control, d.frame);
        break;
    case Kind::Line: {
        auto *line = new QFrame(parent);
        // The longer side gives the direction: 15 wide and 300 high is a vertical line. Equal
        // sides give a horizontal one.
        line->setFrameShape(def.height > def.width ? QFrame::VLine : QFrame::HLine);
        // A line has no typed member and is not watched, so it raises no events of its own.
        line->setFrameShadow(QFrame::Sunken);
        d.widget = line;
        break;
    }
    case Kind::TabControl:
        // The caption holds the tab titles: "General|Notes" makes two. An empty caption still
        // splits into one empty title, so the list is never empty.
        d.tabs = new TabControlWidget(def.caption.split(QLatin1Char('|')), parent);
        d.widget = d.tabs;
        watchMouse(control, d.tabs);
        watchMouse(control, d.tabs->bar());
        // A click on an empty part of a page arrives at the page, not at the tab control around
        // it.
        for (int i = 0; i < d.tabs->count(); ++i) watchMouse(control, d.tabs->page(i));
        break;
    case Kind::DocGrid:
        d.docGrid = new DocGridWidget(0, 0, parent);
        d.docGrid->verticalHeader()->hide();
        d.docGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
        d.docGrid->setSelectionMode(QAbstractItemView::SingleSelection);
        d.docGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        d.docGrid->setWordWrap(false);
        d.docGrid->horizontalHeader()->setHighlightSections(false);
        d.docGrid->verticalHeader()->setDefaultSectionSize(d.docGrid->fontMetrics().height() + 4);
        d.widget = d.docGrid;
        watchMouse(control, d.docGrid->viewport());
        // The heading has a viewport of its own, whose mouse events do not pass through that of
        // the cells.
        watchMouse(control, d.docGrid->horizontalHeader()->viewport());
        break;
    case Kind::DataGrid:
        d.dataGrid = new DataGridWidget(parent);
        d.proxy = new GridHeaderProxy(d.dataGrid);
        // setModel gives the grid a new selection model, and wire() connects Click to the one
        // present then. The proxy therefore has to be set here and stay; data must be exchanged
        // behind it, not by another setModel.
        d.dataGrid->setModel(d.proxy);
        // setItemDelegate does not take ownership, so the grid is made the parent and deletes the
        // delegate.
        d.writes = new GridWriteDelegate(d.dataGrid);
        d.dataGrid->setItemDelegate(d.writes);
        d.dataGrid->setSelectionMode(QAbstractItemView::SingleSelection);
        d.dataGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
        d.dataGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        d.dataGrid->verticalHeader()->setDefaultSectionSize(d.dataGrid->fontMetrics().height() + 4);
        d.dataGrid->verticalHeader()->setMinimumWidth(12);
        d.dataGrid->setWordWrap(false);
        d.widget = d.dataGrid;
        watchMouse(control, d.dataGrid->viewport());
        break;
    case Kind::StatusBar: {
        d.status = new QStatusBar(parent);
        d.status->setSizeGripEnabled(false);
        auto *panel = new QLabel(d.status);
        // The stretch of 1 lets the panel fill the width of the bar.
        d.status->addWidget(panel, 1);
        d.panels.append(panel);
        d.widget = d.status;
        watchMouse(control, d.status);
        break;
    }
    }
}

void FormBuilder::wire(Control &control)
{
    Control::Impl &d = *control.d;
    // A handler may unload the form and delete the control, so the lambdas hold a guarded pointer
    // instead of a plain one.
    QPointer<Control> c(&control);
    auto fire = [c](Event event) {
        if (c) FormBuilder::fire(c, event);
    };
    if (d.line) {
        // textChanged comes for changes made by code as well as by typing; quietChange is what
        // holds the event back.
        QObject::connect(d.line, &QLineEdit::textChanged, &control, [c, fire] {
            if (!c->d->quietChange) fire(Event::Change);
        });
    }
    if (d.multi) {
        QObject::connect(d.multi, &QPlainTextEdit::textChanged, &control, [c, fire] {
            // A change outside settingText did not come from code, so the mark is dropped. This
            // stands before the quiet test, so the mark is right even when no event is raised.
            if (!c->d->settingText) c->d->textFromCode = false;
            if (!c->d->quietChange) fire(Event::Change);
        });
    }
    if (d.combo) {
        QObject::connect(d.combo, &QComboBox::currentIndexChanged, &control, [c, fire](int index) {
            // Index -1, which Qt sends when the list is emptied or the selection is removed, is
            // not a Click.
            if (!c->d->quietClick && index >= 0) fire(Event::Click);
        });
        // Picking an entry in an editable box changes both index and text, so it can raise Click
        // and Change; a DropDownList box raises only Click.
        if (d.combo->isEditable()) {
            QObject::connect(d.combo, &QComboBox::editTextChanged, &control, [c, fire] {
                if (!c->d->quietChange) fire(Event::Change);
            });
        }
    }
    if (d.list) {
        // Fires for the arrow keys and for code as well as for the mouse; row -1 means no
        // selection and is passed over.
        QObject::connect(d.list, &QListWidget::currentRowChanged, &control, [c, fire](int row) {
            if (!c->d->quietClick && row >= 0) fire(Event::Click);
        });
        // A click on the current row is a Click too: it reloads that entry's values.
        QObject::connect(d.list, &ListBoxWidget::currentRowPressed, &control, [c, fire] {
            if (!c->d->quietClick) fire(Event::Click);
        });
        QObject::connect(d.list, &QListWidget::itemDoubleClicked, &control, [fire] { fire(Event::DblClick); });
    }
    if (d.button) QObject::connect(d.button, &QPushButton::clicked, &control, [fire] { fire(Event::Click); });
    if (d.tabs) {
        QObject::connect(d.tabs, &TabControlWidget::currentChanged, &control, [c] {
            // Goes to the form instead of firing an event here, since changing the page concerns
            // the form's other controls too.
            if (c) c->form()->d->tabChanged(c);
        });
    }
    if (d.docGrid) {
        QObject::connect(d.docGrid, &QTableWidget::cellDoubleClicked, &control, [fire] { fire(Event::DblClick); });
    }
    if (d.dataGrid) {
        // A refused write is the grid's Error, raised once the editor has closed.
        d.writes->onWriteFailed = [c](const QString &message) {
            // The zero timer waits for the event loop, and is dropped if the control is deleted
            // first. The message travels with the call and is stored just before Error fires, so
            // two refused writes in a row each report their own text.
            QTimer::singleShot(0, c, [c, message] {
                if (!c) return;
                c->d->errorText = message;
                FormBuilder::fire(c, Event::Error);
            });
        };
        // A cell becoming current is the grid's Click.
        QObject::connect(d.dataGrid->selectionModel(), &QItemSelectionModel::currentChanged, &control,
                         [c, fire](const QModelIndex &current) {
                             // The current cell becomes invalid when the model is reset or
                             // emptied, and that is not a Click.
                             if (current.isValid() && !c->d->quietClick) fire(Event::Click);
                         });
        QObject::connect(d.dataGrid, &QTableView::doubleClicked, &control, [fire] { fire(Event::DblClick); });
        // A reset makes the header build its sections anew, so the column settings must be applied
        // again. The view connected to the model earlier, in setModel, and has handled the reset
        // by the time this runs.
        QObject::connect(d.proxy, &QAbstractItemModel::modelReset, &control, [c] {
            if (c) c->d->applyDataGridColumns();
        });
        QObject::connect(d.proxy, &QAbstractItemModel::columnsInserted, &control, [c] {
            if (c) c->d->applyDataGridColumns();
        });
    }
}

} // namespace forms
