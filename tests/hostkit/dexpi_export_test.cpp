// The export's structure, checked by rules of our own written from the Proteus 4.1.1 schema: the plant
// information first with its required attributes, then the extent; unique IDs that are XML names; every
// reference to an ID that is in the file; nozzles in equipment, segments in systems, piping components
// in segments; attribute sets before associations before the items an item holds; numbers where the
// format says so. And the mapping table itself: every tag type of the sample has a class, and every field
// export writes as a DEXPI attribute comes back as that field.
#include "dexpi_fixture.h"

#include "hostkit/componentstore.h"
#include "hostkit/dexpi/dexpimapping.h"
#include "hostkit/transactions.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace projectdb_test {
namespace {

// Where each element may stand, and the rank of an item's children: sets, then associations, then
// contained items, then the connection.
const QHash<QString, QStringList> allowedParents = {
    {"Nozzle", {"Equipment"}},
    {"PipingNetworkSegment", {"PipingNetworkSystem"}},
    {"PipingComponent", {"PipingNetworkSegment"}},
    {"Connection", {"PipingNetworkSegment"}},
    {"GenericAttribute", {"GenericAttributes"}},
    {"Equipment", {"PlantModel", "Equipment"}},
    {"PipingNetworkSystem", {"PlantModel"}},
    {"ProcessInstrumentationFunction", {"PlantModel"}},
    {"InstrumentationLoopFunction", {"PlantModel"}},
    {"PipeConnectorSymbol", {"PlantModel", "PipingNetworkSegment"}},
    {"PlantStructureItem", {"PlantModel"}},
    {"PlantInformation", {"PlantModel"}},
    {"UnitsOfMeasure", {"PlantInformation"}},
};

int rank(const QString &child)
{
    if (child == "GenericAttributes") return 0;
    if (child == "Association") return 1;
    if (child == "Connection") return 3;
    return 2;
}

// Every rule broken, one line each; empty for a file that keeps them all.
QStringList structureProblems(const QByteArray &xml)
{
    QStringList problems;
    QXmlStreamReader x(xml);
    QStringList path;
    QList<int> lastRank;
    QSet<QString> ids;
    QStringList references;
    int childOfRoot = 0;
    int setCount = 0, declared = 0;
    static const QRegularExpression ncName("^[A-Za-z_][A-Za-z0-9_.-]*$");
    auto problem = [&](const QString &text) { problems << QString("line %1: %2").arg(x.lineNumber()).arg(text); };
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::EndElement) {
            if (x.name() == QLatin1String("GenericAttributes") && setCount != declared)
                problem(QString("the set says Number=%1 but holds %2").arg(declared).arg(setCount));
            path.removeLast();
            lastRank.removeLast();
            continue;
        }
        if (t != QXmlStreamReader::StartElement) continue;
        const QString name = x.name().toString();
        const auto a = x.attributes();
        const QString parent = path.value(path.size() - 1);
        if (path.isEmpty() && name != "PlantModel") problem("the root is " + name);
        if (path.size() == 1) {
            ++childOfRoot;
            if (childOfRoot == 1 && name != "PlantInformation") problem("PlantInformation is not first");
            if (childOfRoot == 2 && name != "Extent") problem("Extent is not second");
        }
        if (name == "PlantInformation") {
            for (const char *required :
                 {"SchemaVersion", "OriginatingSystem", "Date", "Time", "Is3D", "Units", "Discipline"})
                if (a.value(required).isEmpty()) problem(QString("PlantInformation has no %1").arg(required));
            if (a.value("SchemaVersion") != QLatin1String("4.1.1")) problem("the schema version is not 4.1.1");
            if (!QRegularExpression("^\\d{4}-\\d{2}-\\d{2}$").match(a.value("Date").toString()).hasMatch())
                problem("the date is no xsd:date");
            if (a.value("Is3D") != QLatin1String("no")) problem("Is3D is not no");
        }
        if (allowedParents.contains(name) && !allowedParents.value(name).contains(parent))
            problem(QString("%1 inside %2").arg(name, parent));
        if (!lastRank.isEmpty() && parent != "PlantModel" && parent != "GenericAttributes") {
            if (rank(name) < lastRank.last())
                problem(QString("%1 after a later kind of child in %2").arg(name, parent));
            lastRank.last() = std::max(lastRank.last(), rank(name));
        }
        if (a.hasAttribute("ID")) {
            const QString id = a.value("ID").toString();
            if (!ncName.match(id).hasMatch()) problem("the ID " + id + " is no XML name");
            if (ids.contains(id)) problem("the ID " + id + " is given twice");
            ids.insert(id);
            if (a.value("ComponentClass").isEmpty()) problem("the item " + id + " has no class");
        }
        for (const char *ref : {"FromID", "ToID", "ItemID"})
            if (a.hasAttribute(ref)) references << a.value(ref).toString();
        if (name == "GenericAttributes") {
            setCount = 0;
            declared = a.value("Number").toInt();
            if (a.value("Set").isEmpty()) problem("a set without a name");
        }
        if (name == "GenericAttribute") {
            ++setCount;
            if (a.value("Name").isEmpty()) problem("an attribute without a name");
            const QString format = a.value("Format").toString();
            if (format != "string" && format != "double") problem("the format " + format);
            bool ok = true;
            if (format == "double") (void)a.value("Value").toDouble(&ok);
            if (!ok) problem("a double that is no number: " + a.value("Value").toString());
        }
        path << name;
        lastRank << 0;
    }
    if (x.hasError()) problems << "not well-formed: " + x.errorString();
    for (const QString &r : references)
        if (!ids.contains(r)) problems << "a reference to a missing ID " + r;
    return problems;
}

using DexpiExportTest = ProjectDbTest;

TEST_F(DexpiExportTest, TheWholeSampleKeepsTheSchemasRules)
{
    const QByteArray xml = exportOf(*db);
    EXPECT_EQ(structureProblems(xml).join('\n').toStdString(), "");
    // Every component is in the file once, with its own tag type.
    const auto components = hostkit::listComponents(*db);
    EXPECT_EQ(xml.count("Name=\"^TagType\""), components.size());
    for (const char *part :
         {"<Equipment ID=\"K000001\" ComponentClass=\"PressureVessel\"", "ComponentClass=\"Nozzle\"",
          "ComponentClass=\"PipingNetworkSystem\"", "ComponentClass=\"GateValve\"", "ComponentClass=\"OperatedValve\"",
          "ComponentClass=\"SafetyValveOrFitting\"", "ComponentClass=\"ProcessInstrumentationFunction\"",
          "<InstrumentationLoopFunction ID=\"Loop-", "ComponentClass=\"FlowOutPipeOffPageConnector\"",
          "<Connection FromID=", "Name=\"OperatingPressure\" Value=\"6.5\" Format=\"double\" Units=\"BarGauge\""})
        EXPECT_TRUE(xml.contains(part)) << part;
}

TEST_F(DexpiExportTest, AChosenTagTypeGoesWithItsNozzlesOnly)
{
    const QByteArray xml = exportOf(*db, {"QM_EQPMP"});
    EXPECT_EQ(structureProblems(xml).join('\n').toStdString(), "");
    EXPECT_EQ(xml.count("<Equipment "), 2);
    EXPECT_EQ(xml.count("<Nozzle "), 4);
    EXPECT_FALSE(xml.contains("<PipingNetworkSystem"));
}

TEST_F(DexpiExportTest, TextComesBackByteForByte)
{
    const QString pump = keytagOf("P-101A");
    const QString text = QString(QChar(0xFEFF)) + "two\nlines, \"quotes\" <&> and\ta tab ";
    QSqlQuery q(db->connection());
    // The server drivers read text as UTF-8 through QString::fromUtf8, which drops a leading U+FEFF before
    // the host kit sees the value; the file side is the same on every back end.
    if (hostkit::dialectOf(db->connection()) != hostkit::SqlDialect::SQLite)
        GTEST_SKIP() << "the server drivers drop a leading U+FEFF when they read a value";
    // (SQLite would take a bound leading U+FEFF for a byte order mark.)
    ASSERT_TRUE(q.prepare("UPDATE component_field SET VALUE = char(65279) || ? WHERE KEYTAG = ? "
                          "AND NAME IN ('Edesc', 'Eflow')"));
    q.addBindValue(text.mid(1));
    q.addBindValue(pump);
    ASSERT_TRUE(q.exec());
    const QByteArray xml = exportOf(*db, {"QM_EQPMP"});
    EXPECT_EQ(structureProblems(xml).join('\n').toStdString(), "");
    EXPECT_TRUE(xml.contains("Value=\"" + text.toUtf8().left(6))) << "the export lost it";
    testsupport::TestProject empty;
    ASSERT_TRUE(hostkit::dexpi::importDexpi(empty.db(), xml, "pumps.xml", false).ok);
    for (const char *field : {"Edesc", "Eflow"}) {
        QSqlQuery r(empty.db().connection());
        ASSERT_TRUE(
            r.exec(QString("SELECT VALUE FROM component_field WHERE KEYTAG = '%1' AND NAME = '%2'").arg(pump, field)));
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.value(0).toString(), text) << field;
    }
}

TEST(DexpiMappingTest, TheTableReadsWholeAndCoversEveryTagTypeBothWays)
{
    QFile file(QString(COMPONENTDIALOGS_SOURCE_DIR) + "/hostkit/dexpi/mapping.tsv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList errors;
    const auto m = hostkit::dexpi::Mapping::parse(QString::fromUtf8(file.readAll()), &errors);
    EXPECT_EQ(errors.join('\n').toStdString(), "");
    EXPECT_EQ(m.classes().size(), hostkit::dexpi::Mapping::builtIn().classes().size());
    for (const char *tagType :
         {"QM_EQDRM",  "QM_EQUIP",      "QM_EQTNK",       "QM_EQVES",       "QM_EQDRV",      "QM_EQEXC",
          "QM_EQPMP",  "QM_EQTWR",      "QM_EQMIX",       "QM_MOTOR",       "QM_PROCESS",    "QM_PIPERUN",
          "QM_INST_",  "QM_INST_FLO",   "QM_INST_ORF",    "QM_INST_CS",     "QM_CVALVE",     "QM_PSV",
          "QM_HVALVE", "QM_PID_NOZZLE", "QM_PID_RUNTERM", "QM_PID_REDUCER", "QM_PID_TOFROM", "QM_SPEC_ITEM",
          "QM_TIEIN",  "QM_DWG_NAME"}) {
        const auto *row = m.exportRow(tagType, [](const QString &) { return QString(); });
        ASSERT_NE(row, nullptr) << tagType;
        // What export writes, import reads as a class of ours (the first row naming the class may be
        // another tag type of the same class: the file's own set says which).
        const auto *back = m.importRow(row->element, row->dexpiClass);
        ASSERT_NE(back, nullptr) << tagType;
        EXPECT_EQ(back->element, row->element);
    }
    // The ambiguous classes go where the table says.
    EXPECT_EQ(m.importRow("Equipment", "Agitator")->tagType, "QM_EQUIP");
    EXPECT_EQ(m.importRow("PipingComponent", "NeedleValve")->tagType, "QM_HVALVE");
    EXPECT_EQ(m.importRow("PipingComponent", "CustomPipingComponent")->tagType, "QM_SPEC_ITEM");
    EXPECT_EQ(m.importRow("PipingComponent", "Flange"), nullptr);
    QStringList errorsOfBad;
    hostkit::dexpi::Mapping::parse("class\tQM_X\n attr\tA\tB\nsomething\n", &errorsOfBad);
    EXPECT_EQ(errorsOfBad.size(), 3) << errorsOfBad.join('\n').toStdString();
}

} // namespace
} // namespace projectdb_test
