#pragma once
// A run of random sessions: each on a fresh copy of the sample project through serve, checked after it,
// a failing one written down as a request that serve replays. Scaled by the environment:
//   MONKEY_SEED      the run's seed (default 1)
//   MONKEY_SESSIONS  sessions per dialog (default 6; unlimited when only MONKEY_SECONDS is given)
//   MONKEY_SECONDS   run each dialog this long instead
//   MONKEY_LOCKED    percent of sessions on a project another program holds locked (default 0)
//   MONKEY_TIMEOUT   milliseconds an answer may take before the edit counts as hung (default 120000)
//   MONKEY_OUT       the folder for failing sessions (default monkey-failures next to the test program)
//   MONKEY_VERBOSE   print each session's outcome
#include "dialogmap.h"
#include "sampleplant.h"
#include "serveprocess.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace monkey {

struct RunOptions {
    uint64_t seed = 1;
    int sessions = 6;
    int seconds = 0;
    int lockedPercent = 0;
    int timeoutMs = 120000;
    QString outDir;
    static RunOptions fromEnvironment();
};

struct SessionOutcome {
    QStringList problems;
    bool ok = false;     // the answer's "ok"
    bool result = false; // OK pressed
    int steps = 0;
    QString note; // the answer's error, or the session's first error
};

struct RunSummary {
    int sessions = 0;
    int steps = 0;
    int okPressed = 0;
    int answeredOk = 0;
    QStringList failures; // the files written, with their first problem
};

class Monkey {
public:
    Monkey(const SamplePlant &plant, RunOptions options);
    ~Monkey();

    // The dialog as a person sees it, learnt once per tag type.
    const DialogMap &dialog(const QString &tagType);
    // One request on a fresh copy of the project, locked by another program when asked.
    SessionOutcome run(const QJsonObject &request, bool locked);
    // Random sessions on the dialog of the tag type, as the options say.
    RunSummary runRandom(const QString &tagType);
    const RunOptions &options() const { return options_; }

private:
    SessionOutcome runOn(ServeProcess &serve, const QJsonObject &request, bool locked);
    QString writeFailure(const QString &tagType, int session, const QJsonObject &request, bool locked,
                         const QStringList &what, const SessionOutcome &outcome, bool alone);

    const SamplePlant &plant_;
    RunOptions options_;
    std::unique_ptr<ServeProcess> serve_;
    QHash<QString, DialogMap> dialogs_;
};

} // namespace monkey
