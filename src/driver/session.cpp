#include "driver/session.h"

#include "automation/error.h"
#include "driver/actions.h"
#include "driver/jsonerror.h"
#include "driver/jsontext.h"
#include "driver/snapshot.h"
#include "forms/answerer.h"
#include "forms/control.h"
#include "forms/form.h"
#include "host/variables.h"

#include <QApplication>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTimer>
#include <functional>
#include <limits>
#include <utility>

using forms::Control;
using forms::Form;

namespace driver {

using Action = Step::Action;

namespace {

// The script's answers, and word to the session of every message box the script had no answer for: the
// box gets the answer that changes nothing, so that nothing waits, and the session ends on it.
class SessionAnswerer : public forms::ScriptedAnswerer {
public:
    explicit SessionAnswerer(std::function<void(const QString &text)> unanswered) : unanswered_(std::move(unanswered))
    {}

    int messageBox(const QString &text, int style, const QString &title) override
    {
        const int result = ScriptedAnswerer::messageBox(text, style, title);
        if (calls().last().data.value(QStringLiteral("unanswered")).toBool()) unanswered_(text);
        return result;
    }

private:
    std::function<void(const QString &)> unanswered_;
};

} // namespace

Session::Session(QObject *parent) : Session(SessionOptions(), parent) {}

Session::Session(SessionOptions options, QObject *parent) : QObject(parent), options_(options) {}

Session::~Session() { stop(); }

void Session::setDataList(const host::Variables &list)
{
    knowsDataList_ = true;
    writableFields_.clear();
    readOnlyFields_.clear();
    for (const host::ItemPtr &item : list.items()) {
        const QString name = item->name();
        const bool readOnly = name.startsWith(QLatin1Char('#'));
        const QString field = name.mid(readOnly ? 1 : 0).section(QLatin1Char('|'), 0, 0).toUpper();
        (readOnly ? readOnlyFields_ : writableFields_).insert(field);
    }
}

QString Session::whyGreyed(const QString &field) const
{
    if (field.isEmpty() || !knowsDataList_) return {};
    const QString key = field.toUpper();
    if (writableFields_.contains(key)) return {}; // the dialog greyed it itself
    if (readOnlyFields_.contains(key)) return QStringLiteral(": the data list's %1 item is read-only (#%1)").arg(field);
    return QStringLiteral(": the data list has no %1 item").arg(field);
}

bool Session::start(const QByteArray &json, const QString &source)
{
    QJsonParseError error;
    const QJsonDocument doc = parseJson(json, &error);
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
    errors_ << (source.isEmpty() ? problem : source + QStringLiteral(": ") + problem);
    phase_ = Phase::Closing;
    return false;
}

bool Session::start(const QJsonArray &script)
{
    if (phase_ != Phase::Idle) {
        errors_ << QStringLiteral("the session was started twice; the second script was ignored");
        return false;
    }
    rawSteps_ = script;
    steps_.resize(script.size());
    results_.resize(script.size());
    QStringList problems;
    QHash<QString, int> labels;
    int snapshots = 0;
    for (int i = 0; i < script.size(); ++i) {
        QString error = parseStep(script.at(i), steps_[i]);
        if (error.isEmpty() && steps_[i].action == Action::Snapshot) {
            if (labels.contains(steps_[i].text))
                error = QStringLiteral("the snapshot label \"%1\" is taken by step %2")
                            .arg(steps_[i].text)
                            .arg(labels.value(steps_[i].text) + 1);
            else if (++snapshots > MaxSnapshots)
                error = QStringLiteral("a session takes at most %1 snapshots").arg(MaxSnapshots);
            labels.insert(steps_[i].text, i);
        }
        if (!error.isEmpty()) {
            results_[i] = {Result::State::Done, false, error};
            problems << QStringLiteral("step %1: %2").arg(i + 1).arg(error);
        }
    }

    answerer_ = std::make_shared<SessionAnswerer>([this](const QString &text) { unansweredMessage(text); });
    previous_ = forms::setAnswerer(answerer_);
    progress_.start();
    clock_.start();
    connect(&Form::modalStackChanges(), &forms::ModalStackNotifier::changed, this, [this] { wakeAt(1); });
    if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(this);
    if (!problems.isEmpty()) {
        errors_ << problems;
        next_ = int(steps_.size()); // nothing of a refused script runs
        phase_ = Phase::Closing;
        scheduleTick(false);
        return false;
    }
    // The host may ask before its dialog is up (an error item, a dialog that only shows a message).
    while (next_ < steps_.size() && !needsForm(steps_.at(next_).action)) runStep(next_++, nullptr);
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
    finish(first < steps_.size() ? QStringLiteral("the session ended before step %1 ran").arg(first + 1) : QString());
}

bool Session::isActive() const { return phase_ != Phase::Idle && phase_ != Phase::Done; }

bool Session::isFinished() const { return phase_ == Phase::Done; }

bool Session::succeeded() const
{
    if (!errors_.isEmpty()) return false;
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
    if (closingForm_ && attempts_ > 0 && attempts_ < 3)
        wait = qMin<qint64>(wait, options_.graceMs - attemptTimer_.elapsed());
    wakeAt(qMax<qint64>(1, wait + 1));
}

void Session::wakeAt(qint64 delayMs)
{
    if (phase_ == Phase::Idle || phase_ == Phase::Done) return;
    const qint64 due = clock_.elapsed() + delayMs;
    if (turnPending_ && turnDue_ <= due) return;
    turnPending_ = true;
    turnDue_ = due;
    const quint64 turn = ++turn_;
    // A fresh timer each turn: a timer whose slot is still running (blocked in a nested modal loop)
    // would not fire again. A turn that a sooner one replaced does nothing.
    QTimer::singleShot(int(qMin<qint64>(delayMs, std::numeric_limits<int>::max())), this, [this, turn] {
        if (turn != turn_) return;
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
    return false;
}

bool Session::timedOut() const { return progress_.elapsed() > options_.timeoutMs; }

bool Session::settle(Form *top)
{
    QDialog *window = top->window();
    if (settledForm_ == top && settledWindow_ == window) return true;
    settledForm_ = top;
    settledWindow_ = window;
    window->activateWindow();
    // Its first paint places the initial focus and picks the first tab; that must come before any step.
    window->repaint();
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
            if (timedOut()) abort(QStringLiteral("no form became modal within %1 ms").arg(options_.timeoutMs));
            scheduleTick(false);
            return;
        }
        phase_ = Phase::Running;
        progress_.restart();
    }

    if (phase_ == Phase::Running) {
        if (next_ >= steps_.size()) {
            if (!options_.closeLeftovers) {
                finish(QString());
                return;
            }
            phase_ = Phase::Leftovers;
            grace_.start();
            progress_.restart();
            wakeAt(1); // the form may have ended its display already
            return;
        }
        const Step &step = steps_.at(next_);
        if (!needsForm(step.action)) {
            const int i = next_++;
            scheduleTick(true);
            runStep(i, nullptr);
            return;
        }
        if (!present) {
            if (timedOut()) fail(next_, QStringLiteral("no form is modal (the dialog has closed)"));
            scheduleTick(false);
            return;
        }
        if (!settle(top)) {
            scheduleTick(true);
            return;
        }
        if (step.action == Action::Wait) {
            // Not there yet: another form coming to the top, or this one taking the caption, wakes the session.
            const bool matched = formMatches(*top, step.text);
            if (matched) {
                results_[next_] = {Result::State::Done, true, QString()};
                ++next_;
                progress_.restart();
            } else if (timedOut()) {
                fail(next_,
                     QStringLiteral("\"%1\" did not come to the top; %2 is there").arg(step.text, formLabel(*top)));
            }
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
            for (const auto &r : results_) running = running || r.state == Result::State::Running;
            if (!running || timedOut()) finish(QString());
        } else if (timedOut()) {
            finish(QStringLiteral("%1 did not end its display").arg(formLabel(*top)));
        }
        return;
    }
    if (phase_ == Phase::Leftovers && grace_.elapsed() < options_.graceMs) return;
    closeTop(top);
    scheduleTick(false); // the next attempt has a deadline of its own
}

void Session::closeTop(Form *top)
{
    QDialog *window = top->window();
    if (closingForm_ != top) {
        closingForm_ = top;
        attempts_ = 0;
        progress_.restart();
    }
    // The close box first; a form that stays gets Esc, then its display is ended outright.
    if (attempts_ == 0) {
        ++attempts_;
        attemptTimer_.start();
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
    results_[i].state = Result::State::Running;
    QString error;
    try {
        perform(steps_.at(i), top);
    } catch (const StepError &e) {
        error = e.text + whyGreyed(e.greyedField);
    } catch (const automation::AutomationError &e) {
        error = e.description();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    progress_.restart();
    // A step that blocked in a nested modal loop may be what a closing session waits for.
    wakeAt(1);
    // A message box without an answer may have failed the step already.
    if (results_.at(i).state == Result::State::Done) return;
    if (!error.isEmpty()) {
        fail(i, error);
        return;
    }
    results_[i] = {Result::State::Done, true, QString()};
}

void Session::perform(const Step &step, Form *top)
{
    switch (step.action) {
    case Action::Type: typeInto(findControl(*top, step.control, step.index), step.text); return;
    case Action::TypeCell:
        typeIntoCell(findControl(*top, step.control, step.index), step.row, step.column, step.text);
        return;
    case Action::MouseMove: moveOnto(findControl(*top, step.control, step.index)); return;
    case Action::Click: clickOn(findControl(*top, step.control, step.index)); return;
    case Action::Choose: chooseRow(findControl(*top, step.control, step.index), step.row); return;
    case Action::DoubleClick: doubleClickOn(findControl(*top, step.control, step.index), step.row); return;
    case Action::Tab: bringTabToFront(*top, step); return;
    case Action::Key: pressKey(*top, step.text); return;
    case Action::Close: top->window()->close(); return;
    case Action::Snapshot: snapshots_.insert(step.text, snapshot(*top)); return;
    case Action::Answer: answerer_->queueMessageAnswer(step.text); return;
    case Action::Prompt: answerer_->queuePromptAnswer(step.prompt); return;
    case Action::Wait: return; // the timer does the waiting
    }
}

void Session::unansweredMessage(const QString &text)
{
    const QString error = QStringLiteral("a message box the script has no answer for: \"%1\"").arg(text);
    // The step that brought the box up is the one that failed; a box before any step fails the session.
    for (int i = int(results_.size()) - 1; i >= 0; --i) {
        if (results_.at(i).state == Result::State::Running) {
            fail(i, error);
            return;
        }
    }
    abort(error);
}

void Session::fail(int i, const QString &error)
{
    results_[i] = {Result::State::Done, false, error};
    abort(QStringLiteral("step %1: %2").arg(i + 1).arg(error));
}

void Session::abort(const QString &error)
{
    errors_ << error;
    if (phase_ == Phase::Done) return;
    phase_ = Phase::Closing;
    progress_.restart();
    wakeAt(1); // closing starts at the next turn, whatever was being waited for
}

void Session::finish(const QString &reason)
{
    if (phase_ == Phase::Done) return;
    phase_ = Phase::Done;
    disconnect(&Form::modalStackChanges(), nullptr, this, nullptr);
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    if (!reason.isEmpty()) errors_ << reason;
    for (auto &r : results_) {
        if (r.state == Result::State::Pending) r = {Result::State::Done, false, QStringLiteral("not run")};
    }
    if (answerer_) {
        if (const int n = answerer_->pendingMessageAnswers())
            errors_ << QStringLiteral("%1 message box answer(s) of the script were never asked for").arg(n);
        if (const int n = answerer_->pendingPromptAnswers())
            errors_ << QStringLiteral("%1 prompt answer(s) of the script were never asked for").arg(n);
        // Null when none had been set: the default comes back.
        forms::setAnswerer(std::move(previous_));
    }
    emit finished();
}

QJsonObject Session::transcript() const
{
    QJsonArray steps;
    for (int i = 0; i < results_.size(); ++i) {
        const Result &r = results_.at(i);
        QJsonObject entry{{QStringLiteral("step"), rawSteps_.at(i)}, {QStringLiteral("ok"), r.ok}};
        if (!r.ok)
            entry.insert(QStringLiteral("error"), r.state == Result::State::Running ? QStringLiteral("did not finish")
                                                  : r.error.isEmpty()               ? QStringLiteral("not run")
                                                                                    : r.error);
        steps.append(entry);
    }
    QJsonArray messages;
    if (answerer_) {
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
