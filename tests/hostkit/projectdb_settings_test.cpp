// What the project tells about itself: its settings, its data connection, its documents' files.
#include "projectdb_fixture.h"
#include "support/testbackend.h"

#include "data/recordset.h"
#include "hostkit/diagnostics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace projectdb_test {
namespace {

TEST_F(ProjectDbTest, SettingsAreReadFromTheProjectsSettingsFile)
{
    SKIP_ON_SERVER();
    EXPECT_EQ(db->getini("General", "NoEditOfZodePullDownList"), "0");
    EXPECT_EQ(db->getini("General", "SpecFieldsInSyncInZode"), "1");
    EXPECT_EQ(db->getini("general", "specfieldsinsyncinzode"), "1"); // as the host reads them: any case
    EXPECT_EQ(db->getini("General", "NoSuchKey"), "");
    EXPECT_EQ(db->getini("NoSection", "NoEditOfZodePullDownList"), "");
    EXPECT_EQ(db->connectType(), "SQLITE");

    // The whole file is replaced after db was opened, so a new object is opened to read the new
    // content.
    writeFile(QDir(projectDir).filePath("project.ini"),
              "[General]\nNoEditOfZodePullDownList=Yes, please\nSpecFieldsInSyncInZode=insync\n"
              "[Database]\nConnectType=ODBC\n");
    auto reopened = open();
    EXPECT_EQ(reopened->getini("General", "NoEditOfZodePullDownList"), "Yes, please"); // a comma is text
    EXPECT_EQ(reopened->getini("General", "SpecFieldsInSyncInZode"), "insync");
    // The ConnectType of the settings file must also reach the data connection, not just
    // connectType().
    EXPECT_EQ(reopened->databasepaths("PROJDATA")->connecttype(), "ODBC");
}

TEST_F(ProjectDbTest, AMalformedSettingsFileReadsAsEmptyAndIsReported)
{
    SKIP_ON_SERVER();
    // In the second text a good setting stands before the bad line, and it must read as empty too:
    // one bad line discards the whole file. The third is given its length, 12 bytes: four
    // unprintable ones and eight of text.
    for (const QByteArray &content : {QByteArray("[General\nNoEditOfZodePullDownList=1\n"),
                                      QByteArray("[General]\nNoEditOfZodePullDownList=1\nstray words\n"),
                                      QByteArray("\x01\x02\xff\xfe garbage", 12)}) {
        SCOPED_TRACE(content.toStdString());
        // Cleared in each round, so that a report found below comes from this content and not from
        // the round before.
        hostkit::diagnostics().clear();
        writeFile(QDir(projectDir).filePath("project.ini"), content);
        auto p = open();
        ASSERT_TRUE(p->isOpen());
        EXPECT_EQ(p->getini("General", "NoEditOfZodePullDownList"), "");
        // With the settings discarded the connection type is still SQLITE, and the project opens
        // all the same.
        EXPECT_EQ(p->connectType(), "SQLITE");
        EXPECT_TRUE(logged().contains("malformed")) << logged().toStdString();
    }
    // A missing file is no obstacle either: the project opens and its settings read as empty.
    QFile::remove(QDir(projectDir).filePath("project.ini"));
    auto without = open();
    EXPECT_TRUE(without->isOpen());
    EXPECT_EQ(without->getini("General", "SpecFieldsInSyncInZode"), "");
}

TEST_F(ProjectDbTest, TheProjectDataConnectionIsTheOneAnUpdatableRecordsetOpensOn)
{
    // An unknown name throws instead of giving a null result. The known one is asked for in lower
    // case here and in capitals in the settings test above.
    EXPECT_THROW(db->databasepaths("archive"), automation::AutomationError);
    auto paths = db->databasepaths("projdata");
    ASSERT_TRUE(paths);
    const QString stream = keytagOf("S-101");
    data::Recordset rs;
    // The column order matters below: index 1 is mode_desc, which is edited, and index 2 is
    // keytag, which finds the edited row again.
    rs.open(
        QStringLiteral("select oper_mode, mode_desc, keytag, stream_id from stream where stream_id = '%1'").arg(stream),
        paths->DB());
    ASSERT_EQ(rs.RecordCount(), 3);
    rs.setValueAt(0, 1, automation::Variant("Edited in the grid"));
    // Read over the checking connection, so the edit must have reached the database and not just
    // the recordset.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MODE_DESC FROM stream WHERE KEYTAG = '%1'").arg(rs.valueAt(0, 2).toText()))
                  .toString(),
              "Edited in the grid");
}

TEST_F(ProjectDbTest, ADocumentsFileIsGivenOnlyWhenItIsThere)
{
    // A variable and not a literal, because the test also checks that the call leaves the id as it
    // was.
    QString id = "D0003";
    const QString file = db->GetDocFilename(id);
    EXPECT_EQ(QFileInfo(file).absoluteFilePath(), QDir(projectDir).absoluteFilePath("docs/ds-p-101.txt"));
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(id, "D0003");

    struct Case {
        QString docId;
        const char *why;
    };
    const Case cases[] = {{"D0006", "kept in an archive that is not reachable"},
                          {"D9999", "not registered"},
                          {"d0003", "ids are matched exactly"},
                          {"", "no id"}};
    // Taken by value because the table is const: the call gets a modifiable copy, as it does with
    // id above.
    for (Case c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(db->GetDocFilename(c.docId), "");
    }
    // D0003 stays registered and only its file goes, so the same id that gave a path above must
    // now give an empty one.
    QFile::remove(file);
    EXPECT_EQ(db->GetDocFilename(id), "");

    // An absolute location is taken as it stands.
    exec(QStringLiteral("UPDATE doc_reg SET LOCATION = '%1' WHERE DOC_ID = 'D0004'")
             .arg(QDir(projectDir).absoluteFilePath("docs")));
    // LOCATION now holds the docs folder itself, so a result that is a file shows that a file name
    // was added to it.
    id = "D0004";
    EXPECT_TRUE(QFileInfo(db->GetDocFilename(id)).isFile());
}

TEST_F(ProjectDbTest, TheTagObjectIsOneObjectForTheLifeOfTheDatabase)
{
    auto first = db->TagObject();
    ASSERT_TRUE(first);
    // Equality with the first result is the check: a second object with the same content would not
    // pass.
    EXPECT_EQ(db->TagObject(), first);
    EXPECT_EQ(first->tagreg_tab().toLower(), "tag_reg");
}

} // namespace
} // namespace projectdb_test
