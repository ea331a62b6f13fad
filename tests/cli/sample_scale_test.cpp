// sample-project with generated components, for measuring at plant scale: the sample and that many more
// components copied from its own, each with a keytag and a tag number of its own, listed and edited like
// any other; the option stays out of the help.
#include "cli_fixture.h"

#include <QSqlQuery>
#include <QTemporaryDir>

namespace clitest {
namespace {

using SampleAtScale = CommandLineTool;

TEST_F(SampleAtScale, AddsGeneratedComponentsThatAreListedAndEditedLikeAnyOther)
{
    QTemporaryDir plant;
    ASSERT_TRUE(plant.isValid());
    const Outcome made =
        run(QStringLiteral("component-dialogs"),
            {QStringLiteral("sample-project"), plant.path(), QStringLiteral("--components"), QStringLiteral("3000")});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();

    auto db = std::make_shared<hostkit::ProjectDatabase>();
    ASSERT_TRUE(db->Init(QDir(plant.path()).filePath(QStringLiteral("Sample/project.db")), 0));
    const int sampleCount = hostkit::countComponents(*project_.open());
    EXPECT_EQ(hostkit::countComponents(*db), sampleCount + 3000);
    QSqlQuery q(db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM (SELECT TAG_TYPE, TAG_NO FROM tag_reg GROUP BY TAG_TYPE, "
                                      "TAG_NO HAVING count(*) > 1) d")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0) << "tag numbers unique within their tag type";
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM component c LEFT JOIN tag_reg t ON t.KEYTAG = c.KEYTAG "
                                      "WHERE t.KEYTAG IS NULL")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0) << "every component has its tag register row";
    q.finish();

    // The last copy reads like the item it copies, under its own number.
    const QList<hostkit::ComponentRow> rows = hostkit::listComponents(*db);
    ASSERT_EQ(rows.size(), sampleCount + 3000);
    const hostkit::ComponentRow last = rows.last();
    const host::VariablesPtr list = hostkit::buildDataList(*db, last.keytag);
    ASSERT_TRUE(list);
    EXPECT_GT(list->count(), 4);
    EXPECT_TRUE(last.tagNo.contains(QLatin1Char('-'))) << last.tagNo.toStdString();
    // New keytags go on after the generated ones.
    const QString next = db->GetNextID(QStringLiteral("KEYTAG"));
    for (const hostkit::ComponentRow &row : rows) ASSERT_NE(row.keytag, next);

    // An edit of a generated component's description is stored as any other.
    hostkit::ComponentStore store(*db);
    QString edited;
    for (qsizetype i = rows.size() - 1; i >= sampleCount && edited.isEmpty(); --i) {
        const host::VariablesPtr opened = store.open(rows.at(i).keytag);
        ASSERT_TRUE(opened);
        for (const auto &item : opened->items())
            if (item->name().compare(QLatin1String("Edesc"), Qt::CaseInsensitive) == 0) {
                item->setValue(automation::Variant(QStringLiteral("Generated and edited")));
                const hostkit::StoreResult stored = store.store(rows.at(i).keytag, *opened);
                EXPECT_TRUE(stored.ok) << stored.error.toStdString();
                edited = rows.at(i).keytag;
                break;
            }
    }
    ASSERT_FALSE(edited.isEmpty()) << "a generated component with a description field";
    for (const hostkit::ComponentRow &row : hostkit::listComponents(*db)) {
        if (row.keytag == edited) {
            EXPECT_EQ(row.description, QStringLiteral("Generated and edited"));
        }
    }
}

TEST_F(SampleAtScale, TheOptionIsRefusedWithoutANumberAndHiddenFromTheHelp)
{
    QTemporaryDir plant;
    for (const char *bad : {"-1", "many", "900001"}) {
        SCOPED_TRACE(bad);
        const Outcome r = run(QStringLiteral("component-dialogs"),
                              {QStringLiteral("sample-project"), QDir(plant.path()).filePath(QStringLiteral("p")),
                               QStringLiteral("--components"), QString::fromUtf8(bad)});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains(QStringLiteral("--components"))) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir(plant.path()).filePath(QStringLiteral("p")))) << "nothing made";
    }
    const Outcome help =
        run(QStringLiteral("component-dialogs"), {QStringLiteral("sample-project"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_FALSE(help.out.contains("--components")) << help.out.toStdString();
}

} // namespace
} // namespace clitest
