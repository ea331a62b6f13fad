// The process line dialog on a copy of the sample project: the run switch keeps what the person typed
// in the run it was typed for, the lookup families follow the runs and the edit options, the stream
// manager's changes reach the stream list, and a renumbered line records its relationships once.
#include "support/controls.h"
#include "support/projectcopy.h"

#include "core/state.h"
#include "dialogs/processline.h"
#include "forms/control.h"
#include "hostkit/componentstore.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QSqlQuery>
#include <QTest>
#include <QTextStream>

using namespace librarytest;
using automation::Variant;
using testsupport::entriesOf;

namespace {

// The n-th run entry of a data list.
host::VariablesPtr runEntry(const host::Variables &list, int n)
{
    for (const host::ItemPtr &item : list.items()) {
        if (!item->name().contains(QStringLiteral("RUN_ID|"))) continue;
        if (n-- == 0) return item->value().as<host::Variables>();
    }
    return nullptr;
}

// Name, run-time type and text of every item of a list, nested entries included: what a comparison of
// two lists needs to see a number turned into text or Null into an empty text.
QStringList described(const host::Variables &list)
{
    QStringList out;
    for (const host::ItemPtr &item : list.items()) {
        const Variant v = item->value();
        if (v.typeName() == QLatin1String("Variables")) {
            out << item->name() + QStringLiteral(" {");
            out << described(*v.as<host::Variables>());
            out << QStringLiteral("}");
        } else {
            out << item->name() + QLatin1Char(' ') + v.typeName() + QLatin1Char(' ')
                       + (v.isNull() ? QString() : v.toText());
        }
    }
    return out;
}

void removeItem(host::Variables &list, const QString &name)
{
    for (int32_t i = 1; i <= list.count(); ++i)
        if (list.item(i)->name() == name) return list.remove(i);
}

class ProcessLineTest : public ProjectCopyTest {
protected:
    host::VariablesPtr line(const char *tagNo)
    {
        QString error;
        host::VariablesPtr list = hostkit::buildDataList(*db, keytagOf(QString::fromLatin1(tagNo)), &error);
        EXPECT_TRUE(list) << error.toStdString();
        return list;
    }
    bool edit(host::VariablesPtr list)
    {
        QString tagType = QStringLiteral("QM_PROCESS");
        return dialogs().EditByTagType(tagType, list);
    }
    void settings(const char *noEdit, const char *inSync)
    {
        QFile ini(dir.filePath(QStringLiteral("project.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream(&ini) << "[General]\nNoEditOfZodePullDownList=" << noEdit << "\nSpecFieldsInSyncInZode=" << inSync
                          << "\n";
        ini.close();
        // The project reads its settings when it opens.
        ASSERT_TRUE(db->Init(dbFile, 0));
    }
    static ZodeUtil::Qm_Process &dialog(forms::Form &form) { return dynamic_cast<ZodeUtil::Qm_Process &>(form); }
    static void showRuns(forms::Form &form) { form.at(QStringLiteral("MainTab")).setTab(1); }
};

// ---- the run switch

TEST_F(ProcessLineTest, SwitchingRunsKeepsWhatWasTypedInTheRunItWasTypedFor)
{
    host::VariablesPtr list = line("4-P-1001-CS1");
    ASSERT_TRUE(runEntry(*list, 1));
    // A number and a Null that nobody edits must come back as they were.
    runEntry(*list, 0)->item(QStringLiteral("Popp"))->setValue(Variant(6.5));
    runEntry(*list, 1)->item(QStringLiteral("Pclass"))->setValue(Variant::null());

    Person person({[&](forms::Form &form) {
        showRuns(form);
        EXPECT_EQ(entriesOf(form.at(QStringLiteral("Run_name"))), (QStringList{"R1", "R2"}));
        EXPECT_EQ(dialog(form).CurrentRunIndex, 0);
        typeInto(form, QStringLiteral("Psz"), QStringLiteral("6\""));
        typeInto(form, QStringLiteral("Pflow"), QStringLiteral("52"));

        chooseRow(form, QStringLiteral("Run_name"), 1);
        EXPECT_EQ(dialog(form).CurrentRunIndex, 1);
        EXPECT_EQ(runEntry(*list, 0)->item(QStringLiteral("Psz"))->value(), Variant("6\""));
        EXPECT_EQ(runEntry(*list, 0)->item(QStringLiteral("Pflow"))->value(), Variant("52"));
        EXPECT_EQ(form.at(QStringLiteral("Psz")).text(), QStringLiteral("3\""));
        EXPECT_EQ(form.at(QStringLiteral("Pclass")).text(), QString());
        EXPECT_EQ(entriesOf(form.at(QStringLiteral("ToFromList"))), (QStringList{"From\tV-101-N2", "To\tP-101B-N1"}));
        typeInto(form, QStringLiteral("Psz"), QStringLiteral("8\""));

        chooseRow(form, QStringLiteral("Run_name"), 0);
        EXPECT_EQ(runEntry(*list, 1)->item(QStringLiteral("Psz"))->value(), Variant("8\""));
        EXPECT_EQ(form.at(QStringLiteral("Psz")).text(), QStringLiteral("6\""));
        EXPECT_EQ(form.at(QStringLiteral("Pflow")).text(), QStringLiteral("52"));
        EXPECT_EQ(entriesOf(form.at(QStringLiteral("ToFromList"))), (QStringList{"From\tV-101-N2", "To\tP-101A-N1"}));
        click(form, QStringLiteral("btnOk"));
    }});
    EXPECT_TRUE(edit(list));
    EXPECT_EQ(runEntry(*list, 0)->item(QStringLiteral("Psz"))->value(), Variant("6\""));
    EXPECT_EQ(runEntry(*list, 1)->item(QStringLiteral("Psz"))->value(), Variant("8\""));
    EXPECT_EQ(runEntry(*list, 0)->item(QStringLiteral("Popp"))->value(), Variant(6.5));
    EXPECT_TRUE(runEntry(*list, 1)->item(QStringLiteral("Pclass"))->value().isNull());
}

TEST_F(ProcessLineTest, AFieldTheRunLacksIsStoredNowhere)
{
    host::VariablesPtr list = line("4-P-1001-CS1");
    host::VariablesPtr second = runEntry(*list, 1);
    removeItem(*second, QStringLiteral("Pflow"));
    const QStringList secondBefore = described(*second);
    Person person({[&](forms::Form &form) {
        showRuns(form);
        chooseRow(form, QStringLiteral("Run_name"), 1);
        // The box still shows the first run's flow: this run has none to show.
        typeInto(form, QStringLiteral("Pflow"), QStringLiteral("77"));
        chooseRow(form, QStringLiteral("Run_name"), 0);
        EXPECT_EQ(described(*second), secondBefore) << "nothing added to the run without a flow";
        EXPECT_EQ(runEntry(*list, 0)->item(QStringLiteral("Pflow"))->value(), Variant("45"));
        EXPECT_EQ(form.at(QStringLiteral("Pflow")).text(), QStringLiteral("45"));
        click(form, QStringLiteral("btnOk"));
    }});
    EXPECT_TRUE(edit(list));
    bool found = true;
    valueOf(*list, QStringLiteral("Pflow"), &found);
    EXPECT_FALSE(found) << "no flow item at the line's own level either";
}

// A line of three runs whose entries are named in the given letter cases, every run field with a value
// of its own run, all of them text so that a save of unchanged fields changes nothing.
host::VariablesPtr threeRuns(const QStringList &entryNames)
{
    QVector<Pair> items{{"Tag_no", Variant("4-P-2001-CS1")},
                        {"Proj_stat", Variant("NEW")},
                        {"Pserv", Variant("Process")},
                        {"Pspec_nom", Variant("CS1")}};
    for (int n = 0; n < entryNames.size(); ++n) {
        const QString r = QString::number(n + 1);
        const QVector<Pair> fields{
            {"Run_name", Variant("R" + r)}, {"Psz", Variant(r + "\"")},   {"Pspec", Variant("CS" + r)},
            {"Pclass", Variant(r + "00#")}, {"Parea", Variant(r + "00")}, {"Popp", Variant("1" + r)},
            {"Popt", Variant("4" + r)},     {"Pflow", Variant("9" + r)},
        };
        items.append({entryNames[n], Variant(dataListOf(fields))});
    }
    return dataListOf(items);
}

// Whatever the letter case of the run entries' names, a value typed while a run is shown goes into that
// run's entry, for every field the run shows, and no other run's entry changes.
TEST_F(ProcessLineTest, ATypedRunValueGoesIntoTheRunShownWhateverTheCaseOfTheEntryNames)
{
    settings("0", "0");
    const QStringList namings[] = {
        {"RUN_ID|1", "run_id|2", "RUN_ID|3"},
        {"run_id|1", "RUN_ID|2", "Run_Id|3"},
        {"#Run_ID|1", "#run_id|2", "#RUN_ID|3"},
    };
    const struct {
        const char *field;
        const char *control; // where the person types: the field's box or its family's typing member
        const char *typed;
    } fields[] = {
        {"Psz", "Psz", "10\""},        {"Pspec", "cmbSpecs", "SS3"}, {"Pclass", "Pclass", "900#"},
        {"Parea", "cmbAreas", "OSBL"}, {"Popp", "Popp", "77"},       {"Popt", "Popt", "88"},
        {"Pflow", "Pflow", "99"},
    };
    for (const QStringList &names : namings) {
        for (const auto &f : fields) {
            SCOPED_TRACE(QString("%1, %2").arg(names.join(' '), f.field).toStdString());
            host::VariablesPtr list = threeRuns(names);
            QStringList before[3];
            for (int n = 0; n < 3; ++n) before[n] = described(*list->item(n + 5)->value().as<host::Variables>());
            QString shownAgain;
            Person person({[&](forms::Form &form) {
                showRuns(form);
                EXPECT_EQ(entriesOf(form.at(QStringLiteral("Run_name"))), (QStringList{"R1", "R2", "R3"}));
                chooseRow(form, QStringLiteral("Run_name"), 1);
                typeInto(form, QString::fromLatin1(f.control), QString::fromUtf8(f.typed));
                chooseRow(form, QStringLiteral("Run_name"), 2);
                chooseRow(form, QStringLiteral("Run_name"), 1);
                shownAgain = form.at(QString::fromLatin1(f.field)).text();
                click(form, QStringLiteral("btnOk"));
            }});
            EXPECT_TRUE(edit(list));
            EXPECT_EQ(shownAgain, QString::fromUtf8(f.typed));
            for (int n = 0; n < 3; ++n) {
                SCOPED_TRACE(names[n].toStdString());
                QStringList expected = before[n];
                if (n == 1) {
                    const QString field = QString::fromLatin1(f.field);
                    for (QString &line : expected)
                        if (line.startsWith(field + QStringLiteral(" String ")))
                            line = field + QStringLiteral(" String ") + QString::fromUtf8(f.typed);
                }
                EXPECT_EQ(described(*list->item(n + 5)->value().as<host::Variables>()), expected);
            }
        }
    }
}

// The selection made while the next data list loads is no switch of the person's: the run shown last in
// the previous display gets nothing of the new list's fields.
TEST_F(ProcessLineTest, TheLoadingOfTheNextLineSavesNoRun)
{
    Person person({[&](forms::Form &form) {
                       showRuns(form);
                       chooseRow(form, QStringLiteral("Run_name"), 1);
                       typeInto(form, QStringLiteral("Psz"), QStringLiteral("10\""));
                       click(form, QStringLiteral("btnCancel"));
                   },
                   [&](forms::Form &form) {
                       EXPECT_EQ(dialog(form).CurrentRunIndex, 0);
                       click(form, QStringLiteral("btnOk"));
                   }});
    EXPECT_FALSE(edit(line("4-P-1001-CS1")));
    host::VariablesPtr next = line("3-P-1002-CS3");
    const QStringList before = described(*next);
    EXPECT_TRUE(edit(next));
    EXPECT_EQ(described(*next), before);
}

// ---- lookup families

TEST_F(ProcessLineTest, TheFamiliesShowTheMemberTheEditOptionsCallFor)
{
    const struct {
        const char *noEdit;
        int visible;
    } cases[] = {{"yes", 1}, {"0", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.noEdit);
        settings(c.noEdit, "0");
        Person person({[&](forms::Form &form) {
            for (const char *family : {"cmbService", "cmbPspecNom", "cmbSpecs", "cmbAreas"}) {
                SCOPED_TRACE(family);
                EXPECT_TRUE(form.at(QString::fromLatin1(family), c.visible).visible());
                EXPECT_FALSE(form.at(QString::fromLatin1(family), 1 - c.visible).visible());
            }
            EXPECT_EQ(entriesOf(form.at(QStringLiteral("cmbService"), 1)).first(), QStringLiteral("Cooling Water"));
            EXPECT_EQ(form.at(QStringLiteral("cmbService"), 1).text(), QStringLiteral("Process"));
            EXPECT_EQ(entriesOf(form.at(QStringLiteral("cmbSpecs"), 0)),
                      (QStringList{"CS1", "CS3", "SS1", "SS3", "LT1"}));
            EXPECT_EQ(form.at(QStringLiteral("cmbSpecs"), 0).text(), QStringLiteral("CS1"));
            click(form, QStringLiteral("btnCancel"));
        }});
        edit(line("4-P-1001-CS1"));
    }
}

// A run's area that the project's areas do not list is offered once, however often the runs switch.
TEST_F(ProcessLineTest, ARunsUnlistedAreaIsAddedOnceAndChosen)
{
    settings("on", "0");
    host::VariablesPtr list = line("2-P-1004-SS1");
    runEntry(*list, 1)->item(QStringLiteral("Parea"))->setValue(Variant("T7"));
    Person person({[&](forms::Form &form) {
        showRuns(form);
        forms::Control &areas = form.at(QStringLiteral("cmbAreas"), 1);
        EXPECT_EQ(areas.text(), QStringLiteral("200"));
        for (int row : {1, 0, 1}) chooseRow(form, QStringLiteral("Run_name"), row);
        EXPECT_EQ(entriesOf(areas), (QStringList{"100", "200", "300", "OSBL", "T7"}));
        EXPECT_EQ(areas.text(), QStringLiteral("T7"));
        EXPECT_EQ(form.at(QStringLiteral("Parea")).text(), QStringLiteral("T7"));
        click(form, QStringLiteral("btnOk"));
    }});
    EXPECT_TRUE(edit(list));
    EXPECT_EQ(runEntry(*list, 1)->item(QStringLiteral("Parea"))->value(), Variant("T7"));
}

// What the project lists when a run is switched to is what its families offer: an area added while the
// dialog is up shows with the next switch, and one opening shows the project's areas of that moment.
TEST_F(ProcessLineTest, TheFamiliesListTheProjectsRowsOfTheMomentTheyAreFilled)
{
    settings("on", "0");
    const QStringList before{"100", "200", "300", "OSBL"};
    Person person({[&](forms::Form &form) {
                       forms::Control &areas = form.at(QStringLiteral("cmbAreas"), 0);
                       EXPECT_EQ(entriesOf(areas), before);
                       exec(QStringLiteral("INSERT INTO AREA3D (NAME) VALUES ('150')"));
                       showRuns(form);
                       chooseRow(form, QStringLiteral("Run_name"), 1);
                       EXPECT_EQ(entriesOf(areas), (QStringList{"100", "150", "200", "300", "OSBL"}));
                       exec(QStringLiteral("DELETE FROM AREA3D WHERE NAME = '150'"));
                       click(form, QStringLiteral("btnCancel"));
                   },
                   [&](forms::Form &form) {
                       EXPECT_EQ(entriesOf(form.at(QStringLiteral("cmbAreas"), 0)), before);
                       click(form, QStringLiteral("btnCancel"));
                   }});
    edit(line("2-P-1004-SS1"));
    edit(line("2-P-1004-SS1"));
}

TEST_F(ProcessLineTest, ARunsSpecChoiceReachesTheNominalSpecOnlyInStep)
{
    const struct {
        const char *inSync;
        const char *nominal;
    } cases[] = {{"INSYNC", "SS3"}, {"off", "CS1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.inSync);
        settings("1", c.inSync);
        host::VariablesPtr list = line("4-P-1001-CS1");
        Person person({[&](forms::Form &form) {
            showRuns(form);
            forms::Control &specs = form.at(QStringLiteral("cmbSpecs"), 1);
            specs.setListIndex(entriesOf(specs).indexOf(QStringLiteral("SS3")));
            EXPECT_EQ(form.at(QStringLiteral("Pspec")).text(), QStringLiteral("SS3"));
            EXPECT_EQ(form.at(QStringLiteral("Pspec_nom")).text(), QString::fromLatin1(c.nominal));
            EXPECT_EQ(form.at(QStringLiteral("cmbPspecNom"), 1).text(), QString::fromLatin1(c.nominal));
            // The chosen spec is the first run's, also after a look at the second.
            chooseRow(form, QStringLiteral("Run_name"), 1);
            chooseRow(form, QStringLiteral("Run_name"), 0);
            EXPECT_EQ(specs.text(), QStringLiteral("SS3"));
            click(form, QStringLiteral("btnOk"));
        }});
        EXPECT_TRUE(edit(list));
        EXPECT_EQ(runEntry(*list, 0)->item(QStringLiteral("Pspec"))->value(), Variant("SS3"));
        EXPECT_EQ(runEntry(*list, 1)->item(QStringLiteral("Pspec"))->value(), Variant("CS1"));
        EXPECT_EQ(valueOf(*list, QStringLiteral("Pspec_nom")), Variant(c.nominal));
    }
}

// A choice in a choice-only list stands when the person looks at other tabs and comes back: the list, the
// hidden field and what OK hands back keep it, the partner spec too when the specs are kept in step.
TEST_F(ProcessLineTest, AChoiceStandsWhenOtherTabsComeToTheFrontAndBack)
{
    const struct {
        const char *family;
        int tab;
        const char *item;
        const char *inSync;
        Qt::Key key;
        const char *chosen;
        QStringList handedBack; // Pserv, Pspec_nom, then the first run's Pspec and Parea
    } cases[] = {
        {"cmbService", 0, "Pserv", "1", Qt::Key_Home, "Cooling Water", {"Cooling Water", "CS1", "CS1", "100"}},
        {"cmbPspecNom", 0, "Pspec_nom", "0", Qt::Key_Down, "CS3", {"Process", "CS3", "CS1", "100"}},
        {"cmbPspecNom", 0, "Pspec_nom", "1", Qt::Key_Down, "CS3", {"Process", "CS3", "CS3", "100"}},
        {"cmbSpecs", 1, "Pspec", "0", Qt::Key_Down, "CS3", {"Process", "CS1", "CS3", "100"}},
        {"cmbSpecs", 1, "Pspec", "1", Qt::Key_Down, "CS3", {"Process", "CS3", "CS3", "100"}},
        {"cmbAreas", 1, "Parea", "1", Qt::Key_Down, "200", {"Process", "CS1", "CS1", "200"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("%1, in step %2").arg(c.family, c.inSync).toStdString());
        settings("1", c.inSync);
        host::VariablesPtr list = line("4-P-1001-CS1");
        Person person({[&](forms::Form &form) {
            forms::Control &tabs = form.at(QStringLiteral("MainTab"));
            tabs.setTab(c.tab);
            forms::Control &choice = form.at(QString::fromLatin1(c.family), 1);
            choice.setFocus();
            QTest::keyClick(QApplication::focusWidget(), c.key);
            EXPECT_EQ(form.at(QString::fromLatin1(c.item)).text(), QString::fromLatin1(c.chosen));
            // Every other tab in turn, the documents tab with its refresh among them.
            for (int other = 0; other < tabs.tabs(); ++other)
                if (other != c.tab) tabs.setTab(other);
            tabs.setTab(c.tab);
            EXPECT_EQ(form.at(QString::fromLatin1(c.item)).text(), QString::fromLatin1(c.chosen));
            EXPECT_EQ(choice.text(), QString::fromLatin1(c.chosen));
            click(form, QStringLiteral("btnOk"));
        }});
        EXPECT_TRUE(edit(list));
        EXPECT_EQ(QStringList({text(*list, QStringLiteral("Pserv")), text(*list, QStringLiteral("Pspec_nom")),
                               text(*runEntry(*list, 0), QStringLiteral("Pspec")),
                               text(*runEntry(*list, 0), QStringLiteral("Parea"))}),
                  c.handedBack);
    }
}

// An item named after a family's combo box, in the line or in a run, is no field: the hidden field keeps
// its value through the load, run switches and OK, the family shows it, and the item comes back as given.
TEST_F(ProcessLineTest, AnItemNamedAfterAFamilysComboLeavesTheHiddenFieldAlone)
{
    const struct {
        int run; // -1: an item of the line
        const char *item;
        Variant value;
        const char *family, *hidden;
        QString kept;
    } cases[] = {
        {0, "cmbSpecs", Variant::null(), "cmbSpecs", "Pspec", "CS1"},
        {0, "cmbSpecs", Variant("X"), "cmbSpecs", "Pspec", "CS1"},
        {1, "CMBAREAS", Variant("X"), "cmbAreas", "Parea", "100"},
        {1, "cmbSpecs", Variant::null(), "cmbSpecs", "Pspec", "CS1"},
        {-1, "cmbService", Variant("X"), "cmbService", "Pserv", "Process"},
        {-1, "cmbPspecNom", Variant::null(), "cmbPspecNom", "Pspec_nom", "CS1"},
    };
    for (const char *noEdit : {"0", "1"}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(QString("run %1, %2 %3, choice only %4")
                             .arg(c.run)
                             .arg(c.item, c.value.toTextOr(QStringLiteral("<null>")), noEdit)
                             .toStdString());
            settings(noEdit, "1");
            host::VariablesPtr list = line("4-P-1001-CS1");
            host::VariablesPtr holder = c.run < 0 ? list : runEntry(*list, c.run);
            holder->add(QString::fromLatin1(c.item), c.value);
            const QString hidden = QString::fromLatin1(c.hidden), family = QString::fromLatin1(c.family);
            QStringList shown;
            Person person({[&](forms::Form &form) {
                showRuns(form);
                // The run holding the item is shown when OK is pressed, after a switch to the other run.
                const int held = qMax(c.run, 0);
                chooseRow(form, QStringLiteral("Run_name"), 1 - held);
                chooseRow(form, QStringLiteral("Run_name"), held);
                shown << form.at(hidden).text() << form.at(family, 0).text() << form.at(family, 1).text();
                click(form, QStringLiteral("btnOk"));
            }});
            EXPECT_TRUE(edit(list));
            EXPECT_EQ(shown, (QStringList{c.kept, c.kept, c.kept}));
            EXPECT_EQ(text(*holder, hidden), c.kept);
            for (int run = 0; run < 2 && c.run >= 0; ++run)
                EXPECT_EQ(text(*runEntry(*list, run), hidden), c.kept) << "run " << run;
            const host::ItemPtr given = holder->item(holder->count());
            EXPECT_EQ(given->name(), QString::fromLatin1(c.item));
            EXPECT_EQ(given->value().typeName(), c.value.typeName());
            EXPECT_EQ(given->value().toTextOr(QStringLiteral("<null>")), c.value.toTextOr(QStringLiteral("<null>")));
        }
    }
}

// The stream tab's lists are filled from the project and only edit the line's stream fields: an item named
// after one of them, in the line or in a run, is no field. The run switch that loads the run's entry does
// not choose in them, so OK hands the line's stream back as it came, and the item as given; a person's
// choice in the stream list afterwards still sets the stream.
TEST_F(ProcessLineTest, AnItemNamedAfterAStreamListLeavesTheLinesStreamAlone)
{
    const struct {
        int run; // -1: an item of the line
        const char *item;
        Variant value;
        bool choose; // the person then chooses S-102 in the stream list
    } cases[] = {
        {0, "StreamNoList", Variant("X"), false},
        {0, "StreamNoList", Variant("S-101"), false},
        {1, "streamnolist", Variant("<None>"), false},
        {0, "StreamNoList", Variant::null(), false},
        {0, "DesignCondition", Variant("Turndown"), false},
        {1, "DESIGNCONDITION", Variant("<None>"), false},
        {0, "Oper_mode", Variant("Max"), false},
        {-1, "StreamNoList", Variant("S-101"), false},
        {-1, "DesignCondition", Variant("X"), false},
        {0, "StreamNoList", Variant("X"), true},
        {-1, "StreamNoList", Variant("S-101"), true},
    };
    const QStringList streamItems{QStringLiteral("STREAM_NO"), QStringLiteral("STREAM_ID"),
                                  QStringLiteral("STRCOND_ID")};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("run %1, %2 %3%4")
                         .arg(c.run)
                         .arg(c.item, c.value.toTextOr(QStringLiteral("<null>")),
                              c.choose ? QStringLiteral(", then S-102 chosen") : QString())
                         .toStdString());
        answers().clear();
        host::VariablesPtr list = line("4-P-1001-CS1");
        QStringList given;
        for (const QString &name : streamItems) given << text(*list, name);
        ASSERT_FALSE(given.first().isEmpty()) << "the sample line has a stream";
        ASSERT_NE(given.first(), QStringLiteral("S-102"));
        host::VariablesPtr holder = c.run < 0 ? list : runEntry(*list, c.run);
        ASSERT_TRUE(holder);
        holder->add(QString::fromLatin1(c.item), c.value);

        QString shownStream;
        Person person({[&](forms::Form &form) {
            showRuns(form);
            const int held = qMax(c.run, 0);
            chooseRow(form, QStringLiteral("Run_name"), 1 - held);
            chooseRow(form, QStringLiteral("Run_name"), held);
            shownStream = form.at(QStringLiteral("StreamNoList")).text();
            if (c.choose) {
                forms::Control &streams = form.at(QStringLiteral("StreamNoList"));
                form.at(QStringLiteral("MainTab")).setTab(2);
                const int s102 = int(entriesOf(streams).indexOf(QStringLiteral("S-102")));
                ASSERT_GT(s102, 0);
                streams.setListIndex(s102);
            }
            click(form, QStringLiteral("btnOk"));
        }});
        EXPECT_TRUE(edit(list));
        EXPECT_EQ(shownStream, given.first());
        QStringList handedBack;
        for (const QString &name : streamItems) handedBack << text(*list, name);
        const QStringList expected = c.choose ? QStringList{"S-102", "K000066", ""} : given;
        EXPECT_EQ(handedBack, expected);
        const host::ItemPtr item = holder->item(holder->count());
        EXPECT_EQ(item->name(), QString::fromLatin1(c.item));
        EXPECT_EQ(item->value().typeName(), c.value.typeName());
        EXPECT_EQ(item->value().toTextOr(QStringLiteral("<null>")), c.value.toTextOr(QStringLiteral("<null>")));
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    }
}

TEST_F(ProcessLineTest, BringingAnotherTabToTheFrontLeavesNoComboTextHighlighted)
{
    settings("0", "0");
    Person person({[&](forms::Form &form) {
        forms::Control &service = form.at(QStringLiteral("cmbService"), 0);
        service.setFocus();
        service.setSelStart(0);
        service.setSelLength(service.text().size());
        ASSERT_GT(service.selLength(), 0);
        showRuns(form);
        EXPECT_EQ(service.selLength(), 0);
        EXPECT_EQ(service.text(), QStringLiteral("Process"));
        click(form, QStringLiteral("btnCancel"));
    }});
    edit(line("4-P-1001-CS1"));
}

// ---- the stream manager

TEST_F(ProcessLineTest, TheStreamListShowsWhatTheStreamManagerLeft)
{
    const struct {
        const char *what;
        const char *change;
        QString listed; // a stream the list must (or, with '-', must not) offer
        QString shown;
    } cases[] = {
        {"a new stream", "INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE) VALUES ('S900', 'S-900', 'QM_STREAM')",
         "S-900", "S-101"},
        {"the line's stream removed", "DELETE FROM tag_reg WHERE TAG_NO = 'S-101'", "-S-101", "<None>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        host::VariablesPtr list = line("4-P-1001-CS1");
        const QString streamId = valueOf(*list, QStringLiteral("STREAM_ID")).toText();
        const QString caseId = valueOf(*list, QStringLiteral("STRCOND_ID")).toText();
        ASSERT_FALSE(streamId.isEmpty());
        int managerDisplays = 0;
        Person person({[&](forms::Form &form) {
            form.at(QStringLiteral("MainTab")).setTab(2);
            EXPECT_EQ(form.at(QStringLiteral("StreamNoList")).text(), QStringLiteral("S-101"));
            {
                // The stream manager is a display of its own, over the line's.
                Person manager({[&](forms::Form &m) {
                    EXPECT_EQ(m.name(), QStringLiteral("frmStreamManager"));
                    exec(QString::fromLatin1(c.change));
                    m.window()->close();
                }});
                click(form, QStringLiteral("btnStreamManager"));
                managerDisplays = manager.displays();
            }
            forms::Control &streams = form.at(QStringLiteral("StreamNoList"));
            if (c.listed.startsWith(QLatin1Char('-')))
                EXPECT_FALSE(entriesOf(streams).contains(c.listed.mid(1)));
            else
                EXPECT_TRUE(entriesOf(streams).contains(c.listed));
            EXPECT_EQ(streams.text(), c.shown);
            // The line's stream and design case stay until the person picks another.
            EXPECT_EQ(form.at(QStringLiteral("Stream_no")).text(), QStringLiteral("S-101"));
            EXPECT_EQ(form.at(QStringLiteral("Stream_id")).text(), streamId);
            EXPECT_EQ(form.at(QStringLiteral("StrCond_ID")).text(), caseId);
            EXPECT_EQ(entriesOf(form.at(QStringLiteral("Oper_mode"))), (QStringList{"Normal", "Max", "Startup"}));
            click(form, QStringLiteral("btnCancel"));
        }});
        edit(list);
        EXPECT_EQ(managerDisplays, 1);
    }
}

// ---- the liquid and vapour table as a screen reader reads it

TEST_F(ProcessLineTest, AScreenReaderReadsEachLiquidAndVapourValueByItsRowAndColumn)
{
    const struct {
        const char *cell;
        const char *name;
    } cells[] = {
        {"Flow_liq", "Flow, Liquid"},   {"Flow_vap", "Flow, Vapor"},       {"Dens_liq", "Density, Liquid"},
        {"Dens_vap", "Density, Vapor"}, {"Visc_liq", "Viscosity, Liquid"}, {"Visc_vap", "Viscosity, Vapor"},
        {"Mw_vap", "Mole Wgt, Vapor"},
    };
    bool shown = false;
    Person person({[&](forms::Form &form) {
        form.at(QStringLiteral("MainTab")).setTab(2);
        for (const auto &c : cells) {
            SCOPED_TRACE(c.cell);
            QWidget *w = form.at(QString::fromLatin1(c.cell)).widget();
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->isVisible());
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->text(QAccessible::Name), QString::fromLatin1(c.name));
            // Read-only text, as every value is.
            EXPECT_EQ(iface->role(), QAccessible::EditableText);
            EXPECT_TRUE(iface->state().readOnly);
            // No heading alone labels it: a reader would announce the column for the cell.
            EXPECT_TRUE(iface->relations(QAccessible::Label).isEmpty());
            // The value is still read, as the cell's value.
            EXPECT_EQ(iface->text(QAccessible::Value), qobject_cast<QLabel *>(w)->text());
        }
        // A value of the single column keeps its caption as its name.
        QAccessibleInterface *fluid =
            QAccessible::queryAccessibleInterface(form.at(QStringLiteral("Fluid_code")).widget());
        ASSERT_NE(fluid, nullptr);
        const auto labels = fluid->relations(QAccessible::Label);
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.first().first->text(QAccessible::Name).remove(QLatin1Char('&')),
                  QStringLiteral("Fluid Code:"));
        shown = true;
        click(form, QStringLiteral("btnCancel"));
    }});
    edit(line("4-P-1001-CS1"));
    EXPECT_TRUE(shown);
}

// In the host's language, the cells are read by the headings as translated.
using GermanProcessLineTest = GermanHost<ProcessLineTest>;

TEST_F(GermanProcessLineTest, TheTableCellsAreReadByTheirTranslatedHeadings)
{
    QStringList names;
    Person person({[&](forms::Form &form) {
        form.at(QStringLiteral("MainTab")).setTab(2);
        for (const char *cell : {"Flow_liq", "Dens_vap", "Mw_vap"})
            names << QAccessible::queryAccessibleInterface(form.at(QString::fromLatin1(cell)).widget())
                         ->text(QAccessible::Name);
        click(form, QStringLiteral("btnCancel"));
    }});
    edit(line("4-P-1001-CS1"));
    EXPECT_EQ(names, (QStringList{QString::fromUtf8("Durchfluss, Flüssig"), QStringLiteral("Dichte, Dampf"),
                                  QStringLiteral("Molmasse, Dampf")}));
}

// ---- renumbering

TEST_F(ProcessLineTest, ARenumberedLineRecordsItsRelationshipsOnce)
{
    const QString line1001 = keytagOf(QStringLiteral("4-P-1001-CS1"));
    QStringList related;
    {
        QSqlQuery q(db->connection());
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT DISTINCT ID2 FROM RelationshipInstance WHERE RELATIONSHIPTYPE = 2 AND "
                                  "ID1 = '%1' ORDER BY ID2")
                       .arg(line1001)));
        while (q.next()) related << q.value(0).toString();
    }
    ASSERT_FALSE(related.isEmpty()) << "the sample line has related components";
    const auto written = [&] {
        QStringList rows;
        QSqlQuery q(db->connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT ID1, ID2 FROM RelationshipInstance WHERE RELATIONSHIPTYPE = 95 "
                                          "ORDER BY ID2")));
        while (q.next()) rows << q.value(0).toString() + QLatin1Char('>') + q.value(1).toString();
        return rows;
    };
    QStringList expected;
    for (const QString &id2 : related) expected << line1001 + QLatin1Char('>') + id2;

    host::VariablesPtr list = line("4-P-1001-CS1");
    answers().queuePromptAnswer(QJsonObject{{QStringLiteral("tagno"), QStringLiteral("4-P-1009-CS1")}});
    {
        Person person({[&](forms::Form &form) {
            click(form, QStringLiteral("ctrlbtn"));
            EXPECT_EQ(form.at(QStringLiteral("Tag_no")).text(), QStringLiteral("4-P-1009-CS1"));
            click(form, QStringLiteral("btnOk"));
        }});
        EXPECT_TRUE(edit(list));
    }
    EXPECT_EQ(written(), expected);
    EXPECT_EQ(valueOf(*list, QStringLiteral("PREV_TAG")), Variant("4-P-1001-CS1"));
    // A later edit of the line without a new number adds no further rows.
    Person again({[&](forms::Form &form) { click(form, QStringLiteral("btnOk")); }});
    EXPECT_TRUE(edit(line("4-P-1001-CS1")));
    EXPECT_EQ(written(), expected);
}

} // namespace
