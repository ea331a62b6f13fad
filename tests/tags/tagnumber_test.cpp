// The tag-number button and tag-number editing, through the public class on a fresh sample project:
// the button beside Tag_no, the settings the prompt receives, and what a new, unchanged or cancelled
// number leaves in the dialog, the data list and the tag register.
#include "support/librarytest.h"
#include "support/projectcopy.h"

#include "core/state.h"
#include "forms/controltable.h"
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "hostkit/sampleproject.h"
#include "hostkit/tagprompt.h"
#include "tags/tags.h"

#include <QApplication>
#include <QJsonArray>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace librarytest;
using automation::Variant;

namespace {

// Most of the editing tests below open this record, so their expectations rest on its stored
// number P-101A and its register code QM_EQPMP|P|101|A.
const QString PumpKeytag = QStringLiteral("K000005"); // P-101A in the sample plant

// A fresh copy of the sample plant per test, opened by the host and handed to the public class.
class TagProjectTest : public ProjectCopyTest {
protected:
    // The list is built from the project database at each call, so a test that opens a second
    // dialog calls this again instead of reusing a list the first dialog has changed.
    host::VariablesPtr pump() { return hostkit::buildDataList(*db, PumpKeytag); }
    // Reads the code straight from the register, past the data list. A failed query and a missing
    // row both give "<no row>", which stays distinct from a row whose code is empty.
    QString registerCode(const QString &keytag)
    {
        QSqlQuery q(db->connection());
        q.prepare(QStringLiteral("select TAG_CODE from tag_reg where KEYTAG = ?"));
        q.addBindValue(keytag);
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
    }
    // The requests of the host prompts of one kind, in order.
    QList<QJsonObject> requests(const QString &kind)
    {
        // Filters the recorded calls down to prompts of one kind. Calls stay recorded until
        // answers().clear(), so a test that loops over cases clears first in order to count only
        // its own.
        QList<QJsonObject> out;
        for (const auto &call : answers().calls())
            if (call.what == QLatin1String("prompt") && call.data.value("kind").toString() == kind)
                out << call.data.value("request").toObject();
        return out;
    }
    bool edit(const QString &tagType, host::VariablesPtr list)
    {
        // EditByTagType gets a local copy, so callers can pass a temporary and whatever happens to
        // the argument stays here. The result is true after OK and false after Cancel, as the
        // tests below check.
        QString t = tagType;
        return dialogs().EditByTagType(t, list);
    }
};

// ---- the button

using TagButtonTest = TagProjectTest;

// Runs the same checks on ten equipment dialogs. The checks sit inside the person's step because
// the controls can only be looked at while the dialog is open.
TEST_F(TagButtonTest, EveryEquipmentDialogGetsTheButtonBesideItsDisabledTagNumber)
{
    const char *names[] = {"QM_EQUIP", "QM_EQDRM", "QM_EQTNK", "QM_EQVES", "QM_EQEXC",
                           "QM_EQPMP", "QM_EQTWR", "QM_EQMIX", "QM_EQDRV", "QM_MOTOR"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        Person person({[&](forms::Form &form) {
            const QList<forms::Control *> controls = form.controls();
            int buttons = 0;
            // Counting over the whole control list also catches a second button of the same name,
            // which a lookup by name would not reveal.
            for (const forms::Control *c : controls) buttons += c->name() == QLatin1String("ctrlbtn");
            EXPECT_EQ(buttons, 1);
            const forms::Control &tagNo = form.at(QStringLiteral("Tag_no"));
            const forms::Control &button = form.at(QStringLiteral("ctrlbtn"));
            EXPECT_EQ(button.kindName(), QStringLiteral("CommandButton"));
            EXPECT_EQ(button.container(), nullptr); // the dialog, not the tag frame
            // In numbers the left edge is 3592, and with the width of 300 the right edge is 3892,
            // which leaves a gap before the value labels at 4105.
            EXPECT_EQ(button.left(), 3192 + 400);
            // The button lies on the dialog and the text box in a frame, so the two offsets add
            // up: 120 + 300 = 420 in the dialog's coordinates.
            EXPECT_EQ(button.top(), 120 + 300); // level with the text box in its frame
            EXPECT_EQ(button.width(), 300);
            EXPECT_EQ(button.height(), tagNo.height());
            EXPECT_EQ(button.caption(), QStringLiteral("..."));
            EXPECT_EQ(button.toolTipText(), QStringLiteral("Edit Tag Number"));
            EXPECT_TRUE(button.enabled());
            EXPECT_TRUE(button.visible());
            // The text box itself takes no typing; a number changes only by way of the button.
            EXPECT_FALSE(tagNo.enabled());
            // In front of everything else on the dialog.
            const QObjectList siblings = button.widget()->parentWidget()->children();
            // Qt keeps a widget's children in stacking order and raise() moves a child to the end,
            // so the last one is the topmost.
            EXPECT_EQ(siblings.last(), button.widget());
            // The document value labels beside their captions moved right.
            EXPECT_EQ(form.at(QStringLiteral("Regapp")).left() + 75000, 4080 + 25);
            // The label's left() is -70895 here. Adding 75000 gives 4105, which is 4080 with the
            // shift of 25, so the check sees the small move despite the large offset.
            EXPECT_EQ(form.at(QStringLiteral("Doc_id")).left() + 75000, 4080 + 25);
            // Their caption labels grow with their captions.
            for (int i : {0, 1}) EXPECT_TRUE(form.at(QStringLiteral("labelx"), i).autoSize()) << i;
            click(form, QStringLiteral("btnCancel"));
        }});
        edit(QString::fromUtf8(name), dataList({{"TAG_NO", "X-1"}}));
    }
}

// Calls AddTagNumberButton directly on a form made by hand, with no data list or project dialog
// around it. The name must match as a whole but in either case: TAG_NO counts, Tag_no2 and Etag do
// not.
TEST_F(TagButtonTest, AFormWithoutTagNumberGetsNoButtonAndOtherCaseStillCounts)
{
    const struct {
        const char *textBox;
        bool button;
    } cases[] = {{"Tag_no", true}, {"TAG_NO", true}, {"Tag_no2", false}, {"Etag", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.textBox);
        // The least a form needs for this test: one text box under the name being tried, and one
        // value label to show the move.
        forms::ControlTable table{
            forms::controlRow(forms::Kind::TextBox, QString::fromUtf8(c.textBox), QString(), -1, 180, 300, 3192, 312),
            forms::controlRow(forms::Kind::Label, QStringLiteral("Regapp"), QString(), -1, 4080, 900, 1092, 252),
        };
        forms::Form form(QStringLiteral("Plain"), forms::FormDef{QStringLiteral("Plain"), 6405, 3000}, table);
        form.load();
        // AddTagNumberButton takes no argument and finds its form through this shared pointer, so
        // it has to be set before the call.
        ZodeUtil::state().dispatch.CurrentDialog = &form;
        ZodeUtil::AddTagNumberButton();
        EXPECT_EQ(form.control(QStringLiteral("ctrlbtn")) != nullptr, c.button);
        // Button and text box go together: where the button is added the box is disabled, and
        // where it is not the box stays enabled.
        EXPECT_EQ(form.at(QString::fromUtf8(c.textBox)).enabled(), !c.button);
        // The label moves by 25 in all four cases, from 4080 to 4105, so the shift does not depend
        // on whether a button was added.
        EXPECT_EQ(form.at(QStringLiteral("Regapp")).left(), 4080 + 25);
        // The form is a local of this loop pass; without the reset the shared state would keep
        // pointing at it after it is destroyed.
        ZodeUtil::state().dispatch.CurrentDialog = nullptr;
        form.unload();
    }
}

// ---- editing

struct EditCase {
    // Also becomes the last part of the test's name, so it must be unique among the cases and hold
    // only characters GoogleTest accepts there.
    const char *what;
    QList<QJsonObject> answers; // one prompt answer per press of the button
    bool dropTagCode;           // the data list comes without a TAG_CODE item
    const char *shown;          // Tag_no after the presses
    const char *status;         // Proj_stat after the presses
    const char *prevTag;        // PREV_TAG after OK
    const char *tagCode;        // TAG_CODE after OK, also in the tag register ("stale" before)
};
// GoogleTest finds this by argument type and prints the case name in its messages instead of the
// bytes of the struct.
void PrintTo(const EditCase &c, std::ostream *os) { *os << c.what; }

// The text is read as UTF-8 so that the cases with full-width and invisible characters reach the
// prompt's answer intact.
QJsonObject number(const char *n) { return QJsonObject{{QStringLiteral("tagno"), QString::fromUtf8(n)}}; }
const QJsonObject Cancel{{QStringLiteral("cancel"), true}};

class TagEditTest : public TagProjectTest, public ::testing::WithParamInterface<EditCase> {};

// Plays one case from start to end: prepare the list, queue the answers, press the button once per
// answer, press OK, then compare the dialog, the data list and the register.
TEST_P(TagEditTest, OkHandsBackWhatThePromptsLeft)
{
    const EditCase &c = GetParam();
    host::VariablesPtr list = pump();
    ASSERT_TRUE(list);
    // A tag code that no prompt gave: it stays only where the codes are not refreshed.
    for (int i = 1; i <= list->count(); ++i) {
        // Items are numbered from 1, and the name is compared exactly.
        if (list->item(i)->name() != QLatin1String("TAG_CODE")) continue;
        // Removing an item moves the later ones down by one, so the index steps back to avoid
        // skipping the next item; count() is read again on each pass.
        if (c.dropTagCode)
            list->remove(i--);
        else
            list->item(i)->setValue(QStringLiteral("stale"));
    }
    // The whole queue is filled before the dialog opens and is used up in order, one answer per
    // press.
    for (const QJsonObject &a : c.answers) answers().queuePromptAnswer(a);

    QString shown, status, focused;
    Person person({[&](forms::Form &form) {
        for (qsizetype i = 0; i < c.answers.size(); ++i) click(form, QStringLiteral("ctrlbtn"));
        // Both texts are copied out before OK is pressed, because the later checks run after the
        // dialog has closed.
        shown = form.at(QStringLiteral("Tag_no")).text();
        status = form.at(QStringLiteral("Proj_stat")).text();
        click(form, QStringLiteral("btnOk"));
    }});
    // OK on the dialog counts in every case, also when the prompt was cancelled or the number
    // refused; those only leave the old number in place.
    EXPECT_TRUE(edit(QStringLiteral("QM_EQPMP"), list));

    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    EXPECT_EQ(status, QString::fromUtf8(c.status));
    EXPECT_EQ(text(*list, QStringLiteral("TAG_NO")), QString::fromUtf8(c.shown));
    EXPECT_EQ(text(*list, QStringLiteral("Proj_stat")), QString::fromUtf8(c.status));
    EXPECT_EQ(text(*list, QStringLiteral("PREV_TAG")), QString::fromUtf8(c.prevTag));
    EXPECT_EQ(text(*list, QStringLiteral("TAG_CODE")), QString::fromUtf8(c.tagCode));
    // The register must hold the same code as the list. Where "stale" is expected, this shows that
    // OK saves the list's code as it stands and does not work it out again.
    EXPECT_EQ(registerCode(PumpKeytag), QString::fromUtf8(c.tagCode));
    // Nothing left in the queue proves that each press really opened a prompt, also in the cases
    // where nothing changed.
    EXPECT_EQ(answers().pendingPromptAnswers(), 0);
    // The flag lives in state shared by all dialogs, so one left set would still be there when the
    // next dialog is saved.
    EXPECT_FALSE(ZodeUtil::state().tags.TagNoChanged); // the save consumed it
}

// A code joins type, prefix, sequence and suffix with bars: P-105B gives QM_EQPMP|P|105|B, and
// P-105 ends in a bare bar because it has no suffix. PREV_TAG holds the number before the last
// change, so P-101A to P-105 to P-106 leaves P-105. The full-width case spells P and b with their
// wide forms and must be taken for P-101B, which is in use.
INSTANTIATE_TEST_SUITE_P(
    Answers, TagEditTest,
    ::testing::Values(
        EditCase{"NewNumber", {number("P-105")}, false, "P-105", "REN", "P-101A", "QM_EQPMP|P|105|"},
        EditCase{
            "NewNumberAddsTheTagCodeItem", {number("P-105B")}, true, "P-105B", "REN", "P-101A", "QM_EQPMP|P|105|B"},
        EditCase{"SameNumberRefreshesCodesOnly", {number("P-101A")}, false, "P-101A", "NEW", "", "QM_EQPMP|P|101|A"},
        EditCase{"SameNumberWithATrailingBlank", {number("P-101A ")}, false, "P-101A", "NEW", "", "QM_EQPMP|P|101|A"},
        EditCase{"CancelChangesNothing", {Cancel}, false, "P-101A", "NEW", "", "stale"},
        EditCase{"NumberInUseIsRefused", {number("P-101B")}, false, "P-101A", "NEW", "", "stale"},
        EditCase{"FullWidthLookAlikeOfANumberInUseIsRefused",
                 {number("\uFF30-101\uFF42")},
                 false,
                 "P-101A",
                 "NEW",
                 "",
                 "stale"},
        EditCase{"ZeroWidthSpaceIsRefused", {number("P\u200B-105")}, false, "P-101A", "NEW", "", "stale"},
        EditCase{"DirectionOverrideIsRefused", {number("\u202EP-105")}, false, "P-101A", "NEW", "", "stale"},
        EditCase{"SecondChangeRemembersTheNumberBeforeIt",
                 {number("P-105"), number("P-106")},
                 false,
                 "P-106",
                 "REN",
                 "P-105",
                 "QM_EQPMP|P|106|"},
        EditCase{"CancelAfterAChangeKeepsTheOldNumber",
                 {number("P-105"), Cancel},
                 false,
                 "P-105",
                 "REN",
                 "P-101A",
                 "QM_EQPMP|P|105|"}),
    [](const auto &test) { return std::string(test.param.what); });

// The data list carries no TAG_CODE item, so a code in the request can only have been looked up in
// the project by the list's key.
TEST_F(TagProjectTest, ThePromptGetsTheDialogsSettingsAndTheStoredTagCode)
{
    const struct {
        const char *keytagItem;
        const char *tagCode;
        const char *keytag;
    } cases[] = {{"KEYTAG", "QM_EQPMP|P|101|A", "K000005"},
                 {"keytag", "", "K000005"}, // only the exact name counts here
                 {"#KEYTAG", "", "K000005"},
                 {"KEYTAG", "", "K000005' or '1'='1"}}; // a literal, never part of the statement
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keytagItem);
        // Without this the requests of earlier cases would still be counted, and the check for
        // exactly one would fail from the second case on.
        answers().clear();
        // Only the request matters here, so the prompt is cancelled and the dialog after it too;
        // nothing is saved between the cases.
        answers().queuePromptAnswer(Cancel);
        Person person({[&](forms::Form &form) {
            click(form, QStringLiteral("ctrlbtn"));
            click(form, QStringLiteral("btnCancel"));
        }});
        edit(QStringLiteral("QM_EQPMP"),
             dataList({{QString::fromUtf8(c.keytagItem), QString::fromUtf8(c.keytag)}, {"TAG_NO", "P-101A"}}));
        const QList<QJsonObject> asked = requests(QStringLiteral("tag-number"));
        // Stops the test here if no prompt was asked, since first() must not be called on an empty
        // list.
        ASSERT_EQ(asked.size(), 1);
        const QJsonObject r = asked.first();
        EXPECT_EQ(r.value("tagType").toString(), QStringLiteral("QM_EQPMP")); // resolved from "Qm_EqPmp"
        EXPECT_EQ(r.value("caption").toString(), QStringLiteral("Edit Tag Number"));
        EXPECT_EQ(r.value("tagno").toString(), QStringLiteral("P-101A"));
        EXPECT_EQ(r.value("promptMode").toInt(), 2);
        // Compared as a JSON value, because toBool() would also give false for a key that is not
        // there at all.
        EXPECT_EQ(r.value("advanceTagNo"), QJsonValue(false));
        EXPECT_EQ(r.value("createTagLink").toInt(), 0);
        EXPECT_FALSE(r.value("createRecord").toBool());
        EXPECT_TRUE(r.value("existingTag").toBool());
        // Had the last case's key been pasted into the SQL text, its "or" part would match rows
        // and a code would come back; an empty code shows that it was compared as a plain value.
        EXPECT_EQ(r.value("tagCode").toString(), QString::fromUtf8(c.tagCode));
    }
}

TEST_F(TagProjectTest, TheNumbersPartsReachItemsAndTextBoxesOfTheirNames)
{
    // The list has items for the sequence, in lower case, and the suffix, but none for the prefix
    // or the code, so the test can tell items that are filled from items that are added.
    host::VariablesPtr list = dataList(
        {{"KEYTAG", PumpKeytag}, {"TAG_NO", "P-101A"}, {"tag_seq", "101"}, {"TAG_SUFFIX", "A"}, {"Edesc", "Feed"}});
    answers().queuePromptAnswer(number("P-230"));
    QString focused;
    Person person({[&](forms::Form &form) {
        click(form, QStringLiteral("ctrlbtn"));
        // The Tab sent after the prompt moved the focus on from the button.
        if (QWidget *w = QApplication::focusWidget()) focused = w->objectName();
        click(form, QStringLiteral("btnOk"));
    }});
    EXPECT_TRUE(edit(QStringLiteral("QM_EQPMP"), list));
    EXPECT_EQ(text(*list, QStringLiteral("tag_seq")), QStringLiteral("230"));
    // P-230 has no suffix, so the old "A" must be emptied and not left beside the new sequence
    // number.
    EXPECT_EQ(text(*list, QStringLiteral("TAG_SUFFIX")), QString());
    EXPECT_EQ(text(*list, QStringLiteral("TAG_PREFIX")), QStringLiteral("<none>")); // none is added
    EXPECT_EQ(text(*list, QStringLiteral("TAG_CODE")), QStringLiteral("QM_EQPMP|P|230|"));
    // The code is the one item the edit may add, and it goes to the end of the list.
    EXPECT_EQ(namesOf(*list).last(), QStringLiteral("TAG_CODE"));
    EXPECT_NE(focused, QStringLiteral("ctrlbtn"));
}

// A person at the keyboard renumbers too: Space or Enter on the focused "..." starts the same edit as the
// mouse press, once per press, and Enter does not press OK on the way.
TEST_F(TagProjectTest, SpaceOrEnterOnTheFocusedButtonEditsTheNumber)
{
    // Return and Enter are two keys to Qt, the one on the main block and the one on the number
    // pad, so both are tried.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        answers().clear();
        answers().queuePromptAnswer(number("P-105"));
        QString shown, status, focused;
        bool open = false;
        Person person({[&](forms::Form &form) {
            form.at(QStringLiteral("ctrlbtn")).setFocus();
            QTest::keyClick(form.at(QStringLiteral("ctrlbtn")).widget(), key);
            // Lets events still waiting in the queue run before the dialog is read.
            QApplication::processEvents();
            // Read before Cancel is clicked: if the key had also pressed OK, the dialog would
            // already be closed.
            open = form.isVisible();
            shown = form.at(QStringLiteral("Tag_no")).text();
            status = form.at(QStringLiteral("Proj_stat")).text();
            if (QWidget *w = QApplication::focusWidget()) focused = w->objectName();
            click(form, QStringLiteral("btnCancel"));
        }});
        // Each key starts from P-101A again, since the list is new and the Cancel before it saved
        // nothing.
        edit(QStringLiteral("QM_EQPMP"), pump());
        EXPECT_TRUE(open) << "the key pressed OK";
        EXPECT_EQ(requests(QStringLiteral("tag-number")).size(), 1);
        EXPECT_EQ(shown, QStringLiteral("P-105"));
        EXPECT_EQ(status, QStringLiteral("REN"));
        // The Tab sent after the prompt moved on to the status beside the button.
        EXPECT_EQ(focused, QStringLiteral("Proj_stat"));
    }
    answers().clear();
}

// The host's own prompt window, opened while the left button is down on the "...": a person types the
// new sequence number and presses OK; the button still works afterwards.
TEST_F(TagProjectTest, TheRealPromptOpensOverTheDialogAndItsAnswerIsShown)
{
    // The scripted answerer would reply without showing a window, so an interactive one takes its
    // place; the previous one is kept and put back at the end.
    auto previous = forms::setAnswerer(std::make_shared<forms::InteractiveAnswerer>());
    QStringList seen;
    // The click on the button does not return while the prompt is open, so this timer, firing in
    // the prompt's own event loop, does the typing.
    QTimer person;
    person.setInterval(5);
    QObject::connect(&person, &QTimer::timeout, [&] {
        // On most ticks the active modal window is something else or there is none; the cast then
        // gives null and the tick does nothing.
        auto *prompt = qobject_cast<hostkit::TagNumberPrompt *>(QApplication::activeModalWidget());
        if (!prompt || !prompt->isVisible()) return;
        seen << prompt->windowTitle() + QLatin1Char('|') + prompt->number();
        auto *seq = prompt->findChild<QLineEdit *>(QStringLiteral("TagPart_TAG_SEQ"));
        auto *suffix = prompt->findChild<QLineEdit *>(QStringLiteral("TagPart_TAG_SUFFIX"));
        // Closes the prompt if its fields are not found; left open it would block the test for
        // good.
        if (!seq || !suffix) return prompt->reject();
        // The entry was added just above, so a size of 1 means the first prompt, which gets 105,
        // and the second gets 106.
        seq->setText(seen.size() == 1 ? QStringLiteral("105") : QStringLiteral("106"));
        // Otherwise the "A" of P-101A would stay and the first answer would be P-105A.
        suffix->clear();
        for (QPushButton *b : prompt->findChildren<QPushButton *>())
            if (b->isDefault()) QTest::mouseClick(b, Qt::LeftButton);
    });
    person.start();

    QStringList shown;
    host::VariablesPtr list = pump();
    Person clicker({[&](forms::Form &form) {
        click(form, QStringLiteral("ctrlbtn"));
        shown << form.at(QStringLiteral("Tag_no")).text();
        click(form, QStringLiteral("ctrlbtn"));
        shown << form.at(QStringLiteral("Tag_no")).text();
        click(form, QStringLiteral("btnOk"));
    }});
    EXPECT_TRUE(edit(QStringLiteral("QM_EQPMP"), list));
    person.stop();
    forms::setAnswerer(previous);

    // The second prompt starts from P-105, the number shown in the dialog, although the project
    // still holds P-101A at that point.
    EXPECT_EQ(seen, (QStringList{"Edit Tag Number|P-101A", "Edit Tag Number|P-105"}));
    EXPECT_EQ(shown, (QStringList{"P-105", "P-106"}));
    EXPECT_EQ(text(*list, QStringLiteral("PREV_TAG")), QStringLiteral("P-105"));
    EXPECT_EQ(text(*list, QStringLiteral("Proj_stat")), QStringLiteral("REN"));
}

TEST_F(TagProjectTest, AReadOnlyTagNumberCannotBeRenumbered)
{
    // A "#" before the name makes the number read-only, whatever the case of the name and with
    // "|1" after it too. In the last row the value goes to Proj_stat, so Tag_no stays empty.
    const struct {
        const char *item; // the item that carries the number
        bool enabled;
        const char *shown; // Tag_no after a click on the button
    } cases[] = {{"TAG_NO", true, "P-105"},
                 {"#TAG_NO", false, "P-101A"},
                 {"#tag_no|1", false, "P-101A"},
                 {"Proj_stat", false, ""}}; // no item fed Tag_no at all
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        answers().clear();
        answers().queuePromptAnswer(number("P-105"));
        // Starts as the opposite of what is expected, so the check fails if the dialog step never
        // runs.
        bool enabled = !c.enabled;
        QString shown;
        Person person({[&](forms::Form &form) {
            enabled = form.at(QStringLiteral("ctrlbtn")).enabled();
            click(form, QStringLiteral("ctrlbtn"));
            shown = form.at(QStringLiteral("Tag_no")).text();
            click(form, QStringLiteral("btnCancel"));
        }});
        edit(QStringLiteral("QM_EQPMP"), dataList({{"KEYTAG", PumpKeytag}, {QString::fromUtf8(c.item), "P-101A"}}));
        EXPECT_EQ(enabled, c.enabled);
        // A click on the disabled button must not even open the prompt, so no request may be
        // recorded.
        EXPECT_EQ(requests(QStringLiteral("tag-number")).size(), c.enabled ? 1 : 0);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    }
    // The read-only cases never use their queued answer, so the last one is still waiting here and
    // is dropped.
    answers().clear();
}

// Without a project there is no tag-number object: the button changes nothing and nothing fails.
using NoProjectTest = LibraryTest;
// The dialog still opens and OK still succeeds; only the button has no effect.
TEST_F(NoProjectTest, TheButtonWithoutAProjectChangesNothing)
{
    host::VariablesPtr list = dataList({{"KEYTAG", "K1"}, {"TAG_NO", "P-101A"}, {"Proj_stat", "NEW"}});
    QString shown, status;
    Person person({[&](forms::Form &form) {
        click(form, QStringLiteral("ctrlbtn"));
        shown = form.at(QStringLiteral("Tag_no")).text();
        status = form.at(QStringLiteral("Proj_stat")).text();
        click(form, QStringLiteral("btnOk"));
    }});
    EXPECT_TRUE(editByName(QStringLiteral("QM_EQPMP"), list));
    EXPECT_EQ(shown, QStringLiteral("P-101A"));
    EXPECT_EQ(status, QStringLiteral("NEW"));
    // The same three names in the same order: neither PREV_TAG nor TAG_CODE was added on the way.
    EXPECT_EQ(namesOf(*list), (QStringList{"KEYTAG", "TAG_NO", "Proj_stat"}));
    // No prompt and no message box was asked for, so the click passes silently.
    EXPECT_TRUE(answers().calls().isEmpty());
}

// A renumbering left with Cancel reaches no later save.
TEST_F(TagProjectTest, ARenumberingLeftWithCancelIsForgotten)
{
    answers().queuePromptAnswer(number("P-105"));
    host::VariablesPtr first = pump();
    // The first step serves the first dialog, which renumbers and cancels; the second serves the
    // next dialog, which only presses OK.
    Person person({[&](forms::Form &form) {
                       click(form, QStringLiteral("ctrlbtn"));
                       click(form, QStringLiteral("btnCancel"));
                   },
                   [&](forms::Form &form) { click(form, QStringLiteral("btnOk")); }});
    EXPECT_FALSE(edit(QStringLiteral("QM_EQPMP"), first));
    // Cancel hands the list back empty, so the second dialog needs a new one.
    EXPECT_EQ(first->count(), 0);
    host::VariablesPtr second = pump();
    EXPECT_TRUE(edit(QStringLiteral("QM_EQPMP"), second));
    // A change remembered from the cancelled dialog would show here as a previous number, or as
    // REN in the status below.
    EXPECT_EQ(text(*second, QStringLiteral("PREV_TAG")), QString());
    EXPECT_EQ(text(*second, QStringLiteral("Proj_stat")), QStringLiteral("NEW"));
    // The register still has the code of P-101A; had the cancelled P-105 reached the save, it
    // would read QM_EQPMP|P|105| instead.
    EXPECT_EQ(registerCode(PumpKeytag), QStringLiteral("QM_EQPMP|P|101|A"));
}

} // namespace
