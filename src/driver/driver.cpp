/*
 * Plays a JSON script of steps against the modal forms of a running host. start parses the whole
 * script, installs a scripted answerer and hooks into form and window changes; from then on timer
 * turns call tick, which looks at the phase and the top modal form and handles at most one step. A
 * step can block in a nested modal loop, so the next turn is scheduled before the step runs, and
 * turns may nest while sharing next_ and results_. Phases go from Armed through Running to
 * Leftovers, or to Closing after an error; finish ends them and restores the previous answerer.
 */
#include "driver/driver.h"

#include "automation/error.h"
#include "driver/jsonerror.h"
#include "driver/snapshot.h"
#include "forms/answerer.h"
#include "forms/control.h"
#include "forms/form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <limits>

using forms::Control;
using forms::Form;
using forms::Kind;

namespace driver {

namespace {

// A step that cannot be done as written; its text goes into the transcript.
struct StepError {
    QString text;
};

struct KeyName {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
// Enter is the main Return key, not the keypad one, and Shift+Tab is sent as Backtab with Shift,
// the pair Qt delivers for it. keyList prints the names in this order.
const KeyName keyNames[] = {
    {"Enter", Qt::Key_Return, Qt::NoModifier}, {"Esc", Qt::Key_Escape, Qt::NoModifier},
    {"Tab", Qt::Key_Tab, Qt::NoModifier},      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"F2", Qt::Key_F2, Qt::NoModifier},        {"Space", Qt::Key_Space, Qt::NoModifier},
    {"Up", Qt::Key_Up, Qt::NoModifier},        {"Down", Qt::Key_Down, Qt::NoModifier},
};

// Case does not matter, so "esc" finds Esc. The pointer leads into the static table and stays
// good; null means an unknown name.
const KeyName *findKey(const QString &name)
{
    for (const auto &k : keyNames)
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

QString keyList()
{
    QStringList names;
    for (const auto &k : keyNames) names << QLatin1String(k.name);
    return names.join(QStringLiteral(", "));
}

bool isCount(const QJsonValue &v)
{
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    // The upper bound lies below the largest int, so toInt on an accepted value is exact: 0 and
    // 1e9 pass, while -1, 2.5 and 2e9 are refused.
    return d >= 0 && d <= 1e9 && std::floor(d) == d;
}

using Step = Session::Step;
using Action = Session::Step::Action;

// The key both selects the action and carries its main argument, as in {"click": "OK"}. A new
// action needs a row in the table below, a case in parseStep and a case in perform.
struct ActionKey {
    const char *key;
    Action action;
    QSet<QString> extras;   // the other keys the step may have
};
const QList<ActionKey> &actionKeys()
{
    static const QList<ActionKey> keys = {
        {"type", Action::Type, {"text", "index"}},
        {"click", Action::Click, {"index"}},
        {"choose", Action::Choose, {"row", "index"}},
        {"doubleClick", Action::DoubleClick, {"row", "index"}},
        {"tab", Action::Tab, {"control"}},
        {"key", Action::Key, {}},
        {"close", Action::Close, {}},
        {"snapshot", Action::Snapshot, {}},
        {"answer", Action::Answer, {}},
        {"prompt", Action::Prompt, {}},
        {"wait", Action::Wait, {}},
    };
    return keys;
}

// The step's error text, or "" when it is well formed.
QString parseStep(const QJsonValue &value, Step &step)
{
    if (!value.isObject()) return QStringLiteral("a step must be a JSON object");
    const QJsonObject o = value.toObject();
    const ActionKey *found = nullptr;
    for (const auto &a : actionKeys()) {
        if (!o.contains(QLatin1String(a.key))) continue;
        // The scan goes on after the first hit so that {"click": "OK", "key": "Esc"} is refused
        // instead of one of the two being dropped.
        if (found)
            return QStringLiteral("a step does one thing; \"%1\" and \"%2\" are both given")
                .arg(QLatin1String(found->key), QLatin1String(a.key));
        found = &a;
    }
    if (!found) {
        QStringList names;
        for (const auto &a : actionKeys()) names << QLatin1String(a.key);
        return QStringLiteral("no action; a step has one of: %1").arg(names.join(QStringLiteral(", ")));
    }
    const QString key = QLatin1String(found->key);
    // Unknown keys are refused, so a misspelt "indx" is reported and does not leave the step
    // acting on a different control.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key() != key && !found->extras.contains(it.key()))
            return QStringLiteral("\"%1\" does not belong in a \"%2\" step").arg(it.key(), key);

    step.action = found->action;
    const QJsonValue v = o.value(key);
    if (o.contains(QStringLiteral("index"))) {
        if (!isCount(o.value(QStringLiteral("index")))) return QStringLiteral("\"index\" must be a whole number, 0 or more");
        step.index = o.value(QStringLiteral("index")).toInt();
    }
    if (o.contains(QStringLiteral("row"))) {
        if (!isCount(o.value(QStringLiteral("row")))) return QStringLiteral("\"row\" must be a whole number, 0 or more");
        step.row = o.value(QStringLiteral("row")).toInt();
    }

    switch (step.action) {
    case Action::Type:
        if (!o.value(QStringLiteral("text")).isString()) return QStringLiteral("a \"type\" step needs a \"text\" string");
        step.text = o.value(QStringLiteral("text")).toString();
        // A "type" step names its control under the same rules as the three actions below.
        [[fallthrough]];
    case Action::Click:
    case Action::Choose:
    case Action::DoubleClick:
        if (!v.isString() || v.toString().isEmpty())
            return QStringLiteral("\"%1\" must name a control").arg(key);
        step.control = v.toString();
        if (step.action == Action::Choose && step.row < 0) return QStringLiteral("a \"choose\" step needs a \"row\"");
        return QString();
    case Action::Tab:
        // The JSON type decides: 2 is a position, while "2" is looked up as a caption.
        if (isCount(v)) {
            step.tab = v.toInt();
        } else if (v.isString() && !v.toString().isEmpty()) {
            step.tabCaption = v.toString();
        } else {
            return QStringLiteral("\"tab\" must be a tab's position (0 or more) or its caption");
        }
        if (o.contains(QStringLiteral("control"))) {
            if (!o.value(QStringLiteral("control")).isString()) return QStringLiteral("\"control\" must name a tab control");
            step.control = o.value(QStringLiteral("control")).toString();
        }
        return QString();
    case Action::Key:
        // pressKey dereferences what findKey returns without a test of its own, so an unknown name
        // has to be stopped here.
        if (!v.isString() || !findKey(v.toString()))
            return QStringLiteral("\"key\" must be one of: %1").arg(keyList());
        step.text = v.toString();
        return QString();
    case Action::Close:
        if (v != QJsonValue(true)) return QStringLiteral("\"close\" must be true");
        return QString();
    case Action::Snapshot:
        if (!v.isString() || v.toString().isEmpty()) return QStringLiteral("\"snapshot\" must be a label");
        step.text = v.toString();
        return QString();
    case Action::Answer: {
        static const QStringList answers = {QStringLiteral("OK"), QStringLiteral("Yes"), QStringLiteral("No")};
        // The script's spelling is replaced by the one in the list, so "yes" is queued as "Yes".
        // An empty step.text afterwards means that nothing matched.
        for (const auto &a : answers)
            if (v.isString() && v.toString().compare(a, Qt::CaseInsensitive) == 0) step.text = a;
        if (step.text.isEmpty()) return QStringLiteral("\"answer\" must be \"OK\", \"Yes\" or \"No\"");
        return QString();
    }
    case Action::Prompt:
        if (!v.isObject()) return QStringLiteral("\"prompt\" must be a JSON object, the prompt's answer");
        step.prompt = v.toObject();
        return QString();
    case Action::Wait:
        if (!v.isString() || v.toString().isEmpty()) return QStringLiteral("\"wait\" must be a form's name or caption");
        step.text = v.toString();
        return QString();
    }
    return QString();
}

// These two actions just queue replies for the answerer, so they can run before a form is up and
// are given a null form.
bool needsForm(Action a) { return a != Action::Answer && a != Action::Prompt; }

QString controlLabel(const Control &c)
{
    return c.index() >= 0 ? QStringLiteral("%1(%2)").arg(c.name()).arg(c.index()) : c.name();
}

QString formLabel(const Form &form)
{
    return QStringLiteral("%1 (\"%2\")").arg(form.name(), form.caption());
}

Control &findControl(const Form &form, const QString &name, int index)
{
    Control *c = index < 0 ? form.control(name) : form.control(name, index);
    if (c) return *c;
    QStringList names;
    for (const Control *k : form.controls()) names << controlLabel(*k);
    names.removeDuplicates();
    const QString wanted = index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
    throw StepError{QStringLiteral("no control \"%1\" on %2; its controls are: %3")
                        .arg(wanted, formLabel(form), names.join(QStringLiteral(", ")))};
}

// What a person can reach: shown and not greyed.
void requireUsable(const Control &c)
{
    QWidget *w = c.widget();
    if (!w) throw StepError{controlLabel(c) + QStringLiteral(" has no window")};
    if (!w->isVisible()) throw StepError{controlLabel(c) + QStringLiteral(" is not visible")};
    if (!w->isEnabled()) throw StepError{controlLabel(c) + QStringLiteral(" is disabled")};
}

bool isList(Kind k) { return k == Kind::ListBox || k == Kind::ComboBox; }
bool isGrid(Kind k) { return k == Kind::DocGrid || k == Kind::DataGrid; }

QAbstractItemView *itemView(const Control &c)
{
    if (auto *v = qobject_cast<QAbstractItemView *>(c.widget())) return v;
    return c.widget()->findChild<QAbstractItemView *>();
}

int firstShownColumn(const QAbstractItemView *view)
{
    if (auto *table = qobject_cast<const QTableView *>(view)) {
        // A hidden column has no rectangle to click, so the first shown one is used. A plain list,
        // or a table whose columns are hidden throughout, gets column 0.
        for (int col = 0; col < view->model()->columnCount(); ++col)
            if (!table->isColumnHidden(col)) return col;
    }
    return 0;
}

// Where a row of a list box or grid shows on its viewport; an invalid rect when it cannot be placed.
// For grids, rows count as the control's Row does, the heading rows included.
QRect rowRect(const Control &c, int row, QAbstractItemView **viewOut)
{
    QAbstractItemView *view = c.kind() == Kind::ComboBox ? nullptr : itemView(c);
    *viewOut = view;
    if (!view || !view->model()) return QRect();
    const int offset = isGrid(c.kind()) ? c.rows() - view->model()->rowCount() : 0;
    const QModelIndex index = view->model()->index(row - offset, firstShownColumn(view));
    if (!index.isValid()) return QRect();
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    return rect.isValid() && view->viewport()->rect().contains(rect.center()) ? rect : QRect();
}

// The header that shows a grid's heading row, when row is that row and the header is up.
QHeaderView *headingRowAt(const Control &c, int row)
{
    auto *table = qobject_cast<QTableView *>(c.widget());
    // Equal counts mean that the model's rows are the control's rows, so row 0 is then an ordinary
    // data row.
    if (!table || !table->model() || row != 0 || c.rows() == table->model()->rowCount()) return nullptr;
    QHeaderView *header = table->horizontalHeader();
    return header && header->isVisible() ? header : nullptr;
}

// Rules out rows past the end: with 5 entries, 0 to 4 pass and 5 is refused. A negative row is not
// caught here; parseStep and doubleClickOn deal with a missing row.
void requireRow(const Control &c, int row)
{
    if (isList(c.kind())) {
        if (row >= c.listCount())
            throw StepError{QStringLiteral("%1 has %2 entries; row %3 is not one of them")
                                .arg(controlLabel(c)).arg(c.listCount()).arg(row)};
    } else if (row >= c.rows()) {
        throw StepError{QStringLiteral("%1 has %2 rows; row %3 is not one of them")
                            .arg(controlLabel(c)).arg(c.rows()).arg(row)};
    }
}

int currentRow(const Control &c) { return isList(c.kind()) ? c.listIndex() : c.row(); }

void typeInto(Control &c, const QString &text)
{
    const Kind k = c.kind();
    // A combo box with the DropDownList flag is for choosing among its entries, so it is refused
    // along with the other kinds.
    const bool editable = k == Kind::TextBox || (k == Kind::ComboBox && !(c.definition().flags & forms::DropDownList));
    if (!editable)
        throw StepError{QStringLiteral("%1 is a %2 that takes no typing%3")
                            .arg(controlLabel(c), c.kindName(),
                                 isList(k) ? QStringLiteral("; choose a row instead") : QString())};
    requireUsable(c);
    c.setFocus();
    // As a person types it: a text box's maximum length applies.
    c.typeText(text);
}

void clickOn(Control &c)
{
    const Kind k = c.kind();
    // A click without a position lands in the widget's centre, which on a list or grid would hit
    // whatever row happens to be there.
    if (isList(k) || isGrid(k))
        throw StepError{QStringLiteral("%1 is a %2; choose a row of it instead").arg(controlLabel(c), c.kindName())};
    if (k == Kind::TabControl)
        throw StepError{QStringLiteral("%1 is a tab control; bring a tab to the front instead").arg(controlLabel(c))};
    requireUsable(c);
    // The handler may unload the form, and this control with it: nothing of it is touched afterwards.
    QTest::mouseClick(c.widget(), Qt::LeftButton);
}

void chooseRow(Control &c, int row)
{
    const Kind k = c.kind();
    if (!isList(k) && !isGrid(k))
        throw StepError{QStringLiteral("%1 is a %2, which has no rows to choose").arg(controlLabel(c), c.kindName())};
    requireUsable(c);
    requireRow(c, row);
    QAbstractItemView *view = nullptr;
    if (QHeaderView *header = headingRowAt(c, row)) {
        // The heading row is the grid's header: a click there, and the current row stays as it is.
        const int section = firstShownColumn(itemView(c));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(qMax(0, header->sectionViewportPosition(section)) + 2, header->height() / 2));
        return;
    }
    const QRect rect = rowRect(c, row, &view);
    if (rect.isValid()) {
        const QPointer<Control> alive(&c);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        if (alive && currentRow(c) != row)
            throw StepError{QStringLiteral("clicking row %1 of %2 did not select it").arg(row).arg(controlLabel(c))};
        return;
    }
    // A combo box's entries sit in a popup; picking one there changes the current entry as this does.
    c.setFocus();
    // Reached when no rectangle could be had: for a combo box, or for a row whose centre is out of
    // view even after scrolling.
    if (isList(k)) {
        c.setListIndex(row);
    } else {
        c.setRow(row);
    }
}

void doubleClickOn(Control &c, int row)
{
    const Kind k = c.kind();
    if (k == Kind::TabControl)
        throw StepError{QStringLiteral("%1 is a tab control; bring a tab to the front instead").arg(controlLabel(c))};
    requireUsable(c);
    QWidget *target = c.widget();
    // Stays null for a control without rows, which QTest reads as the centre of the widget.
    QPoint at;
    if (isList(k) || isGrid(k)) {
        if (row < 0) throw StepError{QStringLiteral("double-clicking %1 needs a \"row\"").arg(controlLabel(c))};
        requireRow(c, row);
        QAbstractItemView *view = nullptr;
        const QRect rect = rowRect(c, row, &view);
        if (!rect.isValid())
            throw StepError{QStringLiteral("row %1 of %2 is not on the screen").arg(row).arg(controlLabel(c))};
        target = view->viewport();
        at = rect.center();
    }
    // The order a real double click arrives in.
    const QPointer<QWidget> alive(target);
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
    if (alive) QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
    if (alive) QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
    if (alive) QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
}

Control &tabControlOf(const Form &form, const QString &name)
{
    if (!name.isEmpty()) {
        Control &c = findControl(form, name, -1);
        if (c.kind() != Kind::TabControl)
            throw StepError{QStringLiteral("%1 is a %2, not a tab control").arg(controlLabel(c), c.kindName())};
        return c;
    }
    for (Control *c : form.controls())
        if (c->kind() == Kind::TabControl) return *c;
    throw StepError{QStringLiteral("%1 has no tab control").arg(formLabel(form))};
}

// Works on a copy: "&Main" becomes "Main". Both sides of the comparison go through it, so a script
// may write the mnemonic mark or leave it out.
QString plainCaption(QString caption) { return caption.remove(QLatin1Char('&')); }

void bringTabToFront(const Form &form, const Step &step)
{
    Control &c = tabControlOf(form, step.control);
    requireUsable(c);
    int tab = step.tab;
    QStringList captions;
    for (int i = 0; i < c.tabs(); ++i) captions << c.tabCaption(i);
    if (!step.tabCaption.isEmpty()) {
        for (int i = 0; i < captions.size() && tab < 0; ++i)
            if (plainCaption(captions.at(i)).compare(plainCaption(step.tabCaption), Qt::CaseInsensitive) == 0) tab = i;
        if (tab < 0)
            throw StepError{QStringLiteral("%1 has no tab \"%2\"; its tabs are: %3")
                                .arg(controlLabel(c), step.tabCaption, captions.join(QStringLiteral(", ")))};
    }
    if (tab >= captions.size())
        throw StepError{QStringLiteral("%1 has %2 tabs; tab %3 is not one of them").arg(controlLabel(c)).arg(captions.size()).arg(tab)};
    QTabBar *bar = c.widget()->findChild<QTabBar *>();
    const QRect rect = bar && bar->isVisible() ? bar->tabRect(tab) : QRect();
    if (rect.isValid()) {
        const QPointer<Control> alive(&c);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, rect.center());
        if (alive && c.tab() != tab)
            throw StepError{QStringLiteral("clicking tab %1 of %2 did not bring it to the front").arg(tab).arg(controlLabel(c))};
        return;
    }
    c.setTab(tab);
}

void pressKey(const Form &form, const QString &name)
{
    const KeyName *key = findKey(name);
    QWidget *window = form.window();
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != window) target = window->focusWidget();
    if (!target) target = window;
    QTest::keyClick(target, key->key, key->modifiers);
}

bool formMatches(const Form &form, const QString &wanted)
{
    // A form's name matches in either case, its caption only exactly.
    return form.name().compare(wanted, Qt::CaseInsensitive) == 0 || form.caption() == wanted;
}

} // namespace

Session::Session(QObject *parent) : Session(SessionOptions(), parent) {}

Session::Session(SessionOptions options, QObject *parent) : QObject(parent), options_(options) {}

// Ending the session here takes the event filter out and puts the previous answerer back, so
// neither outlives this object's use of them.
Session::~Session() { stop(); }

bool Session::start(const QByteArray &json, const QString &source)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    QString problem;
    if (error.error != QJsonParseError::NoError) {
        problem = describeJsonError(json, error);
    } else if (const QString lone = describeLoneSurrogate(json); !lone.isEmpty()) {
        problem = lone;
    } else if (!doc.isArray()) {
        problem = QStringLiteral("a script is a JSON array of steps");
    }
    if (problem.isEmpty()) return start(doc.array());
    // Refused as a whole; the forms that show all the same are closed so that the host goes on.
    start(QJsonArray());
    // The empty script has installed the hooks and the first turn, and left the phase at Armed.
    // Moving it to Closing makes that turn close a modal form that is up, where Armed would go on
    // waiting for one.
    errors_ << (source.isEmpty() ? problem : source + QStringLiteral(": ") + problem);
    phase_ = Phase::Closing;
    return false;
}

bool Session::start(const QJsonArray &script)
{
    // The phase does not return to Idle once a script is taken, so one session plays one script.
    if (phase_ != Phase::Idle) {
        errors_ << QStringLiteral("the session was started twice; the second script was ignored");
        return false;
    }
    rawSteps_ = script;
    // The three arrays share their index: a step, its parsed form and its result are matched by
    // position, here and in transcript.
    steps_.resize(script.size());
    results_.resize(script.size());
    QStringList problems;
    QHash<QString, int> labels;
    for (int i = 0; i < script.size(); ++i) {
        QString error = parseStep(script.at(i), steps_[i]);
        // Snapshots are stored under their label, so a second use of it would overwrite the first.
        // The text counts from 1: a label first used at index 1 is "taken by step 2".
        if (error.isEmpty() && steps_[i].action == Action::Snapshot) {
            if (labels.contains(steps_[i].text))
                error = QStringLiteral("the snapshot label \"%1\" is taken by step %2").arg(steps_[i].text).arg(labels.value(steps_[i].text) + 1);
            labels.insert(steps_[i].text, i);
        }
        if (!error.isEmpty()) {
            // Parsing goes on after a bad step, so one run reports the problems of the whole
            // script. Well-formed steps stay Pending and become "not run" in finish.
            results_[i] = {Result::State::Done, false, error};
            problems << QStringLiteral("step %1: %2").arg(i + 1).arg(error);
        }
    }

    // Installed for a refused script as well, so that the host's questions meet a scripted
    // answerer while its forms are being closed. The previous one is kept for finish.
    answerer_ = std::make_shared<forms::ScriptedAnswerer>();
    previous_ = forms::setAnswerer(answerer_);
    // Two timers with different duties: progress_ restarts whenever something moves forward and
    // feeds the timeout, while clock_ runs on undisturbed and gives wakeAt its due times.
    progress_.start();
    clock_.start();
    connect(&Form::modalStackChanges(), &forms::ModalStackNotifier::changed, this, [this] { wakeAt(1); });
    if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(this);
    if (!problems.isEmpty()) {
        errors_ << problems;
        next_ = int(steps_.size());   // nothing of a refused script runs
        phase_ = Phase::Closing;
        scheduleTick(false);
        return false;
    }
    // The host may ask before its dialog is up (an error item, a dialog that only shows a message).
    while (next_ < steps_.size() && !needsForm(steps_.at(next_).action)) runStep(next_++, nullptr);
    // Set before scheduleTick because wakeAt ignores calls in the Idle phase; for the same reason
    // the steps run just above could not schedule a turn themselves.
    phase_ = Phase::Armed;
    scheduleTick(false);
    return true;
}

void Session::stop()
{
    if (phase_ == Phase::Idle || phase_ == Phase::Done) return;
    // Only a step that never started is one the session ended before; a wait that failed has its own error.
    int first = next_;
    while (first < steps_.size() && results_.at(first).state != Result::State::Pending) ++first;
    // With five steps of which two have started, the text names step 3. When none is left Pending
    // the reason stays empty and adds no error.
    finish(first < steps_.size() ? QStringLiteral("the session ended before step %1 ran").arg(first + 1) : QString());
}

bool Session::isActive() const { return phase_ != Phase::Idle && phase_ != Phase::Done; }

bool Session::isFinished() const { return phase_ == Phase::Done; }

bool Session::succeeded() const
{
    if (!errors_.isEmpty()) return false;
    // A step that has not run or has not returned is not ok either, so this holds only after a
    // full run. An empty script without errors succeeds.
    for (const auto &r : results_)
        if (!r.ok) return false;
    return true;
}

void Session::scheduleTick(bool stepReady)
{
    if (stepReady) {
        wakeAt(1);
        return;
    }
    // Waiting: a change of the modal forms or of a window wakes the session (wakeAt from the notifier and
    // the event filter); otherwise nothing can happen before the nearest deadline.
    qint64 wait = options_.timeoutMs - progress_.elapsed();
    if (phase_ == Phase::Leftovers) wait = qMin<qint64>(wait, options_.graceMs - grace_.elapsed());
    // Between attempts to close a form, the next one falls due graceMs after the last; after the
    // third only the timeout is left to wait for.
    if (closingForm_ && attempts_ > 0 && attempts_ < 3)
        wait = qMin<qint64>(wait, options_.graceMs - attemptTimer_.elapsed());
    // The deadline tests use "greater than", so waking exactly on the deadline would find nothing
    // expired. With a timeout of 5000 and 1200 elapsed, 3800 remain and the turn comes after 3801
    // ms; a deadline already past gives 1.
    wakeAt(qMax<qint64>(1, wait + 1));
}

void Session::wakeAt(qint64 delayMs)
{
    if (phase_ == Phase::Idle || phase_ == Phase::Done) return;
    const qint64 due = clock_.elapsed() + delayMs;
    // One turn counts at a time, the soonest. If a turn is due at 500, a request for 900 is
    // dropped; one for 101 takes a new number, and the timer set for 500 finds its own number
    // outdated and returns.
    if (turnPending_ && turnDue_ <= due) return;
    turnPending_ = true;
    turnDue_ = due;
    const quint64 turn = ++turn_;
    // A fresh timer each turn: a timer whose slot is still running (blocked in a nested modal loop)
    // would not fire again. A turn that a sooner one replaced does nothing.
    QTimer::singleShot(int(qMin<qint64>(delayMs, std::numeric_limits<int>::max())), this, [this, turn] {
        if (turn != turn_) return;
        // Cleared before tick so that tick can schedule the next turn, which is needed while a
        // step it runs sits in a nested modal loop.
        turnPending_ = false;
        tick();
    });
}

bool Session::eventFilter(QObject *watched, QEvent *event)
{
    // A window shown, hidden or renamed may be what a waiting step waits for.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowTitleChange) && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow())
        wakeAt(1);
    // The event goes on to its receiver untouched. The filter asks for a turn and does not call
    // tick itself, so steps do not run in the middle of the event's delivery.
    return false;
}

// Counts from the last progress, not from the start: a long script does not time out as long as
// its steps keep moving.
bool Session::timedOut() const { return progress_.elapsed() > options_.timeoutMs; }

bool Session::settle(Form *top)
{
    QDialog *window = top->window();
    // The window is compared along with the form because the same form can come back with a new
    // window, which needs its first paint again.
    if (settledForm_ == top && settledWindow_ == window) return true;
    settledForm_ = top;
    settledWindow_ = window;
    window->activateWindow();
    // Its first paint places the initial focus and picks the first tab; that must come before any step.
    window->repaint();
    // The step's time starts once the window is ready. Returning false ends the turn, and the step
    // runs in the next one, when the second call finds the form settled.
    progress_.restart();
    return false;
}

void Session::tick()
{
    if (phase_ == Phase::Idle || phase_ == Phase::Done) return;
    Form *top = Form::activeModal();
    // A hidden top form is ending its display; the one below takes over once its loop returns.
    const bool present = top && top->isLoaded() && top->window() && top->isVisible();

    if (phase_ == Phase::Armed) {
        if (!present) {
            // abort moves the phase to Closing and asks for a turn in 1 ms; the longer wait
            // requested below does not displace it.
            if (timedOut())
                abort(QStringLiteral("no form became modal within %1 ms").arg(options_.timeoutMs));
            scheduleTick(false);
            return;
        }
        // Execution goes on into the Running block in the same turn, with a fresh timeout for the
        // first step.
        phase_ = Phase::Running;
        progress_.restart();
    }

    if (phase_ == Phase::Running) {
        if (next_ >= steps_.size()) {
            // With closeLeftovers off, the session ends here and forms still open are left to the
            // host.
            if (!options_.closeLeftovers) {
                finish(QString());
                return;
            }
            phase_ = Phase::Leftovers;
            grace_.start();
            progress_.restart();
            wakeAt(1);   // the form may have ended its display already
            return;
        }
        const Step &step = steps_.at(next_);
        if (!needsForm(step.action)) {
            // next_ moves on and the next turn is set before the step runs, because a click may
            // open another modal form and return only when that closes. The nested turns then
            // carry on with the following step; otherwise they would repeat this one.
            const int i = next_++;
            scheduleTick(true);
            runStep(i, nullptr);
            return;
        }
        if (!present) {
            // A dialog may be closing while the next one is about to open, so a missing form
            // becomes an error only after the timeout.
            if (timedOut())
                fail(next_, QStringLiteral("no form is modal (the dialog has closed)"));
            scheduleTick(false);
            return;
        }
        if (!settle(top)) {
            scheduleTick(true);
            return;
        }
        // Waiting is spread over turns here and does not block, so the host's event loop keeps
        // running. next_ moves on only when the form matches.
        if (step.action == Action::Wait) {
            // Not there yet: another form coming to the top, or this one taking the caption, wakes the session.
            const bool matched = formMatches(*top, step.text);
            if (matched) {
                results_[next_] = {Result::State::Done, true, QString()};
                ++next_;
                progress_.restart();
            } else if (timedOut()) {
                fail(next_, QStringLiteral("\"%1\" did not come to the top; %2 is there").arg(step.text, formLabel(*top)));
            }
            // A match goes on at once; otherwise the session sleeps until a form or window changes
            // or the timeout falls due.
            scheduleTick(matched);
            return;
        }
        const int i = next_++;
        scheduleTick(true);
        runStep(i, top);
        return;
    }

    // Closing after an error, or closing what the script left open.
    scheduleTick(false);
    if (!present) {
        if (!top) {
            bool running = false;
            // A step still Running sits in a modal loop that has not unwound. Finishing waits for
            // it, up to the timeout, so that its outcome can still be recorded.
            for (const auto &r : results_) running = running || r.state == Result::State::Running;
            if (!running || timedOut()) finish(QString());
        } else if (timedOut()) {
            finish(QStringLiteral("%1 did not end its display").arg(formLabel(*top)));
        }
        return;
    }
    // After a completed script the host has graceMs to end its forms by itself before they are
    // closed. The time runs once for the phase, not per form, and Closing skips it.
    if (phase_ == Phase::Leftovers && grace_.elapsed() < options_.graceMs) return;
    closeTop(top);
    scheduleTick(false);   // the next attempt has a deadline of its own
}

void Session::closeTop(Form *top)
{
    QDialog *window = top->window();
    // A different form on top, such as a question raised by the close itself, starts again at the
    // first attempt with a full timeout.
    if (closingForm_ != top) {
        closingForm_ = top;
        attempts_ = 0;
        progress_.restart();
    }
    // The close box first; a form that stays gets Esc, then its display is ended outright.
    if (attempts_ == 0) {
        // Counted before the window is touched, since closing can run a handler with a modal loop
        // of its own and lead back here. With a graceMs of 300, Esc follows once more than 300 ms
        // have passed since the close, and reject once more than 300 ms have passed since Esc.
        ++attempts_;
        attemptTimer_.start();
        // The transcript lists these under "closed"; forms closed because of an error are not
        // recorded there.
        if (phase_ == Phase::Leftovers) closed_ << top->name();
        window->close();
    } else if (attempts_ == 1 && attemptTimer_.elapsed() > options_.graceMs) {
        ++attempts_;
        attemptTimer_.start();
        pressKey(*top, QStringLiteral("Esc"));
    } else if (attempts_ == 2 && attemptTimer_.elapsed() > options_.graceMs) {
        ++attempts_;
        errors_ << QStringLiteral("%1 did not close with its close box or Esc").arg(formLabel(*top));
        window->reject();
    } else if (timedOut()) {
        finish(QStringLiteral("%1 could not be closed").arg(formLabel(*top)));
    }
}

void Session::runStep(int i, Form *top)
{
    // Set first because nested turns and transcript can look at this result while the step is
    // still blocked.
    results_[i].state = Result::State::Running;
    QString error;
    // These exceptions end here as the step's error text; let through, they would travel into Qt's
    // event loop from the timer's slot.
    try {
        perform(steps_.at(i), top);
    } catch (const StepError &e) {
        error = e.text;
    } catch (const automation::AutomationError &e) {
        error = e.description();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    // The step may have blocked for longer than the timeout while nested turns did their work, so
    // that time is not charged to what follows.
    progress_.restart();
    // A step that blocked in a nested modal loop may be what a closing session waits for.
    wakeAt(1);
    if (!error.isEmpty()) {
        fail(i, error);
        return;
    }
    results_[i] = {Result::State::Done, true, QString()};
}

// top may be null for Answer and Prompt alone, the actions for which needsForm is false; the other
// cases that use it rely on the callers for that.
void Session::perform(const Step &step, Form *top)
{
    switch (step.action) {
    case Action::Type: typeInto(findControl(*top, step.control, step.index), step.text); return;
    case Action::Click: clickOn(findControl(*top, step.control, step.index)); return;
    case Action::Choose: chooseRow(findControl(*top, step.control, step.index), step.row); return;
    case Action::DoubleClick: doubleClickOn(findControl(*top, step.control, step.index), step.row); return;
    case Action::Tab: bringTabToFront(*top, step); return;
    case Action::Key: pressKey(*top, step.text); return;
    case Action::Close: top->window()->close(); return;
    case Action::Snapshot: snapshots_.insert(step.text, snapshot(*top)); return;
    case Action::Answer: answerer_->queueMessageAnswer(step.text); return;
    case Action::Prompt: answerer_->queuePromptAnswer(step.prompt); return;
    case Action::Wait: return;   // the timer does the waiting
    }
}

void Session::fail(int i, const QString &error)
{
    results_[i] = {Result::State::Done, false, error};
    abort(QStringLiteral("step %1: %2").arg(i + 1).arg(error));
}

void Session::abort(const QString &error)
{
    errors_ << error;
    // A step that returns after the session has ended still adds its error, but the finished
    // session is not opened again.
    if (phase_ == Phase::Done) return;
    phase_ = Phase::Closing;
    progress_.restart();
    wakeAt(1);   // closing starts at the next turn, whatever was being waited for
}

void Session::finish(const QString &reason)
{
    if (phase_ == Phase::Done) return;
    // Set before the rest, so that turns still pending do nothing and a second call returns at
    // once.
    phase_ = Phase::Done;
    disconnect(&Form::modalStackChanges(), nullptr, this, nullptr);
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    if (!reason.isEmpty()) errors_ << reason;
    for (auto &r : results_) {
        // A step that is still Running keeps that state: if it returns later, runStep records its
        // outcome, and until then transcript reports "did not finish".
        if (r.state == Result::State::Pending) r = {Result::State::Done, false, QStringLiteral("not run")};
    }
    if (answerer_) {
        // A queued answer that was not used means the host took another path than the script
        // expected, so it counts as an error and makes succeeded false.
        if (const int n = answerer_->pendingMessageAnswers())
            errors_ << QStringLiteral("%1 message box answer(s) of the script were never asked for").arg(n);
        if (const int n = answerer_->pendingPromptAnswers())
            errors_ << QStringLiteral("%1 prompt answer(s) of the script were never asked for").arg(n);
        // Null when none had been set: the default comes back.
        forms::setAnswerer(std::move(previous_));
    }
    // Emitted last, when results, errors and the answerer are settled, so a slot can read the
    // transcript.
    emit finished();
}

QJsonObject Session::transcript() const
{
    QJsonArray steps;
    for (int i = 0; i < results_.size(); ++i) {
        const Result &r = results_.at(i);
        // The step is echoed as it stood in the script, which lets a refused one show what was
        // wrong with it.
        QJsonObject entry{{QStringLiteral("step"), rawSteps_.at(i)}, {QStringLiteral("ok"), r.ok}};
        // Running is asked first because such a step has no error text yet; an empty text
        // otherwise belongs to a step that has not had its turn.
        if (!r.ok)
            entry.insert(QStringLiteral("error"), r.state == Result::State::Running ? QStringLiteral("did not finish")
                                                  : r.error.isEmpty()               ? QStringLiteral("not run")
                                                                                    : r.error);
        steps.append(entry);
    }
    QJsonArray messages;
    if (answerer_) {
        // The answerer is kept after finish has taken it out of service, so its calls can still be
        // listed.
        for (const auto &call : answerer_->calls()) {
            QJsonObject m = call.data;
            m.insert(QStringLiteral("what"), call.what);
            messages.append(m);
        }
    }
    return QJsonObject{
        {QStringLiteral("steps"), steps},
        {QStringLiteral("messages"), messages},
        {QStringLiteral("snapshots"), snapshots_},
        {QStringLiteral("closed"), QJsonArray::fromStringList(closed_)},
        {QStringLiteral("errors"), QJsonArray::fromStringList(errors_)},
    };
}

} // namespace driver
