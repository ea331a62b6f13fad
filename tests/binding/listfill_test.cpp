// The first row of a list box filled from nested entries is chosen once: a Click for it, not one per entry,
// unless a Click handler took the choice away, in which case each entry chooses row 0 again. A Click
// handler sees the rows of every entry so far, however the fill adds them.
#include "fixture.h"

namespace bindingtest {
namespace {

class ListFill : public BindingFixture {};

TEST_F(ListFill, RowZeroIsChosenOnceUnlessAHandlerTakesTheChoiceAway)
{
    const struct {
        const char *what;
        bool handlerClears;
        QList<int> rowsSeen; // by the Click handler, one count per Click
        int listIndex;
    } cases[] = {
        {"the choice stays", false, {1}, 0},
        {"a handler clears the choice", true, {1, 2, 3}, -1},
    };
    for (const auto &c : cases) {
        QList<int> rowsSeen;
        const bool clears = c.handlerClears;
        dialog->on(QStringLiteral("Noztag"), forms::Event::Click, [&rowsSeen, clears](forms::Control &list) {
            rowsSeen << list.listCount();
            if (clears) list.setListIndex(-1);
        });
        load(dataList({{"KEYTAG", "P1"},
                       {"NOZKEY|1", dataList({{"Noztag", "N1"}, {"Noz_size", "50"}})},
                       {"NOZKEY|2", dataList({{"Noztag", "N2"}, {"Noz_size", "80"}})},
                       {"NOZKEY|3", dataList({{"Noztag", "N3"}, {"Noz_size", "100"}})}}));
        EXPECT_EQ(rowsOf(ctl("Noztag")), (QStringList{"N1", "N2", "N3"})) << c.what;
        EXPECT_EQ(rowsSeen, c.rowsSeen) << c.what;
        EXPECT_EQ(ctl("Noztag").listIndex(), c.listIndex) << c.what;
        EXPECT_EQ(ctl("Noz_size").text(), "50") << c.what; // the first entry's fields are shown either way

        // The next case starts from a fresh dialog with only the fixture's own handlers.
        dialog->unload();
        dialog = std::make_unique<TestDialog>(table());
        dialog->load();
        ZodeUtil::ReleaseSelections();
    }
}

} // namespace
} // namespace bindingtest
