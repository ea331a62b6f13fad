/*
 * Gives a services test a home folder of its own with a small project in it. SetUp points
 * COMPONENTDIALOGS_HOME at the folder, fills the database over a connection used for nothing else,
 * closes that, and then opens the project through hostkit; the SQL helpers work on this second
 * connection. Dialog questions go to a scripted answerer, whose record messages() reads back. The
 * environment variable, the answerer and the translator are shared by the process, so TearDown
 * resets them for the next test.
 */
#include "services_fixture.h"
#include "support/testbackend.h"

#include "hostkit/diagnostics.h"
#include "hostkit/projectdb.h"
#include "hostkit/schema.h"
#include "hostkit/translator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace services_test {

namespace {

// Run in this order against a fresh schema. Most statements name no columns, so their values must
// follow the column order of the tables, and a changed schema means changing them too. Some tags,
// such as FT-100 of type QM_INST_FLO, have no row in pid_tagdef. The counter stands at 100, beyond
// the highest key K000009, so keys counted on from there do not collide with these.
const char *const ProjectRows[] = {
    "INSERT INTO project (PROJ_ID, NAME) VALUES ('PRJ1', 'Test Plant')",
    "INSERT INTO pid_tagdef VALUES ('QM_EQPMP', 'T', 'Qm_EqPmp', 'Pump', '{TAG_PREFIX}-{TAG_SEQ#}{TAG_SUFFIX@}')",
    "INSERT INTO pid_tagdef VALUES ('QM_MOTOR', 'T', 'Qm_Motor', 'Motor', '{TAG_PREFIX}-{TAG_SEQ#}{TAG_SUFFIX@}')",
    "INSERT INTO pid_tagdef VALUES ('QM_EQVES', 'T', 'Qm_EqVes', 'Vessel', '{TAG_PREFIX}-{TAG_SEQ#}')",
    "INSERT INTO pid_tagdef VALUES ('QM_STREAM', 'F', NULL, 'Stream', NULL)",
    "INSERT INTO tag_reg VALUES ('K000001', 'P-101A', 'QM_EQPMP', 'QM_EQPMP|P|101|A', 'Feed pump', 'PRJ1')",
    "INSERT INTO tag_reg VALUES ('K000002', 'P-101B', 'QM_EQPMP', 'QM_EQPMP|P|101|B', 'Feed pump spare', 'PRJ1')",
    "INSERT INTO tag_reg VALUES ('K000003', 'PM-101A', 'QM_MOTOR', NULL, 'Feed pump motor', 'PRJ1')",
    "INSERT INTO tag_reg VALUES ('K000004', 'V-201', 'QM_EQVES', NULL, 'Flash drum', 'PRJ1')",
    "INSERT INTO tag_reg VALUES ('K000005', 'FT-100', 'QM_INST_FLO', NULL, 'Feed flow', 'PRJ1')",
    "INSERT INTO tag_reg VALUES ('K000006', 'FV-100', 'QM_CVALVE', NULL, 'Feed flow valve', 'PRJ1')",
    "INSERT INTO tag_reg VALUES ('K000007', 'PSV-201', 'QM_PSV', NULL, 'Drum relief', 'PRJ1')",
    "INSERT INTO tag_reg VALUES ('K000008', 'HV-300', 'QM_HVALVE', NULL, 'Drain valve', 'PRJ1')",
    "INSERT INTO tag_reg VALUES ('K000009', '100', 'QM_STREAM', NULL, 'Feed', 'PRJ1')",
    "INSERT INTO id_counter VALUES ('KEYTAG', 100)",
};

} // namespace

void ServicesTest::SetUp()
{
    ASSERT_TRUE(home.isValid());
    // Read before it is overwritten; TearDown needs the old value.
    previousHome_ = qgetenv("COMPONENTDIALOGS_HOME");
    qputenv("COMPONENTDIALOGS_HOME", home.path().toLocal8Bit());
    hostkit::diagnostics().clear();
    hostkit::sharedTranslator()->loadLanguage(QString());

    dbFile = home.filePath(QStringLiteral("test.db"));
    {
        // The block ends the life of this handle and of the queries using it. Qt requires that
        // before removeDatabase, which otherwise warns that the connection is still in use.
        QSqlDatabase c;
        if (testsupport::onServer()) {
            // The project folder names an empty database of its own on the server.
            dbFile = home.filePath(QStringLiteral("project"));
            QString error;
            ASSERT_TRUE(testsupport::createServerProjectFolder(dbFile, &error)) << error.toStdString();
            QString where;
            ASSERT_TRUE(
                hostkit::openProjectConnection(dbFile, QStringLiteral("services-setup"), 2000, &c, &where, &error))
                << error.toStdString();
        } else {
            // Off the server the project is a single SQLite file, so dbFile names a file here and
            // a folder in the other branch; Init below is given either.
            c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("services-setup"));
            c.setDatabaseName(dbFile);
            ASSERT_TRUE(c.open());
        }
        QString error;
        // The tables must exist before the rows go in.
        ASSERT_TRUE(hostkit::createSchema(c, &error)) << error.toStdString();
        for (const char *sql : ProjectRows) {
            QSqlQuery q(c);
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql << ": " << q.lastError().text().toStdString();
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("services-setup"));

    db = std::make_shared<hostkit::ProjectDatabase>();
    ASSERT_TRUE(db->Init(dbFile, 0)) << hostkit::diagnostics().last().toStdString();
    answers = std::make_shared<forms::ScriptedAnswerer>();
    // The replaced answerer is kept so that TearDown can reinstate it.
    previousAnswerer_ = forms::setAnswerer(answers);
}

void ServicesTest::TearDown()
{
    forms::setAnswerer(previousAnswerer_);
    // The project is released while the home variable still names this test's folder.
    db.reset();
    hostkit::sharedTranslator()->loadLanguage(QString());
    // Null means the variable was not set at all, so it is unset again and not left behind as
    // empty text.
    if (previousHome_.isNull())
        qunsetenv("COMPONENTDIALOGS_HOME");
    else
        qputenv("COMPONENTDIALOGS_HOME", previousHome_);
}

void ServicesTest::writeHostIni(const QByteArray &content) { writeHomeFile(QStringLiteral("host.ini"), content); }

// Writes a file below the home folder, creating the folders on its path and replacing earlier
// content, and returns the full path. The file is closed on return, so its content is on disk for
// the caller.
QString ServicesTest::writeHomeFile(const QString &relative, const QByteArray &content)
{
    const QString path = home.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // EXPECT and not ASSERT, because an ASSERT returns without a value and so fits only void
    // functions.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    return path;
}

// Runs on the project's own connection, so it acts on the same session as the code under test. A
// failure ends this helper but not the test that called it.
void ServicesTest::exec(const QString &sql)
{
    QSqlQuery q(db->connection());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// Returns the first column of each row as text. A failing statement marks the test as failed and
// gives an empty list.
QStringList ServicesTest::column(const QString &sql)
{
    QStringList values;
    QSqlQuery q(db->connection());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    while (q.next()) values.append(q.value(0).toString());
    return values;
}

// Picks the message texts out of the answerer's record in the order they were shown, leaving out
// other kinds of call.
QStringList ServicesTest::messages() const
{
    QStringList texts;
    for (const auto &call : answers->calls())
        if (call.what == QStringLiteral("message")) texts.append(call.data.value(QStringLiteral("text")).toString());
    return texts;
}

} // namespace services_test
