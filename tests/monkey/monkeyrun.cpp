/*
 * Runs sessions against serve and records the ones that break a rule. For a random run the dialog
 * is probed once and cached, then each session derives its own generator, picks and perhaps
 * mutates a data list, and sends it with a random script. A session goes through a fresh project
 * copy, init, the edit and the checks, in that order. The serve process is shared by the sessions
 * of one object, so a failing request is repeated in a new process to tell whether it needs the
 * earlier ones.
 */
#include "monkeyrun.h"

#include "checks.h"
#include "randominput.h"
#include "sessionscript.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace monkey {

namespace {

// A variable that is unset, empty or not a whole number gives the fallback, as with "10s".
// Negative numbers are passed through.
int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariable(name).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

RunOptions RunOptions::fromEnvironment()
{
    RunOptions o;
    o.seed = qEnvironmentVariable("MONKEY_SEED").toULongLong();
    // Text that is not a number parses as 0, so it ends up as seed 1, just like an unset variable.
    if (o.seed == 0) o.seed = 1;
    o.seconds = envInt("MONKEY_SECONDS", 0);
    // With only MONKEY_SECONDS=60 set, sessions becomes 0, which runRandom reads as no limit on
    // the count. With both set, whichever limit is reached first ends the run.
    o.sessions = envInt("MONKEY_SESSIONS", o.seconds > 0 ? 0 : 6);
    o.lockedPercent = envInt("MONKEY_LOCKED", 0);
    o.timeoutMs = envInt("MONKEY_TIMEOUT", 120000);
    o.outDir = qEnvironmentVariable("MONKEY_OUT");
    if (o.outDir.isEmpty()) o.outDir = QCoreApplication::applicationDirPath() + QStringLiteral("/monkey-failures");
    return o;
}

// The plant is held by reference and must outlive this object. The timeout is read from options_
// after the move into it, which works because options_ is declared before serve_.
Monkey::Monkey(const SamplePlant &plant, RunOptions options)
    : plant_(plant), options_(std::move(options)),
      serve_(std::make_unique<ServeProcess>(plant.home(), options_.timeoutMs))
{}

Monkey::~Monkey() = default;

const DialogMap &Monkey::dialog(const QString &tagType)
{
    // A failed probe is cached too, error included, so it is not tried again for that type.
    if (!dialogs_.contains(tagType)) {
        QString error;
        const QString folder = plant_.freshCopy(&error);
        const QList<QJsonArray> lists = plant_.dataLists(tagType);
        DialogMap map;
        if (folder.isEmpty() || lists.isEmpty()) {
            map.error = folder.isEmpty() ? error : QStringLiteral("the sample project has no %1").arg(tagType);
        } else {
            // The probe gets a process of its own, so the button presses leave no state behind in
            // the one that plays the sessions.
            ServeProcess probe(plant_.home(), options_.timeoutMs);
            map = probeDialog(probe, folder, tagType, lists.first());
        }
        dialogs_.insert(tagType, map);
    }
    // The reference points into the hash, and learning another tag type may move the entries. Do
    // not hold it across a call for a different type.
    return dialogs_[tagType];
}

SessionOutcome Monkey::run(const QJsonObject &request, bool locked) { return runOn(*serve_, request, locked); }

// Plays one request in the given process, which lets the caller choose between the shared one and
// a new one. Trouble in the setup is reported as a problem of the session, and the edit is then
// not sent.
SessionOutcome Monkey::runOn(ServeProcess &serve, const QJsonObject &request, bool locked)
{
    SessionOutcome outcome;
    outcome.steps = int(request.value(QStringLiteral("script")).toArray().size());
    QString error;
    const QString folder = plant_.freshCopy(&error);
    if (folder.isEmpty()) {
        outcome.problems << error;
        return outcome;
    }
    const Answer init = serve.request(
        QJsonObject{{QStringLiteral("request"), QStringLiteral("init")}, {QStringLiteral("project"), folder}});
    if (init.outcome != Answer::Outcome::Answered || !init.response.value(QStringLiteral("ok")).toBool()) {
        outcome.problems << QStringLiteral("init on a fresh copy failed: %1 %2")
                                .arg(init.problem, QString::fromUtf8(QJsonDocument(init.response).toJson()));
        return outcome;
    }
    // The lock is taken once init has answered and released as soon as the edit has, before
    // checkSession looks at the folder. Taken earlier it would also cover init.
    std::unique_ptr<ProjectLock> lock;
    if (locked) lock = std::make_unique<ProjectLock>(folder);
    CheckInput in;
    in.request = request;
    in.answer = serve.request(request);
    lock.reset();
    in.projectFolder = folder;
    const QString tagType = request.value(QStringLiteral("tagType")).toString();
    // Null unless dialog() was called for this type before, since running a request does not probe
    // by itself.
    in.dialog = dialogs_.contains(tagType) ? &dialogs_[tagType] : nullptr;
    in.keytagsByTagNo = plant_.keytagsByTagNo();
    outcome.problems = checkSession(in);
    outcome.ok = in.answer.response.value(QStringLiteral("ok")).toBool();
    outcome.result = in.answer.response.value(QStringLiteral("result")).toBool();
    const QJsonArray errors =
        in.answer.response.value(QStringLiteral("transcript")).toObject().value(QStringLiteral("errors")).toArray();
    // The first error in the transcript wins; the answer's own "error" is used only when there is
    // none.
    outcome.note =
        errors.isEmpty() ? in.answer.response.value(QStringLiteral("error")).toString() : errors.first().toString();
    return outcome;
}

RunSummary Monkey::runRandom(const QString &tagType)
{
    RunSummary summary;
    const DialogMap &map = dialog(tagType);
    if (!map.error.isEmpty()) {
        summary.failures << map.error;
        return summary;
    }
    const QList<QJsonArray> lists = plant_.dataLists(tagType);
    ScriptContext context;
    context.tagNosOfType = plant_.tagNosByType().value(tagType);
    for (const QStringList &numbers : plant_.tagNosByType()) context.allTagNos << numbers;
    QElapsedTimer clock;
    clock.start();
    // With neither a count nor a time limit the third test ends the loop at once, so no session is
    // played. Time is checked between sessions, so the last one may run past the limit.
    for (int n = 0;; ++n) {
        if (options_.sessions > 0 && n >= options_.sessions) break;
        if (options_.seconds > 0 && clock.elapsed() >= qint64(options_.seconds) * 1000) break;
        if (options_.sessions <= 0 && options_.seconds <= 0) break;
        // Seeding for each session makes its choices independent of how many numbers the earlier
        // ones drew.
        Rng rng(sessionSeed(options_.seed, tagType, n));
        QStringList what;
        QJsonArray list = rng.pick(lists);
        // One draw decides where the list comes from: 0 to 5 aims at another type's list, 6 to 8
        // gives an empty one, and the rest keep the type's own. From 50 up that list is also
        // mutated, so the foreign and empty ones go in as they are.
        const int source = rng.below(100);
        if (source < 6) {
            const QStringList types = plant_.tagTypes();
            const QList<QJsonArray> other = plant_.dataLists(rng.pick(types));
            if (!other.isEmpty()) list = rng.pick(other);
            what << QStringLiteral("the data list of another tag type");
        } else if (source < 9) {
            list = QJsonArray();
            what << QStringLiteral("an empty data list");
        }
        if (source >= 50) list = mutateDataList(rng, list, map.controlNames, &what);
        const QJsonArray script = randomScript(rng, map, context);
        // At 25 percent, draws of 0 to 24 lock the project; at 0 none does.
        const bool locked = rng.below(100) < options_.lockedPercent;
        const QJsonObject request = editRequest(tagType, list, script);
        const SessionOutcome outcome = run(request, locked);
        ++summary.sessions;
        summary.steps += outcome.steps;
        summary.okPressed += outcome.result ? 1 : 0;
        summary.answeredOk += outcome.ok ? 1 : 0;
        if (qEnvironmentVariableIsSet("MONKEY_VERBOSE"))
            std::printf("%s %d: %s%s %s\n", qPrintable(tagType), n, outcome.result ? "OK" : "cancel",
                        outcome.problems.isEmpty() ? "" : " FAILING", qPrintable(outcome.note.left(160)));
        if (outcome.problems.isEmpty()) continue;
        // Whether the request fails on its own, in a serve that saw nothing before it.
        ServeProcess fresh(plant_.home(), options_.timeoutMs);
        // The repeat uses a new project copy and the same lock setting, leaving the process
        // history as the difference.
        const bool alone = !runOn(fresh, request, locked).problems.isEmpty();
        summary.failures << writeFailure(tagType, n, request, locked, what, outcome, alone) + QStringLiteral(": ")
                                + outcome.problems.first().left(400);
    }
    return summary;
}

QString Monkey::writeFailure(const QString &tagType, int session, const QJsonObject &request, bool locked,
                             const QStringList &what, const SessionOutcome &outcome, bool alone)
{
    QDir().mkpath(options_.outDir);
    // Session 3 of type T with seed 1 gives "T-seed1-3", plus ".locked" if it was locked. The
    // corpus test looks for that ending to decide whether to lock on replay, so keep the two in
    // step.
    const QString base = QDir(options_.outDir)
                             .filePath(QStringLiteral("%1-seed%2-%3%4")
                                           .arg(tagType)
                                           .arg(options_.seed)
                                           .arg(session)
                                           .arg(locked ? QStringLiteral(".locked") : QString()));
    QJsonObject line = request;
    line.insert(QStringLiteral("id"), 1);
    QFile json(base + QStringLiteral(".json"));
    if (json.open(QIODevice::WriteOnly | QIODevice::Truncate))
        json.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    QFile notes(base + QStringLiteral(".txt"));
    if (notes.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QString text =
            QStringLiteral("MONKEY_SEED=%1, %2 session %3%4\ndata list: %5\nfails %6\n\n")
                .arg(options_.seed)
                .arg(tagType)
                .arg(session)
                .arg(locked ? QStringLiteral(", on a locked project") : QString())
                .arg(what.isEmpty() ? QStringLiteral("as in the sample project") : what.join(QStringLiteral("; ")))
                .arg(alone ? QStringLiteral("on its own as well")
                           : QStringLiteral("only after the sessions before it"));
        text += outcome.problems.join(QStringLiteral("\n")) + QLatin1Char('\n');
        notes.write(text.toUtf8());
    }
    return base + QStringLiteral(".json");
}

} // namespace monkey
