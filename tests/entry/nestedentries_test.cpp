// Entries nested inside entries, deeper than a dialog shows: the list they feed is filled once, its first
// row chosen once, and the dialog opens and closes as for any data list.
#include "support/controls.h"
#include "support/librarytest.h"

#include "driver/datalistjson.h"
#include "forms/control.h"

using namespace librarytest;

namespace {

struct NestedCase;
void PrintTo(const NestedCase &c, std::ostream *os);
struct NestedCase {
    const char *what;
    const char *dialog;
    const char *dataList; // as the host hands it over, in the command-line tool's JSON
    // The lists the nested entry feeds and the rows each shows once the dialog is up.
    QList<std::pair<QString, QStringList>> lists;
};
void PrintTo(const NestedCase &c, std::ostream *os) { *os << c.what; }

QStringList rowsOf(forms::Form &form, const QString &name) { return testsupport::entriesOf(form.at(name)); }

class NestedEntriesTest : public LibraryTest, public ::testing::WithParamInterface<NestedCase> {
protected:
    host::VariablesPtr handedOver() const
    {
        const driver::DataListRead read = driver::dataListFromJson(GetParam().dataList);
        EXPECT_TRUE(read.ok()) << read.error.toStdString();
        return read.list;
    }
};

TEST_P(NestedEntriesTest, FillsItsListsOnceAndClosesWithOK)
{
    const NestedCase &c = GetParam();
    auto list = handedOver();
    ASSERT_TRUE(list);
    Person person({[&](forms::Form &form) {
        for (const auto &[name, rows] : c.lists) EXPECT_EQ(rowsOf(form, name), rows) << name.toStdString();
        // The person chooses the first row of each list: its entry is loaded again, no row comes twice.
        for (const auto &[name, rows] : c.lists) {
            if (rowsOf(form, name).isEmpty()) continue;
            chooseRow(form, name, 0);
            for (const auto &[other, loaded] : c.lists)
                for (const QString &row : rowsOf(form, other))
                    EXPECT_LE(rowsOf(form, other).count(row), loaded.count(row))
                        << other.toStdString() << " after choosing in " << name.toStdString();
        }
        click(form, QStringLiteral("btnOk"));
    }});
    EXPECT_TRUE(editByName(QString::fromLatin1(c.dialog), list));
    EXPECT_EQ(person.displays(), 1);
    // Nothing was typed: the nested entries come back as they were handed over.
    EXPECT_EQ(driver::dataListToJsonText(*list), driver::dataListToJsonText(*handedOver()));
}

const QString Noztag = QStringLiteral("Noztag");
const QString Runs = QStringLiteral("Run_name");
const QString Docs = QStringLiteral("Doc_name");
const char *const NozzleInNozzle = R"([["NOZKEY",[["X",[["Noztag","N2"]]]]]])";
const char *const RunInRun = R"([["RUN_ID",[["X",[["Run_name","R2"]]]]]])";

INSTANTIATE_TEST_SUITE_P(
    Dialogs, NestedEntriesTest,
    ::testing::Values(
        NestedCase{"NozzleInNozzleOnEquipment", "QM_EQUIP", NozzleInNozzle, {{Noztag, {"N2"}}}},
        NestedCase{"NozzleInNozzleOnPump", "QM_EQPMP", NozzleInNozzle, {{Noztag, {"N2"}}}},
        NestedCase{"RunInRunOnHandValve", "QM_HVALVE", RunInRun, {{Runs, {"R2"}}}},
        NestedCase{"RunInRunOnControlValve", "QM_CVALVE", RunInRun, {{Runs, {"R2"}}}},
        NestedCase{"RunInRunOnReliefValve", "QM_PSV", RunInRun, {{Runs, {"R2"}}}},
        NestedCase{"RunInRunOnProcessLine", "QM_PROCESS", RunInRun, {{Runs, {"R2"}}}},
        NestedCase{
            "ThreeLevelsDeep", "QM_EQUIP", R"([["NOZKEY",[["X",[["Y",[["Noztag","N3"]]]]]]]])", {{Noztag, {"N3"}}}},
        // A document entry inside one: the load chooses the first row of both lists it feeds.
        NestedCase{"DocumentInDocumentOnEquipment",
                   "QM_EQUIP",
                   R"([["DOC_ID",[["DOC_ID",[["Noztag","a"],["Doc_name","b"]]]]]])",
                   {{Noztag, {"a"}}, {Docs, {"b"}}}},
        // The first row of the outer entry's list is chosen while the inner entry's load empties that list.
        NestedCase{"ListEmptiedWhileItsFirstRowIsChosen",
                   "QM_EQUIP",
                   R"([["DOC_ID",[["Doc_name","b"],["DOC_ID",[["Noztag","a"],["Doc_name","c"]]]]]])",
                   {{Noztag, {"a"}}, {Docs, {}}}}),
    [](const auto &test) { return std::string(test.param.what); });

} // namespace
