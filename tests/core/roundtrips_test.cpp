// How many statements a person's actions send to the project database: a few per dialog open and none on
// Cancel, however many rows the project holds; a long document list reads the register a few hundred
// documents to a query.
#include "support/doclinkactions.h"
#include "support/projectcopy.h"

#include "core/state.h"
#include "dialogs/dialogtable.h"
#include "forms/control.h"
#include "hostkit/componentstore.h"
#include "hostkit/statements.h"
#include "streams/frmstreammanager.h"
#include "support/dialognames.h"

#include <QApplication>

using namespace librarytest;

namespace {

// An open reads the dialog's name (two queries) and each of its lookup and stream lists once.
constexpr int OpenBound = 12;

std::string texts(const QStringList &statements) { return statements.join(QLatin1Char('\n')).toStdString(); }

bool hasTabControl(const ZodeUtil::DialogEntry &entry)
{
    for (const forms::ControlDef &row : ZodeUtil::dialogObject(entry).table())
        if (row.kind == forms::Kind::TabControl) return true;
    return false;
}

class RoundTripsTest : public ProjectCopyTest {
protected:
    struct Display {
        QStringList open;  // up to the first paint
        QStringList close; // from the click on the button on
    };

    // The first component of the tag type in the sample; "" when it has none.
    QString sampleKeytag(const QString &tagType)
    {
        for (const hostkit::ComponentRow &row : hostkit::listComponents(*db))
            if (row.tagType == tagType) return row.keytag;
        return QString();
    }

    // The tag type's sample component shown, acted on, and closed with the button.
    Display display(const QString &tagType, const QString &button = QStringLiteral("btnCancel"),
                    const Person::Action &action = {})
    {
        const QString keytag = sampleKeytag(tagType);
        EXPECT_FALSE(keytag.isEmpty()) << "the sample has no " << tagType.toStdString();
        QString error;
        host::VariablesPtr list = hostkit::buildDataList(*db, keytag, &error);
        EXPECT_TRUE(list) << error.toStdString();
        if (!list) return {};

        Display d;
        hostkit::StatementLog log;
        Person person({[&](forms::Form &form) {
            d.open = log.texts();
            if (action) action(form);
            log.clear();
            click(form, button);
        }});
        QString type = tagType;
        dialogs().EditByTagType(type, list);
        d.close = log.texts();
        return d;
    }

    // Statements of the action, from the first paint until just before the close.
    QStringList during(const QString &tagType, const std::function<void(forms::Form &)> &action)
    {
        QStringList sent;
        display(tagType, QStringLiteral("btnCancel"), [&](forms::Form &form) {
            hostkit::StatementLog log;
            action(form);
            sent = log.texts();
        });
        return sent;
    }

    // count more streams, each with two operating-mode records, and as many links of the sample's process
    // line to documents of the register and relations to other components.
    void growProject(int count)
    {
        const QString line = sampleKeytag(QStringLiteral("QM_PROCESS"));
        QStringList tags, records, docs, links, relations;
        for (int i = 0; i < count; ++i) {
            const QString keytag = QStringLiteral("GS%1").arg(i, 5, 10, QLatin1Char('0'));
            tags << QStringLiteral("('%1', 'GS-%2', 'QM_STREAM')").arg(keytag).arg(i, 5, 10, QLatin1Char('0'));
            for (int m = 1; m <= 2; ++m)
                records << QStringLiteral("('GM%1-%2', '%3', 'Case %2')").arg(i).arg(m).arg(keytag);
            docs << QStringLiteral("('GD%1', 'Grown %1', 'DWG', 'PID')").arg(i);
            links << QStringLiteral("('%1', 'GD%2')").arg(line).arg(i);
            relations << QStringLiteral("('%1', 2, '%2', 'GX%3')").arg(100000 + i).arg(line).arg(i);
        }
        exec(QStringLiteral("BEGIN"));
        exec(QStringLiteral("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE) VALUES ") + tags.join(','));
        exec(QStringLiteral("INSERT INTO stream (KEYTAG, STREAM_ID, OPER_MODE) VALUES ") + records.join(','));
        exec(QStringLiteral("INSERT INTO doc_reg (DOC_ID, DOC_NAME, DOC_TYPE, REGAPP) VALUES ") + docs.join(','));
        exec(QStringLiteral("INSERT INTO doc_link (KEYTAG, DOC_ID) VALUES ") + links.join(','));
        exec(QStringLiteral("INSERT INTO RelationshipInstance (RELATIONSHIPID, RELATIONSHIPTYPE, ID1, ID2) VALUES ")
             + relations.join(','));
        exec(QStringLiteral("COMMIT"));
    }

    // The stream manager opened, then one stream chosen: the statements of each.
    std::pair<QStringList, QStringList> manageStreams(const QString &streamNo)
    {
        ZodeUtil::frmStreamManager &manager = ZodeUtil::streamManager();
        hostkit::StatementLog log;
        manager.load();
        manager.show();
        QApplication::processEvents();
        const QStringList open = log.texts();
        log.clear();
        forms::Control &streams = manager.at(QStringLiteral("lbStreams"));
        for (int i = 0; i < streams.listCount(); ++i)
            if (streams.list(i) == streamNo) streams.setListIndex(i);
        QApplication::processEvents();
        const QStringList choose = log.texts();
        manager.unload();
        return {open, choose};
    }
};

TEST_F(RoundTripsTest, EveryDialogOpenSendsAFewStatementsAndCancelNone)
{
    int measured = 0;
    for (const QString &name : testsupport::dialogNames()) {
        const ZodeUtil::DialogEntry *entry = ZodeUtil::findDialog(name);
        ASSERT_NE(entry, nullptr) << name.toStdString() << " is not in the dialog table";
        // A dialog without tabs is never shown.
        if (!hasTabControl(*entry)) continue;
        if (sampleKeytag(name).isEmpty()) continue;
        ++measured;
        const Display d = display(name);
        EXPECT_GE(d.open.size(), 1) << name.toStdString() << ": the dialog's name is looked up";
        EXPECT_LE(d.open.size(), OpenBound) << name.toStdString() << "\n" << texts(d.open);
        EXPECT_TRUE(d.close.isEmpty()) << name.toStdString() << "\n" << texts(d.close);
    }
    EXPECT_GT(measured, 0);
}

TEST_F(RoundTripsTest, OkWritesTheTagCodeOnlyWhenTheRegisterHoldsAnotherOneAndThenInOneTransaction)
{
    const QString line = QStringLiteral("QM_PROCESS");
    // The data list carries the register's own code: OK reads it and writes nothing, so that it also
    // succeeds on a project it may not write.
    const Display same = display(line, QStringLiteral("btnOk"));
    ASSERT_FALSE(same.close.isEmpty());
    for (const QString &s : same.close)
        EXPECT_TRUE(s.startsWith(QLatin1String("select"), Qt::CaseInsensitive)) << texts(same.close);

    // Another program changes the register's code while the dialog is open: the code of the data list goes
    // back, alone, in one transaction (on a server with its writer lock and each statement's savepoint).
    const Display other = display(line, QStringLiteral("btnOk"), [&](forms::Form &) {
        exec(QStringLiteral("UPDATE tag_reg SET TAG_CODE = 'changed elsewhere' WHERE KEYTAG = '%1'")
                 .arg(sampleKeytag(line)));
    });
    QStringList written;
    for (const QString &s : other.close)
        if (!s.startsWith(QLatin1String("select"), Qt::CaseInsensitive)) written << s;
    ASSERT_FALSE(written.isEmpty()) << texts(other.close);
    EXPECT_TRUE(written.first().startsWith(QLatin1String("BEGIN"))) << texts(other.close);
    EXPECT_EQ(written.last(), QStringLiteral("COMMIT")) << texts(other.close);
    int writes = 0;
    for (const QString &s : written) {
        if (s.startsWith(QLatin1String("BEGIN")) || s == QLatin1String("COMMIT")
            || s.contains(QLatin1String("SAVEPOINT")) || s.contains(QLatin1String("pg_advisory_xact_lock")))
            continue;
        EXPECT_TRUE(s.startsWith(QLatin1String("update tag_reg set TAG_CODE"))) << texts(other.close);
        ++writes;
    }
    EXPECT_EQ(writes, 1) << texts(other.close);
}

TEST_F(RoundTripsTest, OpensSendAsManyStatementsWhenTheProjectHoldsManyMoreRows)
{
    const QString line = QStringLiteral("QM_PROCESS");
    const Display before = display(line);
    const auto managerBefore = manageStreams(QStringLiteral("S-101"));
    growProject(400);
    const Display after = display(line);
    const auto managerAfter = manageStreams(QStringLiteral("S-101"));
    EXPECT_EQ(after.open.size(), before.open.size()) << texts(after.open);
    EXPECT_EQ(managerAfter.first.size(), managerBefore.first.size()) << texts(managerAfter.first);
    EXPECT_EQ(managerAfter.second.size(), managerBefore.second.size()) << texts(managerAfter.second);
}

TEST_F(RoundTripsTest, AThousandLinksReadTheRegisterInAHandfulOfQueriesInLinkOrder)
{
    const QString pump = keytagOf(QStringLiteral("P-101A"));
    QStringList docs, links, expected;
    // Linked in an order of their own, one of them twice, one without a register row.
    for (int i = 0; i < 1000; ++i) {
        const int n = (i * 7) % 1000;
        docs << QStringLiteral("('TD%1', 'Thousand %1', 'DWG', 'PID')").arg(n, 4, 10, QLatin1Char('0'));
        links << QStringLiteral("('%1', 'TD%2')").arg(pump).arg(n, 4, 10, QLatin1Char('0'));
        expected << QStringLiteral("Thousand %1").arg(n, 4, 10, QLatin1Char('0'));
    }
    links << QStringLiteral("('%1', 'TD0007')").arg(pump) << QStringLiteral("('%1', 'NOT-REGISTERED')").arg(pump);
    expected << QStringLiteral("Thousand 0007");
    exec(QStringLiteral("BEGIN"));
    exec(QStringLiteral("DELETE FROM doc_link WHERE KEYTAG = '%1'").arg(pump));
    exec(QStringLiteral("INSERT INTO doc_reg (DOC_ID, DOC_NAME, DOC_TYPE, REGAPP) VALUES ") + docs.join(','));
    exec(QStringLiteral("INSERT INTO doc_link (KEYTAG, DOC_ID) VALUES ") + links.join(','));
    exec(QStringLiteral("COMMIT"));

    QStringList listed;
    const QStringList sent = during(QStringLiteral("QM_EQPMP"), [&](forms::Form &form) {
        librarytest::showDocs(form);
        listed = librarytest::entriesOf(form, QStringLiteral("Doc_name"));
    });
    EXPECT_EQ(listed, expected);
    int registerQueries = 0;
    for (const QString &s : sent)
        if (s.contains(QLatin1String("FROM doc_reg"), Qt::CaseInsensitive)) ++registerQueries;
    // 1,000 distinct documents, 300 to a query.
    EXPECT_LE(registerQueries, 4) << texts(sent).substr(0, 2000);
    EXPECT_LE(sent.size(), registerQueries + 2) << "the link query besides";
}

} // namespace
