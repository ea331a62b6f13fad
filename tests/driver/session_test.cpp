// Scripted sessions against real forms on the offscreen platform: what the script does must reach the
// form as a person's actions would, and every session must end, whatever the script gets wrong.
#include "driver/session.h"
#include "testform.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using drivertest::TestForm;

// Parses a script written in a test. Bad JSON fails the test here with the parser's reason and
// gives an empty array, so a test of broken JSON hands its bytes to the session itself.
QJsonArray script(const char *json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << " in " << json;
    return doc.array();
}

std::string text(const QJsonValue &v)
{
    // A QJsonDocument takes only an array or an object at its root, so the value is wrapped in an
    // array of one; failure messages therefore show it in an extra pair of brackets.
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Indented)).toStdString();
}

QJsonObject controlIn(const QJsonObject &snapshot, const QString &name)
{
    // Gives the first control of that name. If there is none, the test is marked as failed and the
    // caller gets an empty object, whose values read as empty, 0 or false, so the test can go on
    // without a crash.
    for (const auto &c : snapshot.value(QStringLiteral("controls")).toArray())
        if (c.toObject().value(QStringLiteral("name")).toString() == name) return c.toObject();
    ADD_FAILURE() << "no control " << name.toStdString() << " in " << text(snapshot);
    return {};
}

QJsonArray strings(std::initializer_list<const char *> items)
{
    QJsonArray out;
    for (const char *i : items) out.append(QString::fromUtf8(i));
    return out;
}

// Runs the form modally under a session of the script; returns the transcript.
QJsonObject run(forms::Form &form, const QJsonArray &steps, driver::SessionOptions options = {})
{
    // The session must be started before the form is shown: showModal() returns only when the
    // display ends, so the steps run while it waits. stop() comes before the transcript is read,
    // because it settles what becomes of steps that have not run.
    driver::Session session(options);
    session.start(steps);
    form.showModal();
    session.stop();
    EXPECT_FALSE(form.isModal()) << "the session left the form up";
    return session.transcript();
}

void expectAllStepsOk(const QJsonObject &transcript)
{
    // Looks at both lists, since an error need not belong to a step: an answer that was queued but
    // never asked for leaves each step ok and still adds an error.
    EXPECT_TRUE(transcript.value(QStringLiteral("errors")).toArray().isEmpty()) << text(transcript);
    for (const auto &s : transcript.value(QStringLiteral("steps")).toArray())
        EXPECT_TRUE(s.toObject().value(QStringLiteral("ok")).toBool()) << text(s);
}

// Holds the form as a member, so it outlives the session that each test runs on it and can be
// looked at after it has closed.
class SessionTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Some tests end with the form unloaded by its close box and others with it still loaded
        // after OK, so the unload depends on the state.
        if (form.isLoaded()) form.unload();
        // A form left modal would be the one that the next test's steps go to.
        EXPECT_EQ(forms::Form::activeModal(), nullptr);
    }
    TestForm form;
};

TEST_F(SessionTest, TypesClicksAnswersAndSnapshotsWhatIsOnTheForm)
{
    // The answer is queued before the click on btnAsk, because the message box comes up during
    // that click and has to be answered there. The Nozzles tab is brought to the front before its
    // grids are used, since a control on a tab behind is not visible and cannot be worked on.
    const auto transcript = run(form, script(R"([
        {"type": "txtName", "text": "New pump"},
        {"choose": "lbItems", "row": 1},
        {"choose": "cmbKind", "row": 1},
        {"answer": "Yes"},
        {"click": "btnAsk"},
        {"snapshot": "general"},
        {"tab": "Nozzles"},
        {"choose": "grdDocs", "row": 2},
        {"choose": "grdModes", "row": 3},
        {"snapshot": "nozzles"},
        {"click": "btnOk"}
    ])"));
    expectAllStepsOk(transcript);
    EXPECT_TRUE(form.closedWithOK);
    // Rows of a list count from 0, so row 1 of lbItems is Discharge. In a grid row 0 is the
    // heading row, so row 2 of grdDocs is its second document.
    EXPECT_EQ(form.events, QStringList({"lbItems click 1", "cmbKind click 1", "grdDocs click 2", "grdModes click 3"}));

    const QJsonArray messages = transcript.value(QStringLiteral("messages")).toArray();
    ASSERT_EQ(messages.size(), 1) << text(messages);
    const QJsonObject box = messages.at(0).toObject();
    EXPECT_EQ(box.value(QStringLiteral("what")).toString(), QStringLiteral("message"));
    EXPECT_EQ(box.value(QStringLiteral("text")).toString(), QStringLiteral("Delete the link?"));
    // The style is the sum of the button set and the icon, as the caller of the message box passed
    // it.
    EXPECT_EQ(box.value(QStringLiteral("style")).toInt(), forms::vbYesNo + forms::vbInformation);
    EXPECT_EQ(box.value(QStringLiteral("title")).toString(), QStringLiteral("Links"));
    EXPECT_EQ(box.value(QStringLiteral("answer")).toString(), QStringLiteral("Yes"));

    // Snapshots are kept under the name that their step gave them, and each shows the form as it
    // was at that step, not as it was at the end.
    const QJsonObject snapshots = transcript.value(QStringLiteral("snapshots")).toObject();
    const QJsonObject general = snapshots.value(QStringLiteral("general")).toObject();
    EXPECT_EQ(general.value(QStringLiteral("form")).toString(), QStringLiteral("frmTest"));
    EXPECT_EQ(general.value(QStringLiteral("caption")).toString(), QStringLiteral("Test Component"));
    // Sizes and positions are in twips, not in pixels.
    EXPECT_EQ(general.value(QStringLiteral("width")).toInt(), 6405);
    EXPECT_EQ(general.value(QStringLiteral("height")).toInt(), 5175);
    // The snapshot has one entry for each row of the form's table, so it also lists controls that
    // cannot be seen, such as those on the tab behind.
    EXPECT_EQ(general.value(QStringLiteral("controls")).toArray().size(), TestForm::table().size());

    const QJsonObject name = controlIn(general, QStringLiteral("txtName"));
    EXPECT_EQ(name.value(QStringLiteral("kind")).toString(), QStringLiteral("TextBox"));
    EXPECT_EQ(name.value(QStringLiteral("text")).toString(), QStringLiteral("New pump"));
    // A control has the key that fits its kind and not the other one: a text box has "text" and no
    // "caption", a label the reverse, as lblAnswer shows below.
    EXPECT_FALSE(name.contains(QStringLiteral("caption")));
    // An empty container and a tab of -1 belong to a control that stands on the form itself.
    // lbItems, which stands on the first tab, gives MainTab and 0 instead.
    EXPECT_EQ(name.value(QStringLiteral("container")).toString(), QString());
    EXPECT_EQ(name.value(QStringLiteral("tab")).toInt(), -1);
    EXPECT_EQ(name.value(QStringLiteral("index")).toInt(), -1);
    EXPECT_TRUE(name.value(QStringLiteral("enabled")).toBool());
    EXPECT_TRUE(name.value(QStringLiteral("visible")).toBool());
    // toInteger() reads 64 bits. For a number beyond the range of int, toInt() would return its
    // default, 0.
    EXPECT_EQ(name.value(QStringLiteral("backColor")).toInteger(), qint64(forms::SysWindowBackground));
    EXPECT_EQ(name.value(QStringLiteral("left")).toInt(), 120);
    EXPECT_EQ(name.value(QStringLiteral("top")).toInt(), 120);
    EXPECT_EQ(name.value(QStringLiteral("width")).toInt(), 3000);
    EXPECT_EQ(name.value(QStringLiteral("height")).toInt(), 315);

    const QJsonObject answer = controlIn(general, QStringLiteral("lblAnswer"));
    // The form shows the answer it was given, so this proves that the Yes came back to the code
    // that asked and was not only noted in the transcript.
    EXPECT_EQ(answer.value(QStringLiteral("caption")).toString(), QStringLiteral("Yes"));
    EXPECT_FALSE(answer.contains(QStringLiteral("text")));

    const QJsonObject items = controlIn(general, QStringLiteral("lbItems"));
    EXPECT_EQ(items.value(QStringLiteral("list")).toArray(), strings({"Suction", "Discharge", "Drain"}));
    EXPECT_EQ(items.value(QStringLiteral("listIndex")).toInt(), 1);
    EXPECT_EQ(items.value(QStringLiteral("container")).toString(), QStringLiteral("MainTab"));
    EXPECT_EQ(items.value(QStringLiteral("tab")).toInt(), 0);
    EXPECT_EQ(items.value(QStringLiteral("left")).toInt(), 120);

    const QJsonObject kind = controlIn(general, QStringLiteral("cmbKind"));
    // Choosing a row of a combo box sets its text as well, here to the second entry.
    EXPECT_EQ(kind.value(QStringLiteral("text")).toString(), QStringLiteral("Reciprocating"));
    EXPECT_EQ(kind.value(QStringLiteral("listIndex")).toInt(), 1);

    const QJsonObject gone = controlIn(general, QStringLiteral("btnGone"));
    EXPECT_FALSE(gone.value(QStringLiteral("enabled")).toBool());

    const QJsonObject tabs = controlIn(general, QStringLiteral("MainTab"));
    EXPECT_EQ(tabs.value(QStringLiteral("kind")).toString(), QStringLiteral("SSTab"));
    EXPECT_EQ(tabs.value(QStringLiteral("tabs")).toArray(), strings({"General", "Nozzles"}));
    EXPECT_EQ(tabs.value(QStringLiteral("tab")).toInt(), 0);

    // With the second tab in front, the first tab's controls stand 75000 twips to the left.
    const QJsonObject nozzles = snapshots.value(QStringLiteral("nozzles")).toObject();
    EXPECT_EQ(controlIn(nozzles, QStringLiteral("MainTab")).value(QStringLiteral("tab")).toInt(), 1);
    // That makes -74880, where the same list stood at 120 in the first snapshot. grdDocs below now
    // stands at 120, as its tab is in front.
    EXPECT_EQ(controlIn(nozzles, QStringLiteral("lbItems")).value(QStringLiteral("left")).toInt(), 120 - 75000);
    const QJsonObject grid = controlIn(nozzles, QStringLiteral("grdDocs"));
    EXPECT_EQ(grid.value(QStringLiteral("kind")).toString(), QStringLiteral("MSFlexGrid"));
    EXPECT_EQ(grid.value(QStringLiteral("left")).toInt(), 120);
    EXPECT_EQ(grid.value(QStringLiteral("row")).toInt(), 2);
    const QJsonArray rows = grid.value(QStringLiteral("rows")).toArray();
    // The rows include the headings: one heading row and two documents. The check has to stop the
    // test, because rows.at(2) is read next.
    ASSERT_EQ(rows.size(), 3) << text(grid);
    EXPECT_EQ(rows.at(0).toArray(), strings({"Doc Name", "Title"}));
    EXPECT_EQ(rows.at(2).toArray(), strings({"PID-002", "Pump area"}));
    // The bound grid: its first column is the row-header column, its first row the headings.
    const QJsonObject modes = controlIn(nozzles, QStringLiteral("grdModes"));
    EXPECT_EQ(modes.value(QStringLiteral("kind")).toString(), QStringLiteral("VSFlexGrid"));
    EXPECT_EQ(modes.value(QStringLiteral("row")).toInt(), 3);
    const QJsonArray modeRows = modes.value(QStringLiteral("rows")).toArray();
    // One heading row and three modes, so row 3 is the last mode. The empty text that starts each
    // row belongs to the row-header column, which puts the mode's name in column 1.
    ASSERT_EQ(modeRows.size(), 4) << text(modes);
    EXPECT_EQ(modeRows.at(0).toArray(), strings({"", "Mode", "Flow"}));
    EXPECT_EQ(modeRows.at(3).toArray(), strings({"", "Upset", "12.5"}));
}

// The click on btnNested brings up a second modal form while the first is still up, so the session
// has to carry on with its steps inside that inner display. Both forms have a btnOk; a click goes
// to the form on top.
TEST_F(SessionTest, StepsAfterAClickThatOpensANestedFormDriveThatForm)
{
    // A wait accepts more than the form's name: "Enter Name" finds the form whose snapshot calls
    // it frmName, while "frmTest" finds the outer form by its name. The second wait makes sure
    // that the outer form is on top again before its snapshot.
    const auto transcript = run(form, script(R"([
        {"click": "btnNested"},
        {"wait": "Enter Name"},
        {"snapshot": "nested"},
        {"type": "txtNew", "text": "P-101B"},
        {"click": "btnOk"},
        {"wait": "frmTest"},
        {"snapshot": "outer"},
        {"click": "btnOk"}
    ])"));
    expectAllStepsOk(transcript);
    // Only forms that the session had to close itself are listed here. The script pressed OK on
    // both, so the list is empty.
    EXPECT_TRUE(transcript.value(QStringLiteral("closed")).toArray().isEmpty()) << text(transcript);
    // The nested form's OK took the typed text back; the outer OK then ended the outer display.
    EXPECT_EQ(form.nested.entered, QStringLiteral("P-101B"));
    EXPECT_TRUE(form.closedWithOK);
    const QJsonObject snapshots = transcript.value(QStringLiteral("snapshots")).toObject();
    EXPECT_EQ(snapshots.value(QStringLiteral("nested")).toObject().value(QStringLiteral("form")).toString(),
              QStringLiteral("frmName"));
    EXPECT_EQ(controlIn(snapshots.value(QStringLiteral("outer")).toObject(), QStringLiteral("lblAnswer"))
                  .value(QStringLiteral("caption"))
                  .toString(),
              QStringLiteral("P-101B"));
}

TEST_F(SessionTest, KeysGoToTheFocusedControlOfTheTopForm)
{
    struct Case {
        const char *script;
        bool ok, cancelled;
    };
    // A key step names no control, so each case first types or chooses to place the focus. The
    // last case shows that Enter presses OK from a list as well as from a text box.
    const Case cases[] = {
        {R"([{"type": "txtName", "text": "x"}, {"key": "Enter"}])", true, false},
        {R"([{"type": "txtName", "text": "x"}, {"key": "Esc"}])", false, true},
        {R"([{"choose": "lbItems", "row": 0}, {"key": "Enter"}])", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        const auto transcript = run(form, script(c.script));
        expectAllStepsOk(transcript);
        EXPECT_EQ(form.closedWithOK, c.ok);
        EXPECT_EQ(form.cancelled, c.cancelled);
        // The next case must start from a newly loaded form: the second expects closedWithOK to be
        // false although the first has just set it.
        form.unload();
    }

    // Typing focuses the control; Tab moves the focus on from it.
    const auto transcript = run(form, script(R"([
        {"type": "cmbKind", "text": "Axial"},
        {"snapshot": "typed"},
        {"key": "Tab"},
        {"snapshot": "tabbed"},
        {"click": "btnCancel"}
    ])"));
    expectAllStepsOk(transcript);
    const QJsonObject snapshots = transcript.value(QStringLiteral("snapshots")).toObject();
    const QJsonObject typed = snapshots.value(QStringLiteral("typed")).toObject();
    EXPECT_EQ(typed.value(QStringLiteral("focus")).toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("cmbKind"));
    EXPECT_EQ(controlIn(typed, QStringLiteral("cmbKind")).value(QStringLiteral("text")).toString(),
              QStringLiteral("Axial"));
    const QJsonValue tabbed = snapshots.value(QStringLiteral("tabbed")).toObject().value(QStringLiteral("focus"));
    // This check gives the next one its meaning: with no focus at all the name would be empty,
    // which also differs from cmbKind.
    EXPECT_TRUE(tabbed.isObject()) << text(tabbed);
    EXPECT_NE(tabbed.toObject().value(QStringLiteral("name")).toString(), QStringLiteral("cmbKind"));
}

// A tab step takes a caption or a number counted from 0, so 1 is the Nozzles tab.
TEST_F(SessionTest, TheFirstStepComesAfterTheFormsFirstPaint)
{
    // The form's first paint brings the first tab to the front; a tab chosen by the script must stay.
    const auto transcript = run(form, script(R"([
        {"tab": 1},
        {"snapshot": "s"},
        {"click": "btnOk"}
    ])"));
    expectAllStepsOk(transcript);
    EXPECT_TRUE(form.painted);
    const QJsonObject s =
        transcript.value(QStringLiteral("snapshots")).toObject().value(QStringLiteral("s")).toObject();
    // A 0 here would mean that the paint came after the tab step and undid it.
    EXPECT_EQ(controlIn(s, QStringLiteral("MainTab")).value(QStringLiteral("tab")).toInt(), 1);
}

TEST_F(SessionTest, PromptAnswersReachTheHostPrompt)
{
    // As with a message box, the answer is queued first, because the prompt comes up during the
    // click and is answered there.
    const auto transcript = run(form, script(R"([
        {"prompt": {"tagno": "P-101B"}},
        {"click": "btnPrompt"},
        {"snapshot": "after"},
        {"click": "btnCancel"}
    ])"));
    expectAllStepsOk(transcript);
    // The object from the script reaches the form as compact JSON text, and the form shows it in
    // its label.
    EXPECT_EQ(
        controlIn(transcript.value(QStringLiteral("snapshots")).toObject().value(QStringLiteral("after")).toObject(),
                  QStringLiteral("lblAnswer"))
            .value(QStringLiteral("caption"))
            .toString(),
        QStringLiteral("{\"tagno\":\"P-101B\"}"));
    // Prompts are noted in the same list as message boxes; "what" tells them apart, and "kind"
    // says which prompt it was.
    const QJsonArray messages = transcript.value(QStringLiteral("messages")).toArray();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0).toObject().value(QStringLiteral("what")).toString(), QStringLiteral("prompt"));
    EXPECT_EQ(messages.at(0).toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("tag-number"));
}

TEST_F(SessionTest, DoubleClickReachesTheListAsADoubleClick)
{
    const auto transcript = run(form, script(R"([
        {"doubleClick": "lbItems", "row": 2},
        {"click": "btnOk"}
    ])"));
    expectAllStepsOk(transcript);
    // Looks for the one event rather than comparing the whole list, because a double click may
    // also bring ordinary click events.
    EXPECT_TRUE(form.events.contains(QStringLiteral("lbItems dblclick 2"))) << form.events.join(", ").toStdString();
}

TEST_F(SessionTest, ChoosingAGridsHeadingRowClicksTheGridAndKeepsItsRow)
{
    // The events give the grid's current row, not the row that was pressed. The first press on the
    // headings finds the grid at row 0. After row 1 has been chosen, a second press on the
    // headings still reports row 1, which is why "click 1" comes twice.
    const auto transcript = run(form, script(R"([
        {"tab": "Nozzles"},
        {"choose": "grdDocs", "row": 0},
        {"choose": "grdDocs", "row": 1},
        {"choose": "grdDocs", "row": 0},
        {"click": "btnOk"}
    ])"));
    expectAllStepsOk(transcript);
    EXPECT_EQ(form.events, QStringList({"grdDocs click 0", "grdDocs click 1", "grdDocs click 1"}));
}

TEST_F(SessionTest, TypingIntoAGridCellCommitsItToTheGridsModel)
{
    // Rows and columns here are those of the grid, with the headings as row 0 and the row headers
    // as column 0. An empty click text means that no event is expected.
    const struct {
        int row, column;
        const char *text;
        const char *click; // the grid's last Click
    } cases[] = {
        {1, 1, "Shutdown", ""}, // the cell current from the start opens without a click
        {3, 2, "7.75", "grdModes click 3"},
        {2, 1, "", "grdModes click 2"}, // typing nothing empties the cell
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The text is put into the JSON as it stands, without escaping, so a case must not use a
        // quote or a backslash in it.
        const QString step = QStringLiteral(R"({"typeCell": "grdModes", "row": %1, "column": %2, "text": "%3"})")
                                 .arg(c.row)
                                 .arg(c.column)
                                 .arg(QString::fromUtf8(c.text));
        // The snapshot directly follows the typing, with no key step between them, so the typeCell
        // step itself has to finish the edit.
        const auto transcript =
            run(form, script(("[{\"tab\": \"Nozzles\"}, " + step + R"(, {"snapshot": "typed"}, {"click": "btnOk"}])")
                                 .toUtf8()
                                 .constData()));
        expectAllStepsOk(transcript);
        // The model holds neither the headings nor the row headers, so both numbers drop by one:
        // cell (3, 2) of the grid is item (2, 1) of the model.
        EXPECT_EQ(form.modes.item(c.row - 1, c.column - 1)->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(form.events.isEmpty() ? QString() : form.events.last(), QString::fromUtf8(c.click));
        const QJsonObject typed = transcript.value(QStringLiteral("snapshots")).toObject().value("typed").toObject();
        // The snapshot counts as the grid does, with headings and row headers, so here the numbers
        // are used unchanged.
        EXPECT_EQ(controlIn(typed, QStringLiteral("grdModes")).value("rows").toArray().at(c.row).toArray().at(c.column),
                  QString::fromUtf8(c.text));
        EXPECT_TRUE(form.closedWithOK);
    }
}

TEST_F(SessionTest, AGridCellThatTakesNoTypingIsReported)
{
    // The counts in the messages include the heading row and the row-header column: grdModes has
    // rows 0 to 3 and columns 0 to 2, so row 4 and column 3 are the first ones outside it.
    const struct {
        const char *step;
        const char *error;
    } cases[] = {
        {R"({"typeCell": "grdDocs", "row": 1, "column": 0, "text": "x"})",
         "grdDocs is a MSFlexGrid that takes no typing"},
        {R"({"typeCell": "grdModes", "row": 0, "column": 1, "text": "x"})",
         "cell (0, 1) of grdModes is in the heading row, which takes no typing"},
        {R"({"typeCell": "grdModes", "row": 1, "column": 0, "text": "x"})",
         "cell (1, 0) of grdModes is in the row-header column, which takes no typing"},
        {R"({"typeCell": "grdModes", "row": 4, "column": 1, "text": "x"})",
         "grdModes has 4 rows; row 4 is not one of them"},
        {R"({"typeCell": "grdModes", "row": 1, "column": 3, "text": "x"})",
         "grdModes has 3 columns; column 3 is not one of them"},
        {R"({"typeCell": "lbItems", "row": 1, "column": 1, "text": "x"})", "lbItems is a ListBox, which has no cells"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        const auto transcript = run(
            form,
            script((QStringLiteral(R"([{"tab": "Nozzles"}, %1, {"click": "btnOk"}])").arg(QString::fromUtf8(c.step)))
                       .toUtf8()
                       .constData()));
        const QJsonArray steps = transcript.value(QStringLiteral("steps")).toArray();
        // The three steps are the tab, the case's own step and the click on OK, so the error is
        // looked for at index 1.
        ASSERT_EQ(steps.size(), 3);
        EXPECT_EQ(steps.at(1).toObject().value(QStringLiteral("error")).toString(), QString::fromUtf8(c.error))
            << text(steps.at(1));
        // The failed step ends the script, so the click on OK after it never happens.
        EXPECT_FALSE(form.closedWithOK);
        // The first model cell must still have its starting text, which shows that a refused step
        // did not type into some other cell.
        EXPECT_EQ(form.modes.item(0, 0)->text(), QStringLiteral("Normal"));
    }
}

TEST_F(SessionTest, TheCloseBoxUnloadsTheForm)
{
    const auto transcript = run(form, script(R"([{"type": "txtName", "text": "x"}, {"close": true}])"));
    expectAllStepsOk(transcript);
    EXPECT_FALSE(form.isLoaded());
    // The close box unloads the form and is not taken as OK.
    EXPECT_EQ(form.unloads, QStringList({"not ok"}));
    // The script closed the form itself, so the session had nothing left to close.
    EXPECT_TRUE(transcript.value(QStringLiteral("closed")).toArray().isEmpty());
}

TEST_F(SessionTest, AStepThatCannotBeDoneIsReportedAndTheSessionStillEnds)
{
    struct Case {
        const char *script;
        const char *error; // the start of step 1's error
    };
    // The cases cover a name that does not exist, a disabled button, a control of the wrong kind,
    // a row and a tab out of range, a control on the tab behind, and a control without cells.
    // Where a name is not found, the message lists the names that would have worked.
    const Case cases[] = {
        {R"([{"type": "txtNmae", "text": "x"}, {"click": "btnOk"}])",
         "no control \"txtNmae\" on frmTest (\"Test Component\"); its controls are: txtName, lblAnswer, MainTab, "
         "lbItems, cmbKind, cmbPick, btnAsk, btnPrompt, btnNested, btnGone, grdDocs, grdModes, btnOk, btnCancel"},
        {R"([{"click": "btnGone"}, {"click": "btnOk"}])", "btnGone is disabled"},
        {R"([{"type": "cmbPick", "text": "x"}, {"click": "btnOk"}])", "cmbPick is a ComboBox that takes no typing"},
        {R"([{"click": "lbItems"}, {"click": "btnOk"}])", "lbItems is a ListBox; choose a row of it instead"},
        {R"([{"choose": "lbItems", "row": 3}, {"click": "btnOk"}])", "lbItems has 3 entries; row 3 is not one of them"},
        {R"([{"tab": "Docs"}, {"click": "btnOk"}])", "MainTab has no tab \"Docs\"; its tabs are: General, Nozzles"},
        {R"([{"mouseMove": "grdDocs"}, {"click": "btnOk"}])", "grdDocs is not visible"},
        {R"([{"typeCell": "txtName", "row": 1, "column": 1, "text": "x"}, {"click": "btnOk"}])",
         "txtName is a TextBox, which has no cells"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        const auto transcript = run(form, script(c.script));
        const QJsonArray steps = transcript.value(QStringLiteral("steps")).toArray();
        // Steps that were not reached are still listed, so the transcript has as many entries as
        // the script and index 1 can be read below.
        ASSERT_EQ(steps.size(), 2);
        const QJsonObject first = steps.at(0).toObject();
        EXPECT_FALSE(first.value(QStringLiteral("ok")).toBool());
        EXPECT_TRUE(first.value(QStringLiteral("error")).toString().startsWith(QLatin1String(c.error))) << text(first);
        EXPECT_FALSE(steps.at(1).toObject().value(QStringLiteral("ok")).toBool());
        // The step after a failure is marked as not ok with this fixed text, so it can be told
        // from a step that was tried and failed.
        EXPECT_EQ(steps.at(1).toObject().value(QStringLiteral("error")).toString(), QStringLiteral("not run"));
        const QJsonArray errors = transcript.value(QStringLiteral("errors")).toArray();
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_TRUE(errors.at(0).toString().startsWith(QStringLiteral("step 1: "))) << text(errors);
        // The session closed the form with its close box rather than pressing OK.
        EXPECT_FALSE(form.closedWithOK);
        // Each case therefore leaves the form unloaded, and the next one begins with a new load.
        EXPECT_FALSE(form.isLoaded());
    }
}

TEST_F(SessionTest, AnErrorInsideANestedFormClosesEveryFormThatIsUp)
{
    const auto transcript = run(form, script(R"([
        {"click": "btnNested"},
        {"type": "txtMissing", "text": "x"},
        {"click": "btnOk"}
    ])"));
    const QJsonArray steps = transcript.value(QStringLiteral("steps")).toArray();
    // The click that opened the nested form counts as done, even though a later step failed while
    // that form was still up.
    EXPECT_TRUE(steps.at(0).toObject().value(QStringLiteral("ok")).toBool()) << text(steps);
    // The message lists the controls of the form that was searched. Finding txtNew there shows
    // that the step looked on the nested form and not on the outer one.
    EXPECT_TRUE(steps.at(1).toObject().value(QStringLiteral("error")).toString().contains(QStringLiteral("txtNew")));
    EXPECT_FALSE(form.nested.isLoaded());
    EXPECT_FALSE(form.isLoaded());
    EXPECT_FALSE(form.closedWithOK);
}

TEST_F(SessionTest, StepsForAFormThatHasGoneAreReported)
{
    // The first step ends the display, so there is no form left for the second. The test runs the
    // same script twice, once stopped at once and once left waiting.
    const QJsonArray steps = script(R"([{"click": "btnOk"}, {"type": "txtName", "text": "late"}])");

    // The caller ends the session when its edit call has returned.
    {
        driver::Session session;
        session.start(steps);
        form.showModal();
        session.stop();
        const QJsonObject transcript = session.transcript();
        // Stopped before its time was up, the second step counts as never tried; the session adds
        // an error that gives the step's number.
        EXPECT_EQ(transcript.value(QStringLiteral("steps"))
                      .toArray()
                      .at(1)
                      .toObject()
                      .value(QStringLiteral("error"))
                      .toString(),
                  QStringLiteral("not run"));
        EXPECT_EQ(transcript.value(QStringLiteral("errors")).toArray(),
                  strings({"the session ended before step 2 ran"}));
        // Unloaded so that the second run starts with a newly loaded form.
        form.unload();
    }

    // Left running, the session gives up when no form comes back.
    driver::SessionOptions quick;
    // The session waits this long for a form to come back, so a short time keeps the test quick.
    quick.timeoutMs = 50;
    driver::Session session(quick);
    session.start(steps);
    form.showModal();
    // If the session has already finished, its signal has been sent and will not come again, and
    // waiting for it here would never end.
    if (!session.isFinished()) {
        QEventLoop wait;
        QObject::connect(&session, &driver::Session::finished, &wait, &QEventLoop::quit);
        wait.exec();
    }
    const QJsonObject transcript = session.transcript();
    // Unlike the "not run" above, this error says that the step was tried and found no form to
    // work on.
    EXPECT_EQ(
        transcript.value(QStringLiteral("steps")).toArray().at(1).toObject().value(QStringLiteral("error")).toString(),
        QStringLiteral("no form is modal (the dialog has closed)"));
    EXPECT_FALSE(session.succeeded());
}

TEST_F(SessionTest, ABadScriptRunsNothingAndClosesTheForm)
{
    driver::Session session;
    // The script is checked as a whole before a step runs. Steps 1 and 7 are good. The others have
    // a row that does not belong, a missing text or column, an unknown key name, two actions at
    // once, no object, a snapshot name used before, or a negative column.
    EXPECT_FALSE(session.start(script(R"([
        {"type": "txtName", "text": "must not arrive"},
        {"click": "btnOk", "row": 1},
        {"type": "txtName"},
        {"key": "Return"},
        {"click": "btnOk", "choose": "lbItems"},
        "click",
        {"snapshot": "a"},
        {"snapshot": "a"},
        {"typeCell": "grdModes", "row": 1, "text": "x"},
        {"typeCell": "grdModes", "row": 1, "column": -1, "text": "x"},
        {"typeCell": "grdModes", "row": 1, "column": 1},
        {"mouseMove": "txtName", "row": 1}
    ])")));
    // The form is shown although start() refused the script. The session must still close it, or
    // showModal() would never return.
    form.showModal();
    session.stop();
    EXPECT_FALSE(form.isLoaded());
    EXPECT_FALSE(form.closedWithOK);
    const QJsonObject transcript = session.transcript();
    const QJsonArray errors = transcript.value(QStringLiteral("errors")).toArray();
    QStringList starts;
    // Keeps only the part before the first colon, "step 2" for example, so the list shows which
    // steps were refused and that each is reported once.
    for (const auto &e : errors) starts << e.toString().section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(starts, QStringList({"step 2", "step 3", "step 4", "step 5", "step 6", "step 8", "step 9", "step 10",
                                   "step 11", "step 12"}))
        << text(errors);
    // Step 1 is good in itself, but it must not run when a later step of the script is bad.
    EXPECT_EQ(
        transcript.value(QStringLiteral("steps")).toArray().at(0).toObject().value(QStringLiteral("error")).toString(),
        QStringLiteral("not run"));
    EXPECT_FALSE(session.succeeded());

    // Not JSON at all: the position is named.
    driver::Session broken;
    EXPECT_FALSE(
        broken.start(QByteArray("[\n  {\"click\": \"btnOk\"}\n  {\"close\": true}\n]"), QStringLiteral("s.json")));
    form.showModal();
    broken.stop();
    EXPECT_FALSE(form.isLoaded());
    const QJsonArray brokenErrors = broken.transcript().value(QStringLiteral("errors")).toArray();
    ASSERT_EQ(brokenErrors.size(), 1);
    EXPECT_TRUE(brokenErrors.at(0).toString().startsWith(QStringLiteral("s.json: line 3, column 3: ")))
        << text(brokenErrors);
}

TEST_F(SessionTest, LeftoverFormsAreClosedOrLeftAsAsked)
{
    // By default what the script leaves up is closed with its close box.
    auto transcript = run(form, script(R"([{"type": "txtName", "text": "x"}])"));
    // A form left up at the end is not an error: the steps stay ok, and the form is only listed
    // under "closed".
    expectAllStepsOk(transcript);
    EXPECT_EQ(transcript.value(QStringLiteral("closed")).toArray(), strings({"frmTest"}));
    EXPECT_EQ(form.unloads, QStringList({"not ok"}));

    // Asked to leave it, the session finishes with the form still modal; the caller ends it.
    driver::SessionOptions leave;
    // With this off the session does not touch the form, so someone else has to end the display.
    leave.closeLeftovers = false;
    driver::Session session(leave);
    bool modalAtFinish = false;
    QObject::connect(&session, &driver::Session::finished, [&] {
        // Noted before hide(), which ends the modal display. Without that call in this handler,
        // showModal() below would never return.
        modalAtFinish = forms::Form::activeModal() == &form;
        form.hide();
    });
    session.start(script(R"([{"type": "txtName", "text": "kept"}])"));
    form.showModal();
    EXPECT_TRUE(session.isFinished());
    EXPECT_TRUE(modalAtFinish);
    EXPECT_TRUE(session.succeeded());
    // Hiding the form does not unload it, so the typed text can still be read.
    EXPECT_EQ(form.control(QStringLiteral("txtName"))->text(), QStringLiteral("kept"));
}

TEST_F(SessionTest, AnswersTheScriptQueuedButNobodyAskedForAreReported)
{
    const auto transcript = run(form, script(R"([{"answer": "Yes"}, {"click": "btnOk"}])"));
    // Both steps succeed, as btnOk asks nothing. The unused answer is noticed only at the end, so
    // the error has no step number.
    const QJsonArray errors = transcript.value(QStringLiteral("errors")).toArray();
    ASSERT_EQ(errors.size(), 1) << text(errors);
    EXPECT_EQ(errors.at(0).toString(), QStringLiteral("1 message box answer(s) of the script were never asked for"));
}

TEST_F(SessionTest, AMessageBoxTheScriptHasNoAnswerForEndsTheSessionWithItsText)
{
    const struct {
        const char *what;
        const char *steps;
        // In the second case the only answer serves the first click, so the second click, which is
        // step 3, finds none. In the third the queued "OK" does not fit a box with Yes and No, and
        // the click in step 2 fails.
        int failedStep; // from 1
    } cases[] = {
        {"no answer at all", R"([{"click": "btnAsk"}, {"type": "txtName", "text": "after"}])", 1},
        {"the answers used up", R"([{"answer": "Yes"}, {"click": "btnAsk"}, {"click": "btnAsk"}, {"key": "Esc"}])", 3},
        {"an answer the box has no button for", R"([{"answer": "OK"}, {"click": "btnAsk"}, {"key": "Esc"}])", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto transcript = run(form, script(c.steps));
        const QJsonArray errors = transcript.value(QStringLiteral("errors")).toArray();
        ASSERT_FALSE(errors.isEmpty()) << text(transcript);
        EXPECT_EQ(errors.at(0).toString(),
                  QStringLiteral("step %1: a message box the script has no answer for: \"Delete the link?\"")
                      .arg(c.failedStep))
            << text(transcript);
        const QJsonArray steps = transcript.value(QStringLiteral("steps")).toArray();
        // failedStep counts from 1 and the array from 0, so the failed step stands at failedStep -
        // 1 and the first step after it at failedStep, where the loop below begins.
        EXPECT_FALSE(steps.at(c.failedStep - 1).toObject().value(QStringLiteral("ok")).toBool()) << text(transcript);
        // Nothing after it runs: the session closes the form instead.
        for (qsizetype i = c.failedStep; i < steps.size(); ++i)
            EXPECT_EQ(steps.at(i).toObject().value(QStringLiteral("error")).toString(), QStringLiteral("not run"));
        // The box got the answer that changes nothing.
        const QJsonArray messages = transcript.value(QStringLiteral("messages")).toArray();
        // The last message is the one that had no answer. In the second case a box answered with
        // Yes comes before it.
        EXPECT_EQ(messages.last().toObject().value(QStringLiteral("answer")).toString(), QStringLiteral("No"));
        // The text box is read only while the form is loaded; once the session has unloaded it, an
        // empty text is compared instead.
        EXPECT_NE(form.isLoaded() ? form.at(QStringLiteral("txtName")).text() : QString(), QStringLiteral("after"));
    }
}

TEST_F(SessionTest, TheAnswererInForceBeforeTheSessionComesBack)
{
    // Compares addresses, because it must be the very same answerer that comes back, not just one
    // that behaves alike.
    forms::Answerer *before = &forms::answerer();
    {
        driver::Session session;
        session.start(script(R"([{"click": "btnOk"}])"));
        // The session puts its own answerer in place as soon as it starts, before a form is shown.
        EXPECT_NE(&forms::answerer(), before);
        form.showModal();
        session.stop();
    }
    // Checked after the block, when the session has been both stopped and destroyed.
    EXPECT_EQ(&forms::answerer(), before);
}

} // namespace
