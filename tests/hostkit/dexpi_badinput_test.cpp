// Files an import refuses: each with a message naming the file, the line and the element, and the project
// as it was, a file that fails part-way included. Entities are never expanded and nothing is fetched.
#include "dexpi_fixture.h"

#include "hostkit/componentstore.h"
#include "hostkit/dexpi/projectrecords.h"

#include <QSqlQuery>

namespace projectdb_test {
namespace {

// Feeds a list of broken files to importDexpi and checks that each is turned down with the
// expected message and leaves the database alone. The parameterised test takes one BadFile at a
// time, snapshots the tables, runs the import as a dry run and then for real, and compares the
// snapshot at the end. The contents come from the proteus wrapper and pump, whose fixed line
// breaks decide the line numbers the messages expect.
struct BadFile {
    const char *name;
    QByteArray content;
    const char *message; // what the error says after "bad.xml:"
};

class DexpiBadInputTest : public ProjectDbTest, public ::testing::WithParamInterface<BadFile> {
protected:
    // Flattens the three tables into one list, so a single comparison covers rows added, removed
    // or altered. The ORDER BY clauses keep two snapshots of the same data equal.
    QList<QStringList> everything()
    {
        QList<QStringList> out;
        // The loop below reads columns 0 to 3 of each result, so a query added here has to select
        // four columns.
        for (const char *sql : {"SELECT KEYTAG, TAG_NO, TAG_CODE, DESCRIPTION FROM tag_reg ORDER BY KEYTAG",
                                "SELECT KEYTAG, SEQ, NAME, VALUE FROM component_field ORDER BY KEYTAG, SEQ",
                                "SELECT KEYTAG, KIND, SEQ, TARGET FROM component_link ORDER BY KEYTAG, KIND, SEQ"}) {
            QSqlQuery q(db->connection());
            EXPECT_TRUE(q.exec(sql));
            while (q.next())
                out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toString()};
        }
        return out;
    }
};

TEST_P(DexpiBadInputTest, IsRefusedWithWhereAndWhyAndChangesNothing)
{
    const BadFile &c = GetParam();
    const auto before = everything();
    // Both runs start from the same untouched project, so the same message is expected twice. The
    // real run comes last, and the comparison after the loop would show anything it left behind.
    for (const bool dryRun : {true, false}) {
        const auto result = hostkit::dexpi::importDexpi(*db, c.content, "bad.xml", dryRun);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.written);
        // No partial plan comes back either, not even from the file whose first pump could have
        // been added.
        EXPECT_TRUE(result.entries.isEmpty());
        // Only the start is compared. Cases such as "1: " and "5: " pin the line and leave the XML
        // parser's own wording open.
        EXPECT_TRUE(result.error.startsWith(QString("bad.xml:") + c.message)) << result.error.toStdString();
    }
    EXPECT_EQ(everything(), before);
    // The snapshot does not look at this table, so a refused import that created it would
    // otherwise go unnoticed.
    EXPECT_FALSE(hostkit::dexpi::hasIdTable(db->connection()));
}

QByteArray pump(const char *id, const char *tag)
{
    return QString("<Equipment ID=\"%1\" ComponentClass=\"CentrifugalPump\" TagName=\"%2\"/>\n").arg(id, tag).toUtf8();
}

const QByteArray good = proteus(pump("A", "P-900") + pump("B", "P-901"));

const BadFile badFiles[] = {
    {"NotXml", "this is no XML at all", "1: "},
    {"NotProteus", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
     "2: <svg>: not a Proteus file: the root element is <svg>, not <PlantModel>"},
    {"AnotherSchemaVersion", proteus(pump("A", "P-900"), "3.3.3"),
     "3: <PlantInformation>: schema version 3.3.3 is not read; Proteus 4.x is"},
    {"Truncated", good.left(good.size() - 40), "5: "},
    {"DuplicateIds", proteus(pump("A", "P-900") + pump("A", "P-901")),
     "5: <Equipment>: the ID \"A\" is given twice (first on line 4)"},
    {"EntityExpansionBomb",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE PlantModel [\n <!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
     " <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
     " <!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
     " <!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n]>\n"
     "<PlantModel><PlantInformation SchemaVersion=\"4.1.1\"/><Equipment ID=\"A\" ComponentClass=\"Tank\" "
     "TagName=\"&d;\"/></PlantModel>\n",
     "7: <!DOCTYPE>: a document type declaration is refused"},
    {"ExternalEntity",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE PlantModel [ <!ENTITY x SYSTEM \"file:///etc/passwd\"> ]>\n"
     "<PlantModel><PlantInformation SchemaVersion=\"4.1.1\"/><Equipment ID=\"A\" ComponentClass=\"Tank\" "
     "TagName=\"&x;\"/></PlantModel>\n",
     "2: <!DOCTYPE>: a document type declaration is refused"},
    {"TextWhereANumberGoes",
     proteus(
         "<Equipment ID=\"A\" ComponentClass=\"Tank\" TagName=\"T-900\">\n<GenericAttributes Set=\"DexpiAttributes\">\n"
         "<GenericAttribute Name=\"OperatingPressure\" Value=\"high\" Format=\"double\" Units=\"BarGauge\"/>\n"
         "</GenericAttributes></Equipment>\n"),
     "6: <GenericAttribute>: attribute OperatingPressure is a number (Format=\"double\"), but its value is \"high\""},
    {"AClassWeCannotMap",
     proteus(pump("A", "P-900")
             + "<PipingNetworkSystem ID=\"L\" ComponentClass=\"PipingNetworkSystem\">\n"
               "<PipingNetworkSegment ID=\"S\" ComponentClass=\"PipingNetworkSegment\">\n"
               "<PipingComponent ID=\"F\" ComponentClass=\"Flange\" TagName=\"FL-1\"/>\n"
               "</PipingNetworkSegment></PipingNetworkSystem>\n"),
     "7: <PipingComponent>: the class \"Flange\" of FL-1 cannot be mapped to a tag type"},
    {"FailingPartWay", proteus(pump("A", "P-900") + pump("B", "P-101A")),
     "5: <Equipment>: the tag number \"P-101A\" of tag type QM_EQPMP is already held by another component"},
    {"AnItemWithoutId", proteus("<Equipment ComponentClass=\"Tank\" TagName=\"T-1\"/>\n"),
     "4: <Equipment>: the element has no ID"},
};

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, DexpiBadInputTest, ::testing::ValuesIn(badFiles),
                         [](const ::testing::TestParamInfo<BadFile> &p) { return std::string(p.param.name); });

} // namespace
} // namespace projectdb_test
