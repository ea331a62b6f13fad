// The save writes the component's tag code into its tag register row.
#include "fixture.h"
#include "support/testproject.h"

namespace bindingtest {
namespace {

// Saves a dialog whose data list carries a tag code, then reads the tag register back through a
// project database made for each test. Comparing all the rows, not just the one addressed, also
// catches an update that reaches a wrong row. Where the save must fail, the tests look for the
// raised error.
class TagCodeTest : public BindingFixture {
protected:
    void SetUp() override
    {
        BindingFixture::SetUp();
        project = std::make_unique<testsupport::TestProject>();
        // The doubled quote is SQL for the keytag K'2. The row with an empty keytag would be hit
        // by an update that took a missing keytag for an empty one.
        project->exec("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE, TAG_CODE) VALUES "
                      "('K1', 'P-101', 'QM_EQPMP', 'old'), ('K''2', 'P-102', 'QM_EQPMP', 'old'), "
                      "('', 'P-103', 'QM_EQPMP', 'old')");
    }
    void TearDown() override
    {
        BindingFixture::TearDown();
        project.reset();
    }
    // Sorting by TAG_NO fixes the order as K1, K'2, then the empty keytag, which the expected
    // lists rely on.
    QList<QStringList> codes() { return project->rows("SELECT KEYTAG, TAG_CODE FROM tag_reg ORDER BY TAG_NO"); }

    std::unique_ptr<testsupport::TestProject> project;
};

TEST_F(TagCodeTest, TheTagCodeReachesTheRowOfTheKeytagIntact)
{
    const struct {
        const char *keytagItem; // nullptr: the data list has no keytag
        const char *keytag;
        QList<QStringList> expected;
    } cases[] = {
        {"KEYTAG", "K1", {{"K1", "P'X 'quoted'"}, {"K'2", "old"}, {"", "old"}}},
        {"#keytag|1", "K'2", {{"K1", "old"}, {"K'2", "P'X 'quoted'"}, {"", "old"}}},
        // No keytag identifies no component: the row without one is left alone.
        {nullptr, "", {{"K1", "old"}, {"K'2", "old"}, {"", "old"}}},
        {"KEYTAG", "", {{"K1", "old"}, {"K'2", "old"}, {"", "old"}}},
    };
    for (const auto &c : cases) {
        // The cases share one project, so without this the code written for K1 would still be
        // there when the second case expects 'old'.
        project->exec("UPDATE tag_reg SET TAG_CODE = 'old'");
        auto list = dataList({{"TAG_CODE", "P'X 'quoted'"}, {"Descript", "pump"}});
        if (c.keytagItem) list->add(c.keytagItem, c.keytag);
        load(list);
        ZodeUtil::SaveDialog(*dialog, nullptr);
        EXPECT_EQ(codes(), c.expected) << (c.keytagItem ? c.keytagItem : "no keytag");
        // Quoting done for the SQL must not show in the data list.
        EXPECT_EQ(valueOf(list, "TAG_CODE"), "P'X 'quoted'");
    }
}

TEST_F(TagCodeTest, NullsChangeNoRow)
{
    // First a code with a Null keytag, then a keytag with a Null code; neither may raise an error.
    for (const auto &items :
         {QVector<std::pair<QString, automation::Variant>>{{"KEYTAG", automation::Variant::null()}, {"TAG_CODE", "C1"}},
          QVector<std::pair<QString, automation::Variant>>{{"KEYTAG", "K1"},
                                                           {"TAG_CODE", automation::Variant::null()}}}) {
        auto list = dataList({});
        for (const auto &item : items) list->add(item.first, item.second);
        load(list);
        EXPECT_NO_THROW(ZodeUtil::SaveDialog(*dialog, nullptr));
        EXPECT_EQ(codes(), (QList<QStringList>{{"K1", "old"}, {"K'2", "old"}, {"", "old"}}));
    }
}

TEST_F(TagCodeTest, ARefusedUpdateIsAFailedSaveThatChangesNothing)
{
    // The trigger makes SQLite abort an UPDATE that sets TAG_CODE.
    project->exec(
        "CREATE TRIGGER refuse BEFORE UPDATE OF TAG_CODE ON tag_reg BEGIN SELECT RAISE(ABORT, 'locked'); END");
    auto list = dataList({{"KEYTAG", "K1"}, {"TAG_CODE", "C1"}, {"Descript", "loaded"}});
    load(list);
    // Differs from the loaded text, so a data list changed before the failure would be noticed.
    ctl("Descript").setText("typed");
    try {
        ZodeUtil::SaveDialog(*dialog, nullptr);
        ADD_FAILURE() << "the save reported success";
    } catch (const automation::AutomationError &e) {
        EXPECT_TRUE(e.description().contains("The tag register refused the tag code [C1]"))
            << e.description().toStdString();
    }
    EXPECT_EQ(valueOf(list, "Descript"), "loaded") << "the data list is as it was";
    EXPECT_EQ(codes(), (QList<QStringList>{{"K1", "old"}, {"K'2", "old"}, {"", "old"}}));
}

TEST_F(TagCodeTest, WithoutAProjectTheTagCodeCannotBeSaved)
{
    // With both keytag and code present, the save has something to write and must raise an error,
    // not skip it.
    ZodeUtil::state().entry.CurrentProjDb.reset();
    auto list = dataList({{"KEYTAG", "K1"}, {"TAG_CODE", "C1"}});
    load(list);
    EXPECT_THROW(ZodeUtil::SaveDialog(*dialog, nullptr), automation::AutomationError);
}

} // namespace
} // namespace bindingtest
