// Loading, showing and unloading a form; handlers by control name; the modal stack.
#include "forms/form.h"

#include "automation/error.h"
#include "forms/activation.h"
#include "forms/controlimpl.h"
#include "forms/formimpl.h"
#include "forms/keyboard.h"
#include "forms/platform.h"
#include "forms/tablecells.h"
#include "forms/units.h"
#include "forms/widgets.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <exception>

namespace forms {

namespace {

// The forms now shown modally, in the order they were entered; the last one is what activeModal()
// returns. The stack does not own them: showModal() takes a form off when its loop ends, and the
// destructor does so for a form destroyed before that.
QList<Form *> &modalForms()
{
    static QList<Form *> stack;
    return stack;
}

constexpr int ErrControlNotFound = 730;

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7f) return false;
    return true;
}

// For ASCII names, equal keys are exactly the names that compare equal without regard to case.
QString asciiUpper(QStringView name)
{
    // The buffer starts uninitialised and is filled completely, one character out for each one in.
    // Only a to z change, so "cmdOk" and "CMDOK" share the key "CMDOK".
    QString key(name.size(), Qt::Uninitialized);
    QChar *out = key.data();
    for (QChar c : name) {
        const char16_t u = c.unicode();
        *out++ = QChar(u >= 'a' && u <= 'z' ? char16_t(u - ('a' - 'A')) : u);
    }
    return key;
}

} // namespace

// Runs code called from signals and timers, where an exception must not travel through Qt's event
// loop. The error ends in a message box and the caller goes on. Exceptions of other types than the
// two caught here still pass through.
void runGuarded(const std::function<void()> &step)
{
    try {
        step();
    } catch (const automation::AutomationError &error) {
        MsgBox(QStringLiteral("Run-time error '%1':\n\n%2").arg(error.number()).arg(error.description()), vbCritical);
    } catch (const std::exception &error) {
        MsgBox(QStringLiteral("Run-time error:\n\n%1").arg(QString::fromLocal8Bit(error.what())), vbCritical);
    }
}

// ---- Impl

bool Form::Impl::isSurfaceName(const QString &handlerName) const
{
    // A form's own events can be registered under an empty name, under "Form" or under the form's
    // name, in any case.
    return handlerName.isEmpty() || handlerName.compare(QLatin1String("Form"), Qt::CaseInsensitive) == 0
           || handlerName.compare(name, Qt::CaseInsensitive) == 0;
}

void Form::Impl::dispatch(Control *control, Event event)
{
    QPointer<Control> guard(control);
    // The copy also means that a handler added during this round first runs at the next event.
    const QList<HandlerEntry> entries = handlers; // a handler may add handlers
    for (const HandlerEntry &entry : entries) {
        // A handler that unloaded the form destroyed the control: nothing of it may be read after.
        if (!guard) return;
        if (entry.event != event || entry.name.compare(guard->name(), Qt::CaseInsensitive) != 0) continue;
        // Each handler is guarded by itself, so an error in one is shown and the following ones
        // still run.
        runGuarded([&] { entry.handler(*guard); });
    }
}

// Surface events have no control to hand over, so only handlers registered without a Control
// parameter, which have plain set, can run here.
void Form::Impl::dispatchSurface(Event event)
{
    const QList<HandlerEntry> entries = handlers;
    QPointer<Form> guard(q);
    for (const HandlerEntry &entry : entries) {
        if (entry.event != event || !entry.plain || !isSurfaceName(entry.name)) continue;
        if (!guard) return;
        runGuarded(entry.plain);
    }
}

void Form::Impl::tabChanged(Control *control)
{
    QPointer<Control> guard(control);
    // The form's own tabChanged() comes before the Click handlers, and an error in it does not
    // keep them from running. It may unload the form, hence the guard before the Click.
    runGuarded([&] { q->tabChanged(*control); });
    if (guard) Control::Impl::fire(guard, Event::Click);
}

void Form::Impl::firstPaint()
{
    // The flag is set when the window is shown and cleared by the first paint after it, so
    // Form_Paint() runs once for each showing and not for every repaint.
    if (!paintPending) return;
    paintPending = false;
    // Deferred: the handler may move the focus or switch tabs, which must not happen inside a paint.
    QPointer<Form> guard(q);
    QTimer::singleShot(0, q, [guard] {
        // By the time the timer runs the form may have been destroyed, unloaded or hidden again;
        // then the paint handler is left out.
        if (guard && guard->d->window && guard->d->window->isVisible()) runGuarded([&] { guard->Form_Paint(); });
    });
}

void Form::Impl::arrangeKeyboard()
{
    // Done on what the window shows now: the captions are translated by then, run-time controls added.
    keyboard.arrange(*q);
}

void Form::Impl::closeBox()
{
    // unload() passes on what Form_Unload() threw. The close box has no caller to receive it, so
    // it is shown instead.
    runGuarded([this] { q->unload(); });
}

void Form::Impl::hidden()
{
    // The loop is set only while showModal() waits in it; quitting it lets that call return.
    if (loop) loop->quit();
}

void Form::Impl::applyWindowGeometry()
{
    // Without a window the numbers just stay stored, and load() applies them.
    if (!window) return;
    window->setFixedSize(twipsToPixels(width), twipsToPixels(height));
    window->move(twipsToPixels(left), twipsToPixels(top));
}

// Finds the controls of a name in the order they were created, or returns null; a list it returns
// is never empty. The pointer leads into the index or into scanned, and a later lookup may change
// either, so callers use it at once or copy the list.
const QList<Control *> *Form::Impl::controlsNamed(const QString &wanted)
{
    if (names.indexed > controls.size()) dropNameIndex();
    // Only controls added since the last lookup are indexed, so a series of lookups and additions
    // does not rebuild the index.
    for (; names.indexed < controls.size(); ++names.indexed) {
        Control *control = controls.at(names.indexed);
        const QString controlName = control->name();
        // A single name outside ASCII sends all lookups of this form to the scan below, since such
        // a control could match in ways its key does not show.
        if (!isAscii(controlName)) names.plainNames = false;
        names.byName[asciiUpper(controlName)].append(control);
    }
    if (names.plainNames && isAscii(wanted)) {
        const auto find = [this](const QString &key) -> const QList<Control *> * {
            const auto it = names.byName.constFind(key);
            return it == names.byName.constEnd() ? nullptr : &*it;
        };
        // The key of a short name is built on the stack; the lookup allocates nothing.
        constexpr qsizetype Short = 64;
        if (wanted.size() > Short) return find(asciiUpper(wanted));
        char16_t buffer[Short];
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            const char16_t u = wanted.at(i).unicode();
            buffer[i] = u >= 'a' && u <= 'z' ? char16_t(u - ('a' - 'A')) : u;
        }
        // fromRawData() does not copy: the key points into buffer and may be used only for this
        // lookup, never stored.
        return find(QString::fromRawData(reinterpret_cast<const QChar *>(buffer), wanted.size()));
    }
    // Other names fold in ways an ASCII key cannot tell: compare each one as the toolkit does.
    scanned.clear();
    for (Control *control : std::as_const(controls))
        if (control->name().compare(wanted, Qt::CaseInsensitive) == 0) scanned.append(control);
    return scanned.isEmpty() ? nullptr : &scanned;
}

// Must be called whenever controls leave the list. The index holds bare pointers, and
// controlsNamed() notices a removal by itself only when the list has become shorter than the part
// already indexed.
void Form::Impl::dropNameIndex() { names = NameIndex(); }

const QPalette *Form::Impl::derivedPalette(qint64 base, int role, QRgb colour) const
{
    // All three values must match. The result points into the list and holds only until
    // keepDerivedPalette() next changes it.
    for (const DerivedPalette &p : palettes)
        if (p.base == base && p.role == role && p.colour == colour) return &p.palette;
    return nullptr;
}

void Form::Impl::keepDerivedPalette(qint64 base, int role, QRgb colour, const QPalette &palette)
{
    // A few back colours per window; palettes of windows gone stop being asked for.
    constexpr qsizetype Kept = 16;
    // The entry added first goes first, however recently it was used: with 16 kept, the 17th
    // pushes out the oldest.
    if (palettes.size() >= Kept) palettes.removeFirst();
    palettes.append({base, role, colour, palette});
}

// ---- Form

Form::Form(QString name, FormDef def, ControlTable table) : d(new Impl)
{
    d->q = this;
    d->name = std::move(name);
    d->def = std::move(def);
    d->table = std::move(table);
    // Place, size and caption are copied because code may change them while the definition stays
    // as given. The window and the controls come only with load().
    d->width = d->def.width;
    d->height = d->def.height;
    d->caption = d->def.caption;
    setObjectName(d->name);
}

Form::~Form()
{
    // removeAll() gives the number removed, so the change is announced only if the form really was
    // on the stack.
    if (modalForms().removeAll(this)) emit modalStackChanges().changed();
    qDeleteAll(d->controls);
    d->controls.clear();
    d->dropNameIndex();
    if (d->window) {
        // Deleting a shown window hides it: this form must not hear of that any more.
        QObject::disconnect(d->window, nullptr, this, nullptr);
        delete d->window.data();
    }
}

QString Form::name() const { return d->name; }
const FormDef &Form::definition() const { return d->def; }
const ControlTable &Form::table() const { return d->table; }
// The window itself is the mark of a loaded form. It is set early in load(), so the form already
// counts as loaded inside Form_Load().
bool Form::isLoaded() const { return d->window; }

void Form::load()
{
    if (d->window) return;
    auto *window = new DialogWindow;
    // Set before any control is created or handler runs: a call that leads back to load() then
    // returns at once instead of building a second window.
    d->window = window;
    window->setObjectName(d->name);
    window->setFont(dialogFont());
    window->setWindowTitle(d->caption);
    QPointer<Form> self(this);
    connect(window, &DialogWindow::shown, this, [this] { d->paintPending = true; });
    connect(window, &DialogWindow::painted, this, [this] { d->firstPaint(); });
    connect(window, &DialogWindow::hidden, this, [this] { d->hidden(); });
    connect(window, &DialogWindow::closeBoxPressed, this, [this] { d->closeBox(); });
    connect(window, &DialogWindow::surfaceMouseMoved, this, [this] { d->dispatchSurface(Event::MouseMove); });
    connect(window, &DialogWindow::surfaceClicked, this, [this] { d->dispatchSurface(Event::Click); });
    connect(window, &DialogWindow::surfaceDoubleClicked, this, [this] { d->dispatchSurface(Event::DblClick); });

    if (!d->placed) {
        // Until code places it, a form opens centred over the form that is modal when it loads (the
        // dialog that asked for it), otherwise on the screen.
        const Form *owner = activeModal();
        if (owner && owner != this && owner->isVisible()) {
            // For an owner at 3000 with width 9000 and a form of width 5000 this gives 3000 + 4000
            // / 2 = 5000, which leaves 2000 on either side.
            d->left = owner->left() + (owner->width() - d->width) / 2;
            d->top = owner->top() + (owner->height() - d->height) / 2;
        } else {
            d->left = (screenWidthTwips() - d->width) / 2;
            d->top = (screenHeightTwips() - d->height) / 2;
        }
    }
    d->applyWindowGeometry();

    for (const ControlDef &def : std::as_const(d->table)) FormBuilder::create(*this, def);
    // The controls are new at each load, so the kept settings are applied again. This comes once
    // all rows of the table are created and before Form_Load(), which therefore sees the settings
    // and can override them.
    for (const Impl::KeptSetting &setting : std::as_const(d->settings)) d->applySetting(setting);

    try {
        Form_Load();
    } catch (...) {
        // A load that fails leaves no window behind; no unload handler runs for a form that never loaded.
        if (self) d->discardWindow();
        throw;
    }
    // Form_Load() may have unloaded or even destroyed the form; then it is not announced as
    // loaded.
    if (self && d->window) emit loaded(this);
}

void Form::Impl::discardWindow()
{
    // The form's list and index are emptied before the controls are deleted, so a lookup made
    // during the deletion cannot return a control that is half gone.
    const QList<Control *> doomed = controls;
    controls.clear();
    dropNameIndex();
    qDeleteAll(doomed);

    if (DialogWindow *w = window) {
        // Cleared before hide(), so code that hears of the hiding already finds the form not
        // loaded. The signals are cut only after hide(), which lets hidden() still end a modal
        // loop.
        window = nullptr;
        w->hide();
        QObject::disconnect(w, nullptr, q, nullptr);
        // The window may be inside one of its own event handlers (the close box, a button's click).
        w->deleteLater();
    }
    paintPending = false;
    if (loop) loop->quit();
}

void Form::unload()
{
    // The flag makes a second unload() from within Form_Unload() or from a receiver of unloaded()
    // do nothing.
    if (!d->window || d->unloading) return;
    d->unloading = true;
    std::exception_ptr failure;
    try {
        Form_Unload();
    } catch (...) {
        // The unloading is never refused; the error still reaches the caller once the window is gone.
        failure = std::current_exception();
    }
    // Sent while the window and the controls still exist, so receivers can read them.
    emit unloaded(this);
    d->discardWindow();
    d->unloading = false;
    if (failure) std::rethrow_exception(failure);
}

void Form::showModal()
{
    load();
    if (!d->window) return; // the load handler unloaded it
    if (isModal()) throw automation::AutomationError(400, QStringLiteral("Form already displayed; can't show modally"));
    QPointer<Form> self(this);
    QEventLoop loop;
    d->loop = &loop;
    modalForms().append(this);
    emit modalStackChanges().changed();
    d->window->setWindowModality(Qt::ApplicationModal);
    d->arrangeKeyboard();
    d->window->show();
    d->window->activateWindow();
    keepActiveWhileModal(d->window);
    QTimer::singleShot(0, this, [this, &loop] {
        if (d->loop == &loop && d->window && d->window->isVisible()) emit modalShown(this);
    });
    if (d->window && d->window->isVisible()) loop.exec(QEventLoop::DialogExec);
    if (!self) return;
    d->loop = nullptr;
    modalForms().removeAll(this);
    emit modalStackChanges().changed();
    if (d->window) d->window->setWindowModality(Qt::NonModal);
}

void Form::show()
{
    load();
    if (!d->window) return;
    d->arrangeKeyboard();
    d->window->show();
    d->window->activateWindow();
}

void Form::hide()
{
    if (d->window) d->window->hide();
    if (d->loop) d->loop->quit();
}

bool Form::isVisible() const { return d->window && d->window->isVisible(); }
bool Form::isModal() const { return modalForms().contains(const_cast<Form *>(this)); }

int Form::left() const { return d->left; }
int Form::top() const { return d->top; }
int Form::width() const { return d->width; }
int Form::height() const { return d->height; }

void Form::move(int left, int top)
{
    d->left = left;
    d->top = top;
    // From now on load() keeps this place instead of centring the form.
    d->placed = true;
    d->applyWindowGeometry();
}

void Form::move(int left, int top, int width, int height)
{
    // Checked before anything is stored, so a refused call leaves the old size and place.
    if (width < 0 || height < 0) throw automation::AutomationError(380, QStringLiteral("Invalid property value"));
    d->width = width;
    d->height = height;
    move(left, top);
}

QString Form::caption() const { return d->caption; }

void Form::setCaption(const QString &caption)
{
    // Kept in the form too, so a caption set before loading, or before an unload, appears on the
    // next window.
    d->caption = caption;
    if (d->window) d->window->setWindowTitle(caption);
}

QList<Control *> Form::controls() const { return d->controls; }

Control *Form::control(const QString &name) const
{
    const QList<Control *> *named = d->controlsNamed(name);
    return named ? named->first() : nullptr;
}

QList<Control *> Form::controls(const QString &name) const
{
    const QList<Control *> *named = d->controlsNamed(name);
    // A copy, so the caller's list stays as it is when the index changes.
    return named ? *named : QList<Control *>();
}

Control *Form::control(const QString &name, int index) const
{
    if (const QList<Control *> *named = d->controlsNamed(name))
        for (Control *control : *named)
            if (control->index() == index) return control;
    return nullptr;
}

static automation::AutomationError notFound(const Form &form, const QString &what)
{
    QStringList names;
    // Members of a control array are listed with their index, such as "txtRow(2)", others by the
    // bare name.
    for (Control *control : form.controls())
        names << (control->index() >= 0 ? QStringLiteral("%1(%2)").arg(control->name()).arg(control->index())
                                        : control->name());
    // The three texts go in with one arg() call, so a "%2" inside a control name is not taken for
    // a place to fill.
    return automation::AutomationError(ErrControlNotFound,
                                       QStringLiteral("Control '%1' not found on %2; its controls are: %3")
                                           .arg(what, form.name(),
                                                names.isEmpty() ? QStringLiteral("(none, the form is not loaded)")
                                                                : names.join(QStringLiteral(", "))));
}

Control &Form::at(const QString &name) const
{
    if (Control *found = control(name)) return *found;
    throw notFound(*this, name);
}

Control &Form::at(const QString &name, int index) const
{
    if (Control *found = control(name, index)) return *found;
    throw notFound(*this, QStringLiteral("%1(%2)").arg(name).arg(index));
}

Control *Form::addControl(const ControlDef &def)
{
    load();
    if (!d->window) throw automation::AutomationError::invalidCall();
    Control *added = FormBuilder::create(*this, def);
    for (const Impl::KeptSetting &setting : std::as_const(d->settings))
        if (setting.name.compare(def.name, Qt::CaseInsensitive) == 0) setting.apply(*added);
    if (d->window->isVisible()) d->arrangeKeyboard();
    return added;
}

Control *Form::activeControl() const
{
    if (!d->window) return nullptr;
    QWidget *focus = d->window->focusWidget();
    // The focus may sit in an inner widget, such as the editor of a grid cell, so the search
    // climbs from there to the nearest widget that belongs to a control.
    for (QWidget *w = focus; w && w != d->window; w = w->parentWidget()) {
        if (!d->window->isControlWidget(w)) continue;
        for (Control *control : d->controls)
            if (control->widget() == w) return control;
    }
    return nullptr;
}

void Form::Impl::applySetting(const KeptSetting &setting)
{
    // All controls of the name are meant, so a setting reaches each member of a control array.
    for (Control *control : std::as_const(controls))
        if (control->name().compare(setting.name, Qt::CaseInsensitive) == 0) setting.apply(*control);
}

void Form::keepSetting(const QString &controlName, const QString &key, std::function<void(Control &)> setting)
{
    // The table is asked first, so a setting can be kept before the form is loaded. control() adds
    // those created later through addControl().
    const bool known = std::any_of(d->table.cbegin(), d->table.cend(), [&](const ControlDef &def) {
        return def.name.compare(controlName, Qt::CaseInsensitive) == 0;
    });
    if (!known && !control(controlName)) throw notFound(*this, controlName);
    Impl::KeptSetting kept{controlName, key, std::move(setting)};
    auto same = [&](const Impl::KeptSetting &s) {
        return s.key == key && s.name.compare(controlName, Qt::CaseInsensitive) == 0;
    };
    // One setting is kept for each control name and key. A new one replaces the old and moves to
    // the end, so it is applied after the others.
    d->settings.erase(std::remove_if(d->settings.begin(), d->settings.end(), same), d->settings.end());
    d->settings.append(kept);
    if (d->window) d->applySetting(kept);
}

QDialog *Form::window() const { return d->window; }

// The address of the window object serves as the number; it is not a native window handle. It is 0
// while the form is not loaded.
quintptr Form::hWnd() const { return d->window ? reinterpret_cast<quintptr>(d->window.data()) : 0; }

void Form::on(const QString &controlName, Event event, Handler handler)
{
    // Handlers belong to the form and go by name, so they can be registered before the controls
    // exist and outlast an unload. Several for the same event run in the order they were added.
    d->handlers.append({controlName, event, std::move(handler), {}});
}

void Form::on(const QString &controlName, Event event, std::function<void()> handler)
{
    auto plain = handler;
    // Stored in two shapes: dispatch() calls the wrapper, which ignores the control, and
    // dispatchSurface() calls the plain one.
    d->handlers.append({controlName, event, [handler](Control &) { handler(); }, std::move(plain)});
}

Form *Form::activeModal() { return modalForms().isEmpty() ? nullptr : modalForms().last(); }
QList<Form *> Form::modalStack() { return modalForms(); }

ModalStackNotifier &Form::modalStackChanges()
{
    static ModalStackNotifier notifier;
    return notifier;
}

} // namespace forms
