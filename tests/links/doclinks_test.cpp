// The "Associated Docs" tab of a component dialog on a real project database: the list filled once per
// display, links added and deleted at once, the document entries in step with the list, the viewer.
#include "support/doclinkactions.h"
#include "support/projectcopy.h"

#include "core/state.h"
#include "forms/control.h"
#include "forms/platform.h"
#include "hostkit/diagnostics.h"
#include "links/doclinks.h"
#include "support/sqlitewritelock.h"
#include "support/testbackend.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

using namespace librarytest;
using automation::Variant;

namespace {

// Drives the component dialog with scripted users and compares four views of the same links: the
// list on the tab, the labels beside it, the doc_link rows and the document entries of the data
// list. A test first builds a Person with one step per display; the steps run later, inside
// editPump, and capture the test's locals by reference, so those must outlive the edit. Link
// changes reach the table during a step, whereas the entries are read from the data list after the
// edit. Message answers are queued, and select dialogs prepared, ahead of the click that needs
// them.
class DocLinksTest : public ProjectCopyTest {
protected:
    // The keytag is looked up by tag number after the base set-up, so the tests name the pump as
    // P-101A and do not depend on the keytag the project gave it.
    void SetUp() override
    {
        ProjectCopyTest::SetUp();
        pumpKey = keytagOf(QStringLiteral("P-101A"));
    }

    // Builds a new list on each call, so entries appended by one edit do not show up in the next.
    // A test that checks the entries afterwards has to keep the pointer it handed to editPump. The
    // keytag is a parameter so that a test can pass one with quotes in it.
    host::VariablesPtr pumpList(const QString &keytag)
    {
        return dataList({{"Tag_no", "P-101A"}, {"Proj_stat", "NEW"}, {"Edesc", "Feed pump"}, {"KEYTAG", keytag}});
    }
    // Sets the pump's links to these documents, in this order.
    void linkPump(const QStringList &docIds)
    {
        // One transaction covers the delete and the inserts. The largest case links 778 rows,
        // which would otherwise be 778 separate commits.
        exec(QStringLiteral("BEGIN"));
        // Taking away every row of the pump first makes the result depend on the argument alone:
        // an empty list leaves the pump without links, and a row with a Null id from an earlier
        // round goes too.
        exec(QStringLiteral("DELETE FROM doc_link WHERE KEYTAG = '%1'").arg(pumpKey));
        // The insertion order is the order the tests expect in the list. Quotes are doubled so
        // that an id such as B'7') OR 1=1 -- is stored as written, and both values go into a
        // single arg call, so a percent sign followed by a digit in one value is not taken for a
        // placeholder.
        for (const QString &id : docIds)
            exec(QStringLiteral("INSERT INTO doc_link (KEYTAG, DOC_ID) VALUES ('%1', '%2')")
                     .arg(pumpKey, QString(id).replace(QLatin1Char('\''), QStringLiteral("''"))));
        exec(QStringLiteral("COMMIT"));
    }
    // Gives true when the step closed the dialog with btnOk and false after btnCancel, which is
    // why tests that read the entries assert on it first.
    bool editPump(host::VariablesPtr list) { return editByName(QStringLiteral("QM_EQPMP"), std::move(list)); }

    // Picks the recorded calls whose kind equals the given name exactly and keeps their order.
    // Tests that loop over cases clear the record first, otherwise calls of earlier cases would be
    // counted again.
    QList<QJsonObject> calls(const char *what)
    {
        QList<QJsonObject> found;
        for (const auto &call : answers().calls())
            if (call.what == QLatin1String(what)) found << call.data;
        return found;
    }

    // Goes into the SQL texts of the tests without its quotes being doubled, so it has to be a
    // plain keytag. The test with a quoted keytag therefore writes its statements by hand.
    QString pumpKey;
};

// The two steps belong to two edits: the first editPump below uses the step that ends with OK, the
// second the one that ends with Cancel.
TEST_F(DocLinksTest, TheTabFillsTheListOncePerDisplayInStepWithTheDocumentEntries)
{
    auto list = pumpList(pumpKey);
    Person person({
        [&](forms::Form &form) {
            EXPECT_TRUE(entriesOf(form, "Doc_name").isEmpty()) << "nothing is read before the tab is shown";
            showDocs(form);
            EXPECT_EQ(entriesOf(form, "Doc_name"), (QStringList{"PID-001", "DS-P-101", "MAN-P-101"}));
            forms::Control &docs = form.at(QStringLiteral("Doc_name"));
            EXPECT_TRUE(docs.enabled());
            EXPECT_EQ(docs.backColor(), forms::SysWindowBackground);
            EXPECT_EQ(docs.listIndex(), 0);
            EXPECT_EQ(captionOf(form, "Doc_id"), QStringLiteral("D0001"));
            EXPECT_EQ(captionOf(form, "Doc_desc"), QStringLiteral("P&ID Feed and Pumping"));
            EXPECT_EQ(captionOf(form, "Doc_fname"), QStringLiteral("pid-001.svg"));
            EXPECT_EQ(captionOf(form, "Regapp"), QStringLiteral("PID"));
            EXPECT_EQ(captionOf(form, "Doc_type"), QStringLiteral("DWG"));
            EXPECT_EQ(forms::mousePointer(), 0) << "the hourglass ends with the fill";

            // A link another program adds meanwhile is not read again in this display.
            exec(QStringLiteral("INSERT INTO doc_link (KEYTAG, DOC_ID) VALUES ('%1', 'D0002')").arg(pumpKey));
            // Going to another tab and back is what would fill the list a second time. The table
            // now holds four links for the pump, so a count of 3 shows that the first fill was
            // kept.
            showTab(form, QStringLiteral("Pump Data"));
            showDocs(form);
            EXPECT_EQ(docs.listCount(), 3);

            chooseRow(form, QStringLiteral("Doc_name"), 2);
            EXPECT_EQ(captionOf(form, "Doc_id"), QStringLiteral("D0006"));
            EXPECT_EQ(captionOf(form, "Doc_desc"), QStringLiteral("Feed pump vendor manual"));
            click(form, QStringLiteral("btnOk"));
        },
        // The next display reads the links afresh.
        [&](forms::Form &form) {
            showDocs(form);
            // PID-002 comes last because its link row was inserted last, during the first display.
            EXPECT_EQ(entriesOf(form, "Doc_name"), (QStringList{"PID-001", "DS-P-101", "MAN-P-101", "PID-002"}));
            click(form, QStringLiteral("btnCancel"));
        },
    });
    ASSERT_TRUE(editPump(list));
    // The entries follow what the display listed, not what the table holds by now: the link to
    // D0002 was written while the dialog was open and is absent here.
    EXPECT_EQ(documentEntries(*list),
              (QStringList{"DOC_ID|D0001=PID-001", "DOC_ID|D0003=DS-P-101", "DOC_ID|D0006=MAN-P-101"}));
    // Each document entry is itself a list of named values, stored under the item name "DOC_ID|"
    // plus the document id. The order of its names is part of what is checked.
    const auto entry = valueOf(*list, QStringLiteral("DOC_ID|D0003")).as<host::Variables>();
    EXPECT_EQ(namesOf(*entry), (QStringList{"DOC_ID", "DOC_NAME", "DOC_DESC", "DOC_TYPE", "DOC_FNAME", "REGAPP"}));
    EXPECT_EQ(valueOf(*entry, QStringLiteral("DOC_FNAME")).toText(), QStringLiteral("ds-p-101.txt"));
    // Uses up the second step. It gets a fresh list, so the four documents it sees come from the
    // table and not from entries left by the first edit.
    EXPECT_FALSE(editPump(pumpList(pumpKey)));
}

// The links are read when the documents tab is shown, not when the dialog opens or closes. A list
// that comes back from OK without document entries therefore does not prove that the component has
// no links.
TEST_F(DocLinksTest, ADisplayWhoseDocumentsTabStaysBehindReadsNoLinks)
{
    auto list = pumpList(pumpKey);
    Person person({[&](forms::Form &form) {
        showTab(form, QStringLiteral("Nozzles"));
        showTab(form, QStringLiteral("Pump Data"));
        EXPECT_FALSE(ZodeUtil::state().docs.DocListFilled);
        click(form, QStringLiteral("btnOk"));
    }});
    ASSERT_TRUE(editPump(list));
    EXPECT_TRUE(documentEntries(*list).isEmpty());
}

// An empty list is disabled as well as coloured like the dialog face, and the labels must be blank
// rather than keep the captions they were designed with.
TEST_F(DocLinksTest, AComponentWithoutLinksShowsAGreyEmptyListAndEmptyLabels)
{
    linkPump({});
    Person person({[&](forms::Form &form) {
        showDocs(form);
        forms::Control &docs = form.at(QStringLiteral("Doc_name"));
        EXPECT_EQ(docs.listCount(), 0);
        EXPECT_FALSE(docs.enabled());
        EXPECT_EQ(docs.backColor(), forms::SysButtonFace);
        for (const char *label : {"Doc_desc", "Doc_fname", "Regapp", "Doc_type", "Doc_id"})
            EXPECT_EQ(captionOf(form, label), QString()) << label;
        click(form, QStringLiteral("btnCancel"));
    }});
    editPump(pumpList(pumpKey));
}

// Rows that name no document are left out; the n-th list entry still describes the n-th document entry.
TEST_F(DocLinksTest, LinksWithoutARegisterRowAreLeftOutAndTheRestStayAligned)
{
    // Together with the two inserts below this gives five link rows: D0003, GONE, D0002, a Null
    // and D0005. The second has no register row and the fourth names no document, so three remain.
    linkPump({QStringLiteral("D0003"), QStringLiteral("GONE"), QStringLiteral("D0002")});
    exec(QStringLiteral("INSERT INTO doc_link (KEYTAG, DOC_ID) VALUES ('%1', NULL)").arg(pumpKey));
    // Placed behind both gaps on purpose: the fifth link row has to become the third list entry.
    exec(QStringLiteral("INSERT INTO doc_link (KEYTAG, DOC_ID) VALUES ('%1', 'D0005')").arg(pumpKey));
    auto list = pumpList(pumpKey);
    Person person({[&](forms::Form &form) {
        showDocs(form);
        EXPECT_EQ(entriesOf(form, "Doc_name"), (QStringList{"DS-P-101", "PID-002", "SPEC-PIP"}));
        const QStringList ids{"D0003", "D0002", "D0005"};
        // Each row is chosen from another one, so the labels must really change. If the labels
        // were looked up by link row instead of list row, row 1 would describe GONE and not D0002.
        for (int row : {2, 1, 0}) {
            chooseRow(form, QStringLiteral("Doc_name"), row);
            EXPECT_EQ(captionOf(form, "Doc_id"), ids[row]) << "row " << row;
        }
        click(form, QStringLiteral("btnOk"));
    }});
    ASSERT_TRUE(editPump(list));
    EXPECT_EQ(documentEntries(*list),
              (QStringList{"DOC_ID|D0003=DS-P-101", "DOC_ID|D0002=PID-002", "DOC_ID|D0005=SPEC-PIP"}));
}

// However the register is read, each link shows the row its own document's query gives, in link order:
// a register of hundreds of documents, repeats, gaps, Nulls and quotes; a register whose ids ignore case.
TEST_F(DocLinksTest, EveryLinkShowsItsOwnRegisterRowInLinkOrder)
{
    // Each case changes the register through prepare and then names the links and what must come
    // of them. The first leaves its three lists empty, because they are too long to write out;
    // withLinks puts in the generated ones.
    const struct {
        const char *what;
        std::function<void()> prepare;
        QStringList links;
        QStringList shown;   // the list rows
        QStringList entries; // the document entries of the data list
    } cases[] = {
        {"a register of hundreds, linked backwards with repeats, gaps and a quote",
         [this] {
             // The 701 register rows are written in one transaction, so that they are not
             // committed one at a time.
             exec(QStringLiteral("BEGIN"));
             // Ids run from B000 to B699, and the padded number fills both places marked %1. Odd
             // numbers get a Null description and even ones a text, so B001 can later show how a
             // Null comes out.
             for (int i = 0; i < 700; ++i)
                 exec(QStringLiteral("INSERT INTO doc_reg (DOC_ID, DOC_NAME, DOC_DESC) VALUES ('B%1', 'Sheet %1', %2)")
                          .arg(i, 3, 10, QLatin1Char('0'))
                          .arg(i % 2 ? QStringLiteral("NULL") : QStringLiteral("'even'")));
             // Stored as B'7') OR 1=1 --. If it were put into a statement without doubling the
             // quote, it would close the literal and make the condition true for every row, so
             // other documents would appear under this link.
             exec(QStringLiteral("INSERT INTO doc_reg (DOC_ID, DOC_NAME) VALUES ('B''7'') OR 1=1 --', 'O''Hara')"));
             exec(QStringLiteral("COMMIT"));
         },
         {},
         {},
         {}},
        {"a register whose ids ignore case",
         [this] {
             // SQLite cannot change the collation of an existing column, so the register is
             // copied, dropped and created again. Links written d0001 and d0003 then match the
             // rows D0001 and D0003, and the entries expected carry the register's spelling, not
             // the link's.
             exec(QStringLiteral("CREATE TABLE doc_reg_old AS SELECT * FROM doc_reg"));
             exec(QStringLiteral("DROP TABLE doc_reg"));
             // As NOCASE also governs the primary key, two ids that differ only in case could not
             // both be copied into this table.
             exec(QStringLiteral("CREATE TABLE doc_reg (DOC_ID TEXT COLLATE NOCASE PRIMARY KEY, DOC_NAME TEXT, "
                                 "DOC_DESC TEXT, DOC_TYPE TEXT, DOC_FNAME TEXT, REGAPP TEXT, LOCATION TEXT)"));
             // The copy goes by column position, so the columns above must stand in the same order
             // as in the old register.
             exec(QStringLiteral("INSERT INTO doc_reg SELECT * FROM doc_reg_old"));
         },
         {"d0001", "D0003", "d0003", "gone"},
         {"PID-001", "DS-P-101", "DS-P-101"},
         {"DOC_ID|D0001=PID-001", "DOC_ID|D0003=DS-P-101", "DOC_ID|D0003=DS-P-101"}},
    };
    // The first case's links: every document from the last to the first, each tenth twice, a document
    // never registered after each hundredth, and the quoted one in the middle.
    QStringList links, shown, entries;
    // Gives 778 links: 700 documents, 70 of them a second time, 7 that were never registered and
    // the quoted one. The last two kinds differ in the result: 771 rows are shown, since the 7
    // unregistered ids have none.
    for (int i = 699; i >= 0; --i) {
        const QString id = QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("Sheet %1").arg(i, 3, 10, QLatin1Char('0'));
        // Numbers that divide by ten give two links in a row. B350, for instance, is listed twice,
        // and both rows must appear.
        for (int n = i % 10 ? 1 : 2; n > 0; --n) {
            links << id;
            shown << name;
            entries << QStringLiteral("DOC_ID|%1=%2").arg(id, name);
        }
        // Goes into the links only, not into the expected rows. From NEVER-600 on, a list that
        // kept a place for missing documents would be out of step with the names.
        if (i % 100 == 0) links << QStringLiteral("NEVER-%1").arg(i);
        if (i == 350) {
            links << QStringLiteral("B'7') OR 1=1 --");
            shown << QStringLiteral("O'Hara");
            entries << QStringLiteral("DOC_ID|B'7') OR 1=1 --=O'Hara");
        }
    }
    // Works on a copy because the table is const. Empty links are the mark for the generated case,
    // so a case that is really meant to have no links would need another mark.
    auto withLinks = [&](int c) {
        auto copy = cases[c];
        if (copy.links.isEmpty()) {
            copy.links = links;
            copy.shown = shown;
            copy.entries = entries;
        }
        return copy;
    };

    // A register whose ids ignore case is a collation of the SQLite file; a server's register compares exactly.
    const int caseCount = testsupport::onServer() ? 1 : 2;
    for (int c = 0; c < caseCount; ++c) {
        const auto test = withLinks(c);
        SCOPED_TRACE(test.what);
        // The cases share one database, so the second copies a register that still holds the 701
        // rows of the first. linkPump then replaces the links, including the Null row added below.
        test.prepare();
        linkPump(test.links);
        exec(QStringLiteral("INSERT INTO doc_link (KEYTAG, DOC_ID) VALUES ('%1', NULL)").arg(pumpKey));
        auto list = pumpList(pumpKey);
        Person person({[&](forms::Form &form) {
            showDocs(form);
            EXPECT_EQ(entriesOf(form, "Doc_name"), test.shown);
            EXPECT_EQ(form.at(QStringLiteral("Doc_name")).listIndex(), 0);
            // Cuts the id out of the first entry: "DOC_ID|B699=Sheet 699" becomes "B699=Sheet 699"
            // after the bar and "B699" before the equals sign. This works because the first id has
            // no equals sign, as the quoted one in the middle has.
            EXPECT_EQ(captionOf(form, "Doc_id"),
                      test.entries.first().section(QLatin1Char('|'), 1).section(QLatin1Char('='), 0, 0));
            click(form, QStringLiteral("btnOk"));
        }});
        ASSERT_TRUE(editPump(list));
        EXPECT_EQ(documentEntries(*list), test.entries);
        // B001 exists in the generated register only, and its odd number means that its
        // description is Null.
        if (c == 0) {
            const auto entry = valueOf(*list, QStringLiteral("DOC_ID|B001")).as<host::Variables>();
            ASSERT_TRUE(entry);
            EXPECT_EQ(valueOf(*entry, QStringLiteral("DOC_DESC")).toText(), QString()) << "a Null shows as nothing";
        }
        // Links without a document are passed over silently: neither the unregistered ids nor the
        // Null row may bring up a message.
        EXPECT_TRUE(messages().isEmpty());
    }
}

// Two things are checked per case: the item name KeytagItemName reports, and whose links are
// really listed. They can differ: with "#MLINE" ahead of "KEYTAG" the reported name is KEYTAG, yet
// the links are those of the "#MLINE" value.
TEST_F(DocLinksTest, TheKeytagComesFromKeytagMlineOrHashMline)
{
    // V-101 links PID-001 and DS-V-101, the pump PID-001, DS-P-101 and MAN-P-101. Since the two
    // sets differ, the listed names tell which keytag was used.
    const QString other = keytagOf(QStringLiteral("V-101"));
    const struct {
        const char *what;
        // A vector of pairs, because the order of the items decides: "^TAG_TYPE" makes a pipe run
        // when it comes last and does not when "KEYTAG" follows it.
        QVector<Pair> items;
        QString keytagItem;
        QStringList listed;
    } cases[] = {
        {"KEYTAG", {{"Tag_no", "P-101A"}, {"KEYTAG", pumpKey}}, "KEYTAG", {"PID-001", "DS-P-101", "MAN-P-101"}},
        {"a pipe run takes MLINE",
         {{"MLINE", other}, {"KEYTAG", pumpKey}, {"^TAG_TYPE", "QM_PIPERUN"}},
         "MLINE",
         {"PID-001", "DS-V-101"}},
        {"^TAG_TYPE that is not last is no pipe run",
         {{"MLINE", other}, {"^TAG_TYPE", "QM_PIPERUN"}, {"KEYTAG", pumpKey}},
         "KEYTAG",
         {"PID-001", "DS-P-101", "MAN-P-101"}},
        {"#MLINE ahead of KEYTAG", {{"#MLINE", other}, {"KEYTAG", pumpKey}}, "KEYTAG", {"PID-001", "DS-V-101"}},
        {"names are compared with case", {{"keytag", pumpKey}}, "KEYTAG", {}},
        {"an empty keytag names no component", {{"KEYTAG", ""}}, "KEYTAG", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto list = dataListOf(c.items);
        QStringList listed;
        Person person({[&](forms::Form &form) {
            // The call takes no argument and answers for the object being edited, so it has to be
            // made while the dialog is open.
            EXPECT_EQ(ZodeUtil::KeytagItemName(), c.keytagItem);
            showDocs(form);
            listed = entriesOf(form, "Doc_name");
            click(form, QStringLiteral("btnCancel"));
        }});
        editPump(list);
        EXPECT_EQ(listed, c.listed);
    }
}

// Add Link writes to the database while the dialog is still open, outside the OK and Cancel of the
// data list. It does not look for an existing link either: adding D0002 twice gives two rows and
// two entries.
TEST_F(DocLinksTest, AddLinkWritesTheRowAtOnceAlsoTwiceAndCancelKeepsIt)
{
    linkPump({QStringLiteral("D0001")});
    Person person({
        [&](forms::Form &form) {
            showDocs(form);
            {
                // The handler for the select dialog must exist before the click, because the click
                // returns only when that dialog has been answered. The braces end it before the
                // next one is set up.
                AtSelectDialog at(pick(QStringLiteral("D0002")));
                click(form, QStringLiteral("btnAddLink"));
            }
            EXPECT_EQ(linkedDocs(pumpKey), (QStringList{"D0001", "D0002"}));
            EXPECT_EQ(entriesOf(form, "Doc_name"), (QStringList{"PID-001", "PID-002"}));
            // The new entry is appended and selected, so the labels describe the document just
            // added: index 1 now, and index 2 after the second add.
            EXPECT_EQ(form.at(QStringLiteral("Doc_name")).listIndex(), 1);
            EXPECT_EQ(captionOf(form, "Doc_id"), QStringLiteral("D0002"));
            EXPECT_EQ(captionOf(form, "Doc_desc"), QStringLiteral("P&ID Stabilizer and Storage"));

            {
                AtSelectDialog at(pick(QStringLiteral("D0002")));
                click(form, QStringLiteral("btnAddLink"));
            }
            EXPECT_EQ(linkedDocs(pumpKey), (QStringList{"D0001", "D0002", "D0002"}));
            EXPECT_EQ(entriesOf(form, "Doc_name"), (QStringList{"PID-001", "PID-002", "PID-002"}));
            EXPECT_EQ(form.at(QStringLiteral("Doc_name")).listIndex(), 2);
            click(form, QStringLiteral("btnCancel"));
        },
    });
    auto list = pumpList(pumpKey);
    EXPECT_FALSE(editPump(list));
    EXPECT_EQ(linkedDocs(pumpKey), (QStringList{"D0001", "D0002", "D0002"})) << "Cancel undoes no link";
}

// The first link has to undo what the fill did to an empty list, both the disabling and the grey
// colour, or the new entry could be seen but not chosen.
TEST_F(DocLinksTest, LinkingToAnEmptyListEnablesIt)
{
    linkPump({});
    Person person({
        [&](forms::Form &form) {
            showDocs(form);
            {
                AtSelectDialog at(pick(QStringLiteral("D0005")));
                click(form, QStringLiteral("btnAddLink"));
            }
            forms::Control &docs = form.at(QStringLiteral("Doc_name"));
            EXPECT_TRUE(docs.enabled());
            EXPECT_EQ(docs.backColor(), forms::SysWindowBackground);
            EXPECT_EQ(entriesOf(form, "Doc_name"), QStringList{"SPEC-PIP"});
            click(form, QStringLiteral("btnOk"));
        },
    });
    auto list = pumpList(pumpKey);
    ASSERT_TRUE(editPump(list));
    EXPECT_EQ(documentEntries(*list), QStringList{"DOC_ID|D0005=SPEC-PIP"});
}

// Covers the ways out of the select dialog without OK. In the last two a row has been chosen
// already, so a choice must not count until OK confirms it.
TEST_F(DocLinksTest, ASelectDialogClosedWithoutAChoiceChangesNothing)
{
    const struct {
        const char *what;
        // Runs inside the select dialog and has to close it, as the click on btnAddLink waits for
        // that.
        std::function<void(forms::Form &)> leave;
    } cases[] = {
        {"Cancel", [](forms::Form &select) { click(select, QStringLiteral("btnCancel")); }},
        {"Cancel after a row was chosen",
         [](forms::Form &select) {
             clickGridRow(select, 2);
             click(select, QStringLiteral("btnCancel"));
         }},
        {"close box",
         [](forms::Form &select) {
             clickGridRow(select, 2);
             select.window()->close();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the links anew per case, so that a row wrongly added by one case does not fail the
        // following ones as well.
        linkPump({QStringLiteral("D0001")});
        Person person({
            [&](forms::Form &form) {
                showDocs(form);
                {
                    AtSelectDialog at(c.leave);
                    click(form, QStringLiteral("btnAddLink"));
                }
                EXPECT_EQ(entriesOf(form, "Doc_name"), QStringList{"PID-001"});
                click(form, QStringLiteral("btnCancel"));
            },
        });
        auto list = pumpList(pumpKey);
        editPump(list);
        EXPECT_EQ(linkedDocs(pumpKey), QStringList{"D0001"});
    }
}

// The data list has neither "KEYTAG" nor "MLINE", so there is nothing to link to. No handler for a
// select dialog is set up, because the check comes before that dialog would open. A recorded
// message reads as number, title and text, separated by bars.
TEST_F(DocLinksTest, AddLinkWithoutAKeytagSaysSoAndOpensNoDialog)
{
    Person person({[&](forms::Form &form) {
        showDocs(form);
        click(form, QStringLiteral("btnAddLink"));
        click(form, QStringLiteral("btnCancel"));
    }});
    editPump(dataList({{"Tag_no", "P-101A"}}));
    EXPECT_EQ(
        messages(),
        QStringList{QStringLiteral("48|%1|Cannot determine keytag of current object").arg(forms::defaultTitle())});
}

// A document that leaves the register while the dialog is up: the link row is written, nothing is listed.
TEST_F(DocLinksTest, ADocumentGoneFromTheRegisterAddsNoEntry)
{
    linkPump({QStringLiteral("D0001")});
    auto list = pumpList(pumpKey);
    Person person({
        [&](forms::Form &form) {
            showDocs(form);
            {
                AtSelectDialog at([&](forms::Form &select) {
                    // The row is found and chosen while D0007 is still registered. The delete
                    // below then falls between the choice and OK.
                    clickGridRow(select, gridRowOf(select, QStringLiteral("D0007")));
                    exec(QStringLiteral("DELETE FROM doc_reg WHERE DOC_ID = 'D0007'"));
                    click(select, QStringLiteral("btnOk"));
                });
                click(form, QStringLiteral("btnAddLink"));
            }
            EXPECT_EQ(entriesOf(form, "Doc_name"), QStringList{"PID-001"});
            click(form, QStringLiteral("btnOk"));
        },
    });
    ASSERT_TRUE(editPump(list));
    // The link row stays although its document is gone; a later display would leave it out, as it
    // does with any link that has no register row.
    EXPECT_EQ(linkedDocs(pumpKey), (QStringList{"D0001", "D0007"}));
    EXPECT_EQ(documentEntries(*list), QStringList{"DOC_ID|D0001=PID-001"});
}

// A write the project refuses (another program holds the file locked) is said so and shows nothing.
TEST_F(DocLinksTest, ALinkThatCannotBeWrittenOrDeletedIsNotShownAsDone)
{
    linkPump({QStringLiteral("D0001")});
    // Optional, so that the lock can begin in the middle of the step, after the list has been
    // read, and end before the dialog closes.
    std::optional<testsupport::SqliteWriteLock> writer; // another program writing the project
    Person person({
        [&](forms::Form &form) {
            showDocs(form);
            writer.emplace(dbFile);
            ASSERT_TRUE(writer->held());
            {
                AtSelectDialog at(pick(QStringLiteral("D0002")));
                click(form, QStringLiteral("btnAddLink"));
            }
            EXPECT_EQ(entriesOf(form, "Doc_name"), QStringList{"PID-001"});
            // Delete Link asks before it writes, so the Yes is needed to get as far as the refused
            // write.
            answers().queueMessageAnswer(QStringLiteral("Yes"));
            click(form, QStringLiteral("btnDeleteLink"));
            EXPECT_EQ(entriesOf(form, "Doc_name"), QStringList{"PID-001"});
            EXPECT_EQ(captionOf(form, "Doc_id"), QStringLiteral("D0001"));
            // The lock covers both attempts and is released here, so nothing that follows has to
            // wait for it.
            writer.reset();
            click(form, QStringLiteral("btnCancel"));
        },
    });
    auto list = pumpList(pumpKey);
    editPump(list);
    EXPECT_EQ(linkedDocs(pumpKey), QStringList{"D0001"});
    const QString title = forms::defaultTitle();
    // The order shows the two paths: adding goes straight to the write and fails, while deleting
    // asks first, gets its Yes and then fails.
    EXPECT_EQ(messages(),
              (QStringList{
                  QStringLiteral("48|%1|The document link could not be saved in the project database.").arg(title),
                  QStringLiteral("68|%1|Delete document link to [PID-001]?").arg(title),
                  QStringLiteral("48|%1|The document link could not be deleted from the project database.").arg(title),
              }));
}

// The failed statements the project reported since the log was last cleared.
QStringList failedStatements()
{
    // Works on a copy, so the log keeps its entries. The filter depends on the words "statement
    // failed": if the log came to word this differently, the result would be empty whatever had
    // failed.
    QStringList failed = hostkit::diagnostics().entries();
    failed.removeIf([](const QString &entry) { return !entry.contains(QLatin1String("statement failed")); });
    return failed;
}

// A keytag or a shown document id that holds a U+0000 can be in no link row, and no statement can carry
// it: Delete Link says which before it asks, and nothing reaches the project.
TEST_F(DocLinksTest, DeleteLinkRefusesAValueWithANulBeforeItAsks)
{
    // Made from a QChar so that the string has length one. Converted from a C string literal it
    // would end at the terminator and be empty.
    const QString nul(QChar(u'\0'));
    const QString keytagText = QStringLiteral(
        "No document link can be deleted: the keytag of the current object holds the character U+0000, which the "
        "project database cannot store.");
    const QString docIdText = QStringLiteral("The document link cannot be deleted: its document id holds the "
                                             "character U+0000, which the project database cannot store.");
    // The document id comes from an item of the data list, either "DOC_ID" or the read-only
    // "#DOC_ID|1", and not from a link. The last case has the character in both values and expects
    // the text about the keytag, so the keytag is checked first.
    const struct {
        const char *what;
        QString keytag; // empty: the pump's own
        const char *docItem;
        QString docId;
        QString said;
    } cases[] = {
        {"a document id item of the list", QString(), "DOC_ID", "N" + nul + "2", docIdText},
        {"a read-only document id item", QString(), "#DOC_ID|1", nul, docIdText},
        {"the keytag", "K000005" + nul, "DOC_ID", QStringLiteral("D0001"), keytagText},
        {"the keytag and the document id", "K" + nul, "DOC_ID", "D" + nul, keytagText},
    };
    // With no links the list stays empty and does not overwrite the Doc_id label, which goes on
    // showing the value of the data list item.
    linkPump({});
    // Counts the links of every component, so a delete that ran under a shortened or wrong keytag
    // would be noticed too.
    const int links = scalar(QStringLiteral("SELECT count(*) FROM doc_link")).toInt();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Messages and the log of failed statements are both compared as whole lists below, so
        // each case starts with both empty.
        answers().clear();
        hostkit::diagnostics().clear();
        auto list = dataList({{"Tag_no", "P-101A"},
                              {"KEYTAG", c.keytag.isEmpty() ? pumpKey : c.keytag},
                              {QString::fromLatin1(c.docItem), c.docId}});
        Person person({[&](forms::Form &form) {
            showDocs(form);
            EXPECT_EQ(entriesOf(form, "Doc_name"), QStringList());
            EXPECT_EQ(captionOf(form, "Doc_id"), c.docId);
            answers().queueMessageAnswer(QStringLiteral("Yes"));
            click(form, QStringLiteral("btnDeleteLink"));
            EXPECT_EQ(captionOf(form, "Doc_id"), c.docId);
            click(form, QStringLiteral("btnCancel"));
        }});
        editPump(list);
        // Only the refusal, no question: the queued Yes would otherwise let the delete run.
        EXPECT_EQ(messages(), QStringList{QStringLiteral("48|%1|%2").arg(forms::defaultTitle(), c.said)});
        EXPECT_EQ(failedStatements(), QStringList());
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM doc_link")).toInt(), links);
    }
}

// Follows one list from three entries to none. After a delete the selection keeps its index if an
// entry is there and otherwise moves to the new last one.
TEST_F(DocLinksTest, DeleteLinkSelectsTheNextEntryAndGreysTheEmptyList)
{
    linkPump({QStringLiteral("D0001"), QStringLiteral("D0003"), QStringLiteral("D0006")});
    auto list = pumpList(pumpKey);
    Person person({[&](forms::Form &form) {
        showDocs(form);
        forms::Control &docs = form.at(QStringLiteral("Doc_name"));
        // Chooses the row, queues the answer and then clicks, in that order: the question comes up
        // during the click and names the row selected at that moment.
        auto deleteRow = [&](int row, const char *answer) {
            chooseRow(form, QStringLiteral("Doc_name"), row);
            answers().queueMessageAnswer(QString::fromLatin1(answer));
            click(form, QStringLiteral("btnDeleteLink"));
        };

        deleteRow(1, "No");
        EXPECT_EQ(linkedDocs(pumpKey), (QStringList{"D0001", "D0003", "D0006"}));
        EXPECT_EQ(docs.listCount(), 3);

        deleteRow(1, "Yes"); // the former third comes into its place
        EXPECT_EQ(linkedDocs(pumpKey), (QStringList{"D0001", "D0006"}));
        EXPECT_EQ(entriesOf(form, "Doc_name"), (QStringList{"PID-001", "MAN-P-101"}));
        // Index 1 of three was deleted and index 1 stays selected, but it now means D0006, so the
        // labels have to be filled again although the number did not change.
        EXPECT_EQ(docs.listIndex(), 1);
        EXPECT_EQ(captionOf(form, "Doc_id"), QStringLiteral("D0006"));

        deleteRow(1, "Yes"); // the last goes: the new last is chosen
        EXPECT_EQ(entriesOf(form, "Doc_name"), QStringList{"PID-001"});
        EXPECT_EQ(docs.listIndex(), 0);
        EXPECT_EQ(captionOf(form, "Doc_id"), QStringLiteral("D0001"));

        deleteRow(0, "Yes"); // the only one
        EXPECT_EQ(linkedDocs(pumpKey), QStringList{});
        EXPECT_EQ(docs.listCount(), 0);
        EXPECT_FALSE(docs.enabled());
        EXPECT_EQ(docs.backColor(), forms::SysButtonFace);
        // The labels carry their text as a tooltip too, and both must go, or the tooltip would
        // still tell of the deleted document.
        for (const char *label : {"Doc_desc", "Doc_fname", "Regapp", "Doc_type", "Doc_id"}) {
            EXPECT_EQ(captionOf(form, label), QString()) << label;
            EXPECT_EQ(form.at(QString::fromLatin1(label)).toolTipText(), QString()) << label;
        }

        // Nothing selected: no question, nothing happens. The emptied list is not read again.
        const int shown = int(messages().size());
        // The list is empty and nothing is selected, so no answer is queued: a question here would
        // raise the message count.
        click(form, QStringLiteral("btnDeleteLink"));
        EXPECT_EQ(messages().size(), shown);
        showTab(form, QStringLiteral("Pump Data"));
        // Gives a second read something to find. An emptied list must still count as filled,
        // otherwise returning to the tab would list D0002.
        exec(QStringLiteral("INSERT INTO doc_link (KEYTAG, DOC_ID) VALUES ('%1', 'D0002')").arg(pumpKey));
        showDocs(form);
        EXPECT_EQ(docs.listCount(), 0);
        click(form, QStringLiteral("btnOk"));
    }});
    ASSERT_TRUE(editPump(list));
    EXPECT_TRUE(documentEntries(*list).isEmpty());
    // The first question is the one answered with No. It names the document by its listed name,
    // not by its id.
    EXPECT_EQ(messages().first(),
              QStringLiteral("68|%1|Delete document link to [DS-P-101]?").arg(forms::defaultTitle()));
}

// One link row per pair is the rule, but a document linked twice has two: deleting removes both rows, and
// so both entries go.
TEST_F(DocLinksTest, DeletingADocumentLinkedTwiceRemovesEveryEntryOfIt)
{
    // D0003 stands at rows 0 and 2. The second one is chosen, so the entry removed along with it
    // lies before the selection.
    linkPump({QStringLiteral("D0003"), QStringLiteral("D0001"), QStringLiteral("D0003"), QStringLiteral("D0006")});
    auto list = pumpList(pumpKey);
    Person person({[&](forms::Form &form) {
        showDocs(form);
        chooseRow(form, QStringLiteral("Doc_name"), 2);
        answers().queueMessageAnswer(QStringLiteral("Yes"));
        click(form, QStringLiteral("btnDeleteLink"));
        EXPECT_EQ(entriesOf(form, "Doc_name"), (QStringList{"PID-001", "MAN-P-101"}));
        // D0006 followed the chosen row at index 3. With two entries gone before it, it stands at
        // index 1 and becomes the selection.
        EXPECT_EQ(form.at(QStringLiteral("Doc_name")).listIndex(), 1);
        EXPECT_EQ(captionOf(form, "Doc_id"), QStringLiteral("D0006"));
        click(form, QStringLiteral("btnOk"));
    }});
    ASSERT_TRUE(editPump(list));
    EXPECT_EQ(linkedDocs(pumpKey), (QStringList{"D0001", "D0006"}));
    EXPECT_EQ(documentEntries(*list), (QStringList{"DOC_ID|D0001=PID-001", "DOC_ID|D0006=MAN-P-101"}));
}

// A link row holds the document id as it was written, blanks at its ends too; the list shows it trimmed.
// Deleting removes that row, and the entry goes only when its row went: the next display agrees.
TEST_F(DocLinksTest, DeleteRemovesTheRowItShowsAsRemovedWhateverTheIdHolds)
{
    // These ids either change when trimmed, hold a quote or lie outside Latin letters. The link
    // row keeps each as written, so the delete has to match that form.
    const struct {
        const char *what;
        QString docId;
    } cases[] = {
        {"blanks at both ends", QStringLiteral(" D-7 ")},
        {"a blank before", QStringLiteral(" D-7")},
        {"blanks and a quote", QStringLiteral(" O'Neil sketch ")},
        {"non-Latin with a blank after", QStringLiteral("Схема-7 ")},
        {"non-Latin", QStringLiteral("配管図-7")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // This form with doubled quotes is for the statements written here; linkPump doubles them
        // itself and gets the plain id.
        const QString literal = QString(c.docId).replace(QLatin1Char('\''), QStringLiteral("''"));
        exec(QStringLiteral("DELETE FROM doc_reg WHERE DOC_ID = '%1'").arg(literal));
        exec(QStringLiteral("INSERT INTO doc_reg (DOC_ID, DOC_NAME) VALUES ('%1', 'Odd id')").arg(literal));
        linkPump({QStringLiteral("D0001"), c.docId, QStringLiteral("D0003")});
        // The check at the end of the round expects exactly one message, so those of the case
        // before must go.
        answers().clear();
        auto list = pumpList(pumpKey);
        Person person({
            [&](forms::Form &form) {
                showDocs(form);
                ASSERT_EQ(entriesOf(form, "Doc_name"), (QStringList{"PID-001", "Odd id", "DS-P-101"}));
                chooseRow(form, QStringLiteral("Doc_name"), 1);
                // The label shows " D-7 " as "D-7". A delete that used the label text would match
                // no row, so the id has to be kept as stored beside what is shown.
                EXPECT_EQ(captionOf(form, "Doc_id"), c.docId.trimmed());
                answers().queueMessageAnswer(QStringLiteral("Yes"));
                click(form, QStringLiteral("btnDeleteLink"));
                EXPECT_EQ(entriesOf(form, "Doc_name"), (QStringList{"PID-001", "DS-P-101"}));
                EXPECT_EQ(captionOf(form, "Doc_id"), QStringLiteral("D0003"));
                click(form, QStringLiteral("btnOk"));
            },
            [&](forms::Form &form) {
                showDocs(form);
                EXPECT_EQ(entriesOf(form, "Doc_name"), (QStringList{"PID-001", "DS-P-101"}));
                click(form, QStringLiteral("btnCancel"));
            },
        });
        ASSERT_TRUE(editPump(list));
        EXPECT_EQ(linkedDocs(pumpKey), (QStringList{"D0001", "D0003"}));
        EXPECT_EQ(documentEntries(*list), (QStringList{"DOC_ID|D0001=PID-001", "DOC_ID|D0003=DS-P-101"}));
        // Takes the second step with a new list and reads the table again, which proves that the
        // entry did not merely vanish from the display.
        editPump(pumpList(pumpKey));
        // One message means that the question was asked and no warning followed, so the delete
        // found its row.
        EXPECT_EQ(messages().size(), 1) << messages().join(QLatin1Char('\n')).toStdString();
    }
}

// Two link rows whose ids differ only by blanks are listed alike; deleting one takes its own row and entry.
TEST_F(DocLinksTest, DeletingOneOfTwoIdsThatDifferByBlanksLeavesTheOther)
{
    // Trimmed, this id equals D0003, so both links give the same label and the same entry name.
    // The different document names are what lets the test tell them apart.
    exec(QStringLiteral("INSERT INTO doc_reg (DOC_ID, DOC_NAME) VALUES (' D0003 ', 'DS-P-101 copy')"));
    linkPump({QStringLiteral(" D0003 "), QStringLiteral("D0003")});
    auto list = pumpList(pumpKey);
    Person person({[&](forms::Form &form) {
        showDocs(form);
        ASSERT_EQ(entriesOf(form, "Doc_name"), (QStringList{"DS-P-101 copy", "DS-P-101"}));
        // The plain D0003 is chosen. A comparison of trimmed ids would take both rows and leave
        // the list empty.
        chooseRow(form, QStringLiteral("Doc_name"), 1);
        answers().queueMessageAnswer(QStringLiteral("Yes"));
        click(form, QStringLiteral("btnDeleteLink"));
        EXPECT_EQ(entriesOf(form, "Doc_name"), QStringList{"DS-P-101 copy"});
        click(form, QStringLiteral("btnOk"));
    }});
    ASSERT_TRUE(editPump(list));
    EXPECT_EQ(linkedDocs(pumpKey), QStringList{" D0003 "});
    // The entry name would be the same whichever link had survived; the text after the equals sign
    // shows that the right one did.
    EXPECT_EQ(documentEntries(*list), QStringList{"DOC_ID|D0003=DS-P-101 copy"});
}

// Another program removed the link meanwhile: the delete removes nothing, says so, and keeps the entry.
TEST_F(DocLinksTest, ADeleteThatRemovesNothingSaysSoAndKeepsTheEntry)
{
    linkPump({QStringLiteral("D0001"), QStringLiteral("D0003")});
    auto list = pumpList(pumpKey);
    Person person({[&](forms::Form &form) {
        showDocs(form);
        chooseRow(form, QStringLiteral("Doc_name"), 1);
        // Removes the row behind the open dialog, after the list was read, so the delete statement
        // succeeds but affects no row.
        exec(QStringLiteral("DELETE FROM doc_link WHERE KEYTAG = '%1' AND DOC_ID = 'D0003'").arg(pumpKey));
        answers().queueMessageAnswer(QStringLiteral("Yes"));
        click(form, QStringLiteral("btnDeleteLink"));
        EXPECT_EQ(entriesOf(form, "Doc_name"), (QStringList{"PID-001", "DS-P-101"}));
        EXPECT_EQ(form.at(QStringLiteral("Doc_name")).listIndex(), 1);
        EXPECT_EQ(captionOf(form, "Doc_id"), QStringLiteral("D0003"));
        click(form, QStringLiteral("btnOk"));
    }});
    ASSERT_TRUE(editPump(list));
    // The entry stays in the data list as well, so the list on the tab and the entries remain in
    // step although the table has no such link.
    EXPECT_EQ(documentEntries(*list), (QStringList{"DOC_ID|D0001=PID-001", "DOC_ID|D0003=DS-P-101"}));
    const QString title = forms::defaultTitle();
    EXPECT_EQ(messages(),
              (QStringList{QStringLiteral("68|%1|Delete document link to [DS-P-101]?").arg(title),
                           QStringLiteral("48|%1|The document link is no longer in the project database; nothing "
                                          "was deleted.")
                               .arg(title)}));
}

// A pipe run's list ends with "^TAG_TYPE"; the document entries the dialog appends come after it. Show, Add
// and Delete all take the line's keytag from "MLINE", also when the list comes back for another edit.
TEST_F(DocLinksTest, APipeRunsLinksStayWithItsLineAfterEntriesAreAppended)
{
    const QString line = keytagOf(QStringLiteral("V-101"));
    // Kept for the comparison at the end. The pump and the line both link D0001, so a delete under
    // the wrong keytag would show up here.
    const QStringList pumpLinks = linkedDocs(pumpKey);
    QStringList lineLinks = linkedDocs(line);
    // The checks below use the second link by index and delete the first as D0001, so both facts
    // are made sure of before the dialog opens.
    ASSERT_EQ(lineLinks.size(), 2);
    ASSERT_EQ(lineLinks.first(), QStringLiteral("D0001"));
    auto list = dataList({{"Tag_no", "P-101A"}, {"MLINE", line}, {"KEYTAG", pumpKey}, {"^TAG_TYPE", "QM_PIPERUN"}});
    Person person({
        [&](forms::Form &form) {
            showDocs(form);
            EXPECT_EQ(entriesOf(form, "Doc_name"), (QStringList{"PID-001", "DS-V-101"}));
            EXPECT_EQ(ZodeUtil::KeytagItemName(), QStringLiteral("MLINE"));
            {
                AtSelectDialog at(pick(QStringLiteral("D0002")));
                click(form, QStringLiteral("btnAddLink"));
            }
            EXPECT_EQ(linkedDocs(line), lineLinks + QStringList{"D0002"});
            // Row 0 is PID-001, the document that the pump links too. With the keytag of the
            // component the delete would take the pump's row and leave the line's.
            chooseRow(form, QStringLiteral("Doc_name"), 0);
            answers().queueMessageAnswer(QStringLiteral("Yes"));
            click(form, QStringLiteral("btnDeleteLink"));
            EXPECT_EQ(linkedDocs(line), (QStringList{lineLinks.at(1), "D0002"}));
            EXPECT_EQ(entriesOf(form, "Doc_name"), (QStringList{"DS-V-101", "PID-002"}));
            click(form, QStringLiteral("btnOk"));
        },
        // The list handed in again ends with the entries of the first edit.
        [&](forms::Form &form) {
            // By now the document entries stand behind "^TAG_TYPE", so it is no longer the last
            // item. Looking at the very last item alone would give KEYTAG here.
            EXPECT_EQ(ZodeUtil::KeytagItemName(), QStringLiteral("MLINE"));
            chooseRow(form, QStringLiteral("Doc_name"), 1);
            answers().queueMessageAnswer(QStringLiteral("Yes"));
            click(form, QStringLiteral("btnDeleteLink"));
            EXPECT_EQ(entriesOf(form, "Doc_name"), QStringList{"DS-V-101"});
            click(form, QStringLiteral("btnOk"));
        },
    });
    // The same list goes in twice on purpose: the second edit has to start with the entries that
    // the first one appended.
    ASSERT_TRUE(editPump(list));
    ASSERT_TRUE(editPump(list));
    EXPECT_EQ(linkedDocs(line), QStringList{lineLinks.at(1)});
    EXPECT_EQ(linkedDocs(pumpKey), pumpLinks) << "the component's own links are untouched";
}

// Deleting takes the keytag by the rule that listed the link, "#MLINE" included.
TEST_F(DocLinksTest, DeleteLinkUsesTheKeytagTheLinkWasListedUnder)
{
    const QString vessel = keytagOf(QStringLiteral("V-101"));
    auto list = dataList({{"#MLINE", vessel}, {"KEYTAG", pumpKey}});
    Person person({[&](forms::Form &form) {
        showDocs(form);
        EXPECT_EQ(entriesOf(form, "Doc_name"), (QStringList{"PID-001", "DS-V-101"}));
        // Row 1 is DS-V-101, which the pump does not link. Under the pump's keytag the delete
        // would find no row, and the vessel would keep two links.
        chooseRow(form, QStringLiteral("Doc_name"), 1);
        answers().queueMessageAnswer(QStringLiteral("Yes"));
        click(form, QStringLiteral("btnDeleteLink"));
        click(form, QStringLiteral("btnCancel"));
    }});
    editPump(list);
    EXPECT_EQ(linkedDocs(vessel), QStringList{"D0001"});
    EXPECT_EQ(linkedDocs(pumpKey), (QStringList{"D0001", "D0003", "D0006"}));
}

TEST_F(DocLinksTest, ViewOpensTheResolvedFileOrWarnsOfAnUnknownLocation)
{
    // Gives D0005 neither a location nor an existing file. The Null location then appears in the
    // warning as empty brackets.
    exec(QStringLiteral("UPDATE doc_reg SET LOCATION = NULL, DOC_FNAME = 'nowhere.txt' WHERE DOC_ID = 'D0005'"));
    // The order fixes the row numbers of the cases: D0003 is row 0, D0006 row 1 and D0005 row 2.
    linkPump({QStringLiteral("D0003"), QStringLiteral("D0006"), QStringLiteral("D0005")});
    const QString title = forms::defaultTitle();
    const struct {
        const char *what;
        int row; // -1: nothing chosen
        QString file;
        QString message;
    } cases[] = {
        {"a file in the project", 0, QDir(dir.path()).filePath(QStringLiteral("docs/ds-p-101.txt")), QString()},
        {"kept where this installation cannot reach", 1, QString(),
         QStringLiteral("48|%1|Unknown location for doc_id: D0006 (\\\\archive\\vendor)").arg(title)},
        {"a file that is not there, no location", 2, QString(),
         QStringLiteral("48|%1|Unknown location for doc_id: D0005 ()").arg(title)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        answers().clear();
        Person person({[&](forms::Form &form) {
            showDocs(form);
            chooseRow(form, QStringLiteral("Doc_name"), c.row);
            click(form, QStringLiteral("btnView"));
            click(form, QStringLiteral("btnCancel"));
        }});
        editPump(pumpList(pumpKey));
        // The viewer is not really started: the request is recorded as a "prompt" call of the kind
        // "document-viewer" with the full path of the file.
        const QList<QJsonObject> viewed = calls("prompt");
        if (c.file.isEmpty()) {
            EXPECT_TRUE(viewed.isEmpty());
        } else {
            // Stops the test when there is no call, because the lines below read the first
            // element.
            ASSERT_EQ(viewed.size(), 1);
            EXPECT_EQ(viewed[0].value(QLatin1String("kind")).toString(), QStringLiteral("document-viewer"));
            EXPECT_EQ(viewed[0].value(QLatin1String("request")).toObject().value(QLatin1String("file")).toString(),
                      c.file);
        }
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    }
}

// Anyone who may write to the project's folders can put a program where a document belongs: View hands
// the desktop no file that would run one, whether its name, its content or (for a file without a type) its execute bits say so, and
// names the file it refused.
TEST_F(DocLinksTest, ViewRefusesAFileThatWouldRunAProgram)
{
    // Builds the smallest file that passes for a Windows program: 128 bytes with "MZ" at the start
    // and, at 0x3c, the position of the second signature. That is 0x40, or byte 64, where "PE" and
    // two zero bytes are put. The text file that merely begins with "MZ" lacks this second part.
    QByteArray windowsProgram(0x80, '\0');
    windowsProgram.replace(0, 2, "MZ");
    windowsProgram[0x3c] = 0x40;
    // The length is given because the signature contains zero bytes. Without it the text would end
    // after "PE" and the replacement would shorten the array by two.
    windowsProgram.replace(0x40, 4, QByteArray("PE\0\0", 4));
    const struct {
        const char *what;
        const char *name;
        QByteArray content;
        bool executable;
        const char *linkTo; // the file is a symbolic link to this one of the cases; "" for none
        bool refused;
    } cases[] = {
        {"a drawing", "drawing.pdf", "%PDF-1.4\n", false, "", false},
        {"a text that begins like a program does not", "mz-series.txt", "MZ series pumps, notes\n", false, "", false},
        {"a program", "datasheet.pdf",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01\0",
                    8),
         false, "", true},
        {"a script", "notes.txt", "#!/bin/sh\necho run\n", false, "", true},
        {"a Windows program", "report.pdf", windowsProgram, false, "", true},
        {"a desktop entry under another name", "readme.txt", "# plant\n[Desktop Entry]\nType=Application\nExec=xterm\n",
         false, "", true},
        // Shared folders often mark every file executable; a document's name and content still say what it is.
        {"a drawing with execute bits", "layout.pdf", "%PDF-1.4\n", true, "", false},
        {"a file without a type with execute bits", "pumpcalc", "x", true, "", true},
        {"a desktop entry", "viewer.desktop", "[Desktop Entry]\nExec=xterm\n", false, "", true},
        {"a shell script", "setup.sh", "echo run\n", false, "", true},
        {"a Windows program by name", "SETUP.EXE", "x", false, "", true},
        {"a batch file", "run.bat", "x", false, "", true},
        {"a command script", "run.cmd", "x", false, "", true},
        {"a command file", "tool.com", "x", false, "", true},
        {"a Java archive", "tool.jar", "PK\x03\x04", false, "", true},
        {"a self-running image", "Plant.AppImage", "x", false, "", true},
        {"a link named like a drawing to a desktop entry", "manual.pdf", "", false, "viewer.desktop", true},
    };
    const QString docs = QDir(dir.path()).filePath(QStringLiteral("docs"));
    // Creates all files before the first View, so that the link and the file it points to are both
    // there when the cases run.
    for (const auto &c : cases) {
        const QString path = QDir(docs).filePath(QString::fromUtf8(c.name));
        if (*c.linkTo) {
            // The target is a bare name, which a symbolic link resolves from its own folder, so
            // manual.pdf leads to viewer.desktop in docs.
            ASSERT_TRUE(QFile::link(QString::fromUtf8(c.linkTo), path)) << c.name;
            // Opening the path for writing would follow the link and empty the target, so the rest
            // of the loop is skipped.
            continue;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.name;
        f.write(c.content);
        f.close();
        // The permissions are set for each file and not left to the defaults, so the execute bits
        // are exactly what the case says.
        QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (c.executable) mode |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        ASSERT_TRUE(f.setPermissions(mode)) << c.name;
    }
    linkPump({QStringLiteral("D0003")});
    const QString refusal = QStringLiteral("48|%1|Document [%2] was not opened: it would run a program.");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QDir(docs).filePath(QString::fromUtf8(c.name));
        // One document is pointed at each file in turn; the name goes in without quoting because
        // none of the names holds a quote.
        exec(QStringLiteral("UPDATE doc_reg SET LOCATION = 'docs', DOC_FNAME = '%1' WHERE DOC_ID = 'D0003'")
                 .arg(QString::fromUtf8(c.name)));
        answers().clear();
        Person person({[&](forms::Form &form) {
            showDocs(form);
            chooseRow(form, QStringLiteral("Doc_name"), 0);
            click(form, QStringLiteral("btnView"));
            click(form, QStringLiteral("btnCancel"));
        }});
        editPump(pumpList(pumpKey));
        QStringList viewed;
        for (const QJsonObject &call : calls("prompt"))
            viewed << call.value(QLatin1String("kind")).toString() + QLatin1Char(' ')
                          + call.value(QLatin1String("request")).toObject().value(QLatin1String("file")).toString();
        // Kind and path are joined into one text, so a single comparison covers how many viewers
        // were asked for, of which kind and for which file.
        EXPECT_EQ(viewed, c.refused ? QStringList{} : QStringList{QStringLiteral("document-viewer ") + path});
        // The refusal names the path of the register row. For the link that is manual.pdf, the
        // name the user knows, and not the file behind it.
        EXPECT_EQ(messages(), c.refused ? QStringList{refusal.arg(forms::defaultTitle(), path)} : QStringList{});
    }
}

// ViewDocument is called directly, since no dialog is needed for either message. The first call
// has a project but no id, the second an id but no project, so each message has one cause.
TEST_F(DocLinksTest, ViewWithoutADocumentOrProjectSaysWhatIsMissing)
{
    const QString title = forms::defaultTitle();
    ZodeUtil::ViewDocument(QString());
    ZodeUtil::state().entry.CurrentProjDb = nullptr;
    ZodeUtil::ViewDocument(QStringLiteral("D0003"));
    EXPECT_EQ(messages(),
              (QStringList{QStringLiteral("0|%1|No doc id provided in ViewDoc function").arg(title),
                           QStringLiteral("0|%1|Project object to initialized for ViewDoc Function").arg(title)}));
    EXPECT_TRUE(calls("prompt").isEmpty());
}

// The language setting moves Add Link once, when the tab is first shown.
TEST_F(DocLinksTest, TheJapaneseSettingWidensAddLinkAndSizesTheLabels)
{
    // The setting is compared without regard to case and surrounding blanks, but as a whole: " jpn
    // " counts and "JP" does not.
    const struct {
        const char *language;
        bool adjusted;
    } cases[] = {{" jpn ", true}, {"JPN", true}, {"ENG", false}, {"JP", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        QTemporaryFile ini;
        ASSERT_TRUE(ini.open());
        ini.write(QByteArray("[General]\nLanguage=") + c.language + "\n");
        // The settings are read through the file's name, so the text must have left the buffer by
        // then.
        ini.flush();
        // Set before the edit, because the language takes effect when the tab is first shown in
        // the dialog.
        qputenv("COMPONENTDIALOGS_HOST_INI", QFile::encodeName(ini.fileName()));
        Person person({[&](forms::Form &form) {
            forms::Control &button = form.at(QStringLiteral("btnAddLink"));
            showDocs(form);
            // The button moves left by 120 and grows by 160, so its right edge goes from 6000 to
            // 6040.
            EXPECT_EQ(button.left(), c.adjusted ? 4740 : 4860);
            EXPECT_EQ(button.width(), c.adjusted ? 1300 : 1140);
            const struct {
                const char *name;
                // The index of a control that belongs to an array of the same name; -1 marks one
                // that stands alone and is fetched by name only.
                int index;
            } labels[] = {{"labelx", 0},     {"labelx", 1},    {"Label18", 1},   {"Label22", 1}, {"Label26", 1},
                          {"Doc_fname", -1}, {"Doc_desc", -1}, {"Doc_type", -1}, {"Regapp", -1}, {"Doc_id", -1}};
            for (const auto &l : labels) {
                const QString name = QString::fromLatin1(l.name);
                forms::Control &label = l.index < 0 ? form.at(name) : form.at(name, l.index);
                // The tag-number button sizes the labelx labels in every language.
                const bool sized = c.adjusted || name == QLatin1String("labelx");
                EXPECT_EQ(label.autoSize(), sized) << l.name << "(" << l.index << ")";
            }
            // Shows the tab a second time. A shift applied again would put the button at 4620.
            showTab(form, QStringLiteral("Pump Data"));
            showDocs(form);
            EXPECT_EQ(form.at(QStringLiteral("btnAddLink")).left(), c.adjusted ? 4740 : 4860) << "moved once";
            click(form, QStringLiteral("btnCancel"));
        }});
        editPump(pumpList(pumpKey));
        // The file goes away at the end of the round, so the variable must not go on naming it for
        // later tests.
        qunsetenv("COMPONENTDIALOGS_HOST_INI");
    }
}

// Keytags and document ids are text, however they read: quotes in them never change what a statement does.
TEST_F(DocLinksTest, QuotesInKeytagsAndDocumentIdsStayText)
{
    // Put into a condition without doubling its quotes, this keytag would make it true for every
    // link. The list would then show the documents of all components instead of one.
    const QString keytag = QStringLiteral("K' OR '1'='1");
    const QString docId = QStringLiteral("D'9'); DELETE FROM doc_link; --");
    exec(QStringLiteral("INSERT INTO doc_reg (DOC_ID, DOC_NAME, DOC_DESC, LOCATION) VALUES "
                        "('D''9''); DELETE FROM doc_link; --', 'O''Brien sketch', 'a quote', 'nowhere')"));
    exec(QStringLiteral("INSERT INTO doc_link (KEYTAG, DOC_ID) VALUES ('K'' OR ''1''=''1', 'D0001')"));
    // Leaves out the row just inserted, so this is the number of links that belong to other
    // components.
    const int others = scalar(QStringLiteral("SELECT count(*) FROM doc_link")).toInt() - 1;

    Person person({[&](forms::Form &form) {
        showDocs(form);
        EXPECT_EQ(entriesOf(form, "Doc_name"), QStringList{"PID-001"}) << "only this keytag's links";
        {
            AtSelectDialog at(pick(docId));
            click(form, QStringLiteral("btnAddLink"));
        }
        EXPECT_EQ(linkedDocs(keytag), (QStringList{"D0001", docId}));
        EXPECT_EQ(entriesOf(form, "Doc_name"), (QStringList{"PID-001", "O'Brien sketch"}));
        EXPECT_EQ(captionOf(form, "Doc_id"), docId);

        // The added document is still selected, so View has to look up the id with the quote as
        // well. Its location does not exist, which gives the first of the two messages expected
        // below.
        click(form, QStringLiteral("btnView"));
        answers().queueMessageAnswer(QStringLiteral("Yes"));
        click(form, QStringLiteral("btnDeleteLink"));
        EXPECT_EQ(linkedDocs(keytag), QStringList{"D0001"});
        click(form, QStringLiteral("btnCancel"));
    }});
    editPump(pumpList(keytag));
    // The other links plus the remaining D0001. Had the text in the document id been run as a
    // statement, the table would be empty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM doc_link")).toInt(), others + 1);
    const QString title = forms::defaultTitle();
    EXPECT_EQ(messages(),
              (QStringList{QStringLiteral("48|%1|Unknown location for doc_id: %2 (nowhere)").arg(title, docId),
                           QStringLiteral("68|%1|Delete document link to [O'Brien sketch]?").arg(title)}));
}

// Needs no project, so it stands outside the fixture. Text loses the spaces at its ends but not
// other white space: in the last case the space goes, the tab behind it ends the trimming and
// stays. Null, empty and missing values all give an empty text, so callers need not tell them
// apart.
TEST(FieldTextTest, TrimsTextAndNumbersAndGivesNothingForTheRest)
{
    const struct {
        Variant value;
        QString text;
    } cases[] = {
        {Variant("  PID-001  "), "PID-001"},
        {Variant(""), ""},
        {Variant(int16_t(42)), "42"},
        {Variant(12.5), "12.5"},
        {Variant::null(), ""},
        {Variant(), ""},
        {Variant::nothing(), ""},
        {Variant(" \t x"), "\t x"},
    };
    // Several cases expect an empty text, so the type name is added to tell which of them failed.
    for (const auto &c : cases) EXPECT_EQ(ZodeUtil::FieldText(c.value), c.text) << c.value.typeName().toStdString();
}

} // namespace
