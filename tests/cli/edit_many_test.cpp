// Several components in one dialog through serve and the command line, on whichever back end the run
// selects: editMany on given data lists hands every list back with only the person's change; on components
// of the project it stores them all in one transaction; a store of several lists is refused whole, naming
// component and item, when another program changed one of them meanwhile. Bad input opens nothing.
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
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns a copy of the data list in which the pair called name holds the new value; the caller's
// list stays as it was because the array is passed by value. A name that does not occur leaves the
// list unchanged and is not appended.
QJsonArray withValue(QJsonArray list, const QString &name, const QJsonValue &value)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).toArray().at(0).toString() == name) list.replace(i, QJsonArray{name, value});
    return list;
}

// Gives the value of the first pair with this name. Undefined means there is no such pair, which
// differs from a null or an empty text until the caller applies toString(), where all of them
// become "".
QJsonValue valueIn(const QJsonArray &list, const QString &name)
{
    for (const QJsonValue &pair : list)
        if (pair.toArray().at(0).toString() == name) return pair.toArray().at(1);
    return QJsonValue::Undefined;
}

// Text that is not valid JSON gives an empty array without a message, so a slip in a literal shows
// up as a script with no steps.
QJsonArray script(const char *json) { return QJsonDocument::fromJson(json).array(); }

// Puts an answer on one line for failure messages.
QString text(const QJsonObject &o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

// Gives each test its own sample project in a temporary home and runs the real tool on it as a
// separate process. The tests keep a database connection of their own beside it, used to read what
// was really stored and to play the other program that changes a component.
class HostRequestsMany : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        QString error;
        ASSERT_TRUE(testsupport::createSampleProject(home_.path(), &error)) << error.toStdString();
        // Must be set before Init below, which is given only the project's name, and before tool()
        // copies the environment for the child process. That way both sides work on the same
        // temporary home.
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(home_.path()));
        other_ = std::make_shared<hostkit::ProjectDatabase>();
        ASSERT_TRUE(other_->Init(QStringLiteral("Sample"), 0));
    }
    void TearDown() override
    {
        // Lets go of the database before home_ is destroyed, since that deletes the folder the
        // project lies in.
        other_.reset();
        qunsetenv("COMPONENTDIALOGS_HOME");
    }

    // Searches the project's component listing afresh on each call. An unknown number is recorded
    // as a failure and gives an empty string; ASSERT macros cannot be used here because they
    // return without a value.
    QString keytagOf(const QString &tagNo) const
    {
        for (const hostkit::ComponentRow &row : hostkit::listComponents(*other_))
            if (row.tagNo == tagNo) return row.keytag;
        ADD_FAILURE() << "no component " << tagNo.toStdString();
        return {};
    }
    // Builds the list from the project through the test's own connection and not from the tool's
    // answer, so it shows what was really stored. The number must belong to a component, as the
    // result is dereferenced.
    QJsonArray storedList(const QString &tagNo) const
    {
        return driver::dataListToJson(*hostkit::buildDataList(*other_, keytagOf(tagNo)));
    }

    // An exit code of -1 stands for a run that crashed or did not finish; it cannot be mistaken
    // for the tool's own 0, 1 and 2.
    struct Run {
        int exitCode = -1;
        QByteArray out;
        QString err;
    };
    // Runs component-dialogs to its end with the given text on stdin and collects both output
    // streams. The program is expected in the same folder as the test program.
    static Run tool(const QStringList &args, const QByteArray &input = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the dialogs open on a machine without a display. Nobody can operate them there,
        // which is why the edits in these tests carry a script.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/component-dialogs"), args);
        process.write(input);
        // Ends the input, so that serve knows after the last request that no more will come.
        process.closeWriteChannel();
        Run r;
        // Waits up to three minutes. A process that hangs is killed and then waited for, so that
        // it is gone before the QProcess object is destroyed.
        if (!process.waitForFinished(180000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "component-dialogs did not finish: " << args.join(' ').toStdString();
            return r;
        }
        // After a crash exitCode() has no meaning, so -1 is reported instead.
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = process.readAllStandardOutput();
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    // Sends one request per line and reads one answer per line, with an init request in front that
    // opens the project. Two requests thus make three lines and three answers, and the caller gets
    // the last two. Each call is a process of its own, so only the database carries anything from
    // one call to the next.
    static QList<QJsonObject> serve(const QList<QJsonObject> &requests)
    {
        // The line end is a separate literal because inside a raw string the backslash and the n
        // would be sent as two characters.
        QByteArray input = R"({"id": "init", "request": "init", "project": "Sample"})"
                           "\n";
        // The compact form keeps each request on a single line; indented JSON would be split over
        // several and break the protocol.
        for (const QJsonObject &r : requests) input += QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n';
        const Run run = tool({QStringLiteral("serve")}, input);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QList<QJsonObject> answers;
        for (const QByteArray &line : run.out.split('\n'))
            if (!line.isEmpty()) answers << QJsonDocument::fromJson(line).object();
        EXPECT_EQ(answers.size(), requests.size() + 1) << run.out.toStdString() << run.err.toStdString();
        return answers.mid(1);
    }
    // value(0) gives an empty object if no answer came, so the caller's checks fail in an orderly
    // way and nothing is read out of range.
    static QJsonObject serveOne(const QJsonObject &request) { return serve({request}).value(0); }

    // Returns the whole answer, because some tests need the "token" for a later store besides the
    // "dataList".
    QJsonObject get(const QString &tagNo) { return serveOne({{"request", "get"}, {"tagNo", tagNo}}); }

    QTemporaryDir home_;
    std::shared_ptr<hostkit::ProjectDatabase> other_;
};

// Given data lists: every list comes back, the typed field changed in each, a field they do not share kept.
TEST_F(HostRequestsMany, EditManyHandsBackEveryListWithOnlyTheChangedField)
{
    // The two lists serve twice: as input for the edit and, with one item replaced, as the result
    // expected from it.
    const QJsonArray a = get(QStringLiteral("P-101A")).value(QStringLiteral("dataList")).toArray();
    const QJsonArray b = get(QStringLiteral("P-101B")).value(QStringLiteral("dataList")).toArray();
    // The tag type is given in lower case on purpose: it has to match the QM_EQPMP of the
    // components all the same. The snapshot comes before the typing and so shows the fields as the
    // dialog opened them.
    const QJsonObject answer = serveOne({{"request", "editMany"},
                                         {"tagType", "qm_eqpmp"},
                                         {"dataLists", QJsonArray{a, b}},
                                         {"script", script(R"([{"snapshot": "open"},
                                                               {"type": "Ematl", "text": "SS316"},
                                                               {"click": "btnOk"}])")}});
    ASSERT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << text(answer).toStdString();
    // Indexes the controls of the snapshot by name, so that the checks below can look them up
    // directly.
    QHash<QString, QJsonObject> shown;
    const QJsonObject snapshot = answer.value(QStringLiteral("transcript"))
                                     .toObject()
                                     .value(QStringLiteral("snapshots"))
                                     .toObject()
                                     .value(QStringLiteral("open"))
                                     .toObject();
    for (const QJsonValue &c : snapshot.value(QStringLiteral("controls")).toArray())
        shown.insert(c.toObject().value(QStringLiteral("name")).toString(), c.toObject());
    // The two pumps have different descriptions, so the field is empty and a placeholder says why.
    // Ematl has no placeholder, as both pumps share its value.
    EXPECT_EQ(shown.value(QStringLiteral("Edesc")).value(QStringLiteral("placeholder")).toString(),
              QStringLiteral("(several values)"));
    EXPECT_EQ(shown.value(QStringLiteral("Edesc")).value(QStringLiteral("text")).toString(), QString());
    EXPECT_FALSE(shown.value(QStringLiteral("Ematl")).contains(QStringLiteral("placeholder")));
    // The default of true makes a missing "enabled" count as enabled, so the check fails if the
    // key or the whole control is absent.
    EXPECT_FALSE(shown.value(QStringLiteral("Tag_no")).value(QStringLiteral("enabled")).toBool(true));
    EXPECT_EQ(shown.value(QStringLiteral("Tag_no")).value(QStringLiteral("tooltip")).toString(),
              QStringLiteral("Edited one component at a time"));
    EXPECT_TRUE(answer.value(QStringLiteral("result")).toBool());
    const QJsonArray lists = answer.value(QStringLiteral("dataLists")).toArray();
    ASSERT_EQ(lists.size(), 2);
    // Comparing whole lists also covers the order of the items and each item nobody touched, among
    // them the differing descriptions.
    EXPECT_EQ(lists[0].toArray(), withValue(a, QStringLiteral("Ematl"), QStringLiteral("SS316")));
    EXPECT_EQ(lists[1].toArray(), withValue(b, QStringLiteral("Ematl"), QStringLiteral("SS316")));
    // Nothing was stored: the lists were the host's own.
    EXPECT_EQ(valueIn(storedList(QStringLiteral("P-101A")), QStringLiteral("Ematl")).toString(), QStringLiteral("CS"));
}

// Components named by number: one display, then one transaction that stores every list; Cancel stores nothing.
TEST_F(HostRequestsMany, EditManyWithStoreStoresEveryComponent)
{
    // Both edits go to the same serve process, the cancelled one second. It therefore starts from
    // the stored AP-100, and that value must survive the text "Never".
    const QList<QJsonObject> answers = serve({
        {{"request", "editMany"},
         {"tagNos", QJsonArray{"P-101A", "P-101B"}},
         {"store", true},
         {"script", script(R"([{"type": "Model", "text": "AP-100"}, {"click": "btnOk"}])")}},
        {{"request", "editMany"},
         {"tagNos", QJsonArray{"P-101A", "P-101B"}},
         {"store", true},
         {"script", script(R"([{"type": "Model", "text": "Never"}, {"click": "btnCancel"}])")}},
    });
    ASSERT_EQ(answers.size(), 2);
    const QJsonObject &stored = answers[0];
    ASSERT_TRUE(stored.value(QStringLiteral("ok")).toBool()) << text(stored).toStdString();
    EXPECT_TRUE(stored.value(QStringLiteral("stored")).toBool());
    // One entry per component, listing just the items written: the store touches Model and leaves
    // the rest alone.
    EXPECT_EQ(stored.value(QStringLiteral("storedItems")).toArray(),
              (QJsonArray{QJsonArray{"Model"}, QJsonArray{"Model"}}));
    EXPECT_EQ(stored.value(QStringLiteral("tokens")).toArray().size(), 2);
    // The keytags come in the order of "tagNos", so a caller can match tokens and stored items to
    // components by position.
    EXPECT_EQ(stored.value(QStringLiteral("keytags")).toArray(),
              (QJsonArray{keytagOf(QStringLiteral("P-101A")), keytagOf(QStringLiteral("P-101B"))}));
    for (const QString &tagNo : {QStringLiteral("P-101A"), QStringLiteral("P-101B")})
        EXPECT_EQ(valueIn(storedList(tagNo), QStringLiteral("Model")).toString(), QStringLiteral("AP-100"));
    // The description stood blank in the dialog because the pumps differ. OK must not write that
    // blank over the spare pump's own text.
    EXPECT_EQ(valueIn(storedList(QStringLiteral("P-101B")), QStringLiteral("Edesc")).toString(),
              QStringLiteral("Feed Pump (Spare)"));

    const QJsonObject &cancelled = answers[1];
    // Cancel is a proper answer and no error: "ok" stays true while "result" and "stored" are
    // false.
    EXPECT_TRUE(cancelled.value(QStringLiteral("ok")).toBool()) << text(cancelled).toStdString();
    EXPECT_FALSE(cancelled.value(QStringLiteral("result")).toBool());
    EXPECT_FALSE(cancelled.value(QStringLiteral("stored")).toBool());
    EXPECT_EQ(valueIn(storedList(QStringLiteral("P-101A")), QStringLiteral("Model")).toString(),
              QStringLiteral("AP-100"));
}

// Another program changed the material of the second pump after get: the store of both is refused whole,
// naming that pump and item, and the first pump keeps its stored value too. Tokens of the same gets still
// store changes of other items.
TEST_F(HostRequestsMany, StoreOfSeveralListsIsRefusedWholeOnAConflict)
{
    // Both gets must come before the change made below, so that their tokens stand for the state
    // before it.
    const QJsonObject a = get(QStringLiteral("P-101A"));
    const QJsonObject b = get(QStringLiteral("P-101B"));
    const QJsonArray tokens{a.value(QStringLiteral("token")), b.value(QStringLiteral("token"))};

    // Works on the test's own connection, in another process than the tool, as a second program
    // would.
    hostkit::ComponentStore elsewhere(*other_);
    const QString keytagB = keytagOf(QStringLiteral("P-101B"));
    const host::VariablesPtr theirs = elsewhere.open(keytagB);
    ASSERT_TRUE(theirs);
    theirs->item(QStringLiteral("Ematl"))->setValue(automation::Variant(QStringLiteral("Changed elsewhere")));
    ASSERT_TRUE(elsewhere.store(keytagB, *theirs).ok);

    // Starts from the lists as get returned them and sets one item in both. Other items keep their
    // values from that time, so P-101B still carries its old Ematl here.
    const auto edited = [&](const QString &name, const QString &value) {
        return QJsonArray{withValue(a.value(QStringLiteral("dataList")).toArray(), name, value),
                          withValue(b.value(QStringLiteral("dataList")).toArray(), name, value)};
    };
    const QJsonObject refused = serveOne({{"request", "store"},
                                          {"dataLists", edited(QStringLiteral("Ematl"), QStringLiteral("SS"))},
                                          {"tokens", tokens}});
    EXPECT_FALSE(refused.value(QStringLiteral("ok")).toBool()) << text(refused).toStdString();
    // P-101A had no conflict, so the answer points at the second list. "stored" is the value now
    // in the project, which lets the host show what the change ran into.
    EXPECT_EQ(
        refused.value(QStringLiteral("conflict")).toObject(),
        (QJsonObject{{"keytag", keytagB}, {"tagNo", "P-101B"}, {"item", "Ematl"}, {"stored", "Changed elsewhere"}}));
    EXPECT_TRUE(
        refused.value(QStringLiteral("error")).toString().contains(QStringLiteral("Nothing of the 2 components")))
        << text(refused).toStdString();
    // The first pump could have been stored by itself. That it still holds CS shows that the lists
    // are stored together or not at all.
    EXPECT_EQ(valueIn(storedList(QStringLiteral("P-101A")), QStringLiteral("Ematl")).toString(), QStringLiteral("CS"));
    EXPECT_EQ(valueIn(storedList(QStringLiteral("P-101B")), QStringLiteral("Ematl")).toString(),
              QStringLiteral("Changed elsewhere"));

    // The same tokens and the same outdated lists, but now with Model as the changed item. Nobody
    // else touched Model, so it is stored, and the outdated Ematl in the list for P-101B must not
    // undo the other program's change.
    const QJsonObject stored = serveOne({{"request", "store"},
                                         {"dataLists", edited(QStringLiteral("Model"), QStringLiteral("AP-9"))},
                                         {"tokens", tokens}});
    ASSERT_TRUE(stored.value(QStringLiteral("ok")).toBool()) << text(stored).toStdString();
    EXPECT_EQ(stored.value(QStringLiteral("tokens")).toArray().size(), 2);
    for (const QString &tagNo : {QStringLiteral("P-101A"), QStringLiteral("P-101B")})
        EXPECT_EQ(valueIn(storedList(tagNo), QStringLiteral("Model")).toString(), QStringLiteral("AP-9"));
    EXPECT_EQ(valueIn(storedList(QStringLiteral("P-101B")), QStringLiteral("Ematl")).toString(),
              QStringLiteral("Changed elsewhere"));
}

// Bad input: "ok": false with a clear error, no dialog (no "result"), nothing stored.
struct BadManyCase {
    // Becomes the last part of the test's name, so it may hold only letters and digits and must
    // differ from row to row.
    const char *label;
    // The words are replaced wherever they occur in the text, so a request must not spell out
    // QM_MOTOR: its MOTOR would be replaced as well.
    const char *request; // members besides "request"; PUMP and MOTOR stand for data lists read by get
    // A part of the message that is enough to tell this refusal from the others.
    const char *error;
};

class HostRequestsManyBad : public HostRequestsMany, public ::testing::WithParamInterface<BadManyCase> {};

// Fills in real data lists, sends the request and checks that it was refused with the right
// message. The script would set a new description and press OK, so a dialog opened by mistake
// would leave a trace in the answer.
TEST_P(HostRequestsManyBad, IsRefusedAndOpensNothing)
{
    const QJsonArray pump = get(QStringLiteral("P-101A")).value(QStringLiteral("dataList")).toArray();
    const QJsonArray motor = get(QStringLiteral("PM-101A")).value(QStringLiteral("dataList")).toArray();
    QByteArray body = GetParam().request;
    body.replace("PUMP", QJsonDocument(pump).toJson(QJsonDocument::Compact));
    body.replace("MOTOR", QJsonDocument(motor).toJson(QJsonDocument::Compact));
    QJsonObject request = QJsonDocument::fromJson(body).object();
    // Guards the table itself: a row that is not valid JSON after the replacement parses to an
    // empty object and would be refused for the wrong reason.
    ASSERT_FALSE(request.isEmpty()) << body.toStdString();
    // Added here so that the rows hold only what makes each of them wrong.
    request.insert(QStringLiteral("request"), QStringLiteral("editMany"));
    request.insert(QStringLiteral("script"), script(R"([{"type": "Edesc", "text": "X"}, {"click": "btnOk"}])"));
    const QJsonObject answer = serveOne(request);
    EXPECT_FALSE(answer.value(QStringLiteral("ok")).toBool()) << text(answer).toStdString();
    EXPECT_FALSE(answer.contains(QStringLiteral("result"))) << text(answer).toStdString();
    EXPECT_TRUE(answer.value(QStringLiteral("error")).toString().contains(QString::fromUtf8(GetParam().error)))
        << text(answer).toStdString();
    EXPECT_EQ(valueIn(storedList(QStringLiteral("P-101A")), QStringLiteral("Edesc")).toString(),
              QStringLiteral("Feed Pump"));
}

// Numbers in the messages count from 1, so "[2: QM_MOTOR, not QM_EQPMP]" means the second
// component, judged against the expected tag type. The mixed case appears twice because lists
// handed over and components named by number must both be refused.
INSTANTIATE_TEST_SUITE_P(
    Input, HostRequestsManyBad,
    ::testing::Values(BadManyCase{"NoDataLists", R"({"tagType": "QM_EQPMP", "dataLists": []})",
                                  "\"dataLists\" is empty"},
                      BadManyCase{"NoTagNos", R"({"tagNos": [], "store": true})", "\"tagNos\" is empty"},
                      BadManyCase{"OtherTagType", R"({"tagType": "QM_EQPMP", "dataLists": [PUMP, MOTOR]})",
                                  "of another tag type [2: QM_MOTOR, not QM_EQPMP]"},
                      BadManyCase{"OtherTagTypeStored", R"({"tagNos": ["P-101A", "PM-101A"], "store": true})",
                                  "of another tag type [2: QM_MOTOR, not QM_EQPMP]"},
                      BadManyCase{"NoKeytag", R"({"tagType": "QM_EQPMP", "dataLists": [PUMP, [["Edesc", "No key"]]]})",
                                  "has no keytag (KEYTAG). [2]"},
                      BadManyCase{"StoreOfGivenLists", R"({"tagType": "QM_EQPMP", "dataLists": [PUMP], "store": true})",
                                  "\"store\" needs the components named by \"tagNos\""}),
    [](const auto &p) { return std::string(p.param.label); });

// edit-many: the answer on stdout, exit status 0 after OK, 1 after Cancel, 2 for bad input (nothing opened).
struct CommandCase {
    const char *label;
    // Only what differs between the rows; the test puts the command, the project and the script
    // file in front.
    QStringList args;
    const char *script;
    int exitCode;
    const char *model; // P-101B's stored Model afterwards
};

class HostRequestsManyCommand : public HostRequestsMany, public ::testing::WithParamInterface<CommandCase> {};

// Runs edit-many once per row and checks three things: the exit status, the output that goes with
// it and the Model stored for P-101B afterwards.
TEST_P(HostRequestsManyCommand, ExitsAsTheToolsOtherCommands)
{
    const CommandCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile s(dir.filePath(QStringLiteral("s.json")));
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(c.script);
    // Has to be closed before the tool starts, or the script might still sit in the buffer.
    s.close();
    const Run run = tool(QStringList{QStringLiteral("edit-many"), QStringLiteral("--project"), QStringLiteral("Sample"),
                                     QStringLiteral("--script"), s.fileName()}
                         + c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString() << run.out.toStdString();
    // OK and Cancel both print an answer with the two data lists. For bad input there is no answer
    // to parse, only a message on stderr that starts with the command's name.
    if (c.exitCode != 2) {
        const QJsonObject answer = QJsonDocument::fromJson(run.out).object();
        EXPECT_EQ(answer.value(QStringLiteral("dataLists")).toArray().size(), 2) << run.out.toStdString();
    } else {
        EXPECT_TRUE(run.err.contains(QStringLiteral("edit-many: "))) << run.err.toStdString();
    }
    // Checked after every run: the new value may appear only after OK, while the other rows must
    // find the sample project's own AP-80-250.
    EXPECT_EQ(valueIn(storedList(QStringLiteral("P-101B")), QStringLiteral("Model")).toString(),
              QString::fromUtf8(c.model));
}

// --tag-no is repeated once for each component. Apart from the mixed pair of pump and motor, the
// last row has the same options and script as the first, so the tag type alone accounts for its
// status 2.
INSTANTIATE_TEST_SUITE_P(Runs, HostRequestsManyCommand,
                         ::testing::Values(CommandCase{"Ok",
                                                       {"--tag-no", "P-101A", "--tag-no", "P-101B", "--store"},
                                                       R"([{"type": "Model", "text": "AP-7"}, {"click": "btnOk"}])",
                                                       0,
                                                       "AP-7"},
                                           CommandCase{"Cancel",
                                                       {"--tag-no", "P-101A", "--tag-no", "P-101B", "--store"},
                                                       R"([{"type": "Model", "text": "AP-7"}, {"click": "btnCancel"}])",
                                                       1,
                                                       "AP-80-250"},
                                           CommandCase{"OtherTagType",
                                                       {"--tag-no", "P-101A", "--tag-no", "PM-101A", "--store"},
                                                       R"([{"type": "Model", "text": "AP-7"}, {"click": "btnOk"}])",
                                                       2,
                                                       "AP-80-250"}),
                         [](const auto &p) { return std::string(p.param.label); });

} // namespace
