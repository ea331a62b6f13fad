// The seven instrument and valve dialogs as the person meets them: caption, tabs and fields, the loop's
// pickers that follow their text boxes and fill the right key items, the pipe runs the item sits in, and
// the previous tag number that takes 20 characters in the general instrument and 24 elsewhere.
#include "support/librarytest.h"
#include "support/projectcopy.h"

#include "forms/control.h"
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "hostkit/sampleproject.h"

#include <QJsonObject>
#include <QRect>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace librarytest;
using automation::Variant;

namespace {

// What the input and controlling pickers are expected to send as their filter. The whole string is
// compared, so the order of the patterns matters too.
const QString InstrumentFilter = QStringLiteral("QM_INST*,QM_CVALVE*,QM_PSV*");

// One row for each dialog. InstrumentDialog runs over all of them, LoopDialog only over those that
// withPickers keeps.
struct DialogCase {
    const char *dialogName;
    const char *caption;
    // In the order of the tab strip. The documents tab has to be last, because the test looks for
    // Doc_name at index size - 1.
    QStringList tabs;
    // Anything above 6405 also selects the wider set of inner measures in the test.
    int width;    // of the dialog
    bool pickers; // the loop's pickers and the associated equipment's
};

// Lets GoogleTest name the dialog when a case fails instead of printing the bytes of the struct.
void PrintTo(const DialogCase &c, std::ostream *os) { *os << c.dialogName; }

// These three captions have to stay above Dialogs: globals of one file are initialized in the
// order of their definitions, and the table copies them.
const QString Docs = QStringLiteral("Associated Docs");
const QString Loop = QStringLiteral("Loop Data");
const QString Runs = QStringLiteral("Associated Pipe Runs");

const QVector<DialogCase> Dialogs{
    {"QM_HVALVE", "Hand Valve Data", {"Hand Valve Data", Runs, Docs}, 6405, false},
    {"QM_INST_CS", "Chemical Seal Data", {"Chemical Seal Data", Docs}, 6405, false},
    {"QM_INST_", "Instrument Data", {"Instrument Data", Loop, Docs}, 6405, true},
    {"QM_PSV", "PSV Data", {"PSV Data", "PSV Settings", Loop, Runs, Docs}, 6735, true},
    {"QM_INST_ORF", "Orifice Data", {"Orifice Data", Loop, Runs, Docs}, 6405, true},
    {"QM_INST_FLO", "Flow Instrument Data", {"Flow Instrument Data", Loop, Runs, Docs}, 6405, true},
    {"QM_CVALVE", "Control Valve Data", {"Control Valve Data", Loop, Runs, Docs}, 6405, true},
};

// Leaves out QM_HVALVE and QM_INST_CS, which have neither loop data nor an associated equipment
// picker; five of the seven dialogs remain.
QVector<DialogCase> withPickers()
{
    QVector<DialogCase> out;
    for (const DialogCase &c : Dialogs)
        if (c.pickers) out << c;
    return out;
}

// Reads the captions from the form itself, so the result shows what the dialog really has and not
// what the table expects.
QStringList tabsOf(const forms::Form &form)
{
    QStringList tabs;
    const forms::Control &tabControl = form.at(QStringLiteral("MainTab"));
    for (int i = 0; i < tabControl.tabs(); ++i) tabs << tabControl.tabCaption(i);
    return tabs;
}

// Position of a tab by its caption, as it differs between dialogs: "Loop Data" is 1 in QM_INST_
// but 2 in QM_PSV. Gives -1 when there is no such tab, which is also the tab index of a control
// that stands on no tab.
int tabIndex(const forms::Form &form, const QString &caption)
{
    return static_cast<int>(tabsOf(form).indexOf(caption));
}

// Puts the four measures into one value, so a single comparison covers place and size.
QRect rectOf(const forms::ControlDef &d) { return QRect(d.left, d.top, d.width, d.height); }

// The caption label standing left of a control on its row, or "" when there is none.
QString captionOf(const forms::Form &form, const forms::Control &box)
{
    const forms::ControlDef &b = box.definition();
    QString found;
    // Larger than any distance on a form, so the first label that qualifies is taken.
    int nearest = 1 << 30;
    for (forms::Control *c : form.controls()) {
        const forms::ControlDef &l = c->definition();
        // Container and tab both have to match: controls on different tabs share the same
        // coordinates, so a label of another tab could seem to stand beside the box.
        if (l.kind != forms::Kind::Label || l.caption.isEmpty() || l.container != b.container || l.tab != b.tab)
            continue;
        // The label's middle has to lie within the height of the box, edges included: for a box at
        // 480 that is 312 high, from 480 to 792. The label must also end at or before the left
        // edge of the box.
        const int middle = l.top + l.height / 2;
        if (middle < b.top || middle > b.top + b.height || l.left + l.width > b.left) continue;
        // The nearest label wins, measured from left edge to left edge. Vsize at 4560 also has the
        // "Area" caption on its row, but that one stands left of the box at 1380 and so is more
        // than 3180 away; "Size" is closer. On a tie the earlier control stays.
        if (b.left - l.left < nearest) {
            nearest = b.left - l.left;
            found = l.caption;
        }
    }
    return found;
}

class InstrumentDialog : public LibraryTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(InstrumentDialog, OpensForItsNameWithItsCaptionTabsAndFrame)
{
    const DialogCase &c = GetParam();
    // The checks below run only while the dialog is displayed. Without this flag a dialog that
    // never opens would skip them all unnoticed.
    bool shown = false;
    Person person({[&](forms::Form &form) {
        shown = true;
        EXPECT_EQ(form.caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(tabsOf(form), c.tabs);
        EXPECT_EQ(form.width(), c.width);
        EXPECT_EQ(form.height(), 5175);
        // Only QM_PSV, at 6735, is wide. Its tab control and tag frame are 363 wider than
        // elsewhere; the tag number box takes up all of that (3192 to 3555), and the status box
        // moves right by 360.
        const bool wide = c.width > 6405;
        const int content = wide ? 6495 : 6132;
        EXPECT_EQ(form.at(QStringLiteral("MainTab")).definition().width, content);
        // The container of Tag_no is the frame above the tabs, which has to be exactly as wide as
        // the tab control.
        EXPECT_EQ(form.at(QStringLiteral("Tag_no")).container()->definition().width, content);
        const forms::ControlDef &tagNo = form.at(QStringLiteral("Tag_no")).definition();
        const forms::ControlDef &status = form.at(QStringLiteral("Proj_stat")).definition();
        EXPECT_EQ(tagNo.width, wide ? 3555 : 3192);
        EXPECT_EQ(status.left, wide ? 4980 : 4620);
        EXPECT_EQ(captionOf(form, form.at(QStringLiteral("Proj_stat"))), QStringLiteral("Status"));
        // Tab indexes start at 0, so with the five tabs of QM_PSV the documents are on tab 4.
        EXPECT_EQ(form.at(QStringLiteral("Doc_name")).containerTab(), c.tabs.size() - 1);
        // Only the dialogs with pickers have "..." buttons on their tabs.
        int pickers = 0;
        // Each comparison adds 0 or 1. Buttons that stand on no tab have a negative index and are
        // not counted.
        for (forms::Control *control : form.controls())
            pickers += control->kind() == forms::Kind::CommandButton && control->caption() == QLatin1String("...")
                       && control->containerTab() >= 0;
        // Four are the three pickers of the loop tab and the one for the associated equipment on
        // the first tab.
        EXPECT_EQ(pickers, c.pickers ? 4 : 0);
        click(form, QStringLiteral("btnCancel"));
    }});
    // Cancel makes the call give false.
    EXPECT_FALSE(editByName(QString::fromLatin1(c.dialogName), dataList({{"TAG_NO", "X-1"}})));
    EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(Seven, InstrumentDialog, ::testing::ValuesIn(Dialogs),
                         [](const auto &test) { return std::string(test.param.dialogName); });

// ---- the first tab of each dialog, as the tables of the layout give it

struct Field {
    const char *name, *caption;
    // The limit counts characters. The height is left out because all of these boxes are 312 high.
    int maxLength, left, top, width;
};

struct FirstTab {
    const char *dialogName;
    // Has to name every text box of the first tab, since the test compares the number of entries
    // with the number of boxes it finds there.
    QVector<Field> fields;
    QRect assocPicker; // empty: none
};

void PrintTo(const FirstTab &c, std::ostream *os) { *os << c.dialogName; }

// The rows that QM_PSV, QM_INST_ORF and QM_INST_FLO have in common; only the name of the size
// field differs, "Cvsize" in the first and "Isize" in the other two. The pointer itself is stored,
// so the name must live as long as the table, as a string literal does.
QVector<Field> instrumentRows(const char *sizeName)
{
    return {
        {"Inst_desc", "Description", 35, 1380, 480, 4572},
        {"Iserv", "Service", 50, 1380, 900, 1632},
        {sizeName, "Size", 15, 4560, 900, 1392},
        {"Manufact", "Manufacturer", 25, 1380, 1320, 1632},
        {"Ialarm", "Alarm", 4, 4560, 1320, 1392},
        {"Model", "Model Number", 25, 1380, 1740, 1632},
        {"Iarea", "Area", 8, 4560, 1740, 1392},
        {"Req_no", "Requisition No.", 20, 1380, 2160, 1632},
    };
}

// Goes on below the common rows at the same distance of 420: the last of them is at 2160, so these
// two are at 2580 and 3000.
QVector<Field> flowElementRows()
{
    return instrumentRows("Isize")
           + QVector<Field>{
               {"Prev_tag", "Previous Tag", 24, 1380, 2580, 1632},
               {"Assoc_eq", "Assoc Equip", 50, 1380, 3000, 1632},
           };
}

// An empty pair of braces as the last member gives an empty rectangle, which makes the test skip
// the check of the picker. The picker's place is given for each dialog because the gap to its box
// varies: 108 in QM_INST_ (3012 to 3120), 48 in QM_PSV (5952 to 6000), 38 in QM_CVALVE (3012 to
// 3050).
const QVector<FirstTab> FirstTabs{
    {"QM_HVALVE",
     {{"Vtyp", "Type", 16, 1380, 480, 4572},
      {"Varea", "Area", 4, 1380, 900, 1392},
      {"Vsize", "Size", 10, 4560, 900, 1392},
      {"Vclass", "Class", 10, 1380, 1320, 1392},
      {"Vopp", "Oper Pressure", 8, 4560, 1320, 1392},
      {"Vmatl", "Material", 10, 1380, 1740, 1392},
      {"Vopt", "Oper Temp.", 8, 4560, 1740, 1392},
      {"vtext", "Drawing Text", 8, 1380, 2160, 1392},
      {"Vdwgpipe", "Pipe Drawing", 16, 4560, 2160, 1392},
      {"Manufact", "Manufacturer", 25, 1380, 2580, 1392},
      {"Model", "Model No", 25, 4560, 2580, 1392}},
     {}},
    {"QM_INST_CS",
     {{"Iserv", "Service", 50, 1380, 480, 1632},
      {"Cvsize", "Size", 15, 4560, 480, 1392},
      {"Prev_tag", "Previous Tag", 24, 1380, 900, 1632},
      {"Iarea", "Area", 8, 4560, 900, 1392}},
     {}},
    {"QM_INST_",
     {{"Inst_desc", "Description", 35, 1380, 480, 4572},
      {"Iserv", "Service", 50, 1380, 900, 1632},
      {"Ialarm", "Alarm", 4, 4560, 900, 1392},
      {"Manufact", "Manufacturer", 25, 1380, 1320, 1632},
      {"Iarea", "Area", 8, 4560, 1320, 1392},
      {"Model", "Model Number", 25, 1380, 1740, 1632},
      {"Iisol", "Isolation", 8, 4560, 1740, 1392},
      {"Req_no", "Requisition No.", 20, 1380, 2160, 1632},
      {"Prev_tag", "Previous Tag", 20, 1380, 2580, 1632},
      {"Assoc_eq", "Assoc Equip", 50, 1380, 3000, 1632}},
     QRect(3120, 3000, 375, 312)},
    {"QM_PSV",
     instrumentRows("Cvsize")
         + QVector<Field>{{"Assoc_eq", "Assoc Equip", 50, 4560, 2160, 1392},
                          {"Prev_tag", "Previous Tag", 24, 1380, 2580, 1632},
                          {"Fail_mode", "Fail Mode", 50, 4560, 2580, 1392}},
     QRect(6000, 2160, 375, 312)},
    {"QM_INST_ORF", flowElementRows(), QRect(3120, 3000, 375, 312)},
    {"QM_INST_FLO", flowElementRows(), QRect(3120, 3000, 375, 312)},
    {"QM_CVALVE",
     {{"Inst_desc", "Description", 35, 1380, 480, 4572},
      {"Iserv", "Service", 50, 1380, 900, 1632},
      {"Cvsize", "Size", 15, 4620, 900, 1332},
      {"Manufact", "Manufacturer", 25, 1380, 1320, 1632},
      {"Ialarm", "Alarm", 4, 4620, 1320, 1332},
      {"Model", "Model Number", 25, 1380, 1740, 1632},
      {"Iarea", "Area", 8, 4620, 1740, 1332},
      {"Req_no", "Requisition No.", 20, 1380, 2160, 1632},
      {"Prev_tag", "Prev. Tag", 24, 4620, 2160, 1332},
      {"Assoc_eq", "Assoc Equip", 50, 1380, 2580, 1632},
      {"Fail_mode", "Fail Mode", 50, 4620, 2580, 1332}},
     QRect(3050, 2580, 375, 312)},
};

class InstrumentFirstTab : public LibraryTest, public ::testing::WithParamInterface<FirstTab> {};

TEST_P(InstrumentFirstTab, FieldsWithTheirCaptionsLimitsAndPlaces)
{
    const FirstTab &c = GetParam();
    Person person({[&](forms::Form &form) {
        int boxes = 0;
        // Counting all text boxes of the tab catches one that the table does not list; the loop
        // below would only notice a listed box that is missing or misplaced.
        for (forms::Control *control : form.controls())
            boxes += control->containerTab() == 0 && control->kind() == forms::Kind::TextBox;
        EXPECT_EQ(boxes, c.fields.size()) << "text boxes on the first tab";
        for (const Field &f : c.fields) {
            SCOPED_TRACE(f.name);
            const forms::Control &box = form.at(QString::fromLatin1(f.name));
            EXPECT_EQ(box.kind(), forms::Kind::TextBox);
            EXPECT_EQ(box.containerTab(), 0);
            EXPECT_EQ(box.definition().maxLength, f.maxLength);
            EXPECT_EQ(rectOf(box.definition()), QRect(f.left, f.top, f.width, 312));
            EXPECT_EQ(captionOf(form, box), QString::fromLatin1(f.caption));
        }
        if (!c.assocPicker.isEmpty()) {
            const forms::ControlDef &picker = form.at(QStringLiteral("cmdAssocEqp")).definition();
            EXPECT_EQ(picker.tab, 0);
            EXPECT_EQ(rectOf(picker), c.assocPicker);
        }
        click(form, QStringLiteral("btnCancel"));
    }});
    // An empty list is enough, as places, captions and limits do not depend on the items. The
    // result is not looked at because the dialog is cancelled.
    editByName(QString::fromLatin1(c.dialogName), dataList({}));
}

INSTANTIATE_TEST_SUITE_P(Seven, InstrumentFirstTab, ::testing::ValuesIn(FirstTabs),
                         [](const auto &test) { return std::string(test.param.dialogName); });

// ---- the shared tabs

class LoopDialog : public LibraryTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(LoopDialog, LoopDataTabHasTheThreePickersTheSignalAndTheLocation)
{
    Person person({[&](forms::Form &form) {
        const int loop = tabIndex(form, Loop);
        // Stops the action when the tab is missing: with -1 the checks below would compare with
        // the index of controls that stand on no tab.
        ASSERT_GE(loop, 0);
        const struct {
            const char *box, *caption, *picker;
            int maxLength, top;
        } rows[] = {
            {"Intag", "Input Instrument", "cmdInput", 24, 480},
            {"Outtag", "Controlling", "cmdCtrl", 24, 900},
            {"Ctag", "Plant Connection", "cmdPlant", 24, 1320},
            {"Signaltype", "Signal Type", nullptr, 12, 1740},
        };
        for (const auto &r : rows) {
            SCOPED_TRACE(r.box);
            const forms::Control &box = form.at(QString::fromLatin1(r.box));
            EXPECT_EQ(box.containerTab(), loop);
            EXPECT_EQ(box.definition().maxLength, r.maxLength);
            EXPECT_EQ(rectOf(box.definition()), QRect(1620, r.top, 1332, 312));
            EXPECT_EQ(captionOf(form, box), QString::fromLatin1(r.caption));
            if (!r.picker) continue;
            const forms::ControlDef &p = form.at(QString::fromLatin1(r.picker)).definition();
            EXPECT_EQ(p.tab, loop);
            // As tall as its box and level with it.
            EXPECT_EQ(QRect(p.left, p.top, p.width, p.height), QRect(3000, r.top, 375, 312));
        }
        const forms::Control &location = form.at(QStringLiteral("Loc_code"));
        // A label and not a text box: the location code is shown here but cannot be typed.
        EXPECT_EQ(location.kind(), forms::Kind::Label);
        EXPECT_EQ(location.containerTab(), loop);
        EXPECT_EQ(rectOf(location.definition()), QRect(1620, 2220, 1272, 252));
        EXPECT_EQ(captionOf(form, location), QStringLiteral("Location Code"));
        click(form, QStringLiteral("btnCancel"));
    }});
    editByName(QString::fromLatin1(GetParam().dialogName), dataList({}));
}

INSTANTIATE_TEST_SUITE_P(Five, LoopDialog, ::testing::ValuesIn(withPickers()),
                         [](const auto &test) { return std::string(test.param.dialogName); });

// The pipe-run tab lists the "RUN_ID" entries and shows the chosen run's process, service, size and spec.
struct RunTab {
    const char *dialogName;
    // The two measures that vary between the dialogs; the other places on the tab are fixed in the
    // test.
    int listHeight, valueLeft;
};
void PrintTo(const RunTab &c, std::ostream *os) { *os << c.dialogName; }

class PipeRunDialog : public LibraryTest, public ::testing::WithParamInterface<RunTab> {};

TEST_P(PipeRunDialog, ListAndValuesStandWhereTheDialogHasThem)
{
    const RunTab &c = GetParam();
    Person person({[&](forms::Form &form) {
        const int runs = tabIndex(form, Runs);
        const forms::Control &list = form.at(QStringLiteral("Run_name"));
        EXPECT_EQ(list.kind(), forms::Kind::ListBox);
        EXPECT_EQ(list.containerTab(), runs);
        EXPECT_EQ(rectOf(list.definition()), QRect(120, 480, 1572, c.listHeight));
        const struct {
            const char *name, *caption;
            int top;
        } values[] = {
            {"Ltag", "Process", 540}, {"Pserv", "Service", 840}, {"Psz", "Size", 1140}, {"Pspec", "Spec", 1440}};
        // The labels are 300 apart, and each has to have its own caption on its row, so a value
        // swapped with its neighbour is noticed.
        for (const auto &v : values) {
            SCOPED_TRACE(v.name);
            const forms::Control &label = form.at(QString::fromLatin1(v.name));
            EXPECT_EQ(label.kind(), forms::Kind::Label);
            EXPECT_EQ(label.containerTab(), runs);
            EXPECT_EQ(rectOf(label.definition()), QRect(c.valueLeft, v.top, 1032, 252));
            EXPECT_EQ(captionOf(form, label), QString::fromLatin1(v.caption));
        }
        click(form, QStringLiteral("btnCancel"));
    }});
    editByName(QString::fromLatin1(c.dialogName), dataList({}));
}

TEST_P(PipeRunDialog, ListsTheRunsAndShowsTheChosenOne)
{
    // The part after the bar keeps the names of the two entries apart. Ltag carries the read-only
    // mark in both, and its value is still shown under the plain name.
    auto list = dataList({
        {"TAG_NO", "HV-101"},
        {"RUN_ID|K1",
         nested(
             {{"Run_name", "R1"}, {"Pserv", "Process"}, {"Psz", "4\""}, {"Pspec", "CS1"}, {"#Ltag", "4-P-1001-CS1"}})},
        {"RUN_ID|K2",
         nested({{"Run_name", "R2"}, {"Pserv", "Drain"}, {"Psz", "2\""}, {"Pspec", "SS1"}, {"#Ltag", "2-P-1004-SS1"}})},
    });
    // Reads the four values in the order in which the expected lists below are written: process,
    // service, size, spec.
    const auto shown = [](forms::Form &form) {
        QStringList values;
        for (const char *name : {"Ltag", "Pserv", "Psz", "Pspec"})
            values << form.at(QString::fromLatin1(name)).caption();
        return values;
    };
    Person person({[&](forms::Form &form) {
        form.at(QStringLiteral("MainTab")).setTab(tabIndex(form, Runs));
        const forms::Control &runs = form.at(QStringLiteral("Run_name"));
        // Has to stop here on failure, because the next lines read rows 0 and 1.
        ASSERT_EQ(runs.listCount(), 2);
        EXPECT_EQ(runs.list(0), QStringLiteral("R1"));
        EXPECT_EQ(runs.list(1), QStringLiteral("R2"));
        // The first run is shown before any row has been chosen.
        EXPECT_EQ(shown(form), (QStringList{"4-P-1001-CS1", "Process", "4\"", "CS1"}));
        chooseRow(form, QStringLiteral("Run_name"), 1);
        EXPECT_EQ(shown(form), (QStringList{"2-P-1004-SS1", "Drain", "2\"", "SS1"}));
        // Going back to the first row shows that its values are fetched again and were not
        // overwritten by those of the second.
        chooseRow(form, QStringLiteral("Run_name"), 0);
        EXPECT_EQ(shown(form), (QStringList{"4-P-1001-CS1", "Process", "4\"", "CS1"}));
        // Closed with OK and not with Cancel, so that whatever the dialog writes back reaches the
        // list that is checked afterwards.
        click(form, QStringLiteral("btnOk"));
    }});
    EXPECT_TRUE(editByName(QString::fromLatin1(GetParam().dialogName), list));
    // Browsing the runs changes none of them.
    const auto entry = [&](const char *name) {
        return valueOf(*list, QString::fromLatin1(name)).as<host::Variables>();
    };
    // Both entries have to be there before the next lines go through the pointers.
    ASSERT_TRUE(entry("RUN_ID|K1") && entry("RUN_ID|K2"));
    EXPECT_EQ(valueOf(*entry("RUN_ID|K1"), QStringLiteral("Pserv")), Variant("Process"));
    EXPECT_EQ(valueOf(*entry("RUN_ID|K2"), QStringLiteral("Pserv")), Variant("Drain"));
}

// The hand valve's list is taller, the relief valve's values stand further right.
INSTANTIATE_TEST_SUITE_P(Five, PipeRunDialog,
                         ::testing::Values(RunTab{"QM_HVALVE", 1035, 2700}, RunTab{"QM_PSV", 840, 2760},
                                           RunTab{"QM_INST_ORF", 840, 2700}, RunTab{"QM_INST_FLO", 840, 2700},
                                           RunTab{"QM_CVALVE", 840, 2700}),
                         [](const auto &test) { return std::string(test.param.dialogName); });

// ---- the picker buttons follow their text boxes

struct FieldStateCase {
    const char *what;
    QVector<Pair> items;
    // Expected state of each picker button and of its text box, in the order in which the test
    // collects them.
    bool input, controlling, plant, assoc;
};

// Starts from a list in which all four items are writable, then takes one away or makes it
// read-only. Only the button of that item may change, and the last case has none of the items.
TEST_P(LoopDialog, PickerButtonsFollowTheirTextBoxes)
{
    const QVector<Pair> all{
        {"Intag", "FT-101"}, {"Outtag", "FV-101"}, {"Ctag", "3-P-1002-CS3"}, {"Assoc_eq", "P-101A"}};
    // Copies the full list without the named item. The comparison is exact, so the name has to be
    // written as it is above.
    const auto without = [&](const char *name) {
        QVector<Pair> items;
        for (const Pair &p : all)
            if (p.first != QLatin1String(name)) items << p;
        return items;
    };
    // Keeps all four items and only puts "#" before the named one, so "Intag" becomes "#Intag"
    // with the same value.
    const auto readOnly = [&](const char *name) {
        QVector<Pair> items;
        for (const Pair &p : all) items << (p.first == QLatin1String(name) ? Pair{"#" + p.first, p.second} : p);
        return items;
    };
    const FieldStateCase cases[] = {
        {"all writable", all, true, true, true, true},
        {"no input instrument", without("Intag"), false, true, true, true},
        {"read-only input instrument", readOnly("Intag"), false, true, true, true},
        {"read-only controlling", readOnly("Outtag"), true, false, true, true},
        {"no plant connection", without("Ctag"), true, true, false, true},
        {"read-only associated equipment", readOnly("Assoc_eq"), true, true, true, false},
        {"nothing", {}, false, false, false, false},
    };
    for (const FieldStateCase &c : cases) {
        SCOPED_TRACE(c.what);
        QList<bool> enabled, boxes;
        // Each case opens the dialog again and needs a person with an action of its own. As the
        // input button goes from disabled in the third case to enabled in the fourth, a state kept
        // from the display before would show.
        Person person({[&](forms::Form &form) {
            for (const char *b : {"cmdInput", "cmdCtrl", "cmdPlant", "cmdAssocEqp"})
                enabled << form.at(QString::fromLatin1(b)).enabled();
            for (const char *b : {"Intag", "Outtag", "Ctag", "Assoc_eq"})
                boxes << form.at(QString::fromLatin1(b)).enabled();
            click(form, QStringLiteral("btnCancel"));
        }});
        editByName(QString::fromLatin1(GetParam().dialogName), dataListOf(c.items));
        const QList<bool> expected{c.input, c.controlling, c.plant, c.assoc};
        EXPECT_EQ(enabled, expected);
        // The same expectation holds for buttons and boxes: a picker can be used exactly when the
        // field it fills can be edited.
        EXPECT_EQ(boxes, expected);
    }
}

// ---- picking from the sample project's tag register

class LoopPickTest : public ProjectCopyTest {
protected:
};

// Each case builds a data list from the database, opens the dialog on it, presses one picker with
// a prepared answer and then OK. The text box has to show the picked tag number and the key item
// has to hold the key of that component.
TEST_F(LoopPickTest, EachPickerFillsItsTextBoxAndItsOwnKeyItem)
{
    const struct {
        const char *button, *box, *keyItem, *tab, *picked;
        QString filter;
        const char *savedItem; // the item OK writes the text box into
    } cases[] = {
        {"cmdInput", "Intag", "IINPUT", "Loop Data", "FE-101", InstrumentFilter, "Intag"},
        {"cmdCtrl", "Outtag", "IOUTPUT", "Loop Data", "FV-101", InstrumentFilter, "Outtag"},
        // The plant connection may be any component, a process line here.
        {"cmdPlant", "Ctag", "PLANT_KEY", "Loop Data", "3-P-1003-CS3", QString(), "Ctag"},
        // The associated equipment's key item is the one its text box shows: OK writes the tag number
        // shown over the key the pick put there.
        {"cmdAssocEqp", "Assoc_eq", "ASSOC_EQ", "Flow Instrument Data", "P-101B", QStringLiteral("QM_EQ*"), "ASSOC_EQ"},
    };
    const QString transmitter = keytagOf(QStringLiteral("FT-101"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // Forgets the calls of the case before, so that exactly one call can be expected below.
        answers().clear();
        // A new list for each case, so that one pick does not show in the next.
        host::VariablesPtr list = hostkit::buildDataList(*db, transmitter);
        ASSERT_TRUE(list);
        const QStringList namesBefore = namesOf(*list);
        // Has to be queued before the dialog opens, since the picker asks for its answer while its
        // button is being clicked.
        answers().queuePromptAnswer({{"tagno", QString::fromLatin1(c.picked)}});
        QString shown, keyAfterPick;
        Person person({[&](forms::Form &form) {
            form.at(QStringLiteral("MainTab")).setTab(tabIndex(form, QString::fromLatin1(c.tab)));
            click(form, QString::fromLatin1(c.button));
            shown = form.at(QString::fromLatin1(c.box)).text();
            // Read while the dialog is still open: the pick writes the key into the list at once,
            // and OK may replace it afterwards. ASSOC_EQ first holds the key of P-101B and after
            // OK the text "P-101B".
            keyAfterPick = text(*list, QString::fromLatin1(c.keyItem));
            click(form, QStringLiteral("btnOk"));
        }});
        QString tagType = QStringLiteral("QM_INST_FLO");
        EXPECT_TRUE(dialogs().EditByTagType(tagType, list));
        EXPECT_EQ(shown, QString::fromLatin1(c.picked));
        EXPECT_EQ(keyAfterPick, keytagOf(QString::fromLatin1(c.picked)));
        // Compares the names and not just their number, so an item that was renamed or moved would
        // be noticed too.
        EXPECT_EQ(namesOf(*list), namesBefore) << "a pick adds no item (no \"OUTTAG\" beside \"IOUTPUT\")";
        EXPECT_EQ(text(*list, QString::fromLatin1(c.savedItem)), QString::fromLatin1(c.picked));

        // Stops when no call was recorded, because the next line takes the first one.
        ASSERT_EQ(answers().calls().size(), 1);
        const QJsonObject request = answers().calls().first().data.value("request").toObject();
        // For the plant connection the expected filter is empty; a request without a filter reads
        // as empty as well.
        EXPECT_EQ(request.value("filter").toString(), c.filter);
    }
}

TEST_F(LoopPickTest, APickOutsideTheFilterOrACancelChangesNothing)
{
    // P-101A is equipment and fits none of the patterns in InstrumentFilter; the second answer
    // closes the picker without a choice. Both have to leave the same result.
    const struct {
        const char *what;
        QJsonObject answer;
    } cases[] = {
        {"equipment offered to the input picker", {{"tagno", "P-101A"}}},
        {"cancel", {{"cancel", true}}},
    };
    const QString transmitter = keytagOf(QStringLiteral("FT-101"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        answers().clear();
        host::VariablesPtr list = hostkit::buildDataList(*db, transmitter);
        ASSERT_TRUE(list);
        // The key the list came with, taken before the dialog can touch it.
        const QString before = text(*list, QStringLiteral("IINPUT"));
        answers().queuePromptAnswer(c.answer);
        QString shown;
        Person person({[&](forms::Form &form) {
            form.at(QStringLiteral("MainTab")).setTab(tabIndex(form, Loop));
            click(form, QStringLiteral("cmdInput"));
            shown = form.at(QStringLiteral("Intag")).text();
            click(form, QStringLiteral("btnOk"));
        }});
        QString tagType = QStringLiteral("QM_INST_FLO");
        // Still true: only the picker was refused or cancelled, while the dialog itself is closed
        // with OK.
        EXPECT_TRUE(dialogs().EditByTagType(tagType, list));
        // FE-101 is the input instrument that the sample project gives for FT-101, so the box
        // still shows what it showed at the start.
        EXPECT_EQ(shown, QStringLiteral("FE-101"));
        EXPECT_EQ(text(*list, QStringLiteral("IINPUT")), before);
    }
}

// ---- the previous tag number

struct PrevTagCase {
    const char *dialogName;
    int maxLength;
};
void PrintTo(const PrevTagCase &c, std::ostream *os) { *os << c.dialogName; }

class PreviousTagTest : public LibraryTest, public ::testing::WithParamInterface<PrevTagCase> {};

// Typing stops at the limit; a longer stored value is shown and handed back whole.
TEST_P(PreviousTagTest, TypingStopsAtTheLimitAStoredValueStaysWhole)
{
    const PrevTagCase &c = GetParam();
    // 30 characters, more than either limit: 20 leave "PREVIOUS-TAG-NUMBER-", 24 leave
    // "PREVIOUS-TAG-NUMBER-0123".
    const QString typed = QStringLiteral("PREVIOUS-TAG-NUMBER-0123456789");
    // 38 characters, so a cut at 20 or at 24 would be seen.
    const QString stored = QStringLiteral("A-STORED-PREVIOUS-TAG-LONGER-THAN-BOTH");
    // The field starts with a value of its own, and the result is expected to begin with the typed
    // text, so typing has to replace the old value and not add to it.
    auto typedList = dataList({{"TAG_NO", "X-1"}, {"Prev_tag", "X-0"}});
    auto storedList = dataList({{"TAG_NO", "X-1"}, {"Prev_tag", Variant(stored)}});
    QString shownStored;
    // One action for each display, in the order of the two calls below: the first types, the
    // second only looks and presses OK.
    Person person({[&](forms::Form &form) {
                       typeInto(form, QStringLiteral("Prev_tag"), typed);
                       click(form, QStringLiteral("btnOk"));
                   },
                   [&](forms::Form &form) {
                       shownStored = form.at(QStringLiteral("Prev_tag")).text();
                       click(form, QStringLiteral("btnOk"));
                   }});
    EXPECT_TRUE(editByName(QString::fromLatin1(c.dialogName), typedList));
    EXPECT_EQ(valueOf(*typedList, QStringLiteral("Prev_tag")), Variant(typed.left(c.maxLength)));
    EXPECT_TRUE(editByName(QString::fromLatin1(c.dialogName), storedList));
    EXPECT_EQ(shownStored, stored);
    // OK writes the long value back uncut although nobody typed in the box: the limit holds for
    // typing, not for what the list brings.
    EXPECT_EQ(valueOf(*storedList, QStringLiteral("Prev_tag")), Variant(stored));
}

// Six of the seven dialogs: the hand valve has no field for a previous tag.
INSTANTIATE_TEST_SUITE_P(Six, PreviousTagTest,
                         ::testing::Values(PrevTagCase{"QM_INST_", 20}, PrevTagCase{"QM_INST_CS", 24},
                                           PrevTagCase{"QM_PSV", 24}, PrevTagCase{"QM_INST_ORF", 24},
                                           PrevTagCase{"QM_INST_FLO", 24}, PrevTagCase{"QM_CVALVE", 24}),
                         [](const auto &test) { return std::string(test.param.dialogName); });

} // namespace
