// Choosing a row of a list box makes its entry the current one.
#include "fixture.h"

namespace bindingtest {
namespace {

using ZodeUtil::SelectListEntry;
using ZodeUtil::state;

// Covers choosing one entry of a repeated field. Entries are items named like DOC_ID|1 whose value
// is a nested data list. A click in the list box, or SelectListEntry with a row counted from 0,
// loads the items of that entry into the controls and, if the load registered the field, records
// the entry in state().load.ListSelections. The tests therefore load first, then compare the
// controls with the entry and ask selectionOf which one is current.
auto document(const char *id, const char *desc, const char *type)
{
    return dataList({{"Doc_name", id}, {"Doc_id", id}, {"Doc_desc", desc}, {"Doc_type", type}});
}

// The tag goes in twice: Noztag fills the rows of the list box, while the caption of Ltag tells
// which entry is loaded.
auto nozzle(const char *tag, const char *size)
{
    return dataList({{"Noztag", tag}, {"Ltag", tag}, {"Noz_size", size}});
}

class SelectionTest : public BindingFixture {
protected:
    // Gives null both when nothing is recorded at all and when this field has no record. The name
    // is compared with its case, so callers must use the registered spelling.
    host::ItemPtr selectionOf(const QString &field)
    {
        const host::VariablesPtr s = state().load.ListSelections;
        if (!s) return nullptr;
        for (const host::ItemPtr &i : s->items())
            if (i->name() == field) return i;
        return nullptr;
    }
};

TEST_F(SelectionTest, ClickingARowShowsThatDocumentAndMakesItCurrent)
{
    // Kept in a variable so that the last check can compare the recorded selection with this very
    // object, not just with equal values.
    auto third = document("D-3", "Curve", "PDF");
    load(dataList({{"DOC_ID|1", document("D-1", "Arrangement", "DWG")},
                   {"DOC_ID|2", document("D-2", "Data sheet", "XLS")},
                   {"DOC_ID|3", third}}));

    ctl("Doc_name").setListIndex(2); // the list's click handler selects the entry

    EXPECT_EQ(ctl("Doc_id").caption(), "D-3");
    EXPECT_EQ(ctl("Doc_desc").caption(), "Curve");
    EXPECT_EQ(ctl("Doc_desc").toolTipText(), "Curve");
    EXPECT_EQ(ctl("Doc_type").caption(), "PDF");
    EXPECT_EQ(rowsOf(ctl("Doc_name")).size(), 3); // the rows stay as they were
    ASSERT_TRUE(selectionOf("DOC_ID"));
    EXPECT_EQ(selectionOf("DOC_ID")->value().toObject(), third);
}

TEST_F(SelectionTest, AFieldNameInOtherCaseSelectsTheSameEntries)
{
    auto second = document("D-2", "Data sheet", "XLS");
    load(dataList({{"DOC_ID|1", document("D-1", "Arrangement", "DWG")}, {"DOC_ID|2", second}}));
    SelectListEntry("doc_id", "", "", 1);
    EXPECT_EQ(ctl("Doc_id").caption(), "D-2");
    // Found under "DOC_ID" although the call said "doc_id": the selection is recorded under the
    // registered spelling, and a record under the caller's spelling would be missed here.
    EXPECT_EQ(selectionOf("DOC_ID")->value().toObject(), second);
}

TEST_F(SelectionTest, ReselectingTheCurrentRowReloadsItsValuesOverTypedText)
{
    load(dataList({{"NOZKEY|1", nozzle("N1", "2")}, {"NOZKEY|2", nozzle("N2", "4")}}));
    ASSERT_EQ(ctl("Noz_size").text(), "2");
    ctl("Noz_size").setText("typed");
    // Row 0 is already current after the load. Choosing it again must still load the entry, which
    // is what brings back "2" over the typed text.
    SelectListEntry("NOZKEY", "", "", 0);
    EXPECT_EQ(ctl("Noz_size").text(), "2");

    ctl("Noztag").setListIndex(1);
    EXPECT_EQ(ctl("Noz_size").text(), "4");
    EXPECT_EQ(ctl("Ltag").caption(), "N2");
}

TEST_F(SelectionTest, ARowWithoutAnEntryLoadsNothingAndKeepsTheCurrentEntry)
{
    auto first = nozzle("N1", "2");
    load(dataList({{"NOZKEY|1", first}, {"NOZKEY|2", nozzle("N2", "4")}}));
    // With two entries the valid rows are 0 and 1, so these are no row at all, the first row past
    // the end, and one far beyond it.
    for (int16_t row : {int16_t(-1), int16_t(2), int16_t(100)}) {
        SelectListEntry("NOZKEY", "", "", row);
        EXPECT_EQ(ctl("Ltag").caption(), "N1") << row;
        EXPECT_EQ(selectionOf("NOZKEY")->value().toObject(), first) << row;
    }
}

TEST_F(SelectionTest, OrdinaryItemsOfTheFieldNameAreNeverLoaded)
{
    // DOC_ID has no "|" and number here, so it is a plain item and not an entry. Row 0 then finds
    // nothing to load, and the captions set by the load remain.
    load(dataList({{"DOC_ID", "D-9"}, {"Doc_desc", "from the plain item"}}));
    SelectListEntry("DOC_ID", "", "", 0);
    EXPECT_EQ(ctl("Doc_desc").caption(), "from the plain item");
    EXPECT_EQ(ctl("Doc_id").caption(), "D-9");
}

TEST_F(SelectionTest, AnUnregisteredFieldLoadsTheEntryWithoutMakingItCurrent)
{
    // Run entries have no list-bound field here, so the load registers none of them.
    load(dataList({{"RUN_ID|1", dataList({{"Run_name", "R1"}})}, {"RUN_ID|2", dataList({{"Run_name", "R2"}})}}));
    SelectListEntry("RUN_ID", "", "", 1);
    EXPECT_EQ(ctl("Run_name").caption(), "R2");
    EXPECT_FALSE(selectionOf("RUN_ID"));
}

TEST_F(SelectionTest, ChoosingARunRefillsTheToFromListFromThatRun)
{
    // Run 2 holds two connections under different item names, NEQUIP|2 and PDIRECT|3, and both
    // must give a row. The row is the direction, a tab and the ETAG, with "TO" and "to" both shown
    // as "To". E-101 belongs to run 1 and must not appear.
    load(dataList(
        {{"RUN_ID|1", dataList({{"Run_name", "R1"}, {"NEQUIP|1", dataList({{"PDIRECT", "FROM"}, {"ETAG", "E-101"}})}})},
         {"RUN_ID|2", dataList({{"Run_name", "R2"},
                                {"NEQUIP|2", dataList({{"PDIRECT", "TO"}, {"ETAG", "P-200"}})},
                                {"PDIRECT|3", dataList({{"PDIRECT", "to"}, {"ETAG", "T-1"}})}})}}));
    forms::Control &toFrom = ctl("ToFromList");
    // A row no run supplies, to show that the list is emptied before it is filled.
    toFrom.addItem("stale row");

    SelectListEntry("run_id", "", "", 1);
    EXPECT_EQ(rowsOf(toFrom), QStringList({"To\tP-200", "To\tT-1"}));
    EXPECT_EQ(ctl("Run_name").caption(), "R2");

    SelectListEntry("RUN_ID", "", "", -1); // no row chosen: the list is emptied all the same
    EXPECT_EQ(toFrom.listCount(), 0);
    EXPECT_EQ(ctl("Run_name").caption(), "R2");
}

TEST_F(SelectionTest, NestedFieldsOfTheChosenEntryClearEveryControlOfTheirNames)
{
    load(dataList({}));
    // Five controls share this name, so clearing only the first match would leave captions at
    // indexes 1 to 4.
    for (int i = 0; i < 5; ++i) ctl("labelx", i).setCaption("caption");
    ctl("Noztag").addItem("old");
    ctl("Area").addItem("old");
    // Text boxes are the exception: clearing empties captions and list rows, but text has to
    // survive.
    ctl("Remarks", 0).setText("kept");
    ctl("Remarks", 1).setText("kept");

    auto list = dataList({{"SUB|1", dataList({{"labelx", "v"}, {"Noztag", "v"}, {"Area", "v"}, {"Remarks", "v"}})}});
    // Items count from 1, so this is SUB|1, the only one. The list itself is never loaded; just
    // the names inside the entry decide which controls are cleared.
    ZodeUtil::ClearNestedFields(list->item(1), *dialog);

    for (int i = 0; i < 5; ++i) EXPECT_TRUE(ctl("labelx", i).caption().isEmpty()) << i;
    EXPECT_EQ(ctl("Noztag").listCount(), 0);
    EXPECT_EQ(ctl("Area").listCount(), 0);
    EXPECT_EQ(ctl("Remarks", 0).text(), "kept");
    EXPECT_EQ(ctl("Remarks", 1).text(), "kept");
}

TEST_F(SelectionTest, AChosenRunReplacesTheRowsOfItsNestedNozzles)
{
    load(dataList({{"RUN_ID|1", dataList({{"Run_name", "R1"}, {"NOZKEY|1", nozzle("N1", "2")}})},
                   {"RUN_ID|2", dataList({{"Run_name", "R2"}, {"NOZKEY|2", nozzle("N2", "4")}})}}));
    // Both this row and N1 of the first run must be gone after the choice, leaving N2 alone.
    ctl("Noztag").addItem("left over");
    SelectListEntry("RUN_ID", "", "", 1);
    EXPECT_EQ(rowsOf(ctl("Noztag")), QStringList({"N2"}));
}

} // namespace
} // namespace bindingtest
