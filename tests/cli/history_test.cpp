// The project's history on whichever back end the run selects: every kind of change recorded once with
// its old and new value, under the program and the edit that made it; nothing for a store that was
// refused or rolled back; two programs at once both recorded; undo puts an edit back and is refused after a
// later change; the history cannot be rewritten; an old project gets its history on its first write.
#include "hostkit/componentstore.h"
#include "hostkit/history.h"
#include "hostkit/projectdb.h"
#include "support/testbackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Works on its own copy of the list, so the caller's data list stays as it was fetched. A name
// that is not in the list changes nothing and raises no failure; a test that misspells an item
// therefore stores the list unaltered.
QJsonArray withValue(QJsonArray list, const QString &name, const QJsonValue &value)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).toArray().at(0).toString() == name) list.replace(i, QJsonArray{name, value});
    return list;
}

// Gives the value of the first pair with this name. An absent name answers Undefined, which stays
// distinct from an item that is there with a null value.
QJsonValue valueIn(const QJsonArray &list, const QString &name)
{
    for (const QJsonValue &pair : list)
        if (pair.toArray().at(0).toString() == name) return pair.toArray().at(1);
    return QJsonValue::Undefined;
}

// Wraps the value in an array because a JSON document holds an array or an object, not a bare
// value. The brackets and quotes also keep null apart from a text: null gives [null], the text
// "null" gives ["null"].
QString text(const QJsonValue &v) { return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson()); }

// Gives each test its own sample project and two ways to look at it. The tests change the project
// mostly through component-dialogs child processes and then check it through other_, a connection
// held by the test process itself, so what they see there has been committed by the child.
class HostRequestsHistory : public ::testing::Test {
protected:
    // The variable has to be set before the first child is started, because start() hands on the
    // environment of this process. The sample must exist before other_ is opened on it, and pump_
    // is looked up through other_, so it comes last.
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        QString error;
        ASSERT_TRUE(testsupport::createSampleProject(home_.path(), &error)) << error.toStdString();
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(home_.path()));
        other_ = std::make_shared<hostkit::ProjectDatabase>();
        ASSERT_TRUE(other_->Init(QStringLiteral("Sample"), 0));
        pump_ = keytagOf(QStringLiteral("P-101A"));
    }
    // Runs before the members are destroyed, so the connection is given up while the project's
    // directory still exists. The variable is cleared because it would otherwise point later tests
    // at a removed directory.
    void TearDown() override
    {
        other_.reset();
        qunsetenv("COMPONENTDIALOGS_HOME");
    }

    // Looks among the components only and answers an empty string when none has the number. A
    // stream's keytag has to come from registered() instead.
    QString keytagOf(const QString &tagNo) const
    {
        for (const hostkit::ComponentRow &row : hostkit::listComponents(*other_))
            if (row.tagNo == tagNo) return row.keytag;
        return {};
    }
    // A tag register row's keytag (streams are no components).
    QString registered(const QString &tagNo) const
    {
        QSqlQuery q(other_->connection());
        q.prepare(QStringLiteral("SELECT KEYTAG FROM tag_reg WHERE TAG_NO = ?"));
        q.addBindValue(tagNo);
        EXPECT_TRUE(q.exec());
        return q.next() ? q.value(0).toString() : QString();
    }
    // Reads the stored value straight from the table, past the tool's own reading. A missing row
    // and an empty value both come back as an empty string.
    QString field(const QString &keytag, const QString &name) const
    {
        QSqlQuery q(other_->connection());
        q.prepare(QStringLiteral("SELECT VALUE FROM component_field WHERE KEYTAG = ? AND NAME = ?"));
        q.addBindValue(keytag);
        q.addBindValue(name);
        EXPECT_TRUE(q.exec());
        return q.next() ? q.value(0).toString() : QString();
    }
    // Counts the rows of the whole project, not of one component, so comparing the count before
    // and after a refused request also catches a row written under another keytag.
    qint64 historyRows() const
    {
        QSqlQuery q(other_->connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM change_history")))
            << q.lastError().text().toStdString();
        return q.next() ? q.value(0).toLongLong() : -1;
    }
    // The changes of the component as the history request answers them.
    QList<QJsonObject> changesOf(const QString &keytag) const
    {
        // Asks by keytag rather than by tag number, since a renumbering changes the number while
        // the keytag stays. The tests index into the result and rely on its order: the oldest
        // change first.
        QList<QJsonObject> out;
        const Run r = tool({"history", "--project", "Sample", "--keytag", keytag, "--json"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        for (const QJsonValue &v : QJsonDocument::fromJson(r.out).array()) out << v.toObject();
        return out;
    }
    // On a server the history names the database role the test logs in with; on SQLite there is no
    // login, so the account of the operating system stands there.
    static QString expectedUser()
    {
        return testsupport::onServer() ? qEnvironmentVariable("COMPONENTDIALOGS_TEST_PGUSER")
                                       : hostkit::operatingSystemUser();
    }

    struct Run {
        // Stays -1 for a process that crashed or had to be killed, so such a run matches neither
        // the 0 of success nor the 2 of a refusal.
        int exitCode = -1;
        QByteArray out;
        QString err;
    };
    // Returns without waiting, which lets a test run two processes side by side. The caller owns
    // the process and must hand it to finish() exactly once, which deletes it.
    static QProcess *start(const QStringList &args, const QByteArray &input)
    {
        auto *process = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the dialogs open on a machine without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationDirPath() + QStringLiteral("/component-dialogs"), args);
        process->write(input);
        // The end of input tells a serve process that no more requests follow. QProcess closes the
        // channel only after the written data has gone out, so nothing of the input is cut off.
        process->closeWriteChannel();
        return process;
    }
    // Collects the result of a process from start() and deletes it. A process still running after
    // 180000 ms, three minutes, is killed and waited for again, so that it is gone before its
    // object is deleted. The failure is added rather than asserted because a fatal assertion
    // cannot be used in a function that returns a value.
    static Run finish(QProcess *process)
    {
        Run r;
        if (!process->waitForFinished(180000)) {
            process->kill();
            process->waitForFinished();
            ADD_FAILURE() << "component-dialogs did not finish";
        } else {
            r.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        }
        r.out = process->readAllStandardOutput();
        r.err = QString::fromUtf8(process->readAllStandardError());
        delete process;
        return r;
    }
    static Run tool(const QStringList &args, const QByteArray &input = {}) { return finish(start(args, input)); }
    // Puts each request on a line of its own. The compact form has no line breaks, and a line
    // break inside a text is escaped as \n, so a request cannot spread over two lines.
    static QByteArray lines(const QList<QJsonObject> &requests)
    {
        QByteArray input;
        for (const QJsonObject &r : requests) input += QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n';
        return input;
    }
    // The answers of one serve process to these requests, init on the sample first (under `program`).
    static QList<QJsonObject> serve(const QList<QJsonObject> &requests, const QString &program = {})
    {
        // A new process serves each call, so nothing carries over from one call to the next except
        // what is in the project and what the caller passes on, such as the token. Without a
        // program name the init request leaves the key out altogether.
        QJsonObject init{{"request", "init"}, {"project", "Sample"}};
        if (!program.isEmpty()) init.insert("program", program);
        const Run run = tool({QStringLiteral("serve")}, lines(QList<QJsonObject>{init} + requests));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QList<QJsonObject> answers;
        for (const QByteArray &line : run.out.split('\n'))
            if (!line.isEmpty()) answers << QJsonDocument::fromJson(line).object();
        // One answer is due per request plus one for init: two requests must give three lines. The
        // init answer is then cut off, so answer i belongs to request i. These checks do not stop
        // the test, which is why callers that take value(0) get an empty object when an answer is
        // missing.
        EXPECT_EQ(answers.size(), requests.size() + 1) << run.out.toStdString();
        EXPECT_TRUE(answers.value(0).value("ok").toBool()) << run.out.toStdString();
        return answers.mid(1);
    }
    // get, then store of the data list with the items changed.
    QJsonObject storeChanged(const QString &tagNo, const QList<std::pair<QString, QJsonValue>> &items,
                             const QString &program = {}) const
    {
        // The get and the store run in two separate processes; the token from the first goes with
        // the store so that it can be checked against what has changed in between. The answer is
        // returned unchecked because some tests expect a refusal. Only the store carries the
        // program name, as the get writes nothing.
        const QJsonObject got = serve({{{"request", "get"}, {"tagNo", tagNo}}}).value(0);
        QJsonArray list = got.value("dataList").toArray();
        for (const auto &[name, value] : items) list = withValue(list, name, value);
        return serve({{{"request", "store"}, {"dataList", list}, {"token", got.value("token")}}}, program).value(0);
    }

    // Declared first so that it is destroyed last, after the connection to the project inside it.
    QTemporaryDir home_;
    hostkit::ProjectDatabasePtr other_; // another program on the same project
    // The keytag of P-101A, taken once in SetUp. It keeps leading to the pump after a test has
    // given it another number.
    QString pump_;
};

// One OK of the pump dialog: a new number through the tag-number button, a new description and a document
// linked and another one unlinked on the way; each change once, under one edit, old and new as they were.
TEST_F(HostRequestsHistory, EachKindOfChangeOfOneOkIsRecordedOnceUnderOneEdit)
{
    // The prompt's answer stands before the click on ctrlbtn that raises the prompt. The first
    // btnOk closes the document selection, the last one the pump dialog, and only that one stores.
    // The text with quotes and SQL in it, and the program name with a quote and a right-to-left
    // mark, must come through both the project and the history unchanged.
    const QList<QJsonObject> answers =
        serve({{{"request", "edit"},
                {"tagNo", "P-101A"},
                {"store", true},
                {"script", QJsonDocument::fromJson(R"([{"type": "Edesc", "text": "It's \"new\"'; DROP TABLE x; --"},
              {"prompt": {"tagno": "P-105B"}}, {"click": "ctrlbtn"},
              {"tab": "Associated Docs"}, {"click": "btnAddLink"}, {"wait": "Select Document"},
              {"choose": "grdDocuments", "row": 8}, {"click": "btnOk"},
              {"choose": "Doc_name", "row": 0}, {"answer": "Yes"}, {"click": "btnDeleteLink"},
              {"click": "btnOk"}])")
                               .array()}},
               {{"request", "history"}, {"tagNo", "P-105B"}}},
              QStringLiteral("Plant host \u202e 'x'"));
    ASSERT_EQ(answers.size(), 2);
    ASSERT_TRUE(answers[0].value("stored").toBool()) << QJsonDocument(answers[0]).toJson().toStdString();
    const QJsonArray changes = answers[1].value("changes").toArray();
    // The command line prints the same objects.
    QJsonArray printed;
    for (const QJsonObject &c : changesOf(pump_)) printed.append(c);
    EXPECT_EQ(printed, changes);
    QMap<QString, QPair<QString, QString>> seen;
    QSet<QString> edits;
    for (const QJsonValue &v : changes) {
        const QJsonObject c = v.toObject();
        // Has to be checked before the insert, because the map would replace an earlier entry of
        // the same item and hide that it was recorded twice.
        EXPECT_FALSE(seen.contains(c.value("item").toString()))
            << "twice: " << c.value("item").toString().toStdString();
        seen.insert(c.value("item").toString(), {text(c.value("old")), text(c.value("new"))});
        edits.insert(c.value("edit").toString());
        EXPECT_EQ(c.value("program").toString(), QStringLiteral("Plant host \u202e 'x'"));
        EXPECT_EQ(c.value("who").toString(), expectedUser());
        EXPECT_EQ(c.value("keytag").toString(), pump_);
        // The time is recorded in UTC, which the closing Z states.
        EXPECT_TRUE(c.value("when").toString().endsWith('Z')) << c.value("when").toString().toStdString();
    }
    EXPECT_EQ(edits.size(), 1) << QJsonDocument(changes).toJson().toStdString();
    // The comparison is of whole maps, so an item recorded without having changed fails the test
    // just as a missing one does. A null old value means that something was added, a null new
    // value that it was removed: D0005 was linked, D0001 unlinked.
    const QMap<QString, QPair<QString, QString>> expected{
        {"TAG_NO", {text("P-101A"), text("P-105B")}},
        {"TAG_CODE", {text("QM_EQPMP|P|101|A"), text("QM_EQPMP|P|105|B")}},
        {"Edesc", {text("Feed Pump"), text("It's \"new\"'; DROP TABLE x; --")}},
        {"Proj_stat", {text("NEW"), text("REN")}}, // a renumbered component is marked so
        {"DOC_ID|D0005", {text(QJsonValue::Null), text("D0005")}},
        {"DOC_ID|D0001", {text("D0001"), text(QJsonValue::Null)}},
    };
    EXPECT_EQ(seen, expected) << QJsonDocument(changes).toJson().toStdString();
}

// The stream manager's writes: a stream made, given a record and another stream removed.
TEST_F(HostRequestsHistory, TheStreamManagersWritesAreRecorded)
{
    const QString script = home_.filePath("streams.json");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The rows are positions in the sample's list: row 5 has to be the new stream, whose history
    // is searched for OPER_MODE below, and row 0 has to be S-101, whose removal is checked.
    f.write(R"([{"prompt": {"tagno": "S-300"}}, {"click": "btnNew"}, {"choose": "lbStreams", "row": 5},
                {"click": "cmdAddRec"}, {"answer": "Yes"}, {"choose": "lbStreams", "row": 0},
                {"click": "btnRemove"}, {"click": "btnClose"}])");
    f.close();
    // Has to be read before the tool runs: the removal takes the number away, and afterwards S-101
    // no longer leads to the keytag.
    const QString removed = registered(QStringLiteral("S-101"));
    ASSERT_FALSE(removed.isEmpty());
    const Run r = tool({"streams", "--project", "Sample", "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QString made = registered(QStringLiteral("S-300"));
    ASSERT_FALSE(made.isEmpty());

    QStringList madeItems;
    // Only items that had no value before count as made. An item may carry the key of its row
    // before the column name, separated by a space, so the last word is compared; an item without
    // a space is taken whole.
    for (const QJsonObject &c : changesOf(made))
        if (c.value("old").isNull()) madeItems << c.value("item").toString().section(' ', -1);
    EXPECT_TRUE(madeItems.contains("TAG_NO")) << madeItems.join(',').toStdString();
    EXPECT_TRUE(madeItems.contains("OPER_MODE")) << madeItems.join(',').toStdString();
    EXPECT_EQ(madeItems.count("TAG_NO"), 1);
    bool removedNumber = false;
    for (const QJsonObject &c : changesOf(removed))
        if (c.value("item") == QJsonValue("TAG_NO"))
            removedNumber = c.value("old") == QJsonValue("S-101") && c.value("new").isNull();
    EXPECT_TRUE(removedNumber);
}

// A renumbered process line: its number and the relationship rows its OK writes.
TEST_F(HostRequestsHistory, TheRelationshipRowsOfARenumberedLineAreRecorded)
{
    // Takes the first process line the project lists; which one it is does not matter to the test.
    QString line;
    for (const hostkit::ComponentRow &row : hostkit::listComponents(*other_))
        if (row.tagType == QLatin1String("QM_PROCESS") && line.isEmpty()) line = row.keytag;
    const QJsonObject answer = serve({{{"request", "edit"},
                                       {"keytag", line},
                                       {"store", true},
                                       {"script", QJsonDocument::fromJson(R"([{"prompt": {"tagno": "4-P-1201-CS1"}},
                                            {"click": "ctrlbtn"}, {"click": "btnOk"}])")
                                                      .array()}}})
                                   .value(0);
    ASSERT_TRUE(answer.value("stored").toBool()) << QJsonDocument(answer).toJson().toStdString();
    // Counted so that the check inside the loop cannot pass just because no relationship row was
    // recorded. The number itself must be recorded exactly once, however many rows go with it.
    int relationshipTypes = 0, numbers = 0;
    for (const QJsonObject &c : changesOf(line)) {
        const QString item = c.value("item").toString();
        if (item.startsWith("RelationshipInstance|") && item.endsWith(" RELATIONSHIPTYPE")) {
            ++relationshipTypes;
            EXPECT_EQ(c.value("new").toDouble(), 95);
        }
        if (item == QLatin1String("TAG_NO")) ++numbers;
    }
    EXPECT_GT(relationshipTypes, 0);
    EXPECT_EQ(numbers, 1);
}

// A store that does not go through leaves the history as it was.
struct RefusedCase {
    // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char *label;
    const char *item;
    const char *value;
    bool otherProgramFirst; // another program changes Edesc after the get
};

// Runs one store per case that must be refused as a whole, each for a different reason.
class RefusedStore : public HostRequestsHistory, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedStore, LeavesNoHistory)
{
    const RefusedCase &c = GetParam();
    // Fetched before the other program stores, so that in the conflict case this token and data
    // list are already out of date when they are sent.
    const QJsonObject got = serve({{{"request", "get"}, {"tagNo", "P-101A"}}}).value(0);
    if (c.otherProgramFirst) {
        ASSERT_TRUE(storeChanged("P-101A", {{"Edesc", "Changed elsewhere"}}).value("ok").toBool());
    }
    // Counted only after the other program's store, which rightly adds a row of its own.
    const qint64 before = historyRows();
    // Eserv is a change that would be fine by itself. Sending it along with the refused item shows
    // that the store is dropped whole and not merely the item at fault.
    QJsonArray list = withValue(got.value("dataList").toArray(), "Eserv", "Changed here");
    list = withValue(list, QString::fromLatin1(c.item), QString::fromUtf8(c.value));
    const QJsonObject answer =
        serve({{{"request", "store"}, {"dataList", list}, {"token", got.value("token")}}}).value(0);
    EXPECT_FALSE(answer.value("ok").toBool()) << QJsonDocument(answer).toJson().toStdString();
    EXPECT_EQ(historyRows(), before);
    EXPECT_NE(field(pump_, "Eserv"), QStringLiteral("Changed here"));
}

// In the conflict case both programs change Edesc, to "Changed elsewhere" and to "Mine". The two
// others fail on the new number alone, with nobody else writing.
INSTANTIATE_TEST_SUITE_P(HostRequestsHistory, RefusedStore,
                         ::testing::Values(RefusedCase{"conflict", "Edesc", "Mine", true},
                                           RefusedCase{"number_in_use", "TAG_NO", "P-101B", false},
                                           RefusedCase{"number_off_format", "TAG_NO", "not a pump number", false}),
                         [](const ::testing::TestParamInfo<RefusedCase> &p) { return std::string(p.param.label); });

// A text that opens with U+FEFF goes into the project and its history whole, and an undo puts it back whole;
// one that has the mark only inside is the control.
struct MarkedCase {
    const char *label;
    QString value;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// MarkedCase. Without it a case would be shown as the raw bytes of the struct.
void PrintTo(const MarkedCase &c, std::ostream *os) { *os << c.label; }

class MarkedValue : public HostRequestsHistory, public ::testing::WithParamInterface<MarkedCase> {};

TEST_P(MarkedValue, IsStoredRecordedAndUndoneWhole)
{
    if (testsupport::onServer())
        GTEST_SKIP() << "the server drivers drop a leading U+FEFF of text they read; this is about SQLite";
    const QString value = GetParam().value;
    ASSERT_TRUE(storeChanged("P-101A", {{"Edesc", value}}).value("ok").toBool());
    // Read back twice, through the tool and straight from the table, so that a mark lost only on
    // the way out can be told from one lost on the way in.
    const QJsonObject got = serve({{{"request", "get"}, {"tagNo", "P-101A"}}}).value(0);
    EXPECT_EQ(valueIn(got.value("dataList").toArray(), "Edesc"), QJsonValue(value));
    EXPECT_EQ(field(pump_, "Edesc"), value);

    // Changed again, so that the history holds the value as an old one too.
    const QJsonObject again = storeChanged("P-101A", {{"Edesc", value + "2"}});
    ASSERT_TRUE(again.value("ok").toBool()) << QJsonDocument(again).toJson().toStdString();
    // The two stores leave two rows that join up: "Feed Pump" to the value, then the value to the
    // value with a 2 at its end.
    const QList<QJsonObject> changes = changesOf(pump_);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0].value("old"), QJsonValue("Feed Pump"));
    EXPECT_EQ(changes[0].value("new"), QJsonValue(value));
    EXPECT_EQ(changes[1].value("old"), QJsonValue(value));
    EXPECT_EQ(changes[1].value("new"), QJsonValue(value + "2"));

    const Run undone = tool({"undo", "--project", "Sample", "--edit", changes[1].value("edit").toString()});
    EXPECT_EQ(undone.exitCode, 0) << undone.err.toStdString();
    EXPECT_EQ(field(pump_, "Edesc"), value);
    // The undo adds a third row, with the old and new of the second one swapped; the two earlier
    // rows stay.
    const QList<QJsonObject> after = changesOf(pump_);
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[2].value("old"), QJsonValue(value + "2"));
    EXPECT_EQ(after[2].value("new"), QJsonValue(value));
}

// A mark dropped on the way would show differently in each case: the text with a leading mark
// would lose one character, the mark alone would become an empty value, and two marks would become
// one.
INSTANTIATE_TEST_SUITE_P(HostRequestsHistory, MarkedValue,
                         ::testing::Values(MarkedCase{"leading", QStringLiteral("\uFEFFBOM pump")},
                                           MarkedCase{"only_the_mark", QStringLiteral("\uFEFF")},
                                           MarkedCase{"two_marks", QStringLiteral("\uFEFF\uFEFF")},
                                           MarkedCase{"in_the_middle", QStringLiteral("BOM\uFEFFpump")}),
                         [](const ::testing::TestParamInfo<MarkedCase> &p) { return std::string(p.param.label); });

// A tag number that opens with U+FEFF is refused, naming the invisible character, and nothing is written.
TEST_F(HostRequestsHistory, ARenumberToANumberOpeningWithAByteOrderMarkIsRefusedClearly)
{
    // Taken before the attempt, to show that the refusal leaves no row behind; the lookups at the
    // end show that the pump keeps its number and that the marked one was not registered.
    const qint64 before = historyRows();
    const QJsonObject answer = storeChanged("P-101A", {{"TAG_NO", QStringLiteral("\uFEFFP-105B")}});
    EXPECT_FALSE(answer.value("ok").toBool()) << QJsonDocument(answer).toJson().toStdString();
    const QString error = answer.value("error").toString();
    EXPECT_TRUE(error.contains("U+FEFF")) << error.toStdString();
    EXPECT_EQ(historyRows(), before);
    EXPECT_EQ(registered(QStringLiteral("P-101A")), pump_);
    EXPECT_TRUE(registered(QStringLiteral("\uFEFFP-105B")).isEmpty());
}

// A store whose history cannot be written is refused whole, saying so.
TEST_F(HostRequestsHistory, AStoreWhoseHistoryCannotBeWrittenIsRefused)
{
    // On a server the project's role may not add triggers to its history; it gives up adding rows instead.
    QSqlQuery q(other_->connection());
    // Both ways leave the history table in place and readable and make only the adding of a row
    // fail, so the store gets as far as writing its history before it is stopped.
    const char *refuse = testsupport::onServer() ? "REVOKE INSERT ON change_history FROM CURRENT_USER"
                                                 : "CREATE TRIGGER refuse_history BEFORE INSERT ON change_history "
                                                   "BEGIN SELECT RAISE(ABORT, 'history disk is full'); END";
    ASSERT_TRUE(q.exec(refuse)) << q.lastError().text().toStdString();
    // The database's own reason must reach the caller, not just the general message, so that the
    // user learns what to put right.
    const char *reason = testsupport::onServer() ? "permission denied" : "history disk is full";
    const QJsonObject answer = storeChanged("P-101A", {{"Edesc", "Never stored"}});
    EXPECT_FALSE(answer.value("ok").toBool());
    EXPECT_TRUE(answer.value("error").toString().contains("history cannot be written"))
        << answer.value("error").toString().toStdString();
    EXPECT_TRUE(answer.value("error").toString().contains(reason)) << answer.value("error").toString().toStdString();
    EXPECT_EQ(field(pump_, "Edesc"), QStringLiteral("Feed Pump"));
}

// Two programs storing at once: every change of both is there, each edit's rows together, in the order
// the edits were kept.
TEST_F(HostRequestsHistory, TwoProgramsStoringAtOnceAreBothRecordedInTheirOrder)
{
    // Fetched once for both programs, so the two stores carry the same token. Whichever comes
    // second finds the project changed since then and must still succeed, because the other store
    // changed a different item; in the conflict case of RefusedStore both change the same one.
    const QJsonObject got = serve({{{"request", "get"}, {"tagNo", "P-101A"}}}).value(0);
    // Names the program after the item it changes, so that a history row can be checked against
    // its writer without knowing which process came first.
    auto requests = [&](const QString &item, const QString &value) {
        QJsonObject init{{"request", "init"}, {"project", "Sample"}, {"program", item}};
        QList<QJsonObject> all{init};
        all << QJsonObject{{"request", "store"},
                           {"dataList", withValue(got.value("dataList").toArray(), item, value)},
                           {"token", got.value("token")}};
        return lines(all);
    };
    // Both processes are started before either is waited for; finishing the first before starting
    // the second would store one after the other.
    QProcess *first = start({"serve"}, requests("Edesc", "From the first"));
    QProcess *second = start({"serve"}, requests("Eserv", "From the second"));
    const Run a = finish(first), b = finish(second);
    EXPECT_TRUE(a.out.contains("\"ok\":true,\"tagNo\"") || a.out.contains("\"keytag\"")) << a.out.toStdString();
    EXPECT_TRUE(b.out.contains("\"keytag\"")) << b.out.toStdString();
    EXPECT_EQ(field(pump_, "Edesc"), QStringLiteral("From the first"));
    EXPECT_EQ(field(pump_, "Eserv"), QStringLiteral("From the second"));

    const QList<QJsonObject> changes = changesOf(pump_);
    ASSERT_EQ(changes.size(), 2);
    QStringList programs;
    for (const QJsonObject &c : changes) {
        programs << c.value("program").toString();
        EXPECT_EQ(c.value("item"), c.value("program")); // each program changed the item it is named after
    }
    EXPECT_NE(changes[0].value("edit"), changes[1].value("edit"));
    // Times in one format and all in UTC compare correctly as text. Equal times are allowed, since
    // both stores may fall into the same instant.
    EXPECT_LE(changes[0].value("when").toString(), changes[1].value("when").toString());
    // Compared as a set because either program may get in first.
    EXPECT_EQ(QSet<QString>(programs.begin(), programs.end()), (QSet<QString>{"Edesc", "Eserv"}));
}

// Makes two edits, undoes the later one through serve and the earlier one through the command
// line, then tries the earlier one again. An undo is itself an edit with rows of its own, and it
// needs the items it puts back to still hold what the undone edit gave them.
TEST_F(HostRequestsHistory, UndoRestoresAnEditAndIsRefusedAfterALaterChange)
{
    // The first edit: a description and a linked document; the second: the number.
    const QJsonObject edited = serve({{{"request", "edit"},
                                       {"tagNo", "P-101A"},
                                       {"store", true},
                                       {"script", QJsonDocument::fromJson(R"([{"type": "Edesc", "text": "First"},
                     {"tab": "Associated Docs"}, {"click": "btnAddLink"}, {"wait": "Select Document"},
                     {"choose": "grdDocuments", "row": 8}, {"click": "btnOk"}, {"click": "btnOk"}])")
                                                      .array()}}})
                                   .value(0);
    ASSERT_TRUE(edited.value("stored").toBool()) << QJsonDocument(edited).toJson().toStdString();
    ASSERT_TRUE(storeChanged("P-101A", {{"Eserv", "Second"}}).value("ok").toBool());
    const QList<QJsonObject> before = changesOf(pump_);
    // The first edit gives two rows, the description and the link, and the second one gives Eserv:
    // three in all. Index 0 therefore belongs to the first edit and index 2 to the second.
    ASSERT_EQ(before.size(), 3);
    const QString firstEdit = before[0].value("edit").toString();
    const QString secondEdit = before[2].value("edit").toString();

    // Undo of the second puts its item back as a new edit.
    const QList<QJsonObject> undone = serve({{{"request", "undo"}, {"edit", secondEdit}}});
    ASSERT_TRUE(undone.value(0).value("ok").toBool()) << QJsonDocument(undone.value(0)).toJson().toStdString();
    EXPECT_EQ(field(pump_, "Eserv"), QStringLiteral("Process"));
    const QList<QJsonObject> after = changesOf(pump_);
    // Three rows before and one more for the item put back: nothing is taken out of the history by
    // an undo.
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after[3].value("edit"), undone.value(0).value("edit"));
    EXPECT_EQ(after[3].value("old"), QJsonValue("Second"));
    EXPECT_EQ(after[3].value("new"), QJsonValue("Process"));

    // The first edit undone: the link removed and the description back, on the command line.
    Run r = tool({"undo", "--project", "Sample", "--edit", firstEdit});
    // This goes through although two edits came later, because those touched only Eserv and left
    // the description and the link as the first edit had made them.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(field(pump_, "Edesc"), QStringLiteral("Feed Pump"));
    QSqlQuery q(other_->connection());
    ASSERT_TRUE(
        q.exec(QStringLiteral("SELECT count(*) FROM doc_link WHERE KEYTAG = '%1' AND DOC_ID = 'D0005'").arg(pump_)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);

    // Undone again: refused, naming the component and the item, and nothing is written.
    const qint64 rows = historyRows();
    // The undo just made has removed the link and restored the description, so the edit's new
    // values are no longer in the project. Exit code 2 marks the refusal.
    r = tool({"undo", "--project", "Sample", "--edit", firstEdit});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("P-101A") && r.err.contains("[DOC_ID|D0005]")) << r.err.toStdString();
    EXPECT_EQ(historyRows(), rows);
}

// No program of ours changes a history row; on a server the project's own role may not either.
TEST_F(HostRequestsHistory, TheHistoryRefusesUpdatesAndDeletes)
{
    // There has to be a row to begin with, as the two statements would otherwise find nothing to
    // change and could succeed.
    ASSERT_TRUE(storeChanged("P-101A", {{"Edesc", "Recorded"}}).value("ok").toBool());
    for (const char *sql : {"UPDATE change_history SET NEW_VALUE = 'forged'", "DELETE FROM change_history"}) {
        EXPECT_FALSE(other_->ExecuteSQL(QString::fromLatin1(sql))) << sql;
        // The same statement is sent again on the plain connection, past ExecuteSQL, so the
        // refusal has to come from the database itself.
        QSqlQuery q(other_->connection());
        EXPECT_FALSE(q.exec(QString::fromLatin1(sql))) << sql;
        const QString why = q.lastError().text();
        if (testsupport::onServer())
            EXPECT_TRUE(why.contains("permission denied")) << why.toStdString();
        else
            EXPECT_TRUE(why.contains("never changed")) << why.toStdString();
    }
    EXPECT_EQ(changesOf(pump_).value(0).value("new"), QJsonValue("Recorded"));
}

// A project made before the history: opened and read it stays as it is; its first write gives it the table.
TEST_F(HostRequestsHistory, AnOldProjectGetsItsHistoryOnItsFirstWrite)
{
    QSqlQuery q(other_->connection());
    // On a server the functions are objects of their own that outlive the table, so they are
    // dropped by name, and CASCADE takes along what depends on them. SQLite removes a table's
    // triggers together with the table.
    const QStringList drop = testsupport::onServer() ? QStringList{"DROP TABLE change_history CASCADE",
                                                                   "DROP FUNCTION cd_history_record() CASCADE",
                                                                   "DROP FUNCTION cd_history_kept() CASCADE"}
                                                     : QStringList{"DROP TABLE change_history"};
    for (const QString &sql : drop) ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    // Asks anew at each call. to_regclass answers null for a table that does not exist, so in both
    // variants a row means that the table is there.
    const auto exists = [&] {
        QSqlQuery look(other_->connection());
        EXPECT_TRUE(look.exec(testsupport::onServer() ? "SELECT 1 WHERE to_regclass('change_history') IS NOT NULL"
                                                      : "SELECT 1 FROM sqlite_master WHERE name = 'change_history'"));
        return look.next();
    };
    Run r = tool({"history", "--project", "Sample", "--tag", "P-101A"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QByteArray("No changes recorded.\n"));
    EXPECT_FALSE(exists());

    ASSERT_TRUE(storeChanged("P-101A", {{"Edesc", "First write"}}).value("ok").toBool());
    EXPECT_TRUE(exists());
    const QList<QJsonObject> changes = changesOf(pump_);
    // The history starts with the write that made the table: one row, for the one item that
    // changed.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].value("new"), QJsonValue("First write"));
}

// --since takes a date; anything else is refused before the project is opened.
TEST_F(HostRequestsHistory, SinceFiltersByDateAndRefusesWhatIsNoDate)
{
    ASSERT_TRUE(storeChanged("P-101A", {{"Edesc", "Recorded"}}).value("ok").toBool());
    // The first two are dates, one before and one after the change, so they let through one row
    // and none. The others are a word, a month 13, an hour 25 and an empty text, and are each
    // refused.
    const struct {
        const char *since;
        int exitCode;
        int changes; // -1: refused
    } cases[] = {
        {"2000-01-01", 0, 1},  {"2999-01-01T00:00Z", 0, 0}, {"yesterday", 2, -1},
        {"2027-13-01", 2, -1}, {"2027-01-02T25:00", 2, -1}, {"", 2, -1},
    };
    for (const auto &c : cases) {
        const Run r = tool({"history", "--project", "Sample", "--tag", "P-101A", "--since", c.since, "--json"});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.since << r.err.toStdString();
        if (c.changes < 0) {
            EXPECT_TRUE(r.err.contains("is no date")) << r.err.toStdString();
            // One line break means a message of one line, without a usage text or a second error
            // after it.
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        } else {
            EXPECT_EQ(QJsonDocument::fromJson(r.out).array().size(), c.changes) << c.since;
        }
    }
}

} // namespace

namespace {

// The history stays with the project: a sample made elsewhere leaves it alone, and a copy of the project
// carries it.
TEST_F(HostRequestsHistory, TheHistorySurvivesASampleMadeElsewhereAndACopyOfTheProject)
{
    ASSERT_TRUE(storeChanged("P-101A", {{"Edesc", "Before the copy"}}).value("ok").toBool());
    QTemporaryDir elsewhere;
    const Run sample = tool({"sample-project", elsewhere.filePath("plant")});
    EXPECT_EQ(sample.exitCode, 0) << sample.err.toStdString();

    // A project on a server is its database; a copy of the file of a SQLite project is one of the project.
    QStringList projects{QStringLiteral("Sample")};
    // Copies the files at the top of the project's directory, so that any file beside the database
    // goes along with it. The copy is then opened by its path, while Sample is opened by its name.
    if (!testsupport::onServer()) {
        const QString copy = elsewhere.filePath("copy");
        ASSERT_TRUE(QDir().mkpath(copy));
        const QDir original(home_.filePath("Sample"));
        for (const QString &name : original.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(original.filePath(name), QDir(copy).filePath(name))) << name.toStdString();
        projects << copy;
    }
    for (const QString &project : projects) {
        const Run r = tool({"history", "--project", project, "--keytag", pump_, "--json"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonArray changes = QJsonDocument::fromJson(r.out).array();
        // Still exactly one change: neither making the other sample nor copying the project may
        // add a row or lose one.
        ASSERT_EQ(changes.size(), 1) << project.toStdString() << r.out.toStdString();
        EXPECT_EQ(changes[0].toObject().value("new"), QJsonValue("Before the copy"));
    }
}


// A DEXPI import through the command line and through serve: one edit under the program that ran it,
// whose undo is refused, naming the component it added.
struct ImportRun {
    const char *name;
    bool serve;
    // The name expected in the history. For serve it is also sent with init; the command line is
    // given none and has to record its own name.
    const char *program;
};

void PrintTo(const ImportRun &r, std::ostream *os) { *os << r.name; }

class DexpiImportHistory : public HostRequestsHistory, public ::testing::WithParamInterface<ImportRun> {};

// Imports one tank both ways and expects the same history from each, apart from the program. The
// import added the component, so its edit cannot be undone.
TEST_P(DexpiImportHistory, IsOneEditOfItsProgram)
{
    const QString file = home_.filePath(QStringLiteral("tank.xml"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<PlantModel><PlantInformation SchemaVersion="4.1.1" OriginatingSystem="Elsewhere" Units="Metre"/>
<Equipment ID="Tank-1" ComponentClass="Tank" TagName="T-9"><GenericAttributes Set="DexpiAttributes" Number="1">
<GenericAttribute Name="EquipmentDescriptionAssignmentClass" Value="Rain water" Format="string"/>
</GenericAttributes></Equipment></PlantModel>
)");
    // Closing writes out what is still buffered, so that the other process reads the whole file.
    out.close();
    if (GetParam().serve) {
        const QJsonObject answer =
            serve({{{"request", "importDexpi"}, {"file", file}}}, QString::fromLatin1(GetParam().program)).value(0);
        ASSERT_TRUE(answer.value("ok").toBool()) << QJsonDocument(answer).toJson().toStdString();
    } else {
        const Run r = tool({"import-dexpi", "--project", "Sample", file});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    const QString tank = keytagOf(QStringLiteral("T-9"));
    const QList<QJsonObject> changes = changesOf(tank);
    ASSERT_FALSE(changes.isEmpty());
    bool description = false;
    // An import into a project without this tank only adds, so no row may have an old value. The
    // description from the file has to arrive in Edesc.
    for (const QJsonObject &c : changes) {
        EXPECT_EQ(c.value("program").toString(), QString::fromLatin1(GetParam().program));
        EXPECT_EQ(c.value("edit"), changes[0].value("edit"));
        EXPECT_TRUE(c.value("old").isNull()) << text(c).toStdString();
        if (c.value("item") == QJsonValue("Edesc")) description = c.value("new") == QJsonValue("Rain water");
    }
    EXPECT_TRUE(description);

    const qint64 rows = historyRows();
    const Run r = tool({"undo", "--project", "Sample", "--edit", changes[0].value("edit").toString()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("T-9 [" + tank + "] was added")) << r.err.toStdString();
    // The refused undo must leave both the history and the tank as they were, the tank still under
    // its keytag.
    EXPECT_EQ(historyRows(), rows);
    EXPECT_EQ(keytagOf(QStringLiteral("T-9")), tank);
}

INSTANTIATE_TEST_SUITE_P(HostRequestsHistory, DexpiImportHistory,
                         ::testing::Values(ImportRun{"CommandLine", false, "component-dialogs"},
                                           ImportRun{"Serve", true, "pid-tool"}),
                         [](const ::testing::TestParamInfo<ImportRun> &p) { return std::string(p.param.name); });
} // namespace
