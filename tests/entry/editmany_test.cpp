// One dialog for several components of a tag type: shared values shown, differing ones shown as mixed and
// kept, only what the person changed written into every list, the fields of one component alone greyed,
// Cancel and the close box changing nothing, bad input refused before anything opens.
#include "support/projectcopy.h"

#include "forms/control.h"
#include "hostkit/componentstore.h"
#include "hostkit/itemvalues.h"

#include <QComboBox>
#include <QDialog>
#include <QTest>

using namespace librarytest;
using automation::Variant;

namespace {

// Builds real data lists from a copy of the project, hands several of them to one dialog and
// checks which items changed. A test takes its lists with listsOf(), adjusts them with set(), and
// only then snapshots them with copies(), because editing writes into the same list objects. After
// editMany() returns, differing() compares snapshot and list item by item, going down into nested
// lists. The derived fixtures reuse these steps for greyed fields, for leaving without OK and for
// refused input.
class EditManyTest : public ProjectCopyTest {
protected:
    // The data lists the host hands over for these components, as the component store builds them.
    QVector<host::VariablesPtr> listsOf(const QStringList &tagNos)
    {
        QVector<host::VariablesPtr> lists;
        for (const QString &tagNo : tagNos) {
            QString error;
            host::VariablesPtr list = hostkit::buildDataList(*db, keytagOf(tagNo), &error);
            // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function
            // that returns a value. A list that could not be built is still appended, which keeps
            // positions in step with tagNos.
            EXPECT_TRUE(list) << tagNo.toStdString() << ": " << error.toStdString();
            lists << list;
        }
        return lists;
    }

    static void set(const host::VariablesPtr &list, const QString &name, const QString &value)
    {
        // Guards the dereference below. A fatal assertion ends only this helper, so the calling
        // test goes on with its failure recorded.
        ASSERT_TRUE(list->item(name)) << name.toStdString();
        list->item(name)->setValue(Variant(value));
    }

    static QVector<host::VariablesPtr> copies(const QVector<host::VariablesPtr> &lists)
    {
        QVector<host::VariablesPtr> copied;
        // Needs non-null lists, since each one is dereferenced. Sharing the pointers instead would
        // make later comparisons worthless: both sides would be the same object.
        for (const host::VariablesPtr &list : lists) copied << hostkit::deepCopy(*list);
        return copied;
    }

    // Order counts as well as content: two lists with equal items in a different order are not the
    // same. This function and sameValue() call each other, so nested lists are compared to their
    // full depth.
    static bool same(const host::Variables &a, const host::Variables &b)
    {
        const auto x = a.items();
        const auto y = b.items();
        if (x.size() != y.size()) return false;
        for (int i = 0; i < x.size(); ++i)
            if (x[i]->name() != y[i]->name() || !sameValue(x[i]->value(), y[i]->value())) return false;
        return true;
    }
    static bool sameValue(const Variant &a, const Variant &b)
    {
        // Stays null for a plain value and also for an object that is not a data list. When just
        // one side is a list, the values differ; when neither is, the plain comparison below
        // decides.
        const auto la = std::dynamic_pointer_cast<host::Variables>(a.isObject() ? a.toObject() : nullptr);
        const auto lb = std::dynamic_pointer_cast<host::Variables>(b.isObject() ? b.toObject() : nullptr);
        if (la || lb) return la && lb && same(*la, *lb);
        // The type has to match too, so a number 14.5 that came back as the text "14.5" counts as
        // a change even if the two compare equal.
        return a == b && a.typeName() == b.typeName();
    }

    // The names of the top-level items whose values differ between the two lists.
    static QStringList differing(const host::Variables &before, const host::Variables &after)
    {
        QStringList names;
        const auto a = before.items();
        const auto b = after.items();
        EXPECT_EQ(a.size(), b.size());
        // Items are paired by position, so an added, removed or moved item is reported by the size
        // and name checks rather than in the returned names. The double bound keeps the loop
        // inside the shorter list.
        for (int i = 0; i < a.size() && i < b.size(); ++i) {
            EXPECT_EQ(a[i]->name(), b[i]->name());
            if (!sameValue(a[i]->value(), b[i]->value())) names << a[i]->name();
        }
        return names;
    }

    bool editMany(const QString &tagType, QVector<host::VariablesPtr> &lists)
    {
        // A local copy is handed to EditMany, so the caller's constant text stays out of its
        // reach.
        QString type = tagType;
        return dialogs().EditMany(type, lists);
    }
};

// The two pumps already differ in Edesc, and Model is made to differ as well, while Ematl,
// Manufact and Eopp are shared. Only Ematl ends up with a new value, so it alone may differ
// afterwards.
TEST_F(EditManyTest, SharedValuesShowMixedOnesHintAndOnlyTheChangedFieldIsWritten)
{
    QVector<host::VariablesPtr> lists = listsOf({QStringLiteral("P-101A"), QStringLiteral("P-101B")});
    set(lists[1], QStringLiteral("Model"), QStringLiteral("AP-80-315"));
    // Taken after Model was set, so that preparation does not count as a change made by the
    // dialog.
    const QVector<host::VariablesPtr> before = copies(lists);

    Person person({[](forms::Form &form) {
        forms::Control &desc = form.at(QStringLiteral("Edesc"));
        EXPECT_EQ(desc.text(), QString());
        // A mixed field is empty with a hint, which keeps it apart from a field that is really
        // empty in all components. The hint is only a placeholder and must never be written as a
        // value.
        EXPECT_EQ(desc.placeholderText(), QStringLiteral("(several values)"));
        EXPECT_TRUE(desc.enabled());
        // The line break matters: "Feed Pump" alone would also be found inside "Feed Pump
        // (Spare)", so the check could pass with the first value missing.
        EXPECT_TRUE(desc.toolTipText().contains(QStringLiteral("Feed Pump\n")));
        EXPECT_TRUE(desc.toolTipText().contains(QStringLiteral("Feed Pump (Spare)")));
        EXPECT_EQ(form.at(QStringLiteral("Model")).placeholderText(), QStringLiteral("(several values)"));
        EXPECT_EQ(form.at(QStringLiteral("Ematl")).text(), QStringLiteral("CS"));
        EXPECT_EQ(form.at(QStringLiteral("Ematl")).placeholderText(), QString());
        EXPECT_EQ(form.at(QStringLiteral("Manufact")).text(), QStringLiteral("Arden Pumps"));
        typeInto(form, QStringLiteral("Ematl"), QStringLiteral("SS316"));
        // Typed and put back as it was: no change.
        typeInto(form, QStringLiteral("Eopp"), QStringLiteral("15"));
        // 14.5 is what the box showed at first. A change is judged by the final text against the
        // loaded one, not by whether anything was typed, so Eopp must be absent from the
        // differences.
        typeInto(form, QStringLiteral("Eopp"), QStringLiteral("14.5"));
        click(form, QStringLiteral("btnOk"));
    }});
    ASSERT_TRUE(editMany(QStringLiteral("qm_eqpmp"), lists));
    // One dialog serves both lists; a display per component would give 2 here.
    ASSERT_EQ(person.displays(), 1);
    for (int n = 0; n < lists.size(); ++n) {
        EXPECT_EQ(differing(*before[n], *lists[n]), QStringList{QStringLiteral("Ematl")}) << "list " << n;
        EXPECT_EQ(text(*lists[n], QStringLiteral("Ematl")), QStringLiteral("SS316"));
    }
    EXPECT_EQ(text(*lists[0], QStringLiteral("Edesc")), QStringLiteral("Feed Pump"));
    EXPECT_EQ(text(*lists[1], QStringLiteral("Edesc")), QStringLiteral("Feed Pump (Spare)"));
    EXPECT_EQ(text(*lists[1], QStringLiteral("Model")), QStringLiteral("AP-80-315"));
}

// The counterpart of leaving a mixed field alone: M-1 and M-2 are shown as mixed, and typing M-3
// replaces both, with no other item touched.
TEST_F(EditManyTest, AValueTypedIntoAMixedFieldGoesToEveryComponent)
{
    QVector<host::VariablesPtr> lists = listsOf({QStringLiteral("PM-101A"), QStringLiteral("PM-101B")});
    set(lists[0], QStringLiteral("Model"), QStringLiteral("M-1"));
    set(lists[1], QStringLiteral("Model"), QStringLiteral("M-2"));
    const QVector<host::VariablesPtr> before = copies(lists);
    Person person({[](forms::Form &form) {
        typeInto(form, QStringLiteral("Model"), QStringLiteral("M-3"));
        click(form, QStringLiteral("btnOk"));
    }});
    ASSERT_TRUE(editMany(QStringLiteral("QM_MOTOR"), lists));
    for (int n = 0; n < lists.size(); ++n) {
        EXPECT_EQ(differing(*before[n], *lists[n]), QStringList{QStringLiteral("Model")});
        EXPECT_EQ(text(*lists[n], QStringLiteral("Model")), QStringLiteral("M-3"));
    }
}

// What belongs to one component alone is greyed with the hint, read off the declarations.
struct PerComponentCase {
    // Serves as the name of the test as well, so it may hold only letters, digits and underscores,
    // and no two cases may share it.
    const char *tagType;
    QStringList tagNos;
    QStringList greyed;   // controls that must be disabled
    QStringList editable; // controls that stay usable
};

class EditManyGreyedTest : public EditManyTest, public ::testing::WithParamInterface<PerComponentCase> {};

// Nothing is typed before OK, so besides the greying this shows that confirming an untouched
// dialog changes no list, even with mixed fields on it.
TEST_P(EditManyGreyedTest, FieldsOfOneComponentAreGreyedWithTheHint)
{
    const PerComponentCase &c = GetParam();
    QVector<host::VariablesPtr> lists = listsOf(c.tagNos);
    const QVector<host::VariablesPtr> before = copies(lists);
    Person person({[&c](forms::Form &form) {
        for (const QString &name : c.greyed) {
            forms::Control &control = form.at(name);
            EXPECT_FALSE(control.enabled()) << name.toStdString();
            // Labels must be disabled like the rest, but the hint is not required of them.
            if (control.kindName() != QLatin1String("Label")) {
                EXPECT_EQ(control.toolTipText(), QStringLiteral("Edited one component at a time"))
                    << name.toStdString();
            }
        }
        for (const QString &name : c.editable) EXPECT_TRUE(form.at(name).enabled()) << name.toStdString();
        forms::Control &tabs = form.at(QStringLiteral("MainTab"));
        // The documents tab is the last one, whatever the number of tabs: with three, index 2 is
        // disabled and 0 and 1 stay usable.
        EXPECT_FALSE(tabs.tabEnabled(tabs.tabs() - 1)) << "the documents tab";
        for (int t = 0; t + 1 < tabs.tabs(); ++t) EXPECT_TRUE(tabs.tabEnabled(t));
        click(form, QStringLiteral("btnOk"));
    }});
    ASSERT_TRUE(editMany(QString::fromLatin1(c.tagType), lists));
    for (int n = 0; n < lists.size(); ++n) EXPECT_EQ(differing(*before[n], *lists[n]), QStringList());
}

// Each dialog has its own set of fields that belong to one component, such as the nozzle list of a
// pump or the runs and streams of a process line. A few ordinary fields are listed beside them, so
// greying everything would fail too.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, EditManyGreyedTest,
    ::testing::Values(
        PerComponentCase{"QM_EQPMP",
                         {QStringLiteral("P-101A"), QStringLiteral("P-101B")},
                         {QStringLiteral("Tag_no"), QStringLiteral("ctrlbtn"), QStringLiteral("Noztag"),
                          QStringLiteral("Doc_name"), QStringLiteral("btnAddLink")},
                         {QStringLiteral("Edesc"), QStringLiteral("Proj_stat"), QStringLiteral("btnOk")}},
        PerComponentCase{"QM_MOTOR",
                         {QStringLiteral("PM-101A"), QStringLiteral("PM-101B")},
                         {QStringLiteral("Tag_no"), QStringLiteral("Etag"), QStringLiteral("cmdAssocEqp")},
                         {QStringLiteral("Edesc"), QStringLiteral("Evolt")}},
        PerComponentCase{"QM_PROCESS",
                         {QStringLiteral("4-P-1001-CS1"), QStringLiteral("3-P-1002-CS3")},
                         {QStringLiteral("Tag_no"), QStringLiteral("Run_name"), QStringLiteral("Psz"),
                          QStringLiteral("ToFromList"), QStringLiteral("StreamNoList"), QStringLiteral("Oper_mode")},
                         {QStringLiteral("Pmatl"), QStringLiteral("Ptestp")}}),
    [](const ::testing::TestParamInfo<PerComponentCase> &param) { return std::string(param.param.tagType); });

// Cancel and the close box: every list stays exactly as it was, typed values and all.
class EditManyLeaveTest : public EditManyTest, public ::testing::WithParamInterface<bool> {};

// Two fields are typed into first, a mixed one and a shared one, so there is something to discard
// on either way out.
TEST_P(EditManyLeaveTest, LeavingWithoutOkChangesNoList)
{
    const bool closeBox = GetParam();
    QVector<host::VariablesPtr> lists = listsOf({QStringLiteral("P-101A"), QStringLiteral("P-101B")});
    const QVector<host::VariablesPtr> before = copies(lists);
    Person person({[closeBox](forms::Form &form) {
        typeInto(form, QStringLiteral("Edesc"), QStringLiteral("Changed"));
        typeInto(form, QStringLiteral("Ematl"), QStringLiteral("SS"));
        if (closeBox)
            form.window()->close();
        else
            click(form, QStringLiteral("btnCancel"));
    }});
    EXPECT_FALSE(editMany(QStringLiteral("QM_EQPMP"), lists));
    for (int n = 0; n < lists.size(); ++n) {
        // A single edit left without OK hands back an empty list. Here the lists must keep all
        // their items, so the count is checked on its own.
        EXPECT_EQ(lists[n]->count(), before[n]->count());
        EXPECT_EQ(differing(*before[n], *lists[n]), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, EditManyLeaveTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &param) {
                             return param.param ? std::string("CloseBox") : std::string("Cancel");
                         });

// A lookup list the dialog fills when it opens shows no choice for a mixed value and writes nothing; a
// choice the person makes there goes to every component.
TEST_F(EditManyTest, AMixedLookupShowsNoChoiceAndOnlyThePersonsChoiceIsWritten)
{
    // Both runs start from freshly built lists, so a choice made in one cannot leak into the
    // other.
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "chosen" : "left alone");
        QVector<host::VariablesPtr> lists = listsOf({QStringLiteral("4-P-1001-CS1"), QStringLiteral("3-P-1002-CS3")});
        set(lists[0], QStringLiteral("Pserv"), QStringLiteral("P"));
        set(lists[1], QStringLiteral("Pserv"), QStringLiteral("CW"));
        const QVector<host::VariablesPtr> before = copies(lists);
        QString chosen;
        Person person({[&](forms::Form &form) {
            forms::Control *shown = nullptr;
            // More than one control can carry this name, so the search goes by visibility as well
            // and takes the one the person would see.
            for (forms::Control *c : form.controls())
                if (c->name() == QLatin1String("cmbService") && c->visible()) shown = c;
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->listIndex(), -1);
            EXPECT_EQ(shown->placeholderText(), QStringLiteral("(several values)"));
            // The list must be filled even though nothing is chosen; an empty list would also give
            // the index -1 and hide a failure to load it.
            EXPECT_GT(shown->listCount(), 1);
            if (choose) {
                auto *combo = qobject_cast<QComboBox *>(shown->widget());
                ASSERT_NE(combo, nullptr);
                // The combo box has to be on the page in front before it can take the focus and
                // receive the key.
                form.at(QStringLiteral("MainTab")).setTab(0);
                combo->setFocus();
                QTest::keyClick(combo, Qt::Key_Down);
                // The choice reaches the data through the Pserv control, so its text is what both
                // lists must hold afterwards. Reading it here avoids tying the test to the order
                // of the lookup entries.
                chosen = form.at(QStringLiteral("Pserv")).text();
                EXPECT_FALSE(chosen.isEmpty());
            }
            // A real change in both runs. In the run without a choice it shows that OK did write
            // something and still left Pserv alone.
            typeInto(form, QStringLiteral("Pmatl"), QStringLiteral("SS"));
            click(form, QStringLiteral("btnOk"));
        }});
        ASSERT_TRUE(editMany(QStringLiteral("QM_PROCESS"), lists));
        for (int n = 0; n < lists.size(); ++n) {
            // The names come in the order of the items in the list, Pserv before Pmatl. Without a
            // choice the first is dropped and only Pmatl is expected.
            QStringList expected{QStringLiteral("Pserv"), QStringLiteral("Pmatl")};
            if (!choose) expected.removeFirst();
            EXPECT_EQ(differing(*before[n], *lists[n]), expected) << "list " << n;
            if (choose) {
                EXPECT_EQ(text(*lists[n], QStringLiteral("Pserv")), chosen);
            }
        }
        if (!choose) {
            EXPECT_EQ(text(*lists[0], QStringLiteral("Pserv")), QStringLiteral("P"));
            EXPECT_EQ(text(*lists[1], QStringLiteral("Pserv")), QStringLiteral("CW"));
        }
    }
}

// Bad input: a clear error, no dialog, no list touched.
struct RefusalCase {
    const char *what;
    // A function rather than ready lists, because building them needs the project copy that exists
    // only once the fixture is set up.
    std::function<QVector<host::VariablesPtr>(EditManyTest &)> lists;
    // Only a part of the error text, so a case can fix the reason and the position without
    // repeating the whole message.
    const char *error;
};

class EditManyRefusalTest : public EditManyTest, public ::testing::WithParamInterface<RefusalCase> {
public:
    // Public so that the case functions outside the class can call it; listsOf() itself is
    // protected.
    QVector<host::VariablesPtr> pumpsAnd(const QString &other) { return listsOf({QStringLiteral("P-101A"), other}); }
};

TEST_P(EditManyRefusalTest, IsRefusedBeforeAnythingOpens)
{
    const RefusalCase &c = GetParam();
    QVector<host::VariablesPtr> lists = c.lists(*this);
    const QVector<host::VariablesPtr> before = copies(lists);
    // No function is given, because no display is expected; the count of displays is checked
    // below.
    Person person({});
    try {
        editMany(QStringLiteral("QM_EQPMP"), lists);
        // Reached only when the call returns normally, which would mean the bad input was
        // accepted.
        ADD_FAILURE() << "no error";
    } catch (const automation::AutomationError &e) {
        EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.error))) << e.description().toStdString();
    }
    EXPECT_EQ(person.displays(), 0);
    EXPECT_TRUE(messages().isEmpty());
    for (int n = 0; n < lists.size(); ++n)
        if (lists[n]) {
            EXPECT_EQ(differing(*before[n], *lists[n]), QStringList());
        }
}

INSTANTIATE_TEST_SUITE_P(
    Input, EditManyRefusalTest,
    ::testing::Values(
        RefusalCase{"NoList", [](EditManyTest &) { return QVector<host::VariablesPtr>{}; }, "given none"},
        RefusalCase{"OtherTagType",
                    [](EditManyTest &fixture) {
                        // The cast holds because this suite's test passes itself as the fixture.
                        // PM-101A is a motor, and the error counts lists from 1, so it is reported
                        // as number 2.
                        return static_cast<EditManyRefusalTest &>(fixture).pumpsAnd(QStringLiteral("PM-101A"));
                    },
                    "of another tag type [2: QM_MOTOR, not QM_EQPMP]"},
        RefusalCase{"NoKeytag",
                    [](EditManyTest &fixture) {
                        auto lists = static_cast<EditManyRefusalTest &>(fixture).pumpsAnd(QStringLiteral("P-101B"));
                        // Items count from 1 as well, so this removes the first one.
                        lists[1]->remove(1); // KEYTAG comes first
                        return lists;
                    },
                    "has no keytag (KEYTAG). [2]"},
        RefusalCase{"SameComponentTwice",
                    [](EditManyTest &fixture) {
                        // Two separate list objects with the same keytag, so the repeat has to be
                        // found by the key and not by comparing pointers.
                        return static_cast<EditManyRefusalTest &>(fixture).pumpsAnd(QStringLiteral("P-101A"));
                    },
                    "the same component [1 and 2: "}),
    [](const ::testing::TestParamInfo<RefusalCase> &param) { return std::string(param.param.what); });

} // namespace
