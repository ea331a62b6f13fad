// The pipe run dialog through the public class on the sample project: its frame and tabs, the four lookup
// families filled in their order and showing the run's values by the project's edit options, the specs
// kept in step or not when the person chooses or types one, the to/from list, and what a tab change does.
#include "support/controls.h"
#include "support/librarytest.h"

#include "automation/error.h"
#include "core/state.h"
#include "forms/control.h"
#include "forms/widgets.h"
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "hostkit/sampleproject.h"
#include "links/lookups.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <functional>
#include <memory>
#include <tuple>

using namespace librarytest;
using automation::Variant;
using testsupport::entriesOf;

namespace {

// The sample project as the host opens it, noting every query; getini can be made to fail.
class ObservedProject : public host::ProjectDB {
public:
    explicit ObservedProject(std::shared_ptr<hostkit::ProjectDatabase> real) : real_(std::move(real)) {}
    bool Init(const QString &project, int16_t mode) override { return real_->Init(project, mode); }
    bool ExecuteSQL(const QString &sql) override { return real_->ExecuteSQL(sql); }
    bool ExecuteSQL(const QString &sql, Variant &recordset) override
    {
        if (onQuery) onQuery(sql);
        return real_->ExecuteSQL(sql, recordset);
    }
    Variant Append(const QString &table, const QString &columns, const QString &values) override
    {
        return real_->Append(table, columns, values);
    }
    Variant Delete(const QString &table, const QString &condition, int16_t mode) override
    {
        return real_->Delete(table, condition, mode);
    }
    QString GetNextID(const QString &kind) override { return real_->GetNextID(kind); }
    QString ID() const override { return real_->ID(); }
    host::DatabasePathsPtr databasepaths(const QString &which) override { return real_->databasepaths(which); }
    QString getini(const QString &section, const QString &key) override
    {
        if (failSettings) throw automation::AutomationError(automation::ErrHostCallFailed, "settings unreadable");
        return real_->getini(section, key);
    }
    QString GetDocFilename(QString &docId) override { return real_->GetDocFilename(docId); }
    host::TagNumberObjectPtr TagObject() override { return real_->TagObject(); }
    void BeginTrans() override { real_->BeginTrans(); }
    void CommitTrans() override { real_->CommitTrans(); }
    void RollbackTrans() override { real_->RollbackTrans(); }

    std::function<void(const QString &)> onQuery;
    bool failSettings = false;

private:
    std::shared_ptr<hostkit::ProjectDatabase> real_;
};

const QStringList Specs{"CS1", "CS3", "SS1", "SS3", "LT1"}; // the spec server's order
const QStringList Areas{"100", "200", "300", "OSBL"};
const QStringList Services{"Cooling Water", "Drain", "Flare", "Instrument Air", "LP Steam", "Nitrogen", "Process"};

QString chosenIn(forms::Control &c) { return c.listIndex() >= 0 ? c.list(c.listIndex()) : QStringLiteral("<none>"); }

class PipeRunTest : public LibraryTest {
protected:
    // The sample project with these two edit settings.
    void open(const QString &noEdit, const QString &inSync)
    {
        // A fresh copy each time: the settings are read when the project opens.
        dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir->isValid());
        QString error;
        ASSERT_TRUE(hostkit::createSampleProject(dir->path(), &error)) << error.toStdString();
        const QString iniFile = dir->filePath(QStringLiteral("Sample/project.ini"));
        QFile ini(iniFile);
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly | QIODevice::Text));
        QString settings = QString::fromUtf8(ini.readAll());
        ini.close();
        settings.replace(QRegularExpression("NoEditOfZodePullDownList=[^\n]*"), "NoEditOfZodePullDownList=" + noEdit);
        settings.replace(QRegularExpression("SpecFieldsInSyncInZode=[^\n]*"), "SpecFieldsInSyncInZode=" + inSync);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        ini.write(settings.toUtf8());
        ini.close();
        db = std::make_shared<hostkit::ProjectDatabase>();
        ASSERT_TRUE(db->Init(dir->filePath(QStringLiteral("Sample/project.db")), 0));
        observed = std::make_shared<ObservedProject>(db);
        Variant p(observed);
        QString app = SampleApp;
        ASSERT_TRUE(dialogs().Init(p, app));
    }
    void TearDown() override
    {
        LibraryTest::TearDown();
        observed.reset();
        db.reset();
    }

    // Run R1 of line 4-P-1001-CS1: spec CS1, area 100, service Process, nominal spec CS1, two connections.
    host::VariablesPtr runR1()
    {
        for (const hostkit::ComponentRow &row : hostkit::listComponents(*db))
            if (row.tagNo == QLatin1String("4-P-1001-CS1/R1")) return hostkit::buildDataList(*db, row.keytag);
        ADD_FAILURE() << "the sample has no run R1 of 4-P-1001-CS1";
        return dataList({});
    }

    static void setItem(host::Variables &list, const QString &name, const QString &value)
    {
        for (const host::ItemPtr &item : list.items())
            if (item->name() == name) item->setValue(Variant(value));
    }
    static QString text(const host::Variables &list, const QString &name)
    {
        bool found = false;
        const Variant v = valueOf(list, name, &found);
        return found ? v.toTextOr(QStringLiteral("<null>")) : QStringLiteral("<none>");
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<hostkit::ProjectDatabase> db;
    std::shared_ptr<ObservedProject> observed;
};

TEST_F(PipeRunTest, OpensWithItsFrameTabsAndToFromList)
{
    open("0", "1");
    QString caption, frame, of, line;
    QStringList tabs, toFrom;
    bool tagButton = true;
    int tabStop = 0;
    Person person({[&](forms::Form &form) {
        caption = form.caption();
        forms::Control &tabControl = form.at("MainTab");
        for (int i = 0; i < tabControl.tabs(); ++i) tabs << tabControl.tabCaption(i);
        frame = form.at("Frame1").caption();
        of = form.at("lblOf").caption();
        line = form.at("Ltag").caption();
        toFrom = entriesOf(form.at("ToFromList"));
        tabStop = static_cast<forms::ListBoxWidget *>(form.at("ToFromList").widget())->tabStops()->tabStop();
        tagButton = form.control("ctrlbtn") != nullptr;
        click(form, "btnCancel");
    }});
    EXPECT_FALSE(editByName("QM_PIPERUN", runR1()));
    EXPECT_EQ(caption, "Pipe Run Data");
    EXPECT_EQ(tabs, QStringList({" Pipe Run Data", "Process Data"}));
    EXPECT_EQ(frame, "Run Name");
    EXPECT_EQ(of, "of");
    EXPECT_EQ(line, "4-P-1001-CS1");
    EXPECT_EQ(toFrom, QStringList({"From\tV-101-N2", "To\tP-101A-N1"}));
    EXPECT_EQ(tabStop, 24);
    EXPECT_FALSE(tagButton);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

// Each family shows the run's value: the typing member with the value as its text, or the choice-only
// list with the value chosen, a value the lookup lacks added once at its end.
TEST_F(PipeRunTest, TheFamiliesShowTheRunsValuesByTheEditOptions)
{
    struct Case {
        const char *name;
        const char *noEdit;
        QString spec, area; // the run's values (the service and the nominal spec stay Process and CS1)
    } cases[] = {
        {"typing, listed values", "0", "CS1", "100"},
        {"typing, values the lookups lack", "no", "XX9", "400"},
        {"choice only, listed values", "yes", "SS3", "OSBL"},
        {"choice only, values the lookups lack", "EDIT", "XX9", "400"},
        {"choice only, a spec differing only in case", "On", "cs1", "osbl"},
        {"choice only, empty values", "true", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZodeUtil::resetState();
        open(c.noEdit, "1");
        const bool choiceOnly = QString(c.noEdit) != "0" && QString(c.noEdit) != "no";
        host::VariablesPtr list = runR1();
        setItem(*list, "Pspec", c.spec);
        setItem(*list, "Parea", c.area);
        struct Family {
            QString name, value;
            QStringList lookup;
            bool visible[2];
            QString typed;
            QStringList choices;
            QString chosen;
        };
        QVector<Family> families;
        for (const auto &[name, value, lookup] :
             {std::tuple{"cmbSpecs", c.spec, Specs}, std::tuple{"cmbPspecNom", QString("CS1"), Specs},
              std::tuple{"cmbAreas", c.area, Areas}, std::tuple{"cmbService", QString("Process"), Services}})
            families.append(Family{name, value, lookup, {false, false}, {}, {}, {}});
        Person person({[&](forms::Form &form) {
            for (Family &f : families) {
                for (int m = 0; m < 2; ++m) f.visible[m] = form.at(f.name, m).visible();
                f.typed = form.at(f.name, 0).text();
                f.choices = entriesOf(form.at(f.name, 1));
                f.chosen = chosenIn(form.at(f.name, 1));
                EXPECT_EQ(entriesOf(form.at(f.name, 0)), f.lookup) << f.name.toStdString();
            }
            click(form, "btnOk");
        }});
        EXPECT_TRUE(editByName("QM_PIPERUN", list));
        for (const Family &f : families) {
            SCOPED_TRACE(f.name.toStdString());
            EXPECT_EQ(f.visible[0], !choiceOnly);
            EXPECT_EQ(f.visible[1], choiceOnly);
            EXPECT_EQ(f.typed, f.value);
            const bool listed = f.value.isEmpty() || f.lookup.contains(f.value);
            EXPECT_EQ(f.choices, listed ? f.lookup : f.lookup + QStringList{f.value});
            EXPECT_EQ(f.chosen, f.value.isEmpty() ? QStringLiteral("<none>") : f.value);
        }
        // Nothing was changed: OK hands the values back as they came.
        EXPECT_EQ(text(*list, "Pspec"), c.spec);
        EXPECT_EQ(text(*list, "Parea"), c.area);
        EXPECT_EQ(text(*list, "Pspec_nom"), "CS1");
        EXPECT_EQ(text(*list, "Pserv"), "Process");
    }
}

// Spec, nominal spec, area, service: at each query, which families hold entries already.
TEST_F(PipeRunTest, TheLookupsAreFilledSpecNominalSpecAreaService)
{
    open("0", "1");
    QStringList order;
    observed->onQuery = [&order](const QString &sql) {
        forms::Form *form = ZodeUtil::state().dispatch.CurrentDialog;
        if (!form || !form->control("cmbSpecs")) return;
        QStringList filled;
        for (const char *family : {"cmbSpecs", "cmbPspecNom", "cmbAreas", "cmbService"})
            if (form->at(family, 0).listCount() > 0) filled << family;
        order << sql + " after [" + filled.join(", ") + "]";
    };
    Person person({[&](forms::Form &form) { click(form, "btnCancel"); }});
    editByName("QM_PIPERUN", runR1());
    observed->onQuery = nullptr;
    const QString specs = "select NAME from PIPING_SPEC order by SEQ";
    EXPECT_EQ(order, QStringList({specs + " after []", specs + " after [cmbSpecs]",
                                  ZodeUtil::AreaQuery + " after [cmbSpecs, cmbPspecNom]",
                                  ZodeUtil::ServiceQuery + " after [cmbSpecs, cmbPspecNom, cmbAreas]"}));
}

// What the person chooses or types on the first tab, and what OK hands back.
TEST_F(PipeRunTest, ASpecChosenOrTypedKeepsTheNominalSpecInStepOnlyWhenSet)
{
    struct Case {
        const char *name;
        const char *noEdit, *inSync;
        const char *family;
        QString spec, nominal; // handed back
    } cases[] = {
        {"choose the spec, in step", "1", "insync", "cmbSpecs", "CS3", "CS3"},
        {"choose the spec, not in step", "1", "0", "cmbSpecs", "CS3", "CS1"},
        {"type the spec, in step", "0", "INSYNC", "cmbSpecs", "CS1X", "CS1X"},
        {"type the spec, not in step", "0", "no", "cmbSpecs", "CS1X", "CS1"},
        {"choose the nominal spec, in step", "1", "1", "cmbPspecNom", "CS3", "CS3"},
        {"type the nominal spec, not in step", "0", "off", "cmbPspecNom", "CS1", "CS1X"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZodeUtil::resetState();
        open(c.noEdit, c.inSync);
        const bool choosing = QString(c.noEdit) == "1";
        const bool nominal = QString(c.family) == "cmbPspecNom";
        host::VariablesPtr list = runR1();
        QString partnerShows;
        Person person({[&](forms::Form &form) {
            form.at("MainTab").setTab(nominal ? 1 : 0);
            forms::Control &member = form.at(c.family, choosing ? 1 : 0);
            member.setFocus();
            if (choosing) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            } else {
                member.setSelStart(member.text().size());
                QTest::keyClicks(QApplication::focusWidget(), "X");
            }
            // The partner on the other tab shows what will be saved.
            forms::Control &partner = form.at(nominal ? "cmbSpecs" : "cmbPspecNom", choosing ? 1 : 0);
            partnerShows = choosing ? chosenIn(partner) : partner.text();
            click(form, "btnOk");
        }});
        EXPECT_TRUE(editByName("QM_PIPERUN", list));
        EXPECT_EQ(text(*list, "Pspec"), c.spec);
        EXPECT_EQ(text(*list, "Pspec_nom"), c.nominal);
        EXPECT_EQ(partnerShows, nominal ? c.spec : c.nominal);
    }
}

TEST_F(PipeRunTest, ATabBroughtToTheFrontLeavesNoComboTextHighlighted)
{
    open("0", "1");
    QList<int> selected;
    Person person({[&](forms::Form &form) {
        for (const char *family : {"cmbSpecs", "cmbAreas", "cmbService", "cmbPspecNom"}) {
            form.at(family, 0).setSelStart(0);
            form.at(family, 0).setSelLength(form.at(family, 0).text().size());
        }
        form.at("MainTab").setTab(1);
        for (const char *family : {"cmbSpecs", "cmbAreas", "cmbService", "cmbPspecNom"})
            selected << form.at(family, 0).selLength();
        form.at("cmbService", 0).setSelStart(0);
        form.at("cmbService", 0).setSelLength(3);
        form.at("MainTab").setTab(0);
        selected << form.at("cmbService", 0).selLength();
        click(form, "btnCancel");
    }});
    editByName("QM_PIPERUN", runR1());
    EXPECT_EQ(selected, QList<int>({0, 0, 0, 0, 0}));
}

// A choice in a choice-only list stands when the person looks at the other tab and comes back: the list,
// the hidden field and what OK hands back all keep it, for each family and with the specs in step or not.
TEST_F(PipeRunTest, AChoiceStandsWhenAnotherTabComesToTheFrontAndBack)
{
    struct Case {
        const char *family;
        int tab;      // the family's tab
        QString item; // its hidden field
        const char *inSync;
        QString chosen;         // the entry after the run's value
        QStringList handedBack; // Pspec, Pspec_nom, Parea, Pserv after OK
    } cases[] = {
        {"cmbSpecs", 0, "Pspec", "0", "CS3", {"CS3", "CS1", "100", "Process"}},
        {"cmbSpecs", 0, "Pspec", "1", "CS3", {"CS3", "CS3", "100", "Process"}},
        {"cmbPspecNom", 1, "Pspec_nom", "0", "CS3", {"CS1", "CS3", "100", "Process"}},
        {"cmbPspecNom", 1, "Pspec_nom", "1", "CS3", {"CS3", "CS3", "100", "Process"}},
        {"cmbAreas", 0, "Parea", "1", "200", {"CS1", "CS1", "200", "Process"}},
        {"cmbService", 1, "Pserv", "1", "Cooling Water", {"CS1", "CS1", "100", "Cooling Water"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1, in step %2").arg(c.family, c.inSync).toStdString());
        ZodeUtil::resetState();
        open("1", c.inSync);
        host::VariablesPtr list = runR1();
        QString hiddenAfterChoice, hiddenAfterTabs, shownAfterTabs;
        Person person({[&](forms::Form &form) {
            forms::Control &tabs = form.at("MainTab");
            tabs.setTab(c.tab);
            forms::Control &choice = form.at(c.family, 1);
            choice.setFocus();
            // Service: the run's value is the last entry but one; the first entry is the one chosen.
            QTest::keyClick(QApplication::focusWidget(),
                            c.family == QString("cmbService") ? Qt::Key_Home : Qt::Key_Down);
            hiddenAfterChoice = form.at(c.item).text();
            tabs.setTab(1 - c.tab);
            tabs.setTab(c.tab);
            hiddenAfterTabs = form.at(c.item).text();
            shownAfterTabs = chosenIn(choice);
            click(form, "btnOk");
        }});
        EXPECT_TRUE(editByName("QM_PIPERUN", list));
        EXPECT_EQ(hiddenAfterChoice, c.chosen);
        EXPECT_EQ(hiddenAfterTabs, c.chosen);
        EXPECT_EQ(shownAfterTabs, c.chosen);
        EXPECT_EQ(
            QStringList({text(*list, "Pspec"), text(*list, "Pspec_nom"), text(*list, "Parea"), text(*list, "Pserv")}),
            c.handedBack);
    }
}

// A family's combo boxes show its hidden field and are no fields of their own: an item named after one is
// not loaded into it, OK hands it back as it was given, and the hidden field keeps its own value.
TEST_F(PipeRunTest, AnItemNamedAfterAFamilysComboNeitherShowsNorOverwritesTheHiddenField)
{
    struct Case {
        const char *item;
        Variant value;
        bool first; // placed before the run's own items, otherwise after them
        const char *family, *hidden;
        QString kept;
    } cases[] = {
        {"cmbSpecs", Variant("X"), false, "cmbSpecs", "Pspec", "CS3"},
        {"CMBSPECS", Variant("X"), true, "cmbSpecs", "Pspec", "CS3"},
        {"cmbSpecs", Variant::null(), false, "cmbSpecs", "Pspec", "CS3"},
        {"#cmbPspecNom", Variant("X"), false, "cmbPspecNom", "Pspec_nom", "CS1"},
        {"cmbAreas", Variant("X"), false, "cmbAreas", "Parea", "100"},
        {"cmbAreas|2", Variant(""), false, "cmbAreas", "Parea", "100"},
        {"cmbService", Variant(7), false, "cmbService", "Pserv", "Process"},
    };
    for (const bool choiceOnly : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(
                QString("%1 %2, choice only %3").arg(c.item, c.value.toTextOr("<null>")).arg(choiceOnly).toStdString());
            ZodeUtil::resetState();
            open(choiceOnly ? "1" : "0", "1");
            host::VariablesPtr run = runR1();
            setItem(*run, "Pspec", "CS3");
            QVector<Pair> items;
            for (const host::ItemPtr &item : run->items()) items.append({item->name(), item->value()});
            items.insert(c.first ? 0 : items.size(), {c.item, c.value});
            host::VariablesPtr list = dataListOf(items);
            QString hiddenShown, typingShows, choiceShows;
            Person person({[&](forms::Form &form) {
                hiddenShown = form.at(c.hidden).text();
                typingShows = form.at(c.family, 0).text();
                choiceShows = chosenIn(form.at(c.family, 1));
                click(form, "btnOk");
            }});
            EXPECT_TRUE(editByName("QM_PIPERUN", list));
            EXPECT_EQ(hiddenShown, c.kept);
            EXPECT_EQ(typingShows, c.kept);
            EXPECT_EQ(choiceShows, c.kept);
            EXPECT_EQ(text(*list, c.hidden), c.kept);
            // The combo-named item comes back as it was given, value and type.
            const host::ItemPtr given = list->item(c.first ? 1 : list->count());
            EXPECT_EQ(given->name(), QString(c.item));
            EXPECT_EQ(given->value().typeName(), c.value.typeName());
            EXPECT_EQ(given->value().toTextOr("<null>"), c.value.toTextOr("<null>"));
            // Every other item too: only the hidden fields and text boxes are written, and nothing changed.
            EXPECT_EQ(text(*list, "Pspec"), "CS3");
            EXPECT_EQ(text(*list, "Pspec_nom"), "CS1");
            EXPECT_EQ(text(*list, "Parea"), "100");
            EXPECT_EQ(text(*list, "Pserv"), "Process");
        }
    }
}

// Settings that cannot be read keep the options as they were; the lists are filled all the same.
TEST_F(PipeRunTest, UnreadableSettingsStillShowTheRunsValuesInFilledLists)
{
    open("1", "1");
    observed->failSettings = true;
    QString spec, service;
    int specs = 0;
    bool typing = false;
    Person person({[&](forms::Form &form) {
        spec = form.at("cmbSpecs", 0).text();
        service = form.at("cmbService", 0).text();
        specs = form.at("cmbSpecs", 0).listCount();
        typing = form.at("cmbSpecs", 0).visible();
        click(form, "btnCancel");
    }});
    editByName("QM_PIPERUN", runR1());
    EXPECT_EQ(spec, "CS1");
    EXPECT_EQ(service, "Process");
    EXPECT_EQ(specs, Specs.size());
    EXPECT_TRUE(typing);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

} // namespace
