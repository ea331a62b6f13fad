// The sample project: what it writes, that it covers every dialog's tag type, and that its records refer
// to each other consistently.
#include "projectdb_fixture.h"

#include "hostkit/componentstore.h"
#include "hostkit/sampleproject.h"
#include "hostkit/tagformat.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QSqlQuery>

namespace projectdb_test {
namespace {

// The tag types the dispatcher has dialogs for.
const QStringList DialogTagTypes = {
    "QM_EQDRM",       "QM_EQUIP",      "QM_EQTNK",     "QM_EQVES",   "QM_EQDRV",   "QM_EQEXC",      "QM_EQPMP",
    "QM_EQTWR",       "QM_EQMIX",      "QM_MOTOR",     "QM_PROCESS", "QM_PIPERUN", "QM_INST_",      "QM_INST_FLO",
    "QM_INST_ORF",    "QM_INST_CS",    "QM_CVALVE",    "QM_PSV",     "QM_HVALVE",  "QM_PID_NOZZLE", "QM_PID_RUNTERM",
    "QM_PID_REDUCER", "QM_PID_TOFROM", "QM_SPEC_ITEM", "QM_TIEIN",   "QM_DWG_NAME"};

// Reduces an item name to the bare field it shows: the text before the first '|', less one leading
// '#'. "#SIZE|in" gives "SIZE", while "^TAG_TYPE" keeps its caret because only '#' is dropped.
QString fieldNameOf(const QString &name)
{
    QString f = name.section('|', 0, 0);
    return f.startsWith('#') ? f.mid(1) : f;
}

// Returns the first result column as text, one entry per row. A statement that fails to run gives
// an empty list, the same as one that finds no rows.
QStringList column(QSqlDatabase db, const QString &sql)
{
    QStringList out;
    QSqlQuery q(db);
    if (q.exec(sql))
        while (q.next()) out << q.value(0).toString();
    return out;
}

// An unreadable or absent file gives an empty array, whereas an empty file still gives a 32-byte
// hash, so comparing two digests also notices a file that has vanished.
QByteArray digestOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

TEST_F(ProjectDbTest, TheSampleWritesAProjectTheHostFindsByName)
{
    const QDir root(home.path());
    QSettings host(root.filePath("host.ini"), QSettings::IniFormat);
    EXPECT_EQ(host.value("Language").toString(), "ENG");
    const QString network = host.value("NetworkPath").toString();
    // The next check appends "Help" directly, so the stored path has to bring its own separator.
    EXPECT_TRUE(network.endsWith('/'));
    EXPECT_TRUE(QFileInfo(network + "Help").isDir()) << network.toStdString();
    QSettings projects(root.filePath("projects.ini"), QSettings::IniFormat);
    // Compared as directories rather than as text, so two spellings of the same folder are equal.
    EXPECT_EQ(QDir(projects.value("Projects/Sample").toString()), QDir(projectDir));

    // Every registered document kept in the project has its file.
    QSqlDatabase c = other();
    QSqlQuery docs(c);
    ASSERT_TRUE(docs.exec("SELECT DOC_ID, LOCATION, DOC_FNAME FROM doc_reg WHERE LOCATION = 'docs'"));
    int files = 0;
    while (docs.next()) {
        ++files;
        QString id = docs.value(0).toString();
        EXPECT_TRUE(QFileInfo(QDir(projectDir).filePath("docs/" + docs.value(2).toString())).isFile())
            << id.toStdString();
        // The same document must also resolve through the open project by its id, not just by the
        // path put together here.
        EXPECT_FALSE(db->GetDocFilename(id).isEmpty()) << id.toStdString();
    }
    // Without a lower bound the loop above would pass on a project that registers no documents at
    // all.
    EXPECT_GE(files, 6);
}

TEST_F(ProjectDbTest, TheSampleHasAComponentOfEveryDialogsTagType)
{
    QSqlDatabase c = other();
    const QStringList types = column(c, "SELECT DISTINCT TAG_TYPE FROM component");
    // Set equality works both ways: a dialog type without a component fails, and so does a
    // component of a type that is not in the list. QM_STREAM tags, for instance, may stand in
    // tag_reg but not in component.
    EXPECT_EQ(QSet<QString>(types.begin(), types.end()), QSet<QString>(DialogTagTypes.begin(), DialogTagTypes.end()));
    // Beyond its component, each type needs a 'T' view whose dialog bears the same name as the tag
    // type.
    const QStringList viewed = column(c, "SELECT tag_type FROM PID_view WHERE view_def = 'T' AND dlg_name = tag_type");
    EXPECT_EQ(QSet<QString>(viewed.begin(), viewed.end()), QSet<QString>(DialogTagTypes.begin(), DialogTagTypes.end()));
    EXPECT_EQ(column(c, "SELECT app_code FROM app_reg WHERE regapp = 'PID'"), QStringList{"PID"});

    // Every component gives a data list framed as the host frames it, with one item per field name.
    const auto rows = hostkit::listComponents(*db);
    // A component that listComponents left out would escape the checks in the loop, so the row
    // counts are compared first.
    EXPECT_EQ(rows.size(), column(c, "SELECT KEYTAG FROM component").size());
    for (const hostkit::ComponentRow &row : rows) {
        SCOPED_TRACE(row.tagNo.toStdString() + " " + row.tagType.toStdString());
        const auto list = hostkit::buildDataList(*db, row.keytag);
        // The list is dereferenced from here on, so a missing one ends the whole test and not just
        // this row.
        ASSERT_TRUE(list);
        const auto items = list->items();
        // The framing has a fixed order: KEYTAG comes first and ^TAG_TYPE last, and both must
        // carry the values of the row the list was built for.
        EXPECT_EQ(items.first()->name(), "KEYTAG");
        EXPECT_EQ(items.first()->value().toText(), row.keytag);
        EXPECT_EQ(items.last()->name(), "^TAG_TYPE");
        EXPECT_EQ(items.last()->value().toText(), row.tagType);
        QSet<QString> names;
        for (const auto &item : items) {
            // Items that hold an object are left out of the search for duplicates; the rule is
            // about items that show a field's value.
            if (item->value().isObject()) continue;
            // Upper case makes the comparison blind to case: "#Size|in" and "SIZE" both become
            // SIZE and count as one field shown twice.
            const QString field = fieldNameOf(item->name()).toUpper();
            EXPECT_FALSE(names.contains(field)) << "two items show " << field.toStdString();
            names.insert(field);
        }
    }
}

TEST_F(ProjectDbTest, EveryTagNumberOfTheSampleFitsTheFormatOfItsTagType)
{
    QSqlQuery q(other());
    // The inner join pairs each tag with the format of its type and drops a tag whose type has no
    // definition. The count at the end of the test is what exposes such a dropped tag.
    ASSERT_TRUE(q.exec(
        "SELECT t.TAG_NO, t.TAG_TYPE, d.TAG_FORMAT FROM tag_reg t JOIN pid_tagdef d ON d.TAG_TYPE = t.TAG_TYPE"));
    int checked = 0;
    while (q.next()) {
        ++checked;
        QList<QPair<QString, QString>> parts;
        const hostkit::TagFormat format{q.value(2).toString()};
        EXPECT_TRUE(format.parse(q.value(0).toString(), &parts))
            << q.value(0).toString().toStdString() << " as " << format.text.toStdString();
        // A successful parse must also deliver parts, so a format that accepts a tag number
        // without splitting it does not pass.
        EXPECT_FALSE(parts.isEmpty());
    }
    // Equal counts mean the join lost no tag and doubled none. With 40 tags and one of an
    // undefined type, checked would be 39 and the test would fail.
    EXPECT_EQ(checked, scalar("SELECT count(*) FROM tag_reg").toInt());
}

TEST_F(ProjectDbTest, TheSamplesRecordsReferToEachOther)
{
    QSqlDatabase c = other();
    auto valueOf = [&](const QString &keytag, const QString &field) {
        QSqlQuery q(c);
        q.prepare("SELECT VALUE FROM component_field WHERE KEYTAG = ? AND NAME = ?");
        q.addBindValue(keytag);
        q.addBindValue(field);
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    };
    auto tagNoOf = [&](const QString &keytag) {
        QSqlQuery q(c);
        q.prepare("SELECT TAG_NO FROM tag_reg WHERE KEYTAG = ?");
        q.addBindValue(keytag);
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    };

    for (const char *motor : {"PM-101A", "PM-101B"}) {
        const QString k = keytagOf(motor);
        // The motor holds its driven equipment twice, as a key and as a tag number, and the two
        // must agree. Two missing fields would agree as well, so the next check pins the number
        // itself.
        EXPECT_EQ(tagNoOf(valueOf(k, "EQUIP_ID")), valueOf(k, "Etag"));
        EXPECT_EQ(valueOf(k, "Etag"), QString(motor).remove(1, 1)); // PM-101A drives P-101A
    }
    // Picker keys name tagged items.
    for (const QString &key : column(c, "SELECT VALUE FROM component_field WHERE NAME IN "
                                        "('IINPUT','IOUTPUT','PLANT_KEY','ASSOC_KEY','EQUIP_ID') AND VALUE <> ''"))
        EXPECT_NE(tagNoOf(key), "<none>") << key.toStdString();

    // Streams have operating modes, and lines point at a stream and at one of its modes.
    const QStringList streams = column(c, "SELECT KEYTAG FROM tag_reg WHERE TAG_TYPE = 'QM_STREAM'");
    // The minimum keeps the loop over the streams from passing with nothing to look at.
    EXPECT_GE(streams.size(), 3);
    // Highest number of modes found on a single stream. Each stream needs at least one, and at
    // least one stream needs three, so counts of 1, 1 and 3 pass while 2, 2 and 2 do not.
    int most = 0;
    for (const QString &s : streams) {
        const int modes = column(c, QStringLiteral("SELECT KEYTAG FROM stream WHERE STREAM_ID = '%1'").arg(s)).size();
        EXPECT_GE(modes, 1);
        most = qMax(most, modes);
    }
    EXPECT_GE(most, 3);
    for (const QString &line : column(c, "SELECT KEYTAG FROM component WHERE TAG_TYPE = 'QM_PROCESS'")) {
        const QString stream = valueOf(line, "STREAM_ID");
        // A line may be without a stream. Once it names one, the key must belong to a QM_STREAM
        // tag and the number stored beside it must be that tag's number.
        if (!stream.isEmpty()) {
            EXPECT_TRUE(streams.contains(stream));
            EXPECT_EQ(tagNoOf(stream), valueOf(line, "STREAM_NO"));
        }
        const QString mode = valueOf(line, "STRCOND_ID");
        if (!mode.isEmpty()) {
            // Comparing with a list of one entry demands exactly one row for the mode and that
            // this row belongs to the line's own stream, not to another one.
            EXPECT_EQ(column(c, QStringLiteral("SELECT STREAM_ID FROM stream WHERE KEYTAG = '%1'").arg(mode)),
                      QStringList{stream});
        }
        // Each process line must be the first end of at least one relationship of type 2.
        EXPECT_FALSE(
            column(c, QStringLiteral("SELECT ID2 FROM RelationshipInstance WHERE ID1 = '%1' AND RELATIONSHIPTYPE = 2")
                          .arg(line))
                .isEmpty());
    }
    // These three queries select the rows whose target is absent, so an empty result means that no
    // link points nowhere.
    EXPECT_TRUE(column(c, "SELECT DOC_ID FROM doc_link WHERE DOC_ID NOT IN (SELECT DOC_ID FROM doc_reg)").isEmpty());
    EXPECT_TRUE(column(c, "SELECT KEYTAG FROM doc_link WHERE KEYTAG NOT IN (SELECT KEYTAG FROM tag_reg)").isEmpty());
    EXPECT_TRUE(
        column(c, "SELECT TARGET FROM component_link WHERE TARGET NOT IN (SELECT KEYTAG FROM component)").isEmpty());
    EXPECT_FALSE(column(c, "SELECT NAME FROM AREA3D").isEmpty());
    EXPECT_FALSE(column(c, "SELECT NAME FROM SERVICE3D").isEmpty());
    // value(0) gives an empty string for an empty list, so a missing specification shows as a
    // failed comparison and not as an access out of range.
    EXPECT_EQ(column(c, "SELECT NAME FROM PIPING_SPEC ORDER BY SEQ").value(0), "CS1");

    // The keytag counter stands beyond every key handed out.
    const int last = column(c, "SELECT LAST_ID FROM id_counter WHERE NAME = 'KEYTAG'").value(0).toInt();
    // mid(1) drops the leading letter, so K000009 compares as 9. Streams' modes take their keys
    // from the same counter, hence the union. A missing counter row would read as 0 and fail for
    // any key above that.
    for (const QString &k : column(c, "SELECT KEYTAG FROM tag_reg UNION SELECT KEYTAG FROM stream"))
        EXPECT_LE(k.mid(1).toInt(), last) << k.toStdString();
}

TEST_F(ProjectDbTest, TheSampleIsNotWrittenOverAnExistingProject)
{
    // Taken before the refused call, so that the comparison afterwards shows the database file to
    // be the same byte for byte.
    const QByteArray before = digestOf(dbFile);
    QString error;
    EXPECT_FALSE(hostkit::createSampleProject(home.path(), &error));
    // The message has to name the folder that is in the way.
    EXPECT_TRUE(error.contains(projectDir)) << error.toStdString();
    EXPECT_EQ(digestOf(dbFile), before);

    // An empty project folder is taken, and other projects listed beside it stay listed.
    QTemporaryDir second;
    ASSERT_TRUE(QDir(second.path()).mkdir("Sample"));
    QFile listing(QDir(second.path()).filePath("projects.ini"));
    ASSERT_TRUE(listing.open(QIODevice::WriteOnly));
    listing.write("[Projects]\nRefinery=/data/refinery\n");
    // Closing writes the buffered text out before createSampleProject reads the file.
    listing.close();
    EXPECT_TRUE(hostkit::createSampleProject(second.path(), &error)) << error.toStdString();
    QSettings projects(listing.fileName(), QSettings::IniFormat);
    EXPECT_EQ(projects.value("Projects/Refinery").toString(), "/data/refinery");
    EXPECT_FALSE(projects.value("Projects/Sample").toString().isEmpty());

    // When the project cannot be made, nothing of it is left behind.
    QTemporaryDir third;
    // A plain file occupies the name the project folder needs, so the folder cannot be created.
    QFile blocker(QDir(third.path()).filePath("Sample"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    EXPECT_FALSE(hostkit::createSampleProject(third.path(), &error));
    EXPECT_FALSE(error.isEmpty());
    // Tidying up after the failure must not take away what was there before the call.
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
    // Neither the project listing nor the shared folder may remain, since either would suggest a
    // usable project.
    EXPECT_FALSE(QFileInfo::exists(QDir(third.path()).filePath("projects.ini")));
    EXPECT_FALSE(QFileInfo::exists(QDir(third.path()).filePath("shared")));

    // A malformed projects file beside it is left as it was, also when it was read before.
    QTemporaryDir fourth;
    const QString broken = QDir(fourth.path()).filePath("projects.ini");
    // The section header lacks its closing bracket, which is what makes the file malformed.
    const QByteArray content("[Projects\nRefinery=/data/refinery\n");
    // Each round writes the same bytes anew. In the second round the process has already read this
    // path once, so a result remembered from the first must not let the file pass as well-formed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        EXPECT_FALSE(hostkit::createSampleProject(fourth.path(), &error));
        EXPECT_TRUE(error.contains("malformed")) << error.toStdString();
        // Comparing digests also fails if the file was removed, because digestOf then returns an
        // empty array.
        EXPECT_EQ(digestOf(broken), QCryptographicHash::hash(content, QCryptographicHash::Sha256));
        EXPECT_FALSE(QFileInfo::exists(QDir(fourth.path()).filePath("Sample")));
    }
}

} // namespace
} // namespace projectdb_test
