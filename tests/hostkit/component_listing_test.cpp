// The component listing: what it shows of each component against a read of each component on its own, and
// the index its order reads from, which a project made before that index gets when it is opened.
#include "projectdb_fixture.h"

#include "hostkit/componentstore.h"
#include "support/sqlitewritelock.h"
#include "support/testbackend.h"

#include <QSqlError>
#include <QSqlQuery>

namespace projectdb_test {
namespace {

// The reference: each component's description asked for on its own, the first writable description field
// in the dialogs' order, else the register's.
QList<hostkit::ComponentRow> listedOneByOne(QSqlDatabase db)
{
    QList<hostkit::ComponentRow> rows;
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT c.KEYTAG, c.TAG_TYPE, t.TAG_NO, t.DESCRIPTION, c.PARENT_KEYTAG FROM "
                                      "component c LEFT JOIN tag_reg t ON t.KEYTAG = c.KEYTAG ORDER BY c.SEQ")))
        << q.lastError().text().toStdString();
    while (q.next()) {
        hostkit::ComponentRow row{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                  q.value(3).toString(), q.value(4).toString()};
        QSqlQuery f(db);
        f.prepare(QStringLiteral("SELECT upper(NAME), VALUE FROM component_field WHERE KEYTAG = ? AND READ_ONLY = 0"));
        f.addBindValue(row.keytag);
        EXPECT_TRUE(f.exec()) << f.lastError().text().toStdString();
        QHash<QString, QVariant> byName;
        while (f.next()) byName.insert(f.value(0).toString(), f.value(1));
        for (const char *name : {"EDESC", "INST_DESC", "DOC_DESC", "DESCRIPT"}) {
            if (!byName.contains(QLatin1String(name))) continue;
            const QVariant value = byName.value(QLatin1String(name));
            if (!value.isNull()) row.description = value.toString();
            break;
        }
        rows << row;
    }
    return rows;
}

bool hasIndex(QSqlDatabase db, const QString &name)
{
    QSqlQuery q(db);
    const QString sql =
        testsupport::onServer()
            ? QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = '%1'")
            : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = '%1'");
    return q.exec(sql.arg(name)) && q.next();
}

void expectSameRows(const QList<hostkit::ComponentRow> &listed, const QList<hostkit::ComponentRow> &expected)
{
    ASSERT_EQ(listed.size(), expected.size());
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const auto &a = listed.at(i), &b = expected.at(i);
        EXPECT_EQ(QStringList({a.keytag, a.tagType, a.tagNo, a.description, a.parentKeytag}),
                  QStringList({b.keytag, b.tagType, b.tagNo, b.description, b.parentKeytag}))
            << "row " << i;
    }
}

// Every way a description field can stand: in another case, read-only before a writable one, two of them,
// one without a value (then the register's shows, not the next field's).
TEST_F(ProjectDbTest, ListingShowsEachComponentsOwnDescription)
{
    const QString pump = keytagOf(QStringLiteral("P-101A"));
    const QString flow = keytagOf(QStringLiteral("FT-101"));
    const QString vessel = keytagOf(QStringLiteral("V-101"));
    ASSERT_FALSE(pump.isEmpty());
    ASSERT_FALSE(flow.isEmpty());
    ASSERT_FALSE(vessel.isEmpty());
    exec(QStringLiteral("UPDATE component_field SET NAME = 'edesc' WHERE KEYTAG = '%1' AND upper(NAME) = 'EDESC'")
             .arg(pump));
    exec(QStringLiteral("UPDATE component_field SET READ_ONLY = 1 WHERE KEYTAG = '%1' AND upper(NAME) = 'INST_DESC'")
             .arg(flow));
    exec(QStringLiteral("INSERT INTO component_field (KEYTAG, SEQ, NAME, VALUE, READ_ONLY) VALUES ('%1', 900, "
                        "'Descript', 'Writable after a read-only one', 0)")
             .arg(flow));
    exec(QStringLiteral("UPDATE component_field SET VALUE = NULL WHERE KEYTAG = '%1' AND upper(NAME) = 'EDESC'")
             .arg(vessel));
    exec(QStringLiteral("INSERT INTO component_field (KEYTAG, SEQ, NAME, VALUE, READ_ONLY) VALUES ('%1', 901, "
                        "'Descript', 'Not shown: Edesc comes first', 0)")
             .arg(vessel));

    const auto fresh = open();
    QString error;
    const QList<hostkit::ComponentRow> listed = hostkit::listComponents(*fresh, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    expectSameRows(listed, listedOneByOne(other()));
    for (const auto &row : listed) {
        if (row.keytag == flow) {
            EXPECT_EQ(row.description, QStringLiteral("Writable after a read-only one"));
        }
        if (row.keytag == vessel) {
            EXPECT_NE(row.description, QStringLiteral("Not shown: Edesc comes first"));
        }
    }
}

TEST_F(ProjectDbTest, OpeningAnOlderProjectAddsTheListingOrderIndex)
{
    db.reset();
    exec(QStringLiteral("DROP INDEX component_seq"));
    ASSERT_FALSE(hasIndex(other(), QStringLiteral("component_seq")));
    const auto first = open();
    ASSERT_TRUE(first->isOpen()) << logged().toStdString();
    EXPECT_TRUE(hasIndex(other(), QStringLiteral("component_seq")));
    // Opening again finds it there and changes nothing.
    const auto second = open();
    ASSERT_TRUE(second->isOpen()) << logged().toStdString();
    expectSameRows(hostkit::listComponents(*second), listedOneByOne(other()));
}

// Another program holds the write lock: the index waits for a later open, the project opens and lists as before.
TEST_F(ProjectDbTest, AProjectThatCannotTakeTheIndexOpensAllTheSame)
{
    SKIP_ON_SERVER();
    db.reset();
    exec(QStringLiteral("DROP INDEX component_seq"));
    testsupport::SqliteWriteLock lock(dbFile);
    ASSERT_TRUE(lock.held());
    const auto opened = open();
    ASSERT_TRUE(opened->isOpen()) << logged().toStdString();
    EXPECT_TRUE(opened->failedWrites().isEmpty()) << opened->failedWrites().join(u'\n').toStdString();
    EXPECT_TRUE(logged().contains(QStringLiteral("component_seq"))) << logged().toStdString();
    expectSameRows(hostkit::listComponents(*opened), listedOneByOne(other()));
    lock.release();
    EXPECT_FALSE(hasIndex(other(), QStringLiteral("component_seq")));
    open();
    EXPECT_TRUE(hasIndex(other(), QStringLiteral("component_seq")));
}

} // namespace
} // namespace projectdb_test
