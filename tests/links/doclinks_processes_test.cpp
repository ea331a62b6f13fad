// Two programs adding and removing document links of one component at once, each through the pump
// dialog's "Associated Docs" tab as a person uses it (Add Link with the select-document dialog, Delete
// Link with its confirmation). The programs are this test program run twice more: with the variables
// below set, the test plays one of them. Each program prints what became of every action; afterwards the
// link table must hold exactly what the actions that went through imply, and a fresh display of the
// pump must list exactly the table's links.
#include "support/doclinkactions.h"
#include "support/projectcopy.h"
#include "support/secondprogram.h"

#include "core/state.h"
#include "forms/control.h"
#include "support/sqlitewritelock.h"
#include "support/testbackend.h"

#include <QProcess>
#include <array>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace librarytest;

namespace {

const char ProjectVariable[] = "DOCLINKS_TEST_PROGRAM_PROJECT";
const char SideVariable[] = "DOCLINKS_TEST_PROGRAM_SIDE";
const char PhaseVariable[] = "DOCLINKS_TEST_PROGRAM_PHASES"; // phase n starts when the file <this>n exists
const char TestName[] = "DocLinksProcessesTest.BothProgramsLeaveListAndTableConsistent";

struct Action {
    bool add; // false: remove
    const char *docId;
};
using Phase = std::vector<Action>;

// What each program does, phase by phase. The pump starts linked to D0001, D0003 and D0006. A document
// both programs touch is only added by both (D0004) or only removed by both (D0001), so that the order in
// which the two programs' actions reach the project does not change what the table must hold.
const std::array<std::vector<Phase>, 2> Plans{{
    {{{true, "D0002"}, {false, "D0001"}, {true, "D0004"}},
     {{true, "D0007"}, {false, "D0007"}, {true, "D0002"}, {false, "D0003"}}},
    {{{true, "D0005"}, {false, "D0001"}, {true, "D0004"}},
     {{true, "D0008"}, {false, "D0006"}, {false, "D0008"}, {true, "D0008"}}},
}};
const QStringList InitialLinks{QStringLiteral("D0001"), QStringLiteral("D0003"), QStringLiteral("D0006")};

void say(const QString &line) { std::cout << line.toStdString() << std::endl; }

QString actionText(const Action &a)
{
    return (a.add ? QStringLiteral("add ") : QStringLiteral("remove ")) + QString::fromLatin1(a.docId);
}

// The document ids of the data list's document entries, in list order.
QStringList listedIds(const host::Variables &list)
{
    QStringList ids;
    for (const QString &entry : documentEntries(list))
        ids << entry.section(QLatin1Char('='), 0, 0).mid(int(qstrlen("DOC_ID|")));
    return ids;
}

// The list box shows the n-th document entry as its n-th row.
void expectInStep(forms::Form &form, const host::Variables &list)
{
    QStringList names;
    for (const QString &entry : documentEntries(list)) names << entry.section(QLatin1Char('='), 1);
    EXPECT_EQ(entriesOf(form, QStringLiteral("Doc_name")), names);
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// What a program reported of one action.
struct Outcome {
    int phase = -1;
    bool add = false;
    QString docId;
    bool done = false;
    QString refusal; // the message the person was shown when it was refused

    QString what() const { return (add ? QStringLiteral("add ") : QStringLiteral("remove ")) + docId; }
};

class DocLinksProcessesTest : public ProjectCopyTest {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(ProjectVariable)) {
            ProjectCopyTest::SetUp();
            pumpKey = keytagOf(QStringLiteral("P-101A"));
            return;
        }
        // One of the two programs: the project the test made, opened as the host opens it.
        LibraryTest::SetUp();
        db = std::make_shared<hostkit::ProjectDatabase>();
        db->setBusyTimeout(LockWaitMs);
        ASSERT_TRUE(db->Init(qEnvironmentVariable(ProjectVariable), 0));
        automation::Variant projectDb(db);
        QString app = SampleApp;
        ASSERT_TRUE(dialogs().Init(projectDb, app));
        pumpKey = keytagOf(QStringLiteral("P-101A"));
    }

    host::VariablesPtr pumpList()
    {
        return dataList({{"Tag_no", "P-101A"}, {"Proj_stat", "NEW"}, {"Edesc", "Feed pump"}, {"KEYTAG", pumpKey}});
    }

    void actAsProgram();
    void act(forms::Form &form, int phase, const Action &a);

    // How long a write waits for another connection's lock before it is refused.
    static constexpr int LockWaitMs = 1000;
    QString pumpKey;
};

void DocLinksProcessesTest::act(forms::Form &form, int phase, const Action &a)
{
    const QString docId = QString::fromLatin1(a.docId);
    const host::VariablesPtr list = ZodeUtil::state().load.CurrentDataList;
    ASSERT_TRUE(list);
    const qsizetype shownBefore = messages().size();
    if (a.add) {
        AtSelectDialog at(pick(docId));
        click(form, QStringLiteral("btnAddLink"));
    } else {
        const qsizetype row = listedIds(*list).indexOf(docId);
        if (row < 0) {
            // Only when this program's own add of it was refused.
            say(QStringLiteral("%1 skipped %2").arg(phase).arg(actionText(a)));
            return;
        }
        chooseRow(form, QStringLiteral("Doc_name"), int(row));
        ASSERT_EQ(captionOf(form, "Doc_id"), docId);
        answers().queueMessageAnswer(QStringLiteral("Yes"));
        click(form, QStringLiteral("btnDeleteLink"));
    }
    QStringList shown = messages().mid(shownBefore);
    if (!a.add) {
        ASSERT_FALSE(shown.isEmpty()) << "no confirmation was asked";
        EXPECT_TRUE(shown.takeFirst().endsWith(QStringLiteral("]?")));
    }
    const QStringList ids = listedIds(*list);
    if (shown.isEmpty()) {
        say(QStringLiteral("%1 done %2").arg(phase).arg(actionText(a)));
        if (a.add) {
            EXPECT_EQ(ids.value(ids.size() - 1), docId) << "the added document is listed last";
            EXPECT_EQ(captionOf(form, "Doc_id"), docId) << "and selected";
        } else {
            EXPECT_FALSE(ids.contains(docId)) << "the removed document is still listed";
        }
    } else {
        say(QStringLiteral("%1 refused %2: %3").arg(phase).arg(actionText(a), shown.join(QLatin1Char(' '))));
    }
    expectInStep(form, *list);
}

void DocLinksProcessesTest::actAsProgram()
{
    const int side = qEnvironmentVariableIntValue(SideVariable);
    ASSERT_TRUE(side == 0 || side == 1);
    const QString phases = qEnvironmentVariable(PhaseVariable);
    Person person({[&](forms::Form &form) {
        showDocs(form);
        say(QString::fromLatin1(testsupport::ReadyLine));
        for (int p = 0; p < int(Plans[side].size()); ++p) {
            ASSERT_TRUE(testsupport::waitToGo(phases + QString::number(p), 60000));
            for (const Action &a : Plans[side][p]) act(form, p, a);
            say(QStringLiteral("phase %1 over").arg(p));
        }
        say(QStringLiteral("listed ") + listedIds(*ZodeUtil::state().load.CurrentDataList).join(QLatin1Char(' ')));
        // Links are written at once; Cancel keeps them.
        click(form, QStringLiteral("btnCancel"));
    }});
    EXPECT_FALSE(editByName(QStringLiteral("QM_EQPMP"), pumpList()));
    EXPECT_EQ(person.displays(), 1);
}

// One of the programs, started with the project and its side; its output is read as it comes.
class Program {
public:
    Program(const QString &project, int side, const QString &phases)
    {
        testsupport::startThisProgram(
            process_, QString::fromLatin1(TestName),
            {{ProjectVariable, project}, {SideVariable, QString::number(side)}, {PhaseVariable, phases}});
    }
    bool started() { return process_.waitForStarted(); }
    // Waits until the program has printed this line.
    bool waitFor(const QString &line) { return testsupport::waitForLine(process_, output_, line.toUtf8()); }
    bool finish()
    {
        const bool ended = process_.waitForFinished(60000);
        output_ += process_.readAllStandardOutput();
        errors_ += process_.readAllStandardError();
        return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    QString output() const { return QString::fromUtf8(output_); }
    QString errors() const { return QString::fromUtf8(errors_); }

private:
    QProcess process_; // killed on destruction if still running
    QByteArray output_;
    QByteArray errors_;
};

// The program's report of its actions, in the order it did them, and what its list showed at the end.
std::vector<Outcome> outcomesOf(const QString &output, QStringList *listed)
{
    std::vector<Outcome> outcomes;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("listed"))) {
            *listed = line.mid(int(qstrlen("listed"))).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            continue;
        }
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() < 4
            || (words[1] != QLatin1String("done") && words[1] != QLatin1String("refused")
                && words[1] != QLatin1String("skipped")))
            continue;
        Outcome o;
        o.phase = words[0].toInt();
        o.done = words[1] == QLatin1String("done");
        o.add = words[2] == QLatin1String("add");
        o.docId = words[3].section(QLatin1Char(':'), 0, 0);
        if (words[1] == QLatin1String("refused")) o.refusal = line.section(QLatin1String(": "), 1);
        outcomes.push_back(o);
    }
    return outcomes;
}

// Whether both programs' plans remove this document.
bool removedByBoth(const QString &docId)
{
    int sides = 0;
    for (const auto &plan : Plans) {
        bool removes = false;
        for (const Phase &phase : plan)
            for (const Action &a : phase) removes = removes || (!a.add && docId == QLatin1String(a.docId));
        sides += removes;
    }
    return sides == 2;
}

// The links that result from these actions, applied in order: an add writes one more row, a remove
// deletes every row of the component to that document.
void apply(std::map<QString, int> &links, const std::vector<Outcome> &outcomes)
{
    for (const Outcome &o : outcomes) {
        if (!o.done) continue;
        if (o.add)
            ++links[o.docId];
        else
            links.erase(o.docId);
    }
}

QStringList linkList(const std::map<QString, int> &links)
{
    QStringList ids;
    for (const auto &[docId, count] : links)
        for (int i = 0; i < count; ++i) ids << docId;
    return ids;
}

TEST_F(DocLinksProcessesTest, BothProgramsLeaveListAndTableConsistent)
{
    if (qEnvironmentVariableIsSet(ProjectVariable)) {
        actAsProgram();
        return;
    }
    const struct {
        const char *what;
        bool lockedFirstPhase; // another program holds the project's write lock during phase 0
    } cases[] = {
        {"both programs at once on a project no one else writes", false},
        {"the first phase while another program writes the project: refused and said so", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM doc_link WHERE KEYTAG = '%1'").arg(pumpKey));
        for (const QString &id : InitialLinks)
            exec(QStringLiteral("INSERT INTO doc_link (KEYTAG, DOC_ID) VALUES ('%1', '%2')").arg(pumpKey, id));

        const QString phases = dir.filePath(QStringLiteral("phase-%1-").arg(c.lockedFirstPhase));
        std::vector<std::unique_ptr<Program>> programs;
        for (int side = 0; side < 2; ++side) {
            programs.push_back(std::make_unique<Program>(dbFile, side, phases));
            ASSERT_TRUE(programs.back()->started());
        }
        for (auto &p : programs)
            ASSERT_TRUE(p->waitFor(QString::fromLatin1(testsupport::ReadyLine))) << p->errors().toStdString();
        for (int phase = 0; phase < 2; ++phase) {
            std::optional<testsupport::SqliteWriteLock> writer;
            if (c.lockedFirstPhase && phase == 0) {
                writer.emplace(dbFile);
                ASSERT_TRUE(writer->held());
            }
            ASSERT_TRUE(testsupport::letGo(phases + QString::number(phase)));
            for (auto &p : programs)
                ASSERT_TRUE(p->waitFor(QStringLiteral("phase %1 over").arg(phase))) << p->output().toStdString();
        }

        std::map<QString, int> table;
        for (const QString &id : InitialLinks) ++table[id];
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(side == 0 ? "the first program" : "the second program");
            Program &p = *programs[side];
            ASSERT_TRUE(p.finish()) << p.output().toStdString() << p.errors().toStdString();
            QStringList listed;
            const std::vector<Outcome> outcomes = outcomesOf(p.output(), &listed);
            size_t planned = 0;
            for (const Phase &phase : Plans[side]) planned += phase.size();
            ASSERT_EQ(outcomes.size(), planned) << p.output().toStdString();
            for (const Outcome &o : outcomes) {
                SCOPED_TRACE(o.what().toStdString());
                const bool locked = c.lockedFirstPhase && o.phase == 0;
                if (locked) {
                    // A refused write is told to the person, and the list does not show it as made.
                    EXPECT_FALSE(o.done);
                    EXPECT_TRUE(o.refusal.endsWith(o.add ? QStringLiteral("The document link could not be saved in the "
                                                                          "project database.")
                                                         : QStringLiteral("The document link could not be "
                                                                          "deleted from the project database.")))
                        << o.refusal.toStdString();
                } else if (!o.done && !o.add && removedByBoth(o.docId)) {
                    // The other program removed it first: nothing is deleted, the person is told, and the
                    // entry stays listed.
                    EXPECT_TRUE(o.refusal.endsWith(QStringLiteral("The document link is no longer in the project "
                                                                  "database; nothing was deleted.")))
                        << o.refusal.toStdString();
                } else {
                    EXPECT_TRUE(o.done) << "refused with nothing holding the project: " << o.refusal.toStdString();
                }
            }
            // This program's list shows the links as it found them, changed by its own actions only.
            std::map<QString, int> own;
            for (const QString &id : InitialLinks) ++own[id];
            apply(own, outcomes);
            EXPECT_EQ(sorted(listed), linkList(own));
            apply(table, outcomes);
        }
        // No row written twice, no add lost, no removed link back.
        EXPECT_EQ(sorted(linkedDocs(pumpKey)), linkList(table));

        // A fresh display lists exactly the table's links, each row beside its document entry.
        auto list = pumpList();
        Person person({[&](forms::Form &form) {
            showDocs(form);
            expectInStep(form, *ZodeUtil::state().load.CurrentDataList);
            click(form, QStringLiteral("btnOk"));
        }});
        ASSERT_TRUE(editByName(QStringLiteral("QM_EQPMP"), list));
        EXPECT_EQ(sorted(listedIds(*list)), linkList(table));
    }
}

} // namespace
