// export-dexpi and import-dexpi as a person runs them, and the same through serve: export, a dry run of a
// changed file that writes nothing, the import itself, and files that are refused.
#include "cli_fixture.h"

#include "hostkit/componentstore.h"

#include <QJsonDocument>
#include <QSqlQuery>

namespace {

using clitest::CommandLineTool;
using clitest::Outcome;

// Drives the DEXPI export and import in a separate process and checks each run by its exit status,
// its output and what the project database then holds. The first two tests pass command-line
// arguments, and the last sends JSON request lines to serve and reads the response lines. An
// exported text becomes the input of a later import, so the steps inside a test depend on their
// order. GoogleTest builds a new fixture for each test, so a description changed by one import
// does not reach the next test.
class DexpiCommand : public CommandLineTool {
protected:
    Outcome tool(const QStringList &args) const { return run(QStringLiteral("component-dialogs"), args); }
    // Reads the project from the test process, opening it anew on each call, so the result is what
    // the tool left stored and not what it printed. Without a V-101 row the result is an empty
    // string, which fails the comparisons below.
    QString vesselDescription() const
    {
        const auto db = project_.open();
        for (const auto &row : hostkit::listComponents(*db))
            if (row.tagNo == QLatin1String("V-101")) return row.description;
        return {};
    }
};

TEST_F(DexpiCommand, ExportThenADryRunOfAChangedFileThenItsImport)
{
    const QString out = project_.file(QStringLiteral("plant.xml"));
    const Outcome exported = tool({"export-dexpi", "--project", "Sample", out});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    // The 61 components here are the total for the import counts below: 0 added + 1 changed + 60
    // left = 61, with the 3 skipped counted apart.
    EXPECT_EQ(exported.out, "exported 61 components to " + out.toUtf8() + "\n");

    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray xml = file.readAll();
    file.close();
    ASSERT_TRUE(xml.contains("<PlantModel"));
    // The replacement does nothing when the text is not found, so a change in how the export
    // writes this attribute shows up below as a missing change line.
    xml.replace("Name=\"EquipmentDescriptionAssignmentClass\" Value=\"Feed Surge Vessel\"",
                "Name=\"EquipmentDescriptionAssignmentClass\" Value=\"Feed Surge Drum\"");
    const QString changed = writeFile(QStringLiteral("changed.xml"), xml);

    const Outcome dry = tool({"import-dexpi", "--project", "Sample", "--dry-run", changed});
    ASSERT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_TRUE(
        dry.out.contains("change QM_EQVES V-101 [K000001]: Edesc: \"Feed Surge Vessel\" -> \"Feed Surge Drum\"\n"))
        << dry.out.toStdString();
    EXPECT_TRUE(dry.out.endsWith("dry run, nothing written: 0 added, 1 changed, 60 left, 3 skipped\n"))
        << dry.out.toStdString();
    EXPECT_EQ(vesselDescription(), "Feed Surge Vessel");

    // The same file again without --dry-run. Getting the same counts also shows that the dry run
    // left the change still to be made.
    const Outcome real = tool({"import-dexpi", "--project", "Sample", changed});
    ASSERT_EQ(real.exitCode, 0) << real.err.toStdString();
    EXPECT_TRUE(real.out.endsWith("imported: 0 added, 1 changed, 60 left, 3 skipped\n")) << real.out.toStdString();
    EXPECT_EQ(vesselDescription(), "Feed Surge Drum");

    const Outcome pumps = tool({"export-dexpi", "--project", "Sample", "--tag-type", "QM_EQPMP", "-"});
    ASSERT_EQ(pumps.exitCode, 0) << pumps.err.toStdString();
    // The space after the element name keeps longer names that begin with Equipment out of the
    // count.
    EXPECT_EQ(pumps.out.count("<Equipment "), 2);
}

TEST_F(DexpiCommand, RefusalsSayWhereAndWhyAndWriteNothing)
{
    struct Case {
        QStringList args;
        const char *message;
    };
    // The Equipment element opened on the third line is never closed, so the parser reaches the
    // end there, hence the ":3:" in the expected message.
    const QString bad =
        writeFile(QStringLiteral("bad.xml"), "<PlantModel>\n<PlantInformation SchemaVersion=\"4.1.1\"/>\n"
                                             "<Equipment ID=\"A\" ComponentClass=\"Tank\" TagName=\"T-1\">");
    // %1 and %2 stand for the paths of the malformed and the absent file, filled in when the
    // message is compared. The text after "cannot be read: " is left open, as the check only looks
    // for the message within stderr.
    const Case cases[] = {
        {{"import-dexpi", "--project", "Sample", bad},
         "import-dexpi: %1:3: Premature end of document; nothing was imported"},
        {{"import-dexpi", "--project", "Sample", project_.file("none.xml")}, "import-dexpi: %2 cannot be read: "},
        {{"import-dexpi", "--project", "Sample"}, "import-dexpi: give the DEXPI file to import"},
        {{"export-dexpi", "--project", "Sample", "--tag-type", "QM_NONE", project_.file("x.xml")},
         "export-dexpi: no DEXPI class is mapped for the tag type \"QM_NONE\""},
        {{"export-dexpi", "--project", "Sample"}, "export-dexpi: give the file to write (- for stdout)"},
    };
    for (const Case &c : cases) {
        const Outcome r = tool(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString(c.message).replace("%1", bad).replace("%2", project_.file("none.xml"))))
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // The refused tag type must be noticed before the output file is created, so not even an empty
    // x.xml may remain.
    EXPECT_FALSE(QFile::exists(project_.file("x.xml")));
    EXPECT_EQ(vesselDescription(), "Feed Surge Vessel");
}

TEST_F(DexpiCommand, ServeExportsAndImportsTheSameWay)
{
    // Request 3 names an absent file and also gives a text, yet the expected error is about giving
    // both, so that check has to come before the file is read.
    const Outcome r = serve(QList<QJsonObject>{
        {{"id", 1}, {"request", "init"}, {"project", "Sample"}},
        {{"id", 2}, {"request", "exportDexpi"}, {"tagTypes", QJsonArray{"QM_EQVES"}}},
        {{"id", 3}, {"request", "importDexpi"}, {"file", project_.file("none.xml")}, {"xml", "<x/>"}},
        {{"id", 4}, {"request", "importDexpi"}, {"xml", "<PlantModel><Plant/></PlantModel>"}},
        {{"id", 5}, {"request", "close"}},
    });
    // A refused request is reported in its own response line and does not end the session:
    // requests 3 and 4 fail, the close is still answered and the exit status stays 0.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto responses = responsesOf(r.out);
    // The responses are picked by position below, so the count has to hold before any is indexed.
    ASSERT_EQ(responses.size(), 5);
    const QJsonObject exported = responses[1];
    ASSERT_TRUE(exported.value("ok").toBool()) << r.out.toStdString();
    EXPECT_EQ(exported.value("components").toInt(), 4);
    const QString xml = exported.value("xml").toString();
    EXPECT_TRUE(xml.contains("ComponentClass=\"PressureVessel\""));
    EXPECT_EQ(responses[2].value("error").toString(),
              "importDexpi: give either \"file\" (a path) or \"xml\" (the file's text)");
    // With no file path to name, the position starts with "xml" and then the line, where the
    // command line puts the path.
    EXPECT_EQ(responses[3].value("error").toString(),
              "importDexpi: xml:1: <Plant>: PlantInformation must come first in <PlantModel>; nothing was imported");

    // The exported text back as a dry run: everything is known and left as it is.
    QJsonObject again{{"id", 6}, {"request", "importDexpi"}, {"xml", xml}, {"dryRun", true}};
    // A new process handles this, so it knows the vessels from the stored project and not from the
    // earlier session. No close is sent; the input simply ends after the second line.
    const Outcome second = serve(QList<QJsonObject>{{{"id", 1}, {"request", "init"}, {"project", "Sample"}}, again});
    const auto answers = responsesOf(second.out);
    ASSERT_EQ(answers.size(), 2);
    EXPECT_TRUE(answers[1].value("ok").toBool()) << second.out.toStdString();
    EXPECT_FALSE(answers[1].value("written").toBool());
    // The 4 vessels exported above all come back as left.
    EXPECT_EQ(answers[1].value("left").toInt(), 4);
    EXPECT_EQ(answers[1].value("added").toInt(), 0);
    EXPECT_EQ(answers[1].value("entries").toArray().at(0).toObject().value("tagNo").toString(), "V-101");
}

} // namespace
