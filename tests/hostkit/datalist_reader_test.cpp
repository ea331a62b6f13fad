// The data list the host kit builds, against a reader that asks for every nested entry on its own: the
// same items in the same order, with the same names, values and types, for every sample component and for
// components with many nozzles, runs, connections and documents.
#include "projectdb_fixture.h"

#include "hostkit/componentstore.h"
#include "hostkit/variables.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace projectdb_test {
namespace {

using automation::Variant;

// The reference: one statement per component, per nested entry and per connection's tag number.
class EntryByEntryReader {
public:
    explicit EntryByEntryReader(QSqlDatabase db) : db_(std::move(db)) {}

    // Items are added in the order the comparison expects, since the dump keeps that order and a
    // moved block would fail the tests. A keytag without a component row gives nullptr, which
    // expectSameList reports as a fatal failure.
    host::VariablesPtr build(const QString &keytag)
    {
        const QStringList own = row(QStringLiteral("SELECT TAG_TYPE, PARENT_KEYTAG, PROJ_STAT, TAG_NO_READONLY FROM "
                                                   "component WHERE KEYTAG = ?"),
                                    {keytag});
        if (own.isEmpty()) return nullptr;
        const QString tagType = own[0], parent = own[1];
        auto list = hostkit::newVariables();
        list->add(QStringLiteral("KEYTAG"), Variant(keytag));
        // A leading # in an item's name marks a read-only value, here and in the fields and
        // entries below. XPUMP is stored with TAG_NO_READONLY 1, so its list has #TAG_NO, while
        // XLINE has TAG_NO.
        list->add(own[3].toInt() != 0 ? QStringLiteral("#TAG_NO") : QStringLiteral("TAG_NO"),
                  Variant(tagReg(keytag, QStringLiteral("TAG_NO"))));
        list->add(QStringLiteral("Proj_stat"), Variant(own[2]));
        const bool isRun = tagType == QLatin1String("QM_PIPERUN");
        // A pipe run also names its parent line, by keytag and by the tag number read from the
        // register. These two items stand before the run's own fields.
        if (isRun) {
            list->add(QStringLiteral("MLINE"), Variant(parent));
            list->add(QStringLiteral("#Ltag"), Variant(tagReg(parent, QStringLiteral("TAG_NO"))));
        }
        // The previous tag is held back from its place among the fields and added near the end
        // under the fixed name PREV_TAG. XPUMP stores Prev_tag second, yet P-899 comes out after
        // all its nozzles. Without such a field the item is still added, with empty text.
        QString previous;
        for (const QStringList &f : fields(keytag)) {
            if (f[0].compare(QLatin1String("PREV_TAG"), Qt::CaseInsensitive) == 0) {
                previous = f[1];
                continue;
            }
            list->add((f[2].toInt() != 0 ? QStringLiteral("#") : QString()) + f[0], Variant(f[1]));
        }
        for (const QString &nozzle : children(keytag, QStringLiteral("QM_PID_NOZZLE")))
            list->add(QStringLiteral("NOZKEY|") + nozzle,
                      Variant(entry(QStringLiteral("NOZKEY"), nozzle,
                                    {"Noztag", "Ltag", "Run_name", "Ndirect", "Psz", "Pserv", "Pspec"})));
        // Runs owned through PARENT_KEYTAG carry their connections inside their own entry, so
        // connections() must fill e and not the outer list.
        for (const QString &run : children(keytag, QStringLiteral("QM_PIPERUN"))) {
            auto e = entry(QStringLiteral("RUN_ID"), run,
                           {"Run_name", "Psz", "Pspec", "Pclass", "Parea", "Popp", "Popt", "Pflow"});
            connections(e, run);
            list->add(QStringLiteral("RUN_ID|") + run, Variant(e));
        }
        // Runs reached through a RUN link use the same RUN_ID| prefix as owned ones but a
        // different set of names, no connections, and the tag number of the run's parent line.
        for (const QStringList &l : links(keytag, QStringLiteral("RUN"))) {
            auto e = entry(QStringLiteral("RUN_ID"), l[1], {"Run_name", "Pserv", "Psz", "Pspec"});
            // A link may point at a keytag that is no component. The row is then empty and the
            // parent is looked up as an empty keytag, so the entry keeps its place in the list.
            const QStringList runRow =
                row(QStringLiteral("SELECT PARENT_KEYTAG FROM component WHERE KEYTAG = ?"), {l[1]});
            e->add(QStringLiteral("#Ltag"),
                   Variant(tagReg(runRow.isEmpty() ? QString() : runRow[0], QStringLiteral("TAG_NO"))));
            list->add(QStringLiteral("RUN_ID|") + l[1], Variant(e));
        }
        // For a run asked for by itself the connections go straight into the top-level list, not
        // into a nested entry.
        if (isRun) connections(list, keytag);
        list->add(QStringLiteral("TAG_CODE"), Variant(tagReg(keytag, QStringLiteral("TAG_CODE"))));
        list->add(QStringLiteral("PREV_TAG"), Variant(previous));
        list->add(QStringLiteral("^TAG_TYPE"), Variant(tagType));
        return list;
    }

private:
    // Each value is taken as text, so a NULL column reads as an empty string and flags need
    // toInt() at the caller. Columns keep the order of the SELECT, which callers index by
    // position. Failures are EXPECTs because an ASSERT cannot return from a function with a
    // result.
    QList<QStringList> rows(const QString &sql, const QVariantList &values)
    {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
        EXPECT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        QList<QStringList> out;
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i) r << q.value(i).toString();
            out << r;
        }
        return out;
    }
    QStringList row(const QString &sql, const QVariantList &values)
    {
        const QList<QStringList> all = rows(sql, values);
        return all.isEmpty() ? QStringList() : all.first();
    }
    // The column name is put into the SQL text because a placeholder can stand for a value but not
    // for a column. A keytag missing from the register gives an empty string.
    QString tagReg(const QString &keytag, const QString &column)
    {
        const QStringList r = row(QStringLiteral("SELECT %1 FROM tag_reg WHERE KEYTAG = ?").arg(column), {keytag});
        return r.isEmpty() ? QString() : r[0];
    }
    QList<QStringList> fields(const QString &keytag)
    {
        return rows(QStringLiteral("SELECT NAME, VALUE, READ_ONLY FROM component_field WHERE KEYTAG = ? ORDER BY SEQ"),
                    {keytag});
    }
    QStringList children(const QString &parent, const QString &tagType)
    {
        QStringList out;
        for (const QStringList &r :
             rows(QStringLiteral("SELECT KEYTAG FROM component WHERE PARENT_KEYTAG = ? AND TAG_TYPE = ? ORDER BY SEQ"),
                  {parent, tagType}))
            out << r[0];
        return out;
    }
    // Each row is SEQ, TARGET, DIRECTION, read by callers as l[0], l[1] and l[2].
    QList<QStringList> links(const QString &keytag, const QString &kind)
    {
        return rows(QStringLiteral("SELECT SEQ, TARGET, DIRECTION FROM component_link WHERE KEYTAG = ? AND KIND = ? "
                                   "ORDER BY SEQ"),
                    {keytag, kind});
    }
    // The entry follows the order of names, not the stored SEQ, and leaves out stored fields that
    // were not asked for. A found field keeps its stored spelling; a missing one appears under the
    // requested name with empty text. XNOZ0 has no Noztag and a read-only PSZ, so it gives an
    // empty Noztag and later #PSZ, though Psz was requested.
    host::VariablesPtr entry(const QString &keyName, const QString &keytag, const QStringList &names)
    {
        auto e = hostkit::newVariables();
        e->add(keyName, Variant(keytag));
        const QList<QStringList> stored = fields(keytag);
        for (const QString &n : names) {
            const QStringList *f = nullptr;
            for (const QStringList &s : stored)
                if (s[0].compare(n, Qt::CaseInsensitive) == 0) {
                    // The first match in SEQ order wins. The pointer stays valid because stored is
                    // not changed before the function ends.
                    f = &s;
                    break;
                }
            e->add((f && (*f)[2].toInt() != 0 ? QStringLiteral("#") : QString()) + (f ? (*f)[0] : n),
                   Variant(f ? (*f)[1] : QString()));
        }
        return e;
    }
    // Items are keyed by the link's sequence number, not its target, so two links to the same
    // equipment keep separate names. A target the register lacks gives an empty #ETAG.
    void connections(const host::VariablesPtr &list, const QString &run)
    {
        for (const QStringList &l : links(run, QStringLiteral("NEQUIP"))) {
            auto e = hostkit::newVariables();
            e->add(QStringLiteral("NEQUIP"), Variant(l[1]));
            e->add(QStringLiteral("PDIRECT"), Variant(l[2]));
            e->add(QStringLiteral("#ETAG"), Variant(tagReg(l[1], QStringLiteral("TAG_NO"))));
            list->add(QStringLiteral("NEQUIP|") + l[0], Variant(e));
        }
    }

    QSqlDatabase db_;
};

// Every item on a line of its own: name, type, value; a nested entry's items indented below it.
QString dump(const host::Variables &list, const QString &indent = QString())
{
    QString out;
    for (const auto &item : list.items()) {
        const Variant v = item->value();
        // The type number is part of the line, so a value with the same text but another type
        // still counts as a difference.
        out += indent + item->name() + QStringLiteral(" [%1]").arg(int(v.type()));
        if (v.isObject()) {
            const auto nested = v.as<host::Variables>();
            out += QLatin1Char('\n') + (nested ? dump(*nested, indent + QStringLiteral("  ")) : QString());
        } else {
            out += QStringLiteral(" = ") + v.toText() + QLatin1Char('\n');
        }
    }
    return out;
}

class DataListReaderTest : public ProjectDbTest {
protected:
    void expectSameList(const QString &keytag)
    {
        EntryByEntryReader reference(other());
        const host::VariablesPtr expected = reference.build(keytag);
        // A fatal failure leaves just this helper, so a caller's loop goes on to the next keytag.
        ASSERT_TRUE(expected) << keytag.toStdString();
        QString error;
        const host::VariablesPtr built = hostkit::buildDataList(*db, keytag, &error);
        ASSERT_TRUE(built) << error.toStdString();
        EXPECT_EQ(dump(*built).toStdString(), dump(*expected).toStdString()) << keytag.toStdString();
    }

    // Rows written in one transaction on a connection of the test's own.
    void insert(const QString &sql, const QList<QVariantList> &rows)
    {
        // The rows must be committed before the list is built, because the code under test reads
        // through db, not through this connection.
        QSqlDatabase c = other();
        ASSERT_TRUE(c.transaction()) << c.lastError().text().toStdString();
        QSqlQuery q(c);
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariantList &r : rows) {
            for (int i = 0; i < r.size(); ++i) q.bindValue(i, r[i]);
            ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
        ASSERT_TRUE(c.commit()) << c.lastError().text().toStdString();
    }
};

TEST_F(DataListReaderTest, EverySampleComponentGivesTheListOfTheEntryByEntryReader)
{
    const QList<hostkit::ComponentRow> components = hostkit::listComponents(*db);
    // Without this check an empty listing would let the loop below pass without comparing
    // anything.
    ASSERT_FALSE(components.isEmpty());
    for (const hostkit::ComponentRow &row : components) expectSameList(row.keytag);
}

// A pump with many nozzles (fields missing, read-only, in another case, in another order), a line with many
// runs and to/from connections (one to an item the register lacks), an instrument on many runs (one run
// that is no component), and documents linked to all of them.
TEST_F(DataListReaderTest, ComponentsWithManyNestedEntriesGiveTheListOfTheEntryByEntryReader)
{
    constexpr int Nozzles = 150, Runs = 40, InstrumentRuns = 30;
    QList<QVariantList> components, tags, fields, links, documents;
    const auto key = [](const char *prefix, int i) { return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i); };
    components << QVariantList{"XPUMP", "QM_EQPMP", QVariant(), 9000, "NEW", 1}
               << QVariantList{"XLINE", "QM_PROCESS", QVariant(), 9001, "NEW", 0}
               << QVariantList{"XINST", "QM_INST_FLO", QVariant(), 9002, "OLD", 0};
    tags << QVariantList{"XPUMP", "P-900", "QM_EQPMP", "P900"} << QVariantList{"XLINE", "4-P-900", "QM_PROCESS", "L900"}
         << QVariantList{"XINST", "FT-900", "QM_INST_FLO", "FT900"};
    fields << QVariantList{"XPUMP", 1, "Edesc", "Many-nozzle pump", 0}
           << QVariantList{"XPUMP", 2, "Prev_tag", "P-899", 0} << QVariantList{"XPUMP", 3, "Eflow", "12 m3/h", 1}
           << QVariantList{"XLINE", 1, "Descript", "Header", 0};
    // 37 and 150 share no factor, so the 150 sequence numbers are all different. Nozzle 1 gets 37
    // and nozzle 5 gets 185 % 150 = 35, so nozzle 5 is listed first.
    for (int i = 0; i < Nozzles; ++i) {
        const QString n = key("XNOZ", i);
        // Sequence numbers out of keytag order, so that the entries' order is the stored one.
        components << QVariantList{n, "QM_PID_NOZZLE", "XPUMP", (i * 37) % Nozzles, "NEW", 0};
        tags << QVariantList{n, QStringLiteral("P-900-N%1").arg(i), "QM_PID_NOZZLE", QVariant()};
        // Noztag is stored at SEQ 3, after Psz at 1, but entries ask for it first, so copying the
        // stored order would show up as a difference.
        if (i % 5 != 0) fields << QVariantList{n, 3, "Noztag", QStringLiteral("N%1").arg(i), 0};
        // Upper case falls on multiples of 3 and read-only on multiples of 7, so nozzles 0, 21, 42
        // and so on up to 147 have both.
        fields << QVariantList{n, 1, i % 3 == 0 ? "PSZ" : "Psz", QStringLiteral("%1\"").arg(i % 12),
                               i % 7 == 0 ? 1 : 0};
        if (i % 2 == 0) fields << QVariantList{n, 2, "Pspec", "CS1", 0};
        // A field that exists with a NULL value, which must come out as empty text.
        if (i % 4 == 1) fields << QVariantList{n, 4, "Ltag", QVariant(), 0};
        fields << QVariantList{n, 5, "Unlisted", "not in the entry", 0};
        documents << QVariantList{n, "D1"};
    }
    for (int i = 0; i < Runs; ++i) {
        const QString r = key("XRUN", i);
        components << QVariantList{r, "QM_PIPERUN", "XLINE", Runs - i, "NEW", 0};
        tags << QVariantList{r, QStringLiteral("4-P-900/R%1").arg(i), "QM_PIPERUN", QVariant()};
        fields << QVariantList{r, 1, "Run_name", QStringLiteral("R%1").arg(i), 0}
               << QVariantList{r, 2, "Pflow", QStringLiteral("%1").arg(i * 3), i % 2};
        // Run i gets i % 4 connections, written in descending SEQ. XRUN3 gets XNOZ3 at 3, XNOZ4 at
        // 2 and NOWHERE at 1, so the unregistered target is listed first.
        for (int k = 0; k < i % 4; ++k)
            links << QVariantList{r, "NEQUIP", 3 - k, k == 2 ? QStringLiteral("NOWHERE") : key("XNOZ", i + k),
                                  k % 2 ? "TO" : "FROM"};
        documents << QVariantList{r, "D2"};
    }
    for (int i = 0; i < InstrumentRuns; ++i)
        links << QVariantList{"XINST", "RUN", InstrumentRuns - i, i == 7 ? QStringLiteral("NORUN") : key("XRUN", i),
                              QVariant()};
    // The reference does not read doc_link, so anything these rows added to a built list would
    // fail the comparison.
    documents << QVariantList{"XPUMP", "D1"} << QVariantList{"XPUMP", "D2"} << QVariantList{"XLINE", "D1"};

    insert(QStringLiteral("INSERT INTO component (KEYTAG, TAG_TYPE, PARENT_KEYTAG, SEQ, PROJ_STAT, TAG_NO_READONLY) "
                          "VALUES (?, ?, ?, ?, ?, ?)"),
           components);
    insert(QStringLiteral("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE, TAG_CODE) VALUES (?, ?, ?, ?)"), tags);
    insert(QStringLiteral("INSERT INTO component_field (KEYTAG, SEQ, NAME, VALUE, READ_ONLY) VALUES (?, ?, ?, ?, ?)"),
           fields);
    insert(QStringLiteral("INSERT INTO component_link (KEYTAG, KIND, SEQ, TARGET, DIRECTION) VALUES (?, ?, ?, ?, ?)"),
           links);
    insert(QStringLiteral("INSERT INTO doc_link (KEYTAG, DOC_ID) VALUES (?, ?)"), documents);
    // An ASSERT inside insert() returns from insert() alone; this stops the test before it
    // compares half-written data.
    ASSERT_FALSE(HasFatalFailure());

    // XRUN0 has no connections, XRUN3 and XRUN39 have three each. XNOZ0 lacks Noztag, and XNOZ1
    // has the NULL Ltag.
    for (const char *keytag : {"XPUMP", "XLINE", "XINST", "XRUN0", "XRUN3", "XRUN39", "XNOZ0", "XNOZ1"})
        expectSameList(QString::fromLatin1(keytag));
    // The pump's list really carries its nozzles, read-only items and all.
    const QString pump = dump(*hostkit::buildDataList(*db, QStringLiteral("XPUMP")));
    // The bar occurs in the outer item names but not in the NOZKEY item inside each entry, so each
    // nozzle counts once.
    EXPECT_EQ(pump.count(QStringLiteral("NOZKEY|")), Nozzles);
    EXPECT_TRUE(pump.contains(QStringLiteral("#PSZ")));
}

} // namespace
} // namespace projectdb_test
