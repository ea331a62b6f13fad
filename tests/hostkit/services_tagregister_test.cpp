// What the tag picker offers, read with the filter in SQL and kept while the project is unchanged: the
// same tags as a filter over the whole register, no second read of an unchanged register, and every
// change, by this program or another, offered at the next pick.
#include "services_fixture.h"

#include "automation/registry.h"
#include "host/progids.h"
#include "hostkit/statements.h"
#include "hostkit/tagpicker.h"
#include "support/testbackend.h"

#include <QJsonArray>
#include <QSqlError>
#include <QSqlQuery>

using namespace services_test;

namespace {

class TagRegisterTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // Types as a register may hold them: blanks around, lower case, characters SQL's LIKE treats as special.
        for (const char *sql : {
                 "INSERT INTO tag_reg VALUES ('K000020', 'P-120', '  QM_EQPMP ', NULL, 'Blanks around', 'PRJ1')",
                 "INSERT INTO tag_reg VALUES ('K000021', 'V-121', 'qm_eqves', NULL, 'Lower case', 'PRJ1')",
                 "INSERT INTO tag_reg VALUES ('K000022', 'X-122', 'QM_EQXPMP', NULL, 'No underscore', 'PRJ1')",
                 "INSERT INTO tag_reg VALUES ('K000023', 'X-123', 'QM_%PUMP', NULL, 'A percent sign', 'PRJ1')",
                 "INSERT INTO tag_reg VALUES ('K000024', 'X-124', 'QM_E\\QPMP', NULL, 'A backslash', 'PRJ1')",
                 "INSERT INTO tag_reg VALUES ('K000025', '', 'QM_EQPMP', NULL, 'No number', 'PRJ1')",
             })
            exec(QString::fromUtf8(sql));
    }

    // The tag numbers the picker's request offers for the filter (the pick itself cancelled).
    QStringList offered(const QString &filter)
    {
        answers->clear();
        answers->queuePromptAnswer(QJsonObject{{QStringLiteral("cancel"), true}});
        QString tagNo, keyTag, f = filter;
        EXPECT_FALSE(picker->GetTag(db->ID(), QString(), tagNo, keyTag, QStringLiteral("1038"), 0, f));
        QStringList tags;
        for (const auto &call : answers->calls())
            if (call.data.value(QStringLiteral("kind")).toString() == QLatin1String("tag-picker"))
                for (const QJsonValue &t :
                     call.data.value(QStringLiteral("request")).toObject().value("tags").toArray())
                    tags << t.toString();
        return tags;
    }

    // Another program on the project: a connection of its own.
    void otherProgram(const QString &sql)
    {
        QSqlDatabase c;
        QString where, error;
        ASSERT_TRUE(
            hostkit::openProjectConnection(dbFile, QStringLiteral("tagregister-other"), 2000, &c, &where, &error))
            << error.toStdString();
        {
            QSqlQuery q(c);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
        c.close();
        c = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tagregister-other"));
    }

    host::TagServicePtr picker =
        std::dynamic_pointer_cast<host::TagService>(automation::createObject(host::progid::TagService));
};

class TagRegisterFilterTest : public TagRegisterTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(TagRegisterFilterTest, OffersWhatTheFilterMatchesInTheWholeRegister)
{
    const QString filter = QString::fromUtf8(GetParam());
    QList<hostkit::TagRow> all;
    QString error;
    ASSERT_TRUE(hostkit::readTagRegister(*db, &all, &error)) << error.toStdString();
    const hostkit::TagFilter types(filter);
    QStringList expected;
    for (const hostkit::TagRow &r : all)
        if (types.matches(r.tagType)) expected << r.tagNo;
    EXPECT_EQ(offered(filter), expected);
    // Kept, and the same when asked again.
    EXPECT_EQ(offered(filter), expected);
}

INSTANTIATE_TEST_SUITE_P(Filters, TagRegisterFilterTest,
                         ::testing::Values("QM_EQ*", "qm_eq*", " QM_INST*,QM_CVALVE*,QM_PSV* ", "", "QM_EQ", "QM_EQ_*",
                                           "QM_%*", "*PMP", "*", "QM_E\\Q*", "QM_EQ*,", "QM_ÉQ*", "Q?_EQ*"));

TEST_F(TagRegisterTest, AnUnchangedRegisterIsReadOnce)
{
    const QStringList first = offered(QStringLiteral("QM_EQ*"));
    ASSERT_FALSE(first.isEmpty());
    hostkit::StatementLog log;
    EXPECT_EQ(offered(QStringLiteral("QM_EQ*")), first);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("select KEYTAG, TAG_NO")), 0)
        << log.texts().join(u'\n').toStdString();
    // Another filter is a read of its own.
    offered(QStringLiteral("QM_PSV*"));
    EXPECT_EQ(log.countStartingWith(QStringLiteral("select KEYTAG, TAG_NO")), 1)
        << log.texts().join(u'\n').toStdString();
}

TEST_F(TagRegisterTest, EveryChangeOfTheRegisterIsOfferedAtTheNextPick)
{
    const QString filter = QStringLiteral("QM_EQ*");
    ASSERT_FALSE(offered(filter).contains(QStringLiteral("P-130")));

    otherProgram(QStringLiteral("INSERT INTO tag_reg VALUES ('K000030', 'P-130', 'QM_EQPMP', NULL, 'Added by another "
                                "program', 'PRJ1')"));
    EXPECT_TRUE(offered(filter).contains(QStringLiteral("P-130")));

    otherProgram(QStringLiteral("UPDATE tag_reg SET TAG_NO = 'P-131' WHERE KEYTAG = 'K000030'"));
    QStringList now = offered(filter);
    EXPECT_TRUE(now.contains(QStringLiteral("P-131")));
    EXPECT_FALSE(now.contains(QStringLiteral("P-130")));

    otherProgram(QStringLiteral("DELETE FROM tag_reg WHERE KEYTAG = 'K000030'"));
    EXPECT_FALSE(offered(filter).contains(QStringLiteral("P-131")));

    // This program's own change, through the project database.
    ASSERT_TRUE(db->ExecuteSQL(QStringLiteral("INSERT INTO tag_reg VALUES ('K000032', 'P-132', 'QM_EQPMP', NULL, "
                                              "'Added here', 'PRJ1')")));
    EXPECT_TRUE(offered(filter).contains(QStringLiteral("P-132")));

    // A pick of a tag added since the picker last read the register finds it.
    otherProgram(QStringLiteral("INSERT INTO tag_reg VALUES ('K000033', 'P-133', 'QM_EQPMP', NULL, 'Picked', 'PRJ1')"));
    answers->clear();
    answers->queuePromptAnswer(QJsonObject{{QStringLiteral("tagno"), QStringLiteral("P-133")}});
    QString tagNo, keyTag, f = filter;
    EXPECT_TRUE(picker->GetTag(db->ID(), QString(), tagNo, keyTag, QStringLiteral("1038"), 0, f));
    EXPECT_EQ(keyTag, QStringLiteral("K000033"));

    // A server's register emptied at one stroke.
    if (testsupport::onServer()) {
        otherProgram(QStringLiteral("TRUNCATE tag_reg"));
        EXPECT_EQ(offered(filter), QStringList());
    }
}

// A project opened afresh on the same object starts with nothing kept.
TEST_F(TagRegisterTest, AnotherProjectOnTheSameObjectIsReadAfresh)
{
    offered(QStringLiteral("QM_EQ*"));
    db->Init(dbFile, 0);
    hostkit::StatementLog log;
    offered(QStringLiteral("QM_EQ*"));
    EXPECT_EQ(log.countStartingWith(QStringLiteral("select KEYTAG, TAG_NO")), 1);
}

} // namespace
