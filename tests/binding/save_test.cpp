// Saving the test dialog into its data list, and leaving it without OK.
#include "fixture.h"

#include <QAbstractButton>
#include <functional>

namespace bindingtest {
namespace {

using ZodeUtil::state;

// Drives saving and leaving the test dialog: a test builds a data list, loads it, changes controls
// or the shared state, then saves by clicking btnOk or by calling ZodeUtil::SaveDialog, and reads
// the same list again. The save writes into the loaded list itself, so a pointer kept by the test
// shows the result. A tag change travels apart from the controls, in state().tags, and must be set
// after the load, since a load drops a pending one. Cancel and the close box save nothing and
// empty the list.
class SaveTest : public BindingFixture {
protected:
    // Fails if the control is no button. The ASSERT returns from this helper only, so the calling
    // test carries on after a failure.
    void press(const char *button)
    {
        auto *b = qobject_cast<QAbstractButton *>(ctl(button).widget());
        ASSERT_TRUE(b);
        b->click();
    }
    // Puts a tag change into the state directly, with no control involved. Both fields count: with
    // the flag set but an empty previous number, the save leaves PREV_TAG alone.
    void changeTag(const QString &previous)
    {
        state().tags.TagNoChanged = true;
        state().tags.PreviousTagNo = previous;
    }
};

TEST_F(SaveTest, OkWritesTheChangedTextBoxesAndNothingElse)
{
    // Ref_tag goes in as the number 12, so that the check below can tell an untouched value from
    // the text "12" read back out of its box.
    auto list = dataList({{"#Tag_no", "P-101"},
                          {"Descript", "Feed pump"},
                          {"Ref_tag", 12},
                          {"Maker", "Acme"},
                          {"Area", "North"},
                          {"Noztag", "N-1"},
                          {"No_control", "kept"}});
    load(list);
    ctl("Descript").setText("Booster pump");
    // Only a changed text is saved, so Maker has to stay "Acme" although its caption now differs.
    ctl("Maker").setCaption("changed label");
    ctl("Area").setText("South");
    press("btnOk");

    EXPECT_TRUE(dialog->ClosedWithOK);
    EXPECT_EQ(valueOf(list, "#Tag_no"), "P-101");
    EXPECT_EQ(valueOf(list, "Descript"), "Booster pump");
    // A text box nobody changed hands back the item as it came, a number as a number.
    EXPECT_EQ(itemNamed(list, "Ref_tag")->value(), automation::Variant(12));
    EXPECT_EQ(valueOf(list, "Maker"), "Acme");
    EXPECT_EQ(valueOf(list, "Area"), "North");
    EXPECT_EQ(valueOf(list, "Noztag"), "N-1");
    EXPECT_EQ(valueOf(list, "No_control"), "kept");
    EXPECT_FALSE(state().load.ListSelections);
}

TEST_F(SaveTest, OfTwoTextBoxesOfOneNameTheLaterWins)
{
    // The one item feeds both Remarks controls, whose name matches in spite of the case. On
    // saving, both write to it in index order, so "first" is overwritten by "second".
    auto list = dataList({{"REMARKS", "loaded"}});
    load(list);
    ctl("Remarks", 0).setText("first");
    ctl("Remarks", 1).setText("second");
    ZodeUtil::SaveDialog(*dialog, nullptr);
    EXPECT_EQ(valueOf(list, "REMARKS"), "second");
}

TEST_F(SaveTest, ANullValueStaysNullAndCostsTheLaterItemsNothing)
{
    // The Null stands first, so a save that gave up on it would show in the two items behind it.
    auto list = dataList({{"Descript", automation::Variant::null()}, {"Ref_tag", "keep me"}, {"Noz_size", "3"}});
    load(list);
    ZodeUtil::SaveDialog(*dialog, nullptr);
    EXPECT_TRUE(itemNamed(list, "Descript")->value().isNull());
    EXPECT_EQ(valueOf(list, "Ref_tag"), "keep me");
    EXPECT_EQ(valueOf(list, "Noz_size"), "3");

    // Typed over, the Null item takes the text.
    load(list);
    ctl("Descript").setText("now known");
    ZodeUtil::SaveDialog(*dialog, nullptr);
    EXPECT_EQ(valueOf(list, "Descript"), "now known");
}

TEST_F(SaveTest, OnlyTheCurrentEntryOfAListIsSaved)
{
    auto nozzle = [](const char *tag, const char *size) { return dataList({{"Noztag", tag}, {"Noz_size", size}}); };
    auto first = nozzle("N1", "2"), second = nozzle("N2", "4"), third = nozzle("N3", "6");
    auto list = dataList({{"NOZKEY|1", first}, {"NOZKEY|2", second}, {"NOZKEY|3", third}});
    load(list);
    // Row 1 counts from 0 and is therefore NOZKEY|2. The row has to be chosen before the size is
    // typed, because choosing loads the entry's values over whatever the controls hold.
    ctl("Noztag").setListIndex(1);
    ctl("Noz_size").setText("5");
    press("btnOk");

    EXPECT_EQ(valueOf(first, "Noz_size"), "2");
    EXPECT_EQ(valueOf(second, "Noz_size"), "5");
    EXPECT_EQ(valueOf(third, "Noz_size"), "6");
}

TEST_F(SaveTest, PrevTagGetsTheOldNumberAfterATagChangeOnly)
{
    auto list = dataList({{"Tag_no", "P-101A"}, {"PREV_TAG", ""}});
    load(list);
    changeTag("P-101");
    ZodeUtil::SaveDialog(*dialog, nullptr);
    EXPECT_EQ(valueOf(list, "PREV_TAG"), "P-101");
    // The save uses the change up. If the flag or the old number stayed behind, the next save
    // would write P-101 into a list that had no tag change.
    EXPECT_FALSE(state().tags.TagNoChanged);
    EXPECT_TRUE(state().tags.PreviousTagNo.isEmpty());

    // The next edit call without a change leaves the item alone.
    auto later = dataList({{"Tag_no", "P-101A"}, {"PREV_TAG", "as the host sent it"}});
    load(later);
    ZodeUtil::SaveDialog(*dialog, nullptr);
    EXPECT_EQ(valueOf(later, "PREV_TAG"), "as the host sent it");
}

TEST_F(SaveTest, PrevTagIsFilledAfterANestedEntryToo)
{
    // The nested entry comes before PREV_TAG, so the save has to come back from the entry's own
    // items to the outer list to fill it.
    auto list = dataList({{"NOZKEY|1", dataList({{"Noztag", "N1"}, {"Noz_size", "2"}})}, {"PREV_TAG", ""}});
    load(list);
    changeTag("P-101");
    ZodeUtil::SaveDialog(*dialog, nullptr);
    EXPECT_EQ(valueOf(list, "PREV_TAG"), "P-101");
}

TEST_F(SaveTest, AnEmptyPreviousNumberLeavesPrevTagAlone)
{
    auto list = dataList({{"PREV_TAG", "host value"}});
    load(list);
    changeTag("");
    ZodeUtil::SaveDialog(*dialog, nullptr);
    EXPECT_EQ(valueOf(list, "PREV_TAG"), "host value");
}

// A display left without OK after a tag change: the change must not reach a later call's save.
TEST_F(SaveTest, ATagChangeLeftWithoutOkNeverReachesALaterSave)
{
    const struct {
        const char *how;
        std::function<void()> leave;
    } ways[] = {
        {"Cancel", [this] { press("btnCancel"); }},
        {"close box", [this] { dialog->unload(); }},
        {"nothing but the next load", [] {}},
    };
    for (const auto &way : ways) {
        // A way of leaving may have unloaded the dialog, and the next round needs it loaded again.
        if (!dialog->isLoaded()) dialog->load();
        dialog->LocalInitialize();
        load(dataList({{"Tag_no", "P-1"}}));
        // P-0 is the marker: if the change outlived the way of leaving, the save below would put
        // P-0 in place of "untouched".
        changeTag("P-0");
        way.leave();

        if (!dialog->isLoaded()) dialog->load();
        auto later = dataList({{"Tag_no", "P-1"}, {"PREV_TAG", "untouched"}});
        load(later);
        ZodeUtil::SaveDialog(*dialog, nullptr);
        EXPECT_EQ(valueOf(later, "PREV_TAG"), "untouched") << way.how;
    }
}

TEST_F(SaveTest, CancelAndTheCloseBoxEmptyTheDataList)
{
    for (const bool closeBox : {false, true}) {
        if (!dialog->isLoaded()) dialog->load();
        dialog->LocalInitialize();
        // Plain items and a nested entry together, so that a count of 0 proves the whole list was
        // emptied.
        auto list = dataList({{"Tag_no", "P-1"}, {"DOC_ID|1", dataList({{"Doc_name", "D-1"}})}, {"X", 1}});
        load(list);
        if (closeBox)
            dialog->unload();
        else
            press("btnCancel");
        // The test still holds the list, so this sees the caller's own object emptied, not merely
        // the dialog letting go of it.
        EXPECT_EQ(list->count(), 0) << closeBox;
        EXPECT_FALSE(dialog->ClosedWithOK);
        EXPECT_FALSE(state().load.ListSelections);
    }
}

TEST_F(SaveTest, EmptyingWithoutALoadedDataListDoesNothing) { EXPECT_NO_THROW(ZodeUtil::EmptyDataList()); }

} // namespace
} // namespace bindingtest
