#pragma once
// Scripted sessions: a JSON list of user actions played against whatever form is modal, with the
// message boxes and host prompts answered from the script. The format is described in
// docs/scripted-sessions.md.
//
// Steps run one per event-loop turn from a timer. A step that opens a nested modal form blocks inside
// that form's loop while the timer keeps firing, so the steps after it act on the new top form. A session
// that waits (for a form to become modal, to come to the top or to close) sleeps until the modal stack or
// a window changes, or until the deadline it waits for; it does not look again and again.
#include "driver/step.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class QDialog;

namespace host {
class Variables;
} // namespace host

namespace forms {
class Answerer;
class Form;
class ScriptedAnswerer;
} // namespace forms

namespace driver {

// The snapshots one session takes at most (docs/scripted-sessions.md): a snapshot is some tens of
// kilobytes, so a script of snapshot steps alone would otherwise make a transcript of any size.
constexpr int MaxSnapshots = 100;

struct SessionOptions {
    int timeoutMs = 10000;      // this long without progress ends the session with an error
    bool closeLeftovers = true; // after the last step, close what is still modal with its close box
    int graceMs = 300;          // how long a leftover form may take to close by itself
};

class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(QObject *parent = nullptr);
    explicit Session(SessionOptions options, QObject *parent = nullptr);
    ~Session() override;

    // Arms the session: the steps begin when a form is modal (at once if one is). Leading answers are
    // queued at once, since the host may ask before its dialog shows. A script with a bad step is
    // refused (false): nothing of it runs, and the session only closes the forms that become modal.
    bool start(const QJsonArray &script);
    // The same from JSON text; source names it in error texts.
    bool start(const QByteArray &json, const QString &source = QString());

    // The data list the dialog is handed, read at once: a step refused on a field the dialog greyed then
    // says why (the data list has no item of that field, or only a read-only one).
    void setDataList(const host::Variables &list);

    // Ends the session now; steps not run are recorded so. Safe to call more than once.
    void stop();

    bool isActive() const; // started and not yet finished
    bool isFinished() const;
    // Every step ran and succeeded, and nothing else went wrong.
    bool succeeded() const;

    // {"steps": [{step, ok, error?}], "messages": [...], "snapshots": {label: snapshot},
    //  "closed": [forms closed with their close box after the last step], "errors": [...]}
    QJsonObject transcript() const;

    using Step = driver::Step;

signals:
    void finished();

private:
    struct Result {
        enum class State { Pending, Running, Done } state = State::Pending;
        bool ok = false;
        QString error;
    };
    enum class Phase { Idle, Armed, Running, Closing, Leftovers, Done };

    // The next turn: soon when a step can run, else at the nearest deadline; a change wakes it earlier.
    void scheduleTick(bool stepReady);
    void wakeAt(qint64 delayMs);
    void tick();
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool settle(forms::Form *top);
    void runStep(int i, forms::Form *top);
    void perform(const Step &step, forms::Form *top);
    // A message box came up that the script had no answer for.
    void unansweredMessage(const QString &text);
    void fail(int i, const QString &error);
    void abort(const QString &error);
    void closeTop(forms::Form *top);
    void finish(const QString &reason);
    bool timedOut() const;
    QString whyGreyed(const QString &field) const;

    SessionOptions options_;
    Phase phase_ = Phase::Idle;
    QList<Step> steps_;
    QJsonArray rawSteps_;
    QList<Result> results_;
    int next_ = 0;
    QElapsedTimer progress_;
    QElapsedTimer grace_;
    QPointer<forms::Form> settledForm_;
    QPointer<QDialog> settledWindow_;
    QPointer<forms::Form> closingForm_;
    int attempts_ = 0;
    QElapsedTimer attemptTimer_;
    QElapsedTimer clock_; // since the session started; when the pending turn is due
    quint64 turn_ = 0;    // the pending turn; an earlier wake-up replaces it
    bool turnPending_ = false;
    qint64 turnDue_ = 0;
    std::shared_ptr<forms::ScriptedAnswerer> answerer_;
    std::shared_ptr<forms::Answerer> previous_;
    QJsonObject snapshots_;
    QStringList errors_;
    QStringList closed_;
    bool knowsDataList_ = false;
    QSet<QString> writableFields_; // upper-cased field names of the data list's items
    QSet<QString> readOnlyFields_;
};

} // namespace driver
