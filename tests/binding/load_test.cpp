// Loading a data list into the test dialog.
#include "fixture.h"

#include "automation/error.h"

namespace bindingtest {
namespace {

using ZodeUtil::state;

// Puts small data lists into the test dialog and checks both what the controls show and what the
// shared load state keeps. Each case builds its items with dataList, hands them to load and reads
// the controls back through ctl. The tag "x" marks a control that an item has fed, and
// ListSelections holds the nested entry chosen for a field. The save cases go on to call
// SaveDialog on the same dialog and then look at the list itself, so a load must come first.
class LoadTest : public BindingFixture {};

TEST_F(LoadTest, AnEmptyDataListLeavesTheDialogCleared)
{
    // The controls are filled beforehand because one that started empty would pass the checks
    // below even if the load cleared nothing.
    ctl("Descript").setText("old");
    ctl("Area").addItem("A1");
    ctl("Noztag").addItem("N-1");
    ctl("Doc_desc").setCaption("old description");
    ctl("Doc_id").setCaption("D-1");
    ctl("Maker").setCaption("Acme");
    // The loop below visits every control, so the second Remarks needs a stale tag too, although
    // items only ever fill the first one.
    ctl("Remarks", 1).setTag("x");

    auto list = dataList({});
    load(list);

    for (forms::Control *c : dialog->controls()) {
        EXPECT_TRUE(c->tag().isEmpty()) << c->name().toStdString();
        if (c->kindName() == "TextBox") {
            EXPECT_TRUE(c->text().isEmpty()) << c->name().toStdString();
        } else if (c->kindName() == "ListBox" || c->kindName() == "ComboBox") {
            EXPECT_EQ(c->listCount(), 0) << c->name().toStdString();
        }
    }
    for (const char *label : {"Doc_desc", "Doc_fname", "Regapp", "Doc_type", "Doc_id"})
        EXPECT_TRUE(ctl(label).caption().isEmpty()) << label;
    // Other labels keep what they show, captions and values alike.
    EXPECT_EQ(ctl("lblDescript").caption(), "Description:");
    EXPECT_EQ(ctl("Maker").caption(), "Acme");
    // A list without items still becomes the current one, and the dialog is recorded as loaded.
    EXPECT_EQ(state().load.CurrentDataList, list);
    EXPECT_EQ(state().load.LoadedDialog, dialog.get());
}

TEST_F(LoadTest, ItemsFillTheirControlsByFieldNameAndMarkWhatTheyFed)
{
    // Case and the text from the bar on do not count when a control is looked up, so DESCRIPT and
    // Descript|2 both reach Descript. The mark in #Tag_no is dropped for the lookup but keeps the
    // control from being tagged. An item that matches no control is passed over.
    load(dataList({{"DESCRIPT", "first"},
                   {"Descript|2", "second"},
                   {"#Tag_no", "P-101"},
                   {"proj_stat", "NEW"},
                   {"Ref_tag", 12},
                   {"Maker", "Acme Pumps"},
                   {"AREA", "North"},
                   {"Remarks", "one"},
                   {"No_such_control", "ignored"},
                   {"Noztag", "not a row"}}));

    EXPECT_EQ(ctl("Descript").text(), "second"); // the later item wins
    EXPECT_EQ(ctl("Descript").tag(), "x");
    EXPECT_EQ(ctl("Tag_no").text(), "P-101");
    EXPECT_TRUE(ctl("Tag_no").tag().isEmpty()); // read-only: shown but not fed
    EXPECT_EQ(ctl("Proj_stat").text(), "NEW");
    EXPECT_EQ(ctl("Ref_tag").text(), "12"); // numbers show as their text
    EXPECT_EQ(ctl("Maker").caption(), "Acme Pumps");
    EXPECT_EQ(ctl("Maker").toolTipText(), "Acme Pumps");
    EXPECT_EQ(ctl("Area").text(), "North");
    EXPECT_EQ(ctl("Area").tag(), "x");
    // Only the first control of a name is filled.
    EXPECT_EQ(ctl("Remarks", 0).text(), "one");
    EXPECT_TRUE(ctl("Remarks", 1).text().isEmpty());
    EXPECT_TRUE(ctl("Remarks", 1).tag().isEmpty());
    // A plain value never becomes a list row, but the list counts as fed.
    EXPECT_EQ(ctl("Noztag").listCount(), 0);
    EXPECT_EQ(ctl("Noztag").tag(), "x");
}

TEST_F(LoadTest, TheCaptionMarkIsAddedOnceAndClearedAgain)
{
    auto list = dataList({{"Tag_label", "**"}});
    load(list);
    EXPECT_EQ(ctl("Tag_label").caption(), "Tag No **");
    // The mark is not treated as a value, so it is not repeated in the tooltip as Maker's text is.
    EXPECT_TRUE(ctl("Tag_label").toolTipText().isEmpty());

    // Items count from 1, so this loads the only item again while the caption still ends in the
    // mark. Appending without a look at the caption would give "Tag No ** **".
    ZodeUtil::LoadItem(list->item(1), *dialog); // into the uncleared label
    EXPECT_EQ(ctl("Tag_label").caption(), "Tag No **");

    ZodeUtil::ClearDialog(*dialog);
    EXPECT_EQ(ctl("Tag_label").caption(), "Tag No");

    // The mark also has to go when the next list has no item for the label, which the empty load
    // shows.
    load(list);
    load(dataList({}));
    EXPECT_EQ(ctl("Tag_label").caption(), "Tag No");
}

TEST_F(LoadTest, ANullValueShowsEmptyAndTheLoadGoesOn)
{
    load(dataList({{"Descript", automation::Variant::null()},
                   {"Maker", automation::Variant::null()},
                   {"Remarks", "after the nulls"}}));
    EXPECT_TRUE(ctl("Descript").text().isEmpty());
    // A null counts as a value the box could show, so the control is tagged as fed, unlike one
    // whose value has no text.
    EXPECT_EQ(ctl("Descript").tag(), "x");
    EXPECT_TRUE(ctl("Maker").caption().isEmpty());
    EXPECT_EQ(ctl("Remarks", 0).text(), "after the nulls");
}

TEST_F(LoadTest, AValueAControlCannotTakeCostsThatItemAloneAndIsNeverSaved)
{
    // An object that is not a data list has no text.
    auto stray = std::make_shared<hostkit::VariableItem>("x", "y");
    // The failing item stands between good ones, so the checks cover both what was filled before
    // it and what comes after it.
    auto list = dataList({{"Descript", "before"}, {"Remarks", stray}, {"Maker", "after"}, {"Ref_tag", "after too"}});
    EXPECT_NO_THROW(load(list));
    EXPECT_EQ(ctl("Descript").text(), "before");
    EXPECT_EQ(ctl("Maker").caption(), "after");
    EXPECT_EQ(ctl("Ref_tag").text(), "after too");
    EXPECT_TRUE(ctl("Remarks", 0).tag().isEmpty()) << "what no item fed is greyed by the field state";

    // Even typed over, the item the box could not show keeps its value.
    ctl("Remarks", 0).setText("typed");
    ZodeUtil::SaveDialog(*dialog, nullptr);
    // The item must still hold the same object. Writing "typed" back would replace a value the box
    // never showed.
    EXPECT_EQ(itemNamed(list, "Remarks")->value(), automation::Variant(stray));
}

// A choice-only combo box besides the test dialog's editable one.
class EveryKindLoadTest : public BindingFixture {
protected:
    // The dialog is built from this table. Appending to a copy of the test table keeps every
    // control the other names refer to.
    forms::ControlTable table() const override
    {
        forms::ControlTable t = testTable();
        ControlDef choice = forms::controlRow(Kind::ComboBox, "Pspec", "MainTab", 0, 4000, 1560, 1900, 315);
        // With this flag the box takes only texts from its own list, so a text it does not list is
        // a value it cannot take.
        choice.flags = forms::DropDownList;
        t << choice;
        return t;
    }
};

TEST_F(EveryKindLoadTest, EachControlKindLetsTheItemsAfterAValueItCannotTakeLoad)
{
    const auto stray = automation::Variant(std::make_shared<hostkit::VariableItem>("x", "y"));
    const struct {
        const char *kind;
        Pair item; // a value the control of this name cannot take
    } cases[] = {
        {"text box", {"Descript", stray}},
        {"label", {"Maker", stray}},
        {"editable combo box", {"Area", stray}},
        {"choice-only combo box", {"Pspec", "a spec it does not list"}},
        {"list box of a nested entry", {"NOZKEY|1", dataList({{"Noztag", stray}, {"Noz_size", "2"}})}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // Kept apart from the list, so that the value found after the save can be compared with
        // the one handed in.
        const automation::Variant loaded = c.item.second;
        auto list = dataList({{"Proj_stat", "before"}});
        list->add(c.item.first, loaded);
        list->add("NOZKEY|2", dataList({{"Noztag", "N-2"}, {"Noz_size", "3"}}));
        list->add("Ref_tag", "after");
        EXPECT_NO_THROW(load(list));
        EXPECT_EQ(ctl("Proj_stat").text(), "before");
        EXPECT_EQ(ctl("Ref_tag").text(), "after");
        // Every nested entry keeps its row, so that row n is still the n-th entry.
        EXPECT_EQ(ctl("Noztag").listCount(), QString(c.item.first).startsWith("NOZKEY") ? 2 : 1);

        ctl("Ref_tag").setText("typed");
        ZodeUtil::SaveDialog(*dialog, nullptr);
        EXPECT_EQ(itemNamed(list, c.item.first)->value(), loaded) << "the value no control took is kept";
        EXPECT_EQ(valueOf(list, "Ref_tag"), "typed");
        // The same dialog serves the next case, so the selections made from this list are let go
        // before another is loaded.
        ZodeUtil::ReleaseSelections();
    }
}

// Builds one document entry. Doc_name joins identifier and description with a tab and becomes the
// list row, while the other fields go to labels that show the chosen entry.
auto document(const char *id, const char *desc)
{
    return dataList({{"Doc_name", QString(id) + "\t" + desc}, {"Doc_id", id}, {"Doc_desc", desc}, {"Regapp", "CAD"}});
}

TEST_F(LoadTest, DocumentEntriesGiveOneRowEachAndTheFirstIsShownAndRegistered)
{
    auto first = document("D-1", "General arrangement");
    load(dataList({{"Tag_no", "P-101"},
                   {"DOC_ID|1", first},
                   {"DOC_ID|2", document("D-2", "Data sheet")},
                   {"DOC_ID|3", document("D-3", "Curve")}}));

    forms::Control &docs = ctl("Doc_name");
    EXPECT_EQ(rowsOf(docs), QStringList({"D-1\tGeneral arrangement", "D-2\tData sheet", "D-3\tCurve"}));
    EXPECT_TRUE(docs.selected(0));
    EXPECT_EQ(docs.listIndex(), 0);
    EXPECT_EQ(docs.tag(), "x");
    EXPECT_EQ(ctl("Doc_id").caption(), "D-1");
    EXPECT_EQ(ctl("Doc_desc").caption(), "General arrangement");

    const host::VariablesPtr selections = state().load.ListSelections;
    // Stops the test here if nothing was registered, since the lines below go through the pointer.
    ASSERT_TRUE(selections);
    // One selection is kept for the field, not one for each of the three rows.
    ASSERT_EQ(selections->count(), 1);
    // The selection is named without the "|1" of its entry, and its value is the very list that
    // was loaded, not a copy.
    EXPECT_EQ(selections->item(1)->name(), "DOC_ID");
    EXPECT_EQ(selections->item(1)->value().toObject(), first);
}

TEST_F(LoadTest, AnEntryWithoutAListBoundFieldIsNeitherRegisteredNorShown)
{
    auto entry = dataList({{"Descript", "hidden"}, {"Maker", "hidden too"}});
    auto list = dataList({{"EXTRA|1", entry}});
    load(list);
    EXPECT_TRUE(ctl("Descript").text().isEmpty());
    EXPECT_TRUE(ctl("Maker").caption().isEmpty());
    // No selections list and an empty one both count as nothing registered.
    EXPECT_FALSE(state().load.ListSelections && state().load.ListSelections->count() > 0);
    // Even with list filling switched on, a direct call returns false, because neither Descript
    // nor Maker gives the entry a row.
    state().load.FillLists = true;
    EXPECT_FALSE(ZodeUtil::LoadNestedList(list->item(1), *dialog, false));
}

TEST_F(LoadTest, ToFromEntriesAddTheirRowAtTheTopLevelOnly)
{
    auto toEntry = dataList({{"PDIRECT", "TO"}, {"ETAG", "P-100"}});
    // Entries named NEQUIP or PDIRECT count, in exactly that case, so nequip|11 adds nothing, and
    // neither does the one inside LINE|1. The row is the direction with only its first letter
    // large, a tab and ETAG: "from" and "E-101" give "From\tE-101". Without an ETAG the row ends
    // at the tab.
    load(dataList({{"NEQUIP|7", toEntry},
                   {"PDIRECT|8", dataList({{"ETAG", "E-101"}, {"PDIRECT", "from"}})},
                   {"NEQUIP|9", dataList({{"PDIRECT", "TO"}})},
                   {"LINE|1", dataList({{"NEQUIP|10", dataList({{"PDIRECT", "TO"}, {"ETAG", "inner"}})}})},
                   {"nequip|11", dataList({{"PDIRECT", "TO"}, {"ETAG", "other case"}})}}));
    EXPECT_EQ(rowsOf(ctl("ToFromList")), QStringList({"To\tP-100", "From\tE-101", "To\t"}));
}

TEST_F(LoadTest, ToFromEntriesAddNothingWithoutAToFromList)
{
    // The rows go to the control this pointer names. With it null they are dropped, although the
    // dialog does have a ToFromList.
    state().load.ToFromList = nullptr;
    load(dataList({{"NEQUIP|7", dataList({{"PDIRECT", "TO"}, {"ETAG", "P-100"}})}}));
    EXPECT_EQ(ctl("ToFromList").listCount(), 0);
}

TEST_F(LoadTest, InnerEntriesAddRowsUntilARegisteredFieldIsMetAgain)
{
    // Nozzle entries inside a run entry: the second inner entry still adds its row and finds the field
    // registered; from then on inner entries add none.
    load(dataList({{"RUN_ID|1", dataList({{"NOZKEY|a", dataList({{"Noztag", "N1"}, {"Ltag", "L1"}})},
                                          {"NOZKEY|b", dataList({{"Noztag", "N2"}, {"Ltag", "L2"}})},
                                          {"NOZKEY|c", dataList({{"Noztag", "N3"}})}})}}));
    EXPECT_EQ(rowsOf(ctl("Noztag")), QStringList({"N1", "N2"}));
    // N2 added a row but was not shown, so the label keeps the value of the first inner entry.
    EXPECT_EQ(ctl("Ltag").caption(), "L1");
}

} // namespace
} // namespace bindingtest
