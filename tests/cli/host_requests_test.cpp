// A host's own work through serve and the command line, on whichever back end the run selects: get a
// component's data list and its token, store the edited list against that token (refused, naming the
// item, when another program changed it meanwhile), edit a component of the project and store it, list
// the components. Bad input is refused and writes nothing.
#include "entry/componentdialogs.h"
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "support/testbackend.h"

#include "driver/datalistjson.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The list comes in by value, so the caller's array stays as it was and can serve as the base for
// several edits. A pair is replaced where it stands, which keeps the order of the list:
// [["Edesc","a"],["Model","b"]] with Model set to "c" gives [["Edesc","a"],["Model","c"]]. The
// name must match exactly; one the list lacks is not appended, and the list comes back unchanged.
QJsonArray withValue(QJsonArray list, const QString &name, const QJsonValue &value)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).toArray().at(0).toString() == name) list.replace(i, QJsonArray{name, value});
    return list;
}

// Gives the value of the first pair whose name matches exactly. A missing name gives Undefined,
// whose toString() is empty, so a comparison with an expected text fails instead of passing by
// accident.
QJsonValue valueIn(const QJsonArray &list, const QString &name)
{
    for (const QJsonValue &pair : list)
        if (pair.toArray().at(0).toString() == name) return pair.toArray().at(1);
    return QJsonValue::Undefined;
}

// Each test gets its own sample project in a temporary directory. Requests go to child processes
// through tool(), while other_ stays open in the test process and reads the project independently,
// so what a test finds stored never rests on the answer of the process that stored it.
class HostRequests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT only leaves SetUp, but gtest then skips the test body, so no test runs
        // against a half-made project or an unset pump_.
        ASSERT_TRUE(home_.isValid());
        QString error;
        ASSERT_TRUE(testsupport::createSampleProject(home_.path(), &error)) << error.toStdString();
        // Set in this process's own environment because tool() hands a copy of it to each child.
        // It is in place before other_ is initialised, so children and other_ start with the same
        // setting.
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(home_.path()));
        other_ = std::make_shared<hostkit::ProjectDatabase>();
        ASSERT_TRUE(other_->Init(QStringLiteral("Sample"), 0));
        // Comes last because rowOf reads through other_, which has to be initialised by then.
        pump_ = rowOf(QStringLiteral("P-101A"));
    }
    void TearDown() override
    {
        // Lets go of the fixture's hold on the database before home_ is destroyed and its
        // directory removed with it.
        other_.reset();
        qunsetenv("COMPONENTDIALOGS_HOME");
    }

    // Reads the component list afresh on each call, so it sees what a child process has just
    // stored. An unknown number records a failure without stopping the test and gives an empty
    // row, so the comparisons that follow fail too instead of ending the run.
    hostkit::ComponentRow rowOf(const QString &tagNo) const
    {
        for (const hostkit::ComponentRow &row : hostkit::listComponents(*other_))
            if (row.tagNo == tagNo) return row;
        ADD_FAILURE() << "no component " << tagNo.toStdString();
        return {};
    }

    // The tag register's number and code of a component, as another program reads them.
    std::pair<QString, QString> registerOf(const QString &keytag) const
    {
        // Reads the table itself, not the host kit's lists, so number and code are checked apart
        // from the code that builds data lists. An unknown keytag gives two empty strings and no
        // failure of its own.
        QSqlQuery q(other_->connection());
        q.prepare(QStringLiteral("SELECT TAG_NO, TAG_CODE FROM tag_reg WHERE KEYTAG = ?"));
        q.addBindValue(keytag);
        EXPECT_TRUE(q.exec());
        if (!q.next()) return {};
        return {q.value(0).toString(), q.value(1).toString()};
    }

    // Uses the conversion of the driver's own JSON code, so the result can be compared directly
    // with the "dataList" of an answer, including the order of the pairs.
    QJsonArray storedList(const QString &keytag) const
    {
        return driver::dataListToJson(*hostkit::buildDataList(*other_, keytag));
    }

    // An exit code of -1 stands for a process that did not end normally or in time; the tests
    // expect 0 or 2, so it matches neither.
    struct Run {
        int exitCode = -1;
        QByteArray out;
        QString err;
    };
    // Runs the program once from start to end and blocks until it is done. All input is handed
    // over before any output is read, so a test cannot make a later request depend on an earlier
    // answer of the same process; it has to start another one.
    static Run tool(const QStringList &args, const QByteArray &input = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the dialogs of edit requests run on a machine without a
        // display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/component-dialogs"), args);
        process.write(input);
        // Ends the child's standard input once the written bytes are through. Without it a process
        // that reads to the end of its input, as serve does, would wait for more until the time
        // limit.
        process.closeWriteChannel();
        Run r;
        // The limit is in milliseconds, so three minutes. The call also returns false when the
        // program could not be started, so a missing executable is reported here as well. Output
        // arriving meanwhile is buffered by QProcess, so a long answer does not block the child.
        if (!process.waitForFinished(180000)) {
            process.kill();
            // Waits again after the kill so that the process is gone before the QProcess object is
            // destroyed.
            process.waitForFinished();
            ADD_FAILURE() << "component-dialogs did not finish: " << args.join(' ').toStdString();
            return r;
        }
        // exitCode() means nothing after a crash, so the exit status is looked at first.
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = process.readAllStandardOutput();
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    // The answers of one serve process to init on the sample and then these requests.
    static QList<QJsonObject> serve(const QList<QJsonObject> &requests)
    {
        // The init line always goes first, so requests passed in find the project open. Tests that
        // need another order, or no init at all, call tool() with their own input.
        QByteArray input = R"({"id": "init", "request": "init", "project": "Sample"})"
                           "\n";
        // Each request must fit on one line, since a newline ends it; the compact format writes
        // none, where the indented one would split a request into pieces.
        for (const QJsonObject &r : requests) input += QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n';
        const Run run = tool({QStringLiteral("serve")}, input);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QList<QJsonObject> answers;
        // The output ends with a newline, so the split leaves an empty last piece, which is not an
        // answer.
        for (const QByteArray &text : run.out.split('\n'))
            if (!text.isEmpty()) answers << QJsonDocument::fromJson(text).object();
        // One answer is due per request plus one for init: two requests make three. EXPECT is used
        // because a fatal ASSERT cannot return from a function that gives back a value, so callers
        // that index the result check its size themselves.
        EXPECT_EQ(answers.size(), requests.size() + 1) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(answers.value(0).value(QStringLiteral("ok")).toBool()) << run.out.toStdString();
        // Drops the answer to init, so answer i belongs to request i.
        return answers.mid(1);
    }
    // Each call is a process of its own that opens the project anew. A get followed by a store
    // therefore crosses two processes, and the token has to hold without anything kept in memory
    // between them. With no answer, value(0) gives an empty object, on which "ok" reads as false.
    static QJsonObject serveOne(const QJsonObject &request) { return serve({request}).value(0); }

    // Declared ahead of other_, hence destroyed after it; the directory is deleted by the
    // destructor.
    QTemporaryDir home_;
    hostkit::ProjectDatabasePtr other_; // another program on the same project
    // Read once in SetUp. Its keytag goes on finding the pump after a renumber, but its tagNo
    // stays the old "P-101A", so look a renumbered pump up by keytag or by its new number.
    hostkit::ComponentRow pump_;
};

// The ways a host names the component it wants.
struct NamingCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters, digits or underscores.
    const char *label;
    const char *request; // KEYTAG stands for the pump's keytag
};

// The fixture supplies the project and the helpers, WithParamInterface supplies GetParam(); the
// suites further down are built in the same way.
class GetByName : public HostRequests, public ::testing::WithParamInterface<NamingCase> {};

// get answers the data list the host kit builds for the browser; stored back with a changed description
// and a new number, the project holds both, with the tag code made from the new number.
TEST_P(GetByName, AnswersTheBrowsersListAndStoreWritesTheEditBack)
{
    // The replacement is case-sensitive: in {"keytag": "KEYTAG"} the key stays and the value
    // becomes the pump's keytag. Cases without the word pass through unchanged. The keytag is only
    // known once SetUp has run, so it cannot stand in the table.
    QJsonObject request =
        QJsonDocument::fromJson(QByteArray(GetParam().request).replace("KEYTAG", pump_.keytag.toUtf8())).object();
    request.insert(QStringLiteral("request"), QStringLiteral("get"));
    const QJsonObject got = serveOne(request);
    ASSERT_TRUE(got.value(QStringLiteral("ok")).toBool()) << QJsonDocument(got).toJson().toStdString();
    EXPECT_EQ(got.value(QStringLiteral("keytag")).toString(), pump_.keytag);
    EXPECT_EQ(got.value(QStringLiteral("tagType")).toString(), QStringLiteral("QM_EQPMP"));
    // Array equality covers the order of the pairs as well as their values.
    EXPECT_EQ(got.value(QStringLiteral("dataList")).toArray(), storedList(pump_.keytag));
    ASSERT_TRUE(got.value(QStringLiteral("token")).isString());

    QJsonArray edited = got.value(QStringLiteral("dataList")).toArray();
    // The "ü" follows the text through JSON on standard input, the database and the list read
    // back, so an encoding slip at any of these steps shows.
    edited = withValue(edited, QStringLiteral("Edesc"), QStringLiteral("Feed pump, revamped ü"));
    edited = withValue(edited, QStringLiteral("TAG_NO"), QStringLiteral("P-120C"));
    // The request names no component beside the list and the token, so store has to find the pump
    // from these two.
    const QJsonObject stored =
        serveOne({{"request", "store"}, {"dataList", edited}, {"token", got.value(QStringLiteral("token"))}});
    ASSERT_TRUE(stored.value(QStringLiteral("ok")).toBool()) << QJsonDocument(stored).toJson().toStdString();
    EXPECT_EQ(stored.value(QStringLiteral("tagNo")).toString(), QStringLiteral("P-120C"));

    // Read again through other_ after the storing process has ended, so this is what the project
    // holds and not what the answer claims.
    const QJsonArray now = storedList(pump_.keytag);
    EXPECT_EQ(valueIn(now, QStringLiteral("Edesc")).toString(), QStringLiteral("Feed pump, revamped ü"));
    const auto [tagNo, tagCode] = registerOf(pump_.keytag);
    EXPECT_EQ(tagNo, QStringLiteral("P-120C"));
    // The code is the tag type followed by the parts of the number, joined with bars: P-120C gives
    // P, 120 and C.
    EXPECT_EQ(tagCode, QStringLiteral("QM_EQPMP|P|120|C"));
    // Finding the row under the new number shows that the component list follows the renumber too.
    EXPECT_EQ(rowOf(QStringLiteral("P-120C")).description, QStringLiteral("Feed pump, revamped ü"));
}

// The same round trip runs for each way of naming the pump. The function at the end turns each
// label into the test's name.
INSTANTIATE_TEST_SUITE_P(HostRequests, GetByName,
                         ::testing::Values(NamingCase{"TagNo", R"({"tagNo": "P-101A"})"},
                                           NamingCase{"TagNoOfType", R"({"tagNo": "P-101A", "tagType": "QM_EQPMP"})"},
                                           NamingCase{"Keytag", R"({"keytag": "KEYTAG"})"}),
                         [](const auto &p) { return std::string(p.param.label); });

// Between get and store another program changed the description: a store that changes it too is refused
// whole, naming component and item, and its renumber is not written either; a store of other items on the
// same token keeps both programs' changes.
TEST_F(HostRequests, StoreIsRefusedWhenAnotherProgramChangedTheItemMeanwhile)
{
    // List and token are kept for both stores below, and both stores start from this same state,
    // which is older than the change made in between.
    const QJsonObject got = serveOne({{"request", "get"}, {"tagNo", "P-101A"}});
    const QJsonValue token = got.value(QStringLiteral("token"));
    const QJsonArray handedOut = got.value(QStringLiteral("dataList")).toArray();

    hostkit::ComponentStore otherStore(*other_);
    const host::VariablesPtr otherList = otherStore.open(pump_.keytag);
    ASSERT_TRUE(otherList);
    otherList->item(QStringLiteral("Edesc"))->setValue(automation::Variant(QStringLiteral("Changed elsewhere")));
    ASSERT_TRUE(otherStore.store(pump_.keytag, *otherList).ok);
    // Taken after the other program's store and before the refused one, so a difference later can
    // only come from the refused store.
    const auto registerBefore = registerOf(pump_.keytag);

    // The description now has three values: the one handed out, "Changed elsewhere" in the project
    // and "Mine" in the request. That makes it a conflict; an item that only one side changed is
    // none.
    QJsonArray clashing = withValue(handedOut, QStringLiteral("Edesc"), QStringLiteral("Mine"));
    clashing = withValue(clashing, QStringLiteral("TAG_NO"), QStringLiteral("P-120C"));
    const QJsonObject refused = serveOne({{"request", "store"}, {"dataList", clashing}, {"token", token}});
    EXPECT_FALSE(refused.value(QStringLiteral("ok")).toBool());
    // Compares the whole object, so an extra or missing key fails too. "stored" carries the value
    // now in the project, which lets a host show what it clashed with.
    EXPECT_EQ(refused.value(QStringLiteral("conflict")).toObject(),
              (QJsonObject{
                  {"keytag", pump_.keytag}, {"tagNo", "P-101A"}, {"item", "Edesc"}, {"stored", "Changed elsewhere"}}));
    EXPECT_TRUE(refused.value(QStringLiteral("error")).toString().contains(QStringLiteral("P-101A")))
        << refused.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_EQ(valueIn(storedList(pump_.keytag), QStringLiteral("Edesc")).toString(),
              QStringLiteral("Changed elsewhere"));
    // The new number alone clashes with nothing. That the register is unchanged shows that one
    // conflicting item holds back the whole list.
    EXPECT_EQ(registerOf(pump_.keytag), registerBefore);

    // Built from the list as handed out, so it still carries the old description. Store must take
    // that as untouched, since it equals what the token was given for, and not write it over
    // "Changed elsewhere". A refusal does not use the token up either.
    const QJsonArray apart = withValue(handedOut, QStringLiteral("Model"), QStringLiteral("AP-100"));
    const QJsonObject stored = serveOne({{"request", "store"}, {"dataList", apart}, {"token", token}});
    EXPECT_TRUE(stored.value(QStringLiteral("ok")).toBool()) << QJsonDocument(stored).toJson().toStdString();
    const QJsonArray now = storedList(pump_.keytag);
    EXPECT_EQ(valueIn(now, QStringLiteral("Edesc")).toString(), QStringLiteral("Changed elsewhere"));
    EXPECT_EQ(valueIn(now, QStringLiteral("Model")).toString(), QStringLiteral("AP-100"));
}

// edit of a component named by its number reads its list from the project and, with "store", writes the
// dialog's result back: a renumber in the dialog changes the register's number and code together. A
// cancelled dialog stores nothing.
TEST_F(HostRequests, EditWithStoreWritesWhatTheDialogReturned)
{
    // Both edits run in one process, one after the other. The first script types a description,
    // gives P-105B as the answer to the "tagno" prompt, clicks ctrlbtn and then OK; the second
    // types a text and leaves with Esc.
    const QList<QJsonObject> answers = serve({
        {{"request", "edit"},
         {"tagNo", "P-101A"},
         {"store", true},
         {"script", QJsonDocument::fromJson(R"([{"type": "Edesc", "text": "Stored by the edit"},
              {"prompt": {"tagno": "P-105B"}}, {"click": "ctrlbtn"}, {"click": "btnOk"}])")
                        .array()}},
        {{"request", "edit"},
         {"tagNo", "P-101B"},
         {"store", true},
         {"script", QJsonDocument::fromJson(R"([{"type": "Edesc", "text": "Never stored"}, {"key": "Esc"}])").array()}},
    });
    // Fatal, because the two answers are reached by index next.
    ASSERT_EQ(answers.size(), 2);
    const QJsonObject &ok = answers[0];
    ASSERT_TRUE(ok.value(QStringLiteral("ok")).toBool()) << QJsonDocument(ok).toJson().toStdString();
    // Three flags tell different things: "ok" that the request was carried out, "result" that the
    // dialog was accepted, "stored" that the project was written.
    EXPECT_TRUE(ok.value(QStringLiteral("result")).toBool());
    EXPECT_TRUE(ok.value(QStringLiteral("stored")).toBool());
    const QJsonArray items = ok.value(QStringLiteral("storedItems")).toArray();
    EXPECT_TRUE(items.contains(QStringLiteral("Edesc"))) << QJsonDocument(items).toJson().toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("TAG_NO"))) << QJsonDocument(items).toJson().toStdString();
    // Number and code are compared as one pair, so a renumber that left the old code behind would
    // fail.
    EXPECT_EQ(registerOf(pump_.keytag), std::make_pair(QStringLiteral("P-105B"), QStringLiteral("QM_EQPMP|P|105|B")));
    EXPECT_EQ(rowOf(QStringLiteral("P-105B")).description, QStringLiteral("Stored by the edit"));

    const QJsonObject &cancelled = answers[1];
    // Cancelling is an ordinary outcome and not an error: "ok" stays true while "result" and
    // "stored" are false.
    EXPECT_TRUE(cancelled.value(QStringLiteral("ok")).toBool()) << QJsonDocument(cancelled).toJson().toStdString();
    EXPECT_FALSE(cancelled.value(QStringLiteral("result")).toBool());
    EXPECT_FALSE(cancelled.value(QStringLiteral("stored")).toBool());
    // This is the description the sample came with, so the typed text went nowhere.
    EXPECT_EQ(rowOf(QStringLiteral("P-101B")).description, QStringLiteral("Feed Pump (Spare)"));
}

// list answers one object per component, filtered by tag type and by a number pattern; list --json
// prints the same array.
struct ListCase {
    const char *label;
    const char *tagType;
    const char *pattern;
    // The numbers expected, in the order in which list answers them.
    QStringList tagNos;
};

class ListFilter : public HostRequests, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListFilter, AnswersOneObjectPerComponent)
{
    const ListCase &c = GetParam();
    QJsonObject request{{"request", "list"}};
    // Request and command line are built side by side from the same case, so both ways in get the
    // same filters.
    QStringList args{QStringLiteral("list"), QStringLiteral("--project"), QStringLiteral("Sample"),
                     QStringLiteral("--json")};
    // Tests the first character, so a case can leave out the type, the pattern or both; a filter
    // left out is not sent at all, instead of being sent empty.
    if (*c.tagType) {
        request.insert(QStringLiteral("tagType"), QString::fromUtf8(c.tagType));
        args << QStringLiteral("--tag-type") << QString::fromUtf8(c.tagType);
    }
    if (*c.pattern) {
        request.insert(QStringLiteral("tagNo"), QString::fromUtf8(c.pattern));
        args << QStringLiteral("--tag-no") << QString::fromUtf8(c.pattern);
    }
    const QJsonObject answer = serveOne(request);
    ASSERT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << QJsonDocument(answer).toJson().toStdString();
    const QJsonArray components = answer.value(QStringLiteral("components")).toArray();
    QStringList tagNos;
    for (const QJsonValue &v : components) {
        const QJsonObject o = v.toObject();
        // keys() returns the names sorted, hence the alphabetical order here. An object with a
        // further key fails.
        EXPECT_EQ(o.keys(), (QStringList{"description", "keytag", "tagNo", "tagType"}));
        // The number just answered is looked up through other_, so a component the project lacks
        // is reported by rowOf itself.
        const hostkit::ComponentRow row = rowOf(o.value(QStringLiteral("tagNo")).toString());
        EXPECT_EQ(o.value(QStringLiteral("keytag")).toString(), row.keytag);
        EXPECT_EQ(o.value(QStringLiteral("tagType")).toString(), row.tagType);
        EXPECT_EQ(o.value(QStringLiteral("description")).toString(), row.description);
        tagNos << o.value(QStringLiteral("tagNo")).toString();
    }
    // Compares order and count, so a missing, doubled or surplus component fails even when each
    // object is right by itself.
    EXPECT_EQ(tagNos, c.tagNos);

    const Run printed = tool(args);
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(printed.out).array(), components) << printed.out.toStdString();
}

// Letter case is ignored for the type and for the pattern. "?" stands for exactly one character,
// so "p-101?" finds P-101A and P-101B but not the nozzle P-101A-N1, which "P-101A-*" does find. A
// filter that fits nothing is answered with "ok" and an empty array, not with an error.
INSTANTIATE_TEST_SUITE_P(
    HostRequests, ListFilter,
    ::testing::Values(ListCase{"Pumps", "QM_EQPMP", "", {"P-101A", "P-101B"}},
                      ListCase{"PumpsOfLowerCaseType", "qm_eqpmp", "", {"P-101A", "P-101B"}},
                      ListCase{"NumberPattern", "", "p-101?", {"P-101A", "P-101B"}},
                      ListCase{"TypeAndPattern", "QM_PID_NOZZLE", "P-101A-*", {"P-101A-N1", "P-101A-N2"}},
                      ListCase{"NothingFits", "QM_EQPMP", "X*", {}}),
    [](const auto &p) { return std::string(p.param.label); });

// Each bad request is answered "ok": false with a one-line error and leaves the project as it was.
struct BadRequestCase {
    const char *label;
    const char *request; // TOKEN stands for a token get handed out for the pump
    const char *error;   // a part of the error
};

class BadRequest : public HostRequests, public ::testing::WithParamInterface<BadRequestCase> {};

TEST_P(BadRequest, IsRefusedAndWritesNothing)
{
    // A genuine token is fetched first so that the cases using it get past the token check and are
    // refused for the reason they are meant to show.
    const QJsonObject got = serveOne({{"request", "get"}, {"tagNo", "P-101A"}});
    const QByteArray token = got.value(QStringLiteral("token")).toString().toUtf8();
    // The state to compare with is read after the get and before the bad request.
    const QJsonArray before = storedList(pump_.keytag);
    const auto listing = hostkit::listComponents(*other_);

    const QJsonObject request =
        QJsonDocument::fromJson(QByteArray(GetParam().request).replace("TOKEN", token)).object();
    // A case whose JSON does not parse gives an empty object, which would be refused for the wrong
    // reason; this catches a slip in the table.
    ASSERT_FALSE(request.isEmpty()) << GetParam().request;
    const QJsonObject answer = serveOne(request);
    EXPECT_FALSE(answer.value(QStringLiteral("ok")).toBool()) << QJsonDocument(answer).toJson().toStdString();
    const QString error = answer.value(QStringLiteral("error")).toString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().error))) << error.toStdString();
    // Answers are split at newlines and a host may print the error as it is, so the message has to
    // stay on one line.
    EXPECT_FALSE(error.contains(QLatin1Char('\n'))) << error.toStdString();
    EXPECT_EQ(storedList(pump_.keytag), before);
    EXPECT_EQ(hostkit::listComponents(*other_).size(), listing.size());
}

// Naming a component both ways is refused just like naming none. The taken number P-101B comes
// with a description "x" that would be fine by itself; the unchanged list checked in the test
// shows that it is not written either.
INSTANTIATE_TEST_SUITE_P(
    HostRequests, BadRequest,
    ::testing::Values(
        BadRequestCase{"GetWithoutName", R"({"request": "get"})", "give either \"tagNo\" or \"keytag\""},
        BadRequestCase{"GetWithBothNames", R"({"request": "get", "tagNo": "P-101A", "keytag": "K000001"})",
                       "give either \"tagNo\" or \"keytag\""},
        BadRequestCase{"GetUnknownNumber", R"({"request": "get", "tagNo": "P-999"})", "no component with tag number"},
        BadRequestCase{"GetOfOtherType", R"({"request": "get", "tagNo": "P-101A", "tagType": "QM_MOTOR"})",
                       "no QM_MOTOR with tag number"},
        BadRequestCase{"GetNumberNotText", R"({"request": "get", "tagNo": 101})", "\"tagNo\" must be a text"},
        BadRequestCase{"StoreWithoutToken", R"({"request": "store", "dataList": [["Edesc", "x"]]})",
                       "\"token\" is required"},
        BadRequestCase{"StoreWithForgedToken", R"({"request": "store", "dataList": [["Edesc", "x"]], "token": "abc"})",
                       "not a token that get handed out"},
        BadRequestCase{"StoreTokenNotText", R"({"request": "store", "dataList": [["Edesc", "x"]], "token": 7})",
                       "not a token that get handed out"},
        BadRequestCase{"StoreWithoutList", R"({"request": "store", "token": "TOKEN"})",
                       "\"dataList\" must be an array"},
        BadRequestCase{"StoreListOfOtherKeytag",
                       R"({"request": "store", "token": "TOKEN", "dataList": [["KEYTAG", "K000001"], ["Edesc", "x"]]})",
                       "the token of"},
        BadRequestCase{"StoreTakenNumber",
                       R"({"request": "store", "token": "TOKEN", "dataList": [["TAG_NO", "P-101B"], ["Edesc", "x"]]})",
                       "already in use"},
        BadRequestCase{"EditStoreNotBoolean", R"({"request": "edit", "tagNo": "P-101A", "store": "yes", "script": []})",
                       "\"store\" must be true or false"},
        BadRequestCase{"EditStoreWithoutComponent",
                       R"({"request": "edit", "tagType": "QM_EQPMP", "dataList": [], "store": true, "script": []})",
                       "\"store\" needs the component"},
        BadRequestCase{"EditComponentWithList",
                       R"({"request": "edit", "tagNo": "P-101A", "dataList": [], "script": []})", "takes no"},
        BadRequestCase{"ListTypeNotText", R"({"request": "list", "tagType": 3})", "\"tagType\" must be a text"}),
    [](const auto &p) { return std::string(p.param.label); });

// Before init there is no project to read from.
TEST_F(HostRequests, RequestsBeforeInitSayToSendInit)
{
    // Goes to tool() directly because serve() would put an init in front.
    const Run run = tool({QStringLiteral("serve")}, R"({"id": 1, "request": "get", "tagNo": "P-101A"})"
                                                    "\n"
                                                    R"({"id": 2, "request": "list"})"
                                                    "\n");
    for (const QByteArray &text : run.out.split('\n')) {
        if (text.isEmpty()) continue;
        const QJsonObject answer = QJsonDocument::fromJson(text).object();
        EXPECT_FALSE(answer.value(QStringLiteral("ok")).toBool());
        EXPECT_TRUE(answer.value(QStringLiteral("error")).toString().contains(QStringLiteral("send \"init\" first")))
            << text.toStdString();
    }
}

} // namespace

namespace {

// Gathers the frame's fields and then those of each tab in order, and gives the first whose item
// matches in any letter case. Since the two groups are merged, the result does not tell where the
// field stands. An empty object means there is no such field.
QJsonObject fieldOf(const QJsonObject &description, const QString &item)
{
    QJsonArray fields = description.value(QStringLiteral("frameFields")).toArray();
    for (const QJsonValue &tab : description.value(QStringLiteral("tabs")).toArray())
        for (const QJsonValue &f : tab.toObject().value(QStringLiteral("fields")).toArray()) fields.append(f);
    for (const QJsonValue &f : fields)
        if (f.toObject().value(QStringLiteral("item")).toString().compare(item, Qt::CaseInsensitive) == 0)
            return f.toObject();
    return {};
}

// describe answers what the pump's dialog shows: its tabs in order, each field with its caption, kind and
// limit; the tag frame's fields above the tabs; the nozzle list's values read-only.
TEST_F(HostRequests, DescribeAnswersTheTabsAndFieldsOfTheDialog)
{
    // The same dialog is asked for by tag type and by its name in small letters.
    const QList<QJsonObject> answers =
        serve({{{"request", "describe"}, {"tagType", "QM_EQPMP"}}, {{"request", "describe"}, {"form", "qm_eqpmp"}}});
    ASSERT_EQ(answers.size(), 2);
    const QJsonObject &pump = answers[0];
    ASSERT_TRUE(pump.value(QStringLiteral("ok")).toBool()) << QJsonDocument(pump).toJson().toStdString();
    // Whole objects are compared, so the form name in the answer has to be the dialog's own
    // spelling and not the one sent.
    EXPECT_EQ(answers[1], pump) << "the dialog's name in any case describes the same dialog";
    EXPECT_EQ(pump.value(QStringLiteral("form")).toString(), QStringLiteral("QM_EQPMP"));
    EXPECT_EQ(pump.value(QStringLiteral("caption")).toString(), QStringLiteral("Pump Data"));
    QStringList tabs;
    for (const QJsonValue &tab : pump.value(QStringLiteral("tabs")).toArray())
        tabs << tab.toObject().value(QStringLiteral("caption")).toString();
    EXPECT_EQ(tabs, (QStringList{"Pump Data", "Nozzles", "Associated Docs"}));

    // toInt() and toBool() give 0 and false for a missing key too, so these two values in the
    // table also fit a field whose description leaves the key out.
    const struct {
        const char *item, *label, *kind;
        int maxLength;
        bool readOnly;
    } expected[] = {
        {"Edesc", "Description", "text", 35, false},   {"Proj_stat", "Status", "text", 16, false},
        {"Ltag", "Line No", "value", 0, true},         {"Noztag", "", "list", 0, false},
        {"Doc_desc", "Description", "value", 0, true},
    };
    for (const auto &e : expected) {
        const QJsonObject f = fieldOf(pump, QString::fromLatin1(e.item));
        ASSERT_FALSE(f.isEmpty()) << e.item;
        EXPECT_EQ(f.value(QStringLiteral("label")).toString(), QString::fromUtf8(e.label)) << e.item;
        EXPECT_EQ(f.value(QStringLiteral("kind")).toString(), QString::fromLatin1(e.kind)) << e.item;
        EXPECT_EQ(f.value(QStringLiteral("maxLength")).toInt(), e.maxLength) << e.item;
        EXPECT_EQ(f.value(QStringLiteral("readOnly")).toBool(), e.readOnly) << e.item;
    }
    // fieldOf searches frame and tabs together, so the place of the status is checked by walking
    // the frame's fields alone.
    bool inFrame = false;
    for (const QJsonValue &f : pump.value(QStringLiteral("frameFields")).toArray())
        inFrame |= f.toObject().value(QStringLiteral("item")).toString() == QLatin1String("Proj_stat");
    EXPECT_TRUE(inFrame) << "the status stands in the tag frame, above the tabs";
}

// Every dialog the library has is described, and every captioned field it declares is among the fields
// with the caption the dialog shows beside it.
TEST_F(HostRequests, DescribeNamesEveryCaptionedFieldOfEveryDialog)
{
    // Names and captions come from the library linked into this test, the descriptions from the
    // child process. Sending all requests to one process opens the project once, and answer i
    // belongs to names[i].
    QList<QJsonObject> requests;
    const QStringList names = ComponentDialogs::dialogNames();
    for (const QString &name : names) requests.append({{"request", "describe"}, {"form", name}});
    const QList<QJsonObject> answers = serve(requests);
    ASSERT_EQ(answers.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(answers[i].value(QStringLiteral("ok")).toBool())
            << QJsonDocument(answers[i]).toJson().toStdString();
        // Checks one direction only: each declared field must be described, but a description may
        // hold more fields, such as ones without a caption.
        for (const ComponentDialogs::FieldLabel &declared : ComponentDialogs::fieldLabels(names[i])) {
            const QJsonObject f = fieldOf(answers[i], declared.field);
            EXPECT_FALSE(f.isEmpty()) << names[i].toStdString() << " lacks " << declared.field.toStdString();
            // A missing field has been reported just above; comparing the caption of an empty
            // object would only add a second failure for the same cause.
            if (!f.isEmpty()) {
                EXPECT_EQ(f.value(QStringLiteral("label")).toString(), declared.label)
                    << names[i].toStdString() << " " << declared.field.toStdString();
            }
        }
    }
}

// The entries each choice list or lookup of a description holds, by item; null where it has none.
QHash<QString, QJsonValue> choicesOf(const QJsonObject &description)
{
    QHash<QString, QJsonValue> choices;
    QJsonArray fields = description.value(QStringLiteral("frameFields")).toArray();
    for (const QJsonValue &tab : description.value(QStringLiteral("tabs")).toArray())
        for (const QJsonValue &f : tab.toObject().value(QStringLiteral("fields")).toArray()) fields.append(f);
    for (const QJsonValue &f : fields) {
        const QString kind = f.toObject().value(QStringLiteral("kind")).toString();
        // Fields of other kinds are left out. For a choice or lookup without a "choices" key the
        // value stored is Undefined, for which isNull() is false, so the null check in the test
        // below demands that the null is really written.
        if (kind == QLatin1String("choice") || kind == QLatin1String("lookup"))
            choices.insert(f.toObject().value(QStringLiteral("item")).toString(), f.toObject().value("choices"));
    }
    return choices;
}

// With a project open, describe lists the entries of the choice lists and lookups that the dialog lists
// from the project when it opens (an area added by another program among them), before and after an edit
// of another line alike; without one they are null. The command line with --project answers the same.
TEST_F(HostRequests, DescribeWithAProjectListsTheChoicesTheDialogShows)
{
    // Added before the child starts, so the entry is in the project by the time its lists are
    // read.
    QSqlQuery insert(other_->connection());
    ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO AREA3D (NAME, DESCRIPTION) VALUES ('450', 'Added')")));
    // Ends with its own newline, so the same line can be put into the input three times.
    const QByteArray describe = R"({"request": "describe", "tagType": "QM_PROCESS"})"
                                "\n";
    // Five requests in this order: describe, init, describe, edit, describe, giving answers[0] to
    // answers[4]. The edit takes a snapshot named "open" before any input and then leaves with
    // Esc, so nothing is stored.
    const QByteArray input = describe + R"({"request": "init", "project": "Sample"})" + "\n" + describe
                             + R"({"request": "edit", "tagNo": "4-P-1001-CS1", "script": [{"snapshot": "open"}, )"
                               R"({"key": "Esc"}]})"
                             + "\n" + describe;
    const Run run = tool({QStringLiteral("serve")}, input);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QList<QJsonObject> answers;
    for (const QByteArray &text : run.out.split('\n'))
        if (!text.isEmpty()) answers << QJsonDocument::fromJson(text).object();
    ASSERT_EQ(answers.size(), 5) << run.out.toStdString();
    for (const QJsonObject &answer : answers)
        ASSERT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << QJsonDocument(answer).toJson().toStdString();

    const QHash<QString, QJsonValue> without = choicesOf(answers[0]);
    // The five items named in itemOf and DesignCondition make six. The count also keeps the loop
    // below from passing on an empty hash.
    ASSERT_EQ(without.size(), 6);
    for (auto c = without.cbegin(); c != without.cend(); ++c)
        EXPECT_TRUE(c.value().isNull()) << "no project, no entries: " << c.key().toStdString();

    const QHash<QString, QJsonValue> with = choicesOf(answers[2]);
    // The edit opened the dialog on one particular line; if its lists stayed in the process, the
    // describe after it would differ from the one before.
    EXPECT_EQ(choicesOf(answers[4]), with) << "an edit in between leaves its line's choices behind";
    // What the dialog listed when it opened on a line.
    QHash<QString, QJsonValue> shown;
    // A snapshot names controls and a description names items, so the two need this mapping before
    // they can be compared.
    const QHash<QString, QString> itemOf{{"cmbSpecs", "Pspec"},
                                         {"cmbPspecNom", "Pspec_nom"},
                                         {"cmbAreas", "Parea"},
                                         {"cmbService", "Pserv"},
                                         {"StreamNoList", "StreamNoList"}};
    // Each step down gives an empty object or array when its key is missing, so a failed edit
    // simply leaves shown empty, and the size check after the loop reports that edit's error.
    for (const QJsonValue &c : answers[3]
                                   .value(QStringLiteral("transcript"))
                                   .toObject()
                                   .value(QStringLiteral("snapshots"))
                                   .toObject()
                                   .value(QStringLiteral("open"))
                                   .toObject()
                                   .value(QStringLiteral("controls"))
                                   .toArray()) {
        const QString name = c.toObject().value(QStringLiteral("name")).toString();
        // Mapped controls with index 0 are skipped, and so are those without an index, since
        // toInt() gives 0 for them.
        if (itemOf.contains(name) && c.toObject().value(QStringLiteral("index")).toInt() != 0)
            shown.insert(itemOf.value(name), c.toObject().value(QStringLiteral("list")));
    }
    ASSERT_EQ(shown.size(), 5) << answers[3].value(QStringLiteral("error")).toString().toStdString();
    for (auto s = shown.cbegin(); s != shown.cend(); ++s)
        EXPECT_EQ(with.value(s.key()), s.value()) << s.key().toStdString();
    // This entry was inserted by the test, so it can only come from reading the project and not
    // from a fixed list.
    EXPECT_TRUE(with.value(QStringLiteral("Parea")).toArray().contains(QJsonValue(QStringLiteral("450"))));
    // The design cases follow the stream chosen; with none chosen there is only "<None>".
    EXPECT_EQ(with.value(QStringLiteral("DesignCondition")), QJsonValue(QJsonArray{QStringLiteral("<None>")}));

    const Run cli = tool({"describe", "--project", "Sample", "--tag-type", "QM_PROCESS"});
    ASSERT_EQ(cli.exitCode, 0) << cli.err.toStdString();
    EXPECT_EQ(choicesOf(QJsonDocument::fromJson(cli.out).object()), with);
    // With an unknown project standard output stays empty, so a host that parses it never meets
    // half an answer; the one newline on stderr means exactly one finished line.
    const Run bad = tool({"describe", "--project", "NoSuchProject", "--tag-type", "QM_PROCESS"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_EQ(bad.err.count(QLatin1Char('\n')), 1) << bad.err.toStdString();
}

struct BadDescribeCase {
    const char *label;
    const char *request;
    const char *error;
};

class BadDescribe : public HostRequests, public ::testing::WithParamInterface<BadDescribeCase> {};

TEST_P(BadDescribe, IsRefusedInOneLine)
{
    // serveOne opens the project first, so the refusal is about the request and not about a
    // missing init.
    const QJsonObject answer = serveOne(QJsonDocument::fromJson(GetParam().request).object());
    EXPECT_FALSE(answer.value(QStringLiteral("ok")).toBool()) << QJsonDocument(answer).toJson().toStdString();
    const QString error = answer.value(QStringLiteral("error")).toString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().error))) << error.toStdString();
    EXPECT_FALSE(error.contains(QLatin1Char('\n')));
}

// Giving both names is refused with the same text as giving neither, and an unknown name is
// repeated in the error in quotes.
INSTANTIATE_TEST_SUITE_P(
    HostRequests, BadDescribe,
    ::testing::Values(BadDescribeCase{"Neither", R"({"request": "describe"})", "give either \"tagType\" or \"form\""},
                      BadDescribeCase{"Both", R"({"request": "describe", "tagType": "QM_EQPMP", "form": "QM_EQPMP"})",
                                      "give either \"tagType\" or \"form\""},
                      BadDescribeCase{"UnknownForm", R"({"request": "describe", "form": "NO_SUCH"})",
                                      "there is no dialog named \"NO_SUCH\""},
                      BadDescribeCase{"UnknownType", R"({"request": "describe", "tagType": "QM_NONE"})",
                                      "there is no dialog for tag type \"QM_NONE\""},
                      BadDescribeCase{"TypeNotText", R"({"request": "describe", "tagType": 1})",
                                      "\"tagType\" must be a text"}),
    [](const auto &p) { return std::string(p.param.label); });

} // namespace

namespace {

// get, store and describe from the command line print what serve answers: a get, its list edited and
// stored, is in the project; a second store on the same token that changes the same item is refused with
// exit status 2, its conflict on stdout, and writes nothing.
TEST_F(HostRequests, CommandLineGetAndStoreKeepTheOptimisticCheck)
{
    // The printed object is kept whole and sent back as the input of store, so the output of one
    // command is the input of the other; only its "dataList" is edited, the token stays as it
    // came.
    const Run got = tool({"get", "--project", "Sample", "--tag-no", "P-101A"});
    ASSERT_EQ(got.exitCode, 0) << got.err.toStdString();
    QJsonObject object = QJsonDocument::fromJson(got.out).object();
    EXPECT_EQ(object.value(QStringLiteral("dataList")).toArray(), storedList(pump_.keytag));

    object.insert(QStringLiteral("dataList"),
                  withValue(object.value(QStringLiteral("dataList")).toArray(), "Edesc", "From the command line"));
    // "-" reads the object from standard input. It is one document read as a whole, so the
    // indented format over several lines is fine here, unlike with serve.
    const Run stored = tool({"store", "--project", "Sample", "--in", "-"}, QJsonDocument(object).toJson());
    ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString() << stored.out.toStdString();
    EXPECT_EQ(rowOf("P-101A").description, QStringLiteral("From the command line"));

    // The token is still the one from the get, given for the description before the first store.
    // The project now holds "From the command line" and the request asks for "Clashing", so the
    // caller's own earlier store counts as a change in between.
    object.insert(QStringLiteral("dataList"),
                  withValue(object.value(QStringLiteral("dataList")).toArray(), "Edesc", "Clashing"));
    const Run refused = tool({"store", "--project", "Sample", "--in", "-"}, QJsonDocument(object).toJson());
    EXPECT_EQ(refused.exitCode, 2);
    // The readable error is one line on stderr, while the conflict goes to stdout as JSON, so a
    // script can read it without parsing the message.
    EXPECT_EQ(refused.err.count(QLatin1Char('\n')), 1) << refused.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(refused.out).object().value("conflict").toObject().value("item").toString(),
              QStringLiteral("Edesc"));
    EXPECT_EQ(rowOf("P-101A").description, QStringLiteral("From the command line"));

    // No project is given here, while serveOne opens one, so the equality below also requires that
    // the pump's description is the same either way.
    const Run described = tool({"describe", "--tag-type", "qm_eqpmp"});
    ASSERT_EQ(described.exitCode, 0) << described.err.toStdString();
    QJsonObject served = serveOne({{"request", "describe"}, {"tagType", "QM_EQPMP"}});
    // The command line prints no "id", which belongs to the exchange of requests and answers in
    // serve.
    served.remove(QStringLiteral("id"));
    EXPECT_EQ(QJsonDocument::fromJson(described.out).object(), served);
}

struct BadCommandCase {
    const char *label;
    QStringList args;
    // Sent to standard input; only the store cases with "--in -" have something to say there.
    const char *input;
    const char *error;
};

class BadCommand : public HostRequests, public ::testing::WithParamInterface<BadCommandCase> {};

// Each bad command line exits 2 with one line on stderr and leaves the project as it was.
TEST_P(BadCommand, ExitsTwoInOneLineAndWritesNothing)
{
    const QJsonArray before = storedList(pump_.keytag);
    const Run run = tool(GetParam().args, GetParam().input);
    // Exactly 2 is asked for, so a crash or a time-out, which tool() records as -1, does not pass
    // for a refusal.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().error))) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    EXPECT_EQ(storedList(pump_.keytag), before);
}

// The store cases fail at successive stages: "[1" is not complete JSON, and the error names the
// input "-" and the line; "[]" is valid JSON of the wrong shape; the last has the right shape but
// a token that get never gave. The misspelt "--jsn" must be named in the error instead of being
// ignored, which would print the list in another format.
INSTANTIATE_TEST_SUITE_P(
    HostRequests, BadCommand,
    ::testing::Values(
        BadCommandCase{"GetWithoutName", {"get", "--project", "Sample"}, "", "give either --tag-no or --keytag"},
        BadCommandCase{"GetUnknown", {"get", "--project", "Sample", "--tag-no", "P-999"}, "", "no component"},
        BadCommandCase{"GetWithoutProject", {"get", "--tag-no", "P-101A"}, "", "--project is required"},
        BadCommandCase{"StoreWithoutIn", {"store", "--project", "Sample"}, "", "--in is required"},
        BadCommandCase{"StoreNotJson", {"store", "--project", "Sample", "--in", "-"}, "[1", "-: line 1"},
        BadCommandCase{"StoreNotObject", {"store", "--project", "Sample", "--in", "-"}, "[]", "expected an object"},
        BadCommandCase{"StoreForgedToken",
                       {"store", "--project", "Sample", "--in", "-"},
                       R"({"dataList": [["Edesc", "x"]], "token": "AAAA"})",
                       "not a token that get handed out"},
        BadCommandCase{"DescribeNeither", {"describe"}, "", "give either --tag-type or --form"},
        BadCommandCase{"DescribeUnknown", {"describe", "--form", "NO_SUCH"}, "", "no dialog named \"NO_SUCH\""},
        BadCommandCase{"ListUnknownOption", {"list", "--project", "Sample", "--jsn"}, "", "jsn"}),
    [](const auto &p) { return std::string(p.param.label); });

} // namespace
