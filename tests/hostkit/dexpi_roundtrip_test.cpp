// Export, import into an empty project, export again: the files agree item by item, and every sample
// component's data list is the same in both projects.
#include "dexpi_fixture.h"

#include "driver/datalistjson.h"
#include "hostkit/componentstore.h"

namespace projectdb_test {
namespace {

using DexpiRoundTripTest = ProjectDbTest;

TEST_F(DexpiRoundTripTest, EverySampleComponentComesBackAsItWas)
{
    const QByteArray first = exportOf(*db);
    // An empty project of the same host: its tag types are defined, it holds no component.
    testsupport::TestProject empty;
    copyTagTypes(*db, empty);
    const auto imported = hostkit::dexpi::importDexpi(empty.db(), first, "sample.xml", false);
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    const auto components = hostkit::listComponents(*db);
    ASSERT_GT(components.size(), 50);
    EXPECT_EQ(imported.count(hostkit::dexpi::PlanEntry::Action::Add), components.size());

    for (const auto &c : components) {
        QString error;
        const auto before = hostkit::buildDataList(*db, c.keytag, &error);
        ASSERT_TRUE(before) << error.toStdString();
        const auto after = hostkit::buildDataList(empty.db(), c.keytag, &error);
        ASSERT_TRUE(after) << c.tagNo.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(driver::dataListToJsonText(*after).toStdString(), driver::dataListToJsonText(*before).toStdString())
            << c.tagType.toStdString() << " " << c.tagNo.toStdString();
    }
    EXPECT_EQ(hostkit::listingText(hostkit::listComponents(empty.db())).toStdString(),
              hostkit::listingText(components).toStdString());

    const QByteArray second = exportOf(empty.db());
    EXPECT_EQ(itemsOf(second).join('\n').toStdString(), itemsOf(first).join('\n').toStdString());
}

TEST_F(DexpiRoundTripTest, ImportingItsOwnExportChangesNothing)
{
    const QByteArray file = exportOf(*db);
    const auto again = hostkit::dexpi::importDexpi(*db, file, "sample.xml", false);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(again.count(hostkit::dexpi::PlanEntry::Action::Add), 0) << again.text().toStdString();
    EXPECT_EQ(again.count(hostkit::dexpi::PlanEntry::Action::Change), 0) << again.text().toStdString();
    EXPECT_EQ(itemsOf(exportOf(*db)).join('\n').toStdString(), itemsOf(file).join('\n').toStdString());
}

} // namespace
} // namespace projectdb_test
