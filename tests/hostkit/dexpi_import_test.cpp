// Import of files written by other tools, one feature a file: what each becomes in an empty project, what
// an import of a changed file changes, and what a dry run says without writing.
#include "dexpi_fixture.h"

#include "hostkit/componentstore.h"
#include "hostkit/transactions.h"

#include <QSqlQuery>

namespace projectdb_test {
namespace {

using Action = hostkit::dexpi::PlanEntry::Action;

// Imports small hand-written files into a project without components and reads back what they
// became, then imports changed files over existing components. attr and dexpiSet build the
// attribute markup, proteus wraps it into a file, importDexpi runs it, and valueIn fetches one
// value per expectation. The feature cases are a table, one import each. The DexpiUpdateTest tests
// depend on order: a first import or an export sets the IDs that a later import has to recognise,
// or must not.
QString attr(const char *name, const char *value, const char *format = "string", const char *units = nullptr)
{
    // Without units the Units attribute is left out altogether instead of being written empty.
    // With them, attr("Length", "4.5", "double", "Metre") ends in Format="double" Units="Metre"/>.
    return QString("<GenericAttribute Name=\"%1\" Value=\"%2\" Format=\"%3\"%4/>")
        .arg(name, value, format, units ? QString(" Units=\"%1\"").arg(units) : QString());
}

// Number is taken from the list, so it stays right when a case gains or loses an attribute. Sets
// of other names are written out by hand in the cases.
QString dexpiSet(const QStringList &attrs)
{
    return "<GenericAttributes Set=\"DexpiAttributes\" Number=\"" + QString::number(attrs.size()) + "\">"
           + attrs.join("") + "</GenericAttributes>";
}

// One question to the imported project and its answer as text; numbers are compared as they are
// stored, "6.5" and not 6.50.
struct Expect {
    const char *tagNo;
    const char *what; // a data-list item, "parent" (its parent's tag number) or "run" (the run it sits on)
    const char *value;
};

// The body is only what goes inside the root element after the plant information, since the test
// wraps it with proteus. Tag numbers in the expectations are those the import gives, which the
// body need not spell out.
struct FeatureCase {
    const char *name;
    QString body;
    std::vector<Expect> expected;
    const char *skipped; // a text the list of skipped things holds, or ""
};

// Each case runs as a test of its own and imports into a fresh project, so cases cannot disturb
// each other's tag numbers or keytags. The fixture's own database only lends its tag type
// definitions.
class DexpiImportTest : public ProjectDbTest, public ::testing::WithParamInterface<FeatureCase> {
protected:
    // What the empty project holds after the import: per tag number the value asked for.
    static QString valueIn(testsupport::TestProject &p, const QString &tagNo, const QString &what)
    {
        // The answers in angle brackets stand for what was missing, so a failed comparison tells a
        // missing component from a missing item, parent or run.
        const auto rows = hostkit::listComponents(p.db());
        QHash<QString, QString> tagOf;
        // The map is filled before the search starts, because a parent or run may be listed after
        // the component that points to it.
        for (const auto &r : rows) tagOf.insert(r.keytag, r.tagNo);
        for (const auto &r : rows) {
            // The first component with the tag number answers; a second one of the same number
            // would not be noticed.
            if (r.tagNo != tagNo) continue;
            if (what == "parent") return tagOf.value(r.parentKeytag, "<none>");
            if (what == "run") {
                const auto links =
                    p.rows("SELECT TARGET FROM component_link WHERE KIND = 'RUN' AND KEYTAG = '" + r.keytag + "'");
                return links.isEmpty() ? "<none>" : tagOf.value(links.first().first(), "<unknown>");
            }
            // Whatever is neither "parent" nor "run" is looked up by name in the component's data
            // list, which also answers for names such as ^TAG_TYPE and #Etag.
            const auto list = hostkit::buildDataList(p.db(), r.keytag);
            for (const auto &item : list->items())
                if (item->name() == what) return item->value().toTextOr("<not text>");
            return "<no item>";
        }
        return "<no component>";
    }
};

TEST_P(DexpiImportTest, EachFeatureBecomesTheComponentsItDescribes)
{
    const FeatureCase &c = GetParam();
    testsupport::TestProject empty;
    // The new project gets the sample's tag type definitions, so both work with the same types.
    copyTagTypes(*db, empty);
    const auto result = hostkit::dexpi::importDexpi(empty.db(), proteus(c.body), "feature.xml", false);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // A mismatch does not stop the loop, so one run shows each wrong value of the case.
    for (const Expect &e : c.expected)
        EXPECT_EQ(valueIn(empty, e.tagNo, e.what).toStdString(), e.value) << e.tagNo << " " << e.what;
    // An empty text means that the case does not look at the skipped list, not that the list must
    // be empty.
    if (*c.skipped) {
        EXPECT_TRUE(result.text().contains(c.skipped)) << result.text().toStdString();
    }
}

// Items without a tag number get one from their parent: nozzle N1 of T-1 becomes T-1-N1, segment 2
// of 100-P-1 becomes 100-P-1/2, and segments without a number are counted, L-7/1 and L-7/2. Units:
// 650 kPa gauge is 6.5 bar, 212 °F is (212 - 32) * 5 / 9 = 100 °C, 4.5 m is 4500 mm, while 760
// Torr stays as text with its unit. The keytag K000003 expected for MLINE depends on the line
// being the third item of its file, after pump and nozzle.
const FeatureCase featureCases[] = {
    {"EquipmentWithNozzles",
     "<Equipment ID=\"Tank-1\" ComponentClass=\"Tank\" TagName=\"T-1\"><Position/>"
         + dexpiSet({attr("EquipmentDescriptionAssignmentClass", "Buffer tank"),
                     attr("ManufacturerAssignmentClass", "Someone")})
         + "<Nozzle ID=\"Nozzle-1\" ComponentClass=\"Nozzle\">"
         + dexpiSet(
             {attr("SubTagNameAssignmentClass", "N1"), attr("NominalDiameterRepresentationAssignmentClass", "DN50")})
         + "</Nozzle><Nozzle ID=\"Nozzle-2\" ComponentClass=\"Nozzle\" TagName=\"T-1-N2\"/></Equipment>",
     {{"T-1", "^TAG_TYPE", "QM_EQTNK"},
      {"T-1", "Edesc", "Buffer tank"},
      {"T-1", "Manufact", "Someone"},
      {"T-1-N1", "^TAG_TYPE", "QM_PID_NOZZLE"},
      {"T-1-N1", "parent", "T-1"},
      {"T-1-N1", "Psz", "DN50"},
      {"T-1-N2", "parent", "T-1"}},
     ""},
    {"LineWithTwoSegmentsAndAReducer",
     "<Equipment ID=\"E1\" ComponentClass=\"CentrifugalPump\" TagName=\"P-1\"><Nozzle ID=\"E1N1\" "
     "ComponentClass=\"Nozzle\" TagName=\"P-1-N1\"/></Equipment>"
     "<PipingNetworkSystem ID=\"L1\" ComponentClass=\"PipingNetworkSystem\" TagName=\"100-P-1\">"
         + dexpiSet({attr("NominalDiameterRepresentationAssignmentClass", "DN100")})
         + "<PipingNetworkSegment ID=\"S1\" ComponentClass=\"PipingNetworkSegment\">"
         + dexpiSet({attr("SegmentNumberAssignmentClass", "1")})
         + "<CenterLine NumPoints=\"2\"/><Connection FromID=\"E1N1\"/></PipingNetworkSegment>"
           "<PipingNetworkSegment ID=\"S2\" ComponentClass=\"PipingNetworkSegment\">"
         + dexpiSet({attr("SegmentNumberAssignmentClass", "2")})
         + "<PipingComponent ID=\"R1\" ComponentClass=\"ConcentricPipeReducer\" TagName=\"RD-7\"/>"
           "<PipingComponent ID=\"V1\" ComponentClass=\"GateValve\" TagName=\"HV-7\"/>"
           "<PipingComponent ID=\"F1\" ComponentClass=\"Flange\"/></PipingNetworkSegment></PipingNetworkSystem>",
     {{"100-P-1", "^TAG_TYPE", "QM_PROCESS"},
      {"100-P-1", "Psz_nom", "DN100"},
      {"100-P-1/1", "^TAG_TYPE", "QM_PIPERUN"},
      {"100-P-1/1", "parent", "100-P-1"},
      {"100-P-1/1", "MLINE", "K000003"},
      {"100-P-1/2", "parent", "100-P-1"},
      {"RD-7", "^TAG_TYPE", "QM_PID_REDUCER"},
      {"RD-7", "run", "100-P-1/2"},
      {"HV-7", "^TAG_TYPE", "QM_HVALVE"},
      {"HV-7", "Vtyp", "Gate"},
      {"HV-7", "run", "100-P-1/2"}},
     "ComponentClass=\"Flange\" ID=\"F1\">: no tag number and no class of ours"},
    {"LoopWithTwoInstrumentFunctions",
     "<ProcessInstrumentationFunction ID=\"PIF1\" ComponentClass=\"ProcessInstrumentationFunction\" TagName=\"FT-5\">"
         + dexpiSet({attr("DescriptionAssignmentClass", "Flow transmitter")})
         + "<Association Type=\"is part of\" ItemID=\"Loop1\"/></ProcessInstrumentationFunction>"
           "<ProcessInstrumentationFunction ID=\"PIF2\" ComponentClass=\"ProcessInstrumentationFunction\" "
           "TagName=\"FIC-5\"><Association Type=\"is part of\" ItemID=\"Loop1\"/></ProcessInstrumentationFunction>"
           "<InstrumentationLoopFunction ID=\"Loop1\" ComponentClass=\"InstrumentationLoopFunction\" TagName=\"F-5\">"
           "<Association Type=\"is a collection including\" ItemID=\"PIF1\"/></InstrumentationLoopFunction>",
     {{"FT-5", "^TAG_TYPE", "QM_INST_"}, {"FT-5", "Inst_desc", "Flow transmitter"}, {"FIC-5", "^TAG_TYPE", "QM_INST_"}},
     "ID=\"Loop1\">: the mapping makes no component of it"},
    {"OffPageConnector",
     "<PipeConnectorSymbol ID=\"C1\" ComponentClass=\"FlowInPipeOffPageConnector\" TagName=\"OPC-1\">"
         + dexpiSet({attr("DescriptionAssignmentClass", "From the tank farm")}) + "</PipeConnectorSymbol>",
     {{"OPC-1", "^TAG_TYPE", "QM_PID_TOFROM"}, {"OPC-1", "Flow_dir", "FROM"}, {"OPC-1", "Note", "From the tank farm"}},
     ""},
    // Files of other tools write the connectors as their own element, inside the segment they end.
    {"OffPageConnectorElementsInASegment",
     "<PipingNetworkSystem ID=\"L1\" ComponentClass=\"PipingNetworkSystem\" TagName=\"L-3\">"
     "<PipingNetworkSegment ID=\"S1\" ComponentClass=\"PipingNetworkSegment\">"
     "<PipeOffPageConnector ID=\"In1\" ComponentClass=\"FlowInPipeOffPageConnector\" TagName=\"OPC-3\">"
         + dexpiSet({attr("DescriptionAssignmentClass", "From unit 2")})
         + "<ConnectionPoints NumPoints=\"2\"><Node ID=\"In1-N\"/></ConnectionPoints></PipeOffPageConnector>"
           "<PipeOffPageConnector ID=\"Out1\" ComponentClass=\"FlowOutPipeOffPageConnector\" TagName=\"OPC-4\"/>"
           "<Connection FromID=\"In1\" FromNode=\"1\" ToID=\"Out1\" ToNode=\"1\"/></PipingNetworkSegment>"
           "</PipingNetworkSystem>",
     {{"OPC-3", "^TAG_TYPE", "QM_PID_TOFROM"},
      {"OPC-3", "Flow_dir", "FROM"},
      {"OPC-3", "Note", "From unit 2"},
      {"OPC-4", "^TAG_TYPE", "QM_PID_TOFROM"},
      {"OPC-4", "Flow_dir", "TO"}},
     ""},
    {"UnitsAreConvertedToTheProjectsOrKept",
     "<Equipment ID=\"V1\" ComponentClass=\"PressureVessel\" TagName=\"V-9\">"
         + dexpiSet({attr("OperatingPressure", "650", "double", "KilopascalGauge"),
                     attr("OperatingTemperature", "212", "double", "DegreeFahrenheit"),
                     attr("Length", "4.5", "double", "Metre"), attr("InsideDiameter", "1800", "double", "Millimetre"),
                     attr("EquipmentDescriptionAssignmentClass", "Vessel")})
         + "</Equipment><PipingNetworkSystem ID=\"L1\" ComponentClass=\"PipingNetworkSystem\" TagName=\"L-9\">"
         + dexpiSet({attr("OperatingPressure", "760", "double", "Torr")}) + "</PipingNetworkSystem>",
     {{"V-9", "Eopp", "6.5"},
      {"V-9", "Eopt", "100"},
      {"V-9", "Elng", "4500"},
      {"V-9", "Edia", "1800"},
      {"L-9", "Popp_nom", "760 Torr"}},
     ""},
    {"CustomAttributesTravelInOurOwnSet",
     "<Equipment ID=\"P1\" ComponentClass=\"CentrifugalPump\" TagName=\"P-9\">"
         + dexpiSet({attr("EquipmentDescriptionAssignmentClass", "Pump"), attr("SomebodysOwnAttribute", "x")})
         + "<GenericAttributes Set=\"ComponentDialogsAttributes\" Number=\"3\">" + attr("^TagType", "QM_EQPMP")
         + attr("Eflow", "45 m3/h") + attr("#Etag", "fixed") + "</GenericAttributes></Equipment>",
     {{"P-9", "Edesc", "Pump"}, {"P-9", "Eflow", "45 m3/h"}, {"P-9", "#Etag", "fixed"}},
     "attribute SomebodysOwnAttribute (1 times): no field of ours"},
    {"SubTagsOfTwoParentsNeverClash",
     "<Equipment ID=\"E1\" ComponentClass=\"RotaryPump\">" + dexpiSet({attr("TagNameAssignmentClass", "P-1")})
         + "<Nozzle ID=\"N1\" ComponentClass=\"Nozzle\"><GenericAttributes Set=\"Theirs\">"
         + attr("ItemTagAssignmentClass", "N01") + "</GenericAttributes></Nozzle></Equipment>"
         + "<Equipment ID=\"E2\" ComponentClass=\"PlateHeatExchanger\">"
         + dexpiSet({attr("TagNameAssignmentClass", "E-1")})
         + "<Nozzle ID=\"N2\" ComponentClass=\"Nozzle\"><GenericAttributes Set=\"Theirs\">"
         + attr("ItemTagAssignmentClass", "N01") + "</GenericAttributes></Nozzle></Equipment>"
         + "<PipingNetworkSystem ID=\"L1\" ComponentClass=\"PipingNetworkSystem\">"
         + dexpiSet({attr("LineNumberAssignmentClass", "L-7")})
         + "<PipingNetworkSegment ID=\"S1\" ComponentClass=\"PipingNetworkSegment\"/>"
           "<PipingNetworkSegment ID=\"S2\" ComponentClass=\"PipingNetworkSegment\"/></PipingNetworkSystem>",
     {{"P-1", "^TAG_TYPE", "QM_EQPMP"},
      {"P-1-N01", "parent", "P-1"},
      {"E-1-N01", "parent", "E-1"},
      {"L-7", "^TAG_TYPE", "QM_PROCESS"},
      {"L-7/1", "parent", "L-7"},
      {"L-7/2", "parent", "L-7"}},
     ""},
    {"AClassWithNoTagTypeOfOurs",
     "<Equipment ID=\"A1\" ComponentClass=\"Agitator\" TagName=\"AG-1\"/>"
     "<PipingNetworkSystem ID=\"L1\" ComponentClass=\"PipingNetworkSystem\" TagName=\"L-1\">"
     "<PipingNetworkSegment ID=\"S1\" ComponentClass=\"PipingNetworkSegment\">"
     "<PipingComponent ID=\"V1\" ComponentClass=\"NeedleValve\" TagName=\"HV-2\"/>"
     "<PipingComponent ID=\"X1\" ComponentClass=\"CustomPipingComponent\" TagName=\"SP-2\"/>"
     "</PipingNetworkSegment></PipingNetworkSystem>",
     {{"AG-1", "^TAG_TYPE", "QM_EQUIP"}, {"HV-2", "^TAG_TYPE", "QM_HVALVE"}, {"SP-2", "^TAG_TYPE", "QM_SPEC_ITEM"}},
     ""},
};

// GoogleTest needs unique names of letters, digits and underscores here, so a new case has to be
// named that way.
INSTANTIATE_TEST_SUITE_P(Files, DexpiImportTest, ::testing::ValuesIn(featureCases),
                         [](const ::testing::TestParamInfo<FeatureCase> &p) { return std::string(p.param.name); });

// Covers importing over components that are already there. An item can be known from an earlier
// import of the same IDs or because the project exported the file itself; a keytag that merely
// looks the same in another project does not count.
class DexpiUpdateTest : public ProjectDbTest {
protected:
    // The IDs Tank-1 and N1 are the same in each file it makes, and that is what lets a second
    // import find the components of the first. Only the description and the presence of nozzle N2
    // vary.
    static QByteArray tank(const char *description, bool secondNozzle)
    {
        return proteus(QString("<Equipment ID=\"Tank-1\" ComponentClass=\"Tank\" TagName=\"T-1\">")
                       + dexpiSet({attr("EquipmentDescriptionAssignmentClass", description)})
                       + "<Nozzle ID=\"N1\" ComponentClass=\"Nozzle\" TagName=\"T-1-N1\"/>"
                       + (secondNozzle ? "<Nozzle ID=\"N2\" ComponentClass=\"Nozzle\" TagName=\"T-1-N2\"/>" : "")
                       + "</Equipment>");
    }
};

TEST_F(DexpiUpdateTest, AnItemWithAKnownIdIsChangedNotAddedAndADryRunWritesNothing)
{
    testsupport::TestProject empty;
    copyTagTypes(*db, empty);
    // This import makes the IDs known to the project. The later files carry another name, b.xml,
    // so a match cannot hang on the file name.
    ASSERT_TRUE(hostkit::dexpi::importDexpi(empty.db(), tank("Buffer tank", false), "a.xml", false).ok);
    ASSERT_EQ(hostkit::listComponents(empty.db()).size(), 2);
    const auto before = empty.rows("SELECT KEYTAG, NAME, VALUE FROM component_field ORDER BY KEYTAG, SEQ");

    const auto dry = hostkit::dexpi::importDexpi(empty.db(), tank("Feed tank", true), "b.xml", true);
    ASSERT_TRUE(dry.ok) << dry.error.toStdString();
    EXPECT_FALSE(dry.written);
    // The one changed attribute shows up twice because it feeds both the register's description
    // and the field Edesc. N1 is listed although nothing happens to it, and N2 is new to the
    // project.
    EXPECT_EQ(dry.text().toStdString(), "change QM_EQTNK T-1 [Tank-1]: description: \"Buffer tank\" -> \"Feed tank\"; "
                                        "Edesc: \"Buffer tank\" -> \"Feed tank\"\n"
                                        "leave QM_PID_NOZZLE T-1-N1 [N1]\n"
                                        "add QM_PID_NOZZLE T-1-N2 [N2]\n");
    EXPECT_EQ(hostkit::listComponents(empty.db()).size(), 2);
    // The component count alone would miss a changed description, so the field values are compared
    // as well.
    EXPECT_EQ(empty.rows("SELECT KEYTAG, NAME, VALUE FROM component_field ORDER BY KEYTAG, SEQ"), before);

    const auto real = hostkit::dexpi::importDexpi(empty.db(), tank("Feed tank", true), "b.xml", false);
    ASSERT_TRUE(real.ok) << real.error.toStdString();
    // The dry run must foretell exactly what the real one does. The two texts can only be equal
    // because the project was still unchanged when the real import began.
    EXPECT_EQ(real.text(), dry.text());
    const auto rows = hostkit::listComponents(empty.db());
    // Two components from the first import and the nozzle N2. The indexes below count on the tank
    // being listed first and the newest component last.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].description, "Feed tank");
    // The added nozzle has to hang on the tank that was already there, not on a second copy of it.
    EXPECT_EQ(rows[2].parentKeytag, rows[0].keytag);
}

TEST_F(DexpiUpdateTest, AFileThisProjectExportedUpdatesItsComponentsInPlace)
{
    // The keytag is fetched first so that the check below reads the very component that existed
    // before the import.
    const QString vessel = keytagOf("V-101");
    QByteArray file = exportOf(*db, {"QM_EQVES"});
    // Only the attribute behind Edesc is altered. If the export ever wrote it differently the
    // replacement would do nothing, and the expected count of one change would catch that.
    file.replace("Name=\"EquipmentDescriptionAssignmentClass\" Value=\"Feed Surge Vessel\"",
                 "Name=\"EquipmentDescriptionAssignmentClass\" Value=\"Feed Surge Drum\"");
    const auto result = hostkit::dexpi::importDexpi(*db, file, "v.xml", false);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // An item not recognised as the project's own would turn up here as an addition.
    EXPECT_EQ(result.count(Action::Add), 0);
    EXPECT_EQ(result.count(Action::Change), 1) << result.text().toStdString();
    EXPECT_EQ(scalar("SELECT VALUE FROM component_field WHERE KEYTAG = '" + vessel + "' AND NAME = 'Edesc'").toString(),
              "Feed Surge Drum");
    // 61 is the number of components in the sample, unchanged by an update. It has to follow when
    // the sample grows or shrinks.
    EXPECT_EQ(hostkit::listComponents(*db).size(), 61);
}

// Texts that open with U+FEFF keep their one mark through an update: the field the file changes and the
// register's description it leaves.
TEST_F(DexpiUpdateTest, TextsOpeningWithAByteOrderMarkKeepItThroughAnUpdate)
{
    if (hostkit::dialectOf(db->connection()) != hostkit::SqlDialect::SQLite)
        GTEST_SKIP() << "the server drivers drop a leading U+FEFF when they read a value";
    const QString vessel = keytagOf("V-101");
    const QString bom(QChar(0xFEFF));
    // 65279 is U+FEFF in decimal. The mark is put together inside the SQL because SQLite would
    // take one at the start of a bound text for a byte order mark.
    exec("UPDATE tag_reg SET DESCRIPTION = char(65279) || 'Surge vessel' WHERE KEYTAG = '" + vessel + "'");
    QByteArray file = exportOf(*db, {"QM_EQVES"});
    // Written as a character reference, which the XML reader turns into the character itself, so
    // the mark arrives as part of the value.
    file.replace("Name=\"EquipmentDescriptionAssignmentClass\" Value=\"Feed Surge Vessel\"",
                 "Name=\"EquipmentDescriptionAssignmentClass\" Value=\"&#xFEFF;Feed Surge Drum\"");
    const auto result = hostkit::dexpi::importDexpi(*db, file, "v.xml", false);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.count(Action::Change), 1) << result.text().toStdString();
    // The comparison is exact, so a mark that was dropped and one that was doubled both fail.
    EXPECT_EQ(scalar("SELECT VALUE FROM component_field WHERE KEYTAG = '" + vessel + "' AND NAME = 'Edesc'").toString(),
              bom + "Feed Surge Drum");
    // The file carries this description as the export wrote it. A mark lost on the way out or back
    // in would make it look changed and overwrite the stored text.
    EXPECT_EQ(scalar("SELECT DESCRIPTION FROM tag_reg WHERE KEYTAG = '" + vessel + "'").toString(),
              bom + "Surge vessel");
}

TEST_F(DexpiUpdateTest, TheKeytagsOfAnotherProjectNameNoComponentHere)
{
    testsupport::TestProject other;
    copyTagTypes(*db, other);
    // Takes K000001 on purpose: the exported file uses the same keytag as the ID of a vessel, and
    // the tag type agrees too. Only the project it came from tells the two apart.
    other.exec(
        "INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE, DESCRIPTION) VALUES ('K000001', 'V-900', 'QM_EQVES', 'Theirs')");
    other.exec("INSERT INTO component (KEYTAG, TAG_TYPE, SEQ, PROJ_STAT) VALUES ('K000001', 'QM_EQVES', 1, 'NEW')");
    const auto result = hostkit::dexpi::importDexpi(other.db(), exportOf(*db, {"QM_EQVES"}), "v.xml", false);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // The exported components all come in as new. With the one already there they make the five
    // rows expected below.
    EXPECT_EQ(result.count(Action::Add), 4) << result.text().toStdString();
    // A change here would mean that the import had taken this project's V-900 for the vessel in
    // the file and overwritten it.
    EXPECT_EQ(result.count(Action::Change), 0) << result.text().toStdString();
    const auto rows = hostkit::listComponents(other.db());
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].tagNo, "V-900");
    EXPECT_EQ(rows[0].description, "Theirs");
    EXPECT_EQ(rows[1].tagNo, "V-101");
    // The keytag is already in use here, so the imported vessel must get a fresh one.
    EXPECT_NE(rows[1].keytag, "K000001");
    // The link to the parent has to follow the vessel to its new keytag; keeping the file's
    // K000001 would hang the item on V-900.
    EXPECT_EQ(rows[2].parentKeytag, rows[1].keytag);
}

} // namespace
} // namespace projectdb_test
