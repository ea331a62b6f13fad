// The tag picker over a real project: filters by tag-type patterns, scripted picks, the real window.
#include "services_fixture.h"
#include "support/screenreader.h"

#include "automation/registry.h"
#include "host/progids.h"
#include "hostkit/diagnostics.h"
#include "hostkit/tagpicker.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <functional>

using namespace services_test;

namespace {

// Drives the tag picker in two ways. The picker service is called through GetTag with the answer
// queued beforehand, so the call runs to its end without a person; its return value, the number
// and key passed by reference, and the messages and diagnostics it leaves are then compared. The
// dialog is built straight from rows, mostly those readTagRegister reads from the project, and
// worked with simulated keys and clicks, after which its visible rows, selected row and result are
// checked. Many steps depend on the ones before them, since the tables of cases for the dialog run
// on one window.
class TagPickerTest : public ServicesTest {
protected:
    // The cast gives null when the created object is missing or is no TagService, so the first
    // test asserts the pointer before using it.
    host::TagServicePtr picker =
        std::dynamic_pointer_cast<host::TagService>(automation::createObject(host::progid::TagService));

    // Queues the answer first, because GetTag asks for it while it runs. The number and key go in
    // with the caller's values and may come back changed, which lets a test see whether a failed
    // pick touched them.
    bool pick(const QString &filter, const QJsonObject &answer, QString *tagNo, QString *keyTag)
    {
        answers->queuePromptAnswer(answer);
        // A copy that GetTag may write to; the caller's filter stays as it was.
        QString f = filter;
        return picker->GetTag(db->ID(), QString(), *tagNo, *keyTag, QStringLiteral("1038"), 0, f);
    }
};

// One scripted pick. When picked is false the keytag is not compared, and answer is instead the
// text the last diagnostic must contain.
struct PickCase {
    const char *filter;
    const char *answer;
    bool picked;
    const char *keytag;
};

TEST_F(TagPickerTest, OffersOnlyTheTagsOfTheFilteredTypes)
{
    ASSERT_TRUE(picker);
    // A tag is offered when its type fits any one of the comma-separated patterns, so FT-100,
    // FV-100 and PSV-201 all pass this one filter.
    const char *instruments = "QM_INST*,QM_CVALVE*,QM_PSV*";
    const PickCase cases[] = {
        {"QM_EQ*", "P-101A", true, "K000001"},
        {"QM_EQ*", "V-201", true, "K000004"},
        {"QM_EQ*", "PM-101A", false, ""}, // a motor is no QM_EQ type
        {"QM_EQ*", "FT-100", false, ""},
        {instruments, "FT-100", true, "K000005"},
        {instruments, "FV-100", true, "K000006"},
        {instruments, "psv-201", true, "K000007"}, // the number ignores case
        {instruments, "HV-300", false, ""},
        {instruments, "P-101A", false, ""},
        {"", "HV-300", true, "K000008"},
        {"", "PM-101A", true, "K000003"},
        {" qm_eq* , QM_PSV* ", "PSV-201", true, "K000007"},
        {"QM_EQ", "P-101A", false, ""}, // without "*" the type must match whole
        {"", "P-999", false, ""},
    };
    for (const PickCase &c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " / " + c.answer);
        // A marker rather than an empty string, so that a refused pick that cleared the values
        // would be noticed too.
        QString tagNo = QStringLiteral("unchanged"), keyTag = QStringLiteral("unchanged");
        const bool picked = pick(QString::fromUtf8(c.filter),
                                 QJsonObject{{QStringLiteral("tagno"), QString::fromUtf8(c.answer)}}, &tagNo, &keyTag);
        EXPECT_EQ(picked, c.picked);
        if (c.picked) {
            EXPECT_EQ(keyTag, QString::fromUtf8(c.keytag));
            // Compared without regard to case because "psv-201" is a valid answer for PSV-201; the
            // spelling handed back is left open.
            EXPECT_EQ(tagNo.toUpper(), QString::fromUtf8(c.answer).toUpper());
        } else {
            EXPECT_EQ(tagNo, QStringLiteral("unchanged"));
            EXPECT_EQ(keyTag, QStringLiteral("unchanged"));
            EXPECT_TRUE(hostkit::diagnostics().last().contains(QString::fromUtf8(c.answer)));
        }
    }
}

TEST_F(TagPickerTest, RequestListsTheOfferedTagsAndCancelChangesNothing)
{
    QString tagNo = QStringLiteral("E-1"), keyTag = QStringLiteral("K1");
    EXPECT_FALSE(pick(QStringLiteral("QM_EQ*"), QJsonObject{{QStringLiteral("cancel"), true}}, &tagNo, &keyTag));
    EXPECT_EQ(tagNo, QStringLiteral("E-1"));
    EXPECT_EQ(keyTag, QStringLiteral("K1"));

    // Checked before first() is used, which needs a list that is not empty.
    ASSERT_EQ(answers->calls().size(), 1);
    const QJsonObject call = answers->calls().first().data;
    EXPECT_EQ(call.value("kind").toString(), QStringLiteral("tag-picker"));
    const QJsonObject request = call.value("request").toObject();
    EXPECT_EQ(request.value("projectId").toString(), QStringLiteral("PRJ1"));
    EXPECT_EQ(request.value("filter").toString(), QStringLiteral("QM_EQ*"));
    // JSON arrays compare element by element, so this fixes the order of the tags as well as their
    // choice. PM-101A is absent because its type does not fit QM_EQ*.
    EXPECT_EQ(request.value("tags").toArray(), (QJsonArray{"P-101A", "P-101B", "V-201"}));
}

TEST_F(TagPickerTest, ProjectThatIsNotOpenIsReported)
{
    QString tagNo, keyTag, filter;
    EXPECT_FALSE(picker->GetTag(QStringLiteral("NOPE"), QString(), tagNo, keyTag, QStringLiteral("1038"), 0, filter));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Project [NOPE] is not open.")});
    EXPECT_TRUE(answers->calls().size() == 1); // the message, no prompt

    // A project that was closed is forgotten.
    const QString id = db->ID();
    db.reset();
    // Drops what the first call recorded, so the list compared below holds just the message of the
    // second call.
    answers->clear();
    EXPECT_FALSE(picker->GetTag(id, QString(), tagNo, keyTag, QStringLiteral("1038"), 0, filter));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Project [PRJ1] is not open.")});
}

TEST_F(TagPickerTest, WindowSearchesAndAcceptsADoubleClick)
{
    QList<hostkit::TagRow> rows;
    QString error;
    ASSERT_TRUE(hostkit::readTagRegister(*db, &rows, &error)) << error.toStdString();
    hostkit::TagPickerDialog dialog(rows);
    dialog.show();
    auto *search = dialog.findChild<QLineEdit *>(QStringLiteral("Search"));
    auto *table = dialog.findChild<QTableView *>(QStringLiteral("Tags"));
    ASSERT_TRUE(search && table);
    // Before any search the table shows the whole register.
    EXPECT_EQ(table->model()->rowCount(), rows.size());

    // Typed into the field rather than set on the dialog, so the link from the field to the rows
    // is tested too.
    QTest::keyClicks(search, QStringLiteral("PUMP")); // descriptions, without regard to case
    QStringList shown;
    for (const hostkit::TagRow &r : dialog.visibleRows()) shown.append(r.tagNo);
    EXPECT_EQ(shown, (QStringList{"P-101A", "P-101B", "PM-101A"}));

    // Row 1 is the second of the three rows left by the search, P-101B, whose key K000002 is
    // expected at the end. The position is taken after the search, because filtering moves the
    // rows, and it is in the viewport's coordinates, which is why the clicks go to the viewport.
    const QRect cell = table->visualRect(table->model()->index(1, 0));
    // A person's double click: the first click selects, the second one (a double click) accepts.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.selectedRow());
    EXPECT_EQ(dialog.selectedRow()->keytag, QStringLiteral("K000002"));
}

// Narrowing looks only at what the previous search left; widening and a new text look at all rows again.
TEST_F(TagPickerTest, SearchNarrowsAndWidensAsThePersonTypes)
{
    QList<hostkit::TagRow> rows;
    QString error;
    ASSERT_TRUE(hostkit::readTagRegister(*db, &rows, &error)) << error.toStdString();
    hostkit::TagPickerDialog dialog(rows);
    // The steps run in order on one dialog, each starting from the rows the last one left. Going
    // from "flow" back to "fl" must bring V-201 back, and "ow" does not extend "fl", so it cannot
    // rely on the earlier result. "  PUMP " finds the three pumps although blanks surround it, and
    // the empty text after "-101bx", which found nothing, shows all nine rows.
    const struct {
        const char *search;
        QStringList shown;
    } steps[] = {
        {"f", {"100", "FT-100", "FV-100", "P-101A", "P-101B", "PM-101A", "PSV-201", "V-201"}},
        {"fl", {"FT-100", "FV-100", "V-201"}},
        {"flow", {"FT-100", "FV-100"}},
        {"fl", {"FT-100", "FV-100", "V-201"}},
        {"ow", {"FT-100", "FV-100"}},
        {"  PUMP ", {"P-101A", "P-101B", "PM-101A"}},
        {"-1", {"FT-100", "FV-100", "P-101A", "P-101B", "PM-101A"}},
        {"-10", {"FT-100", "FV-100", "P-101A", "P-101B", "PM-101A"}},
        {"-101b", {"P-101B"}},
        {"-101bx", {}},
        {"", {"100", "FT-100", "FV-100", "HV-300", "P-101A", "P-101B", "PM-101A", "PSV-201", "V-201"}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.search);
        dialog.setSearchText(QString::fromUtf8(step.search));
        QStringList shown;
        for (const hostkit::TagRow &r : dialog.visibleRows()) shown.append(r.tagNo);
        // The lists are compared in order, so the rows must keep their sorting through every
        // search.
        EXPECT_EQ(shown, step.shown);
        // The first row shown is the one OK picks.
        if (!step.shown.isEmpty()) {
            ASSERT_TRUE(dialog.selectedRow());
            EXPECT_EQ(dialog.selectedRow()->tagNo, step.shown.first());
        } else {
            EXPECT_FALSE(dialog.selectedRow());
        }
    }
}

// The search field is where the person types, and where Up and Down choose among what it found.
TEST_F(TagPickerTest, TheSearchFieldSearchesEveryColumnAndMovesTheSelection)
{
    QList<hostkit::TagRow> rows;
    QString error;
    ASSERT_TRUE(hostkit::readTagRegister(*db, &rows, &error)) << error.toStdString();
    hostkit::TagPickerDialog dialog(rows);
    dialog.show();
    auto *search = dialog.findChild<QLineEdit *>(QStringLiteral("Search"));
    auto *status = dialog.findChild<QLabel *>(QStringLiteral("Status"));
    auto *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    ASSERT_TRUE(search && status && ok);
    // Each step below ends by checking that the focus is still here, so the keys must not move it
    // to the table.
    search->setFocus();

    struct Step {
        const char *why;
        std::function<void()> act;
        QStringList shown;
        const char *selected; // "" for none
        const char *status;
    };
    // Each step continues from the state before it. "zz" is typed behind "qm_eqp", hence the
    // [qm_eqpzz] in the status text, while the last step replaces the whole text with setText.
    const Step steps[] = {
        {"the Type column is searched",
         [&] { QTest::keyClicks(search, QStringLiteral("qm_eqp")); },
         {"P-101A", "P-101B"},
         "P-101A",
         "2 tags"},
        {"Down moves the selection",
         [&] { QTest::keyClick(search, Qt::Key_Down); },
         {"P-101A", "P-101B"},
         "P-101B",
         "2 tags"},
        {"Down stops at the last row",
         [&] { QTest::keyClick(search, Qt::Key_Down); },
         {"P-101A", "P-101B"},
         "P-101B",
         "2 tags"},
        {"Up moves back", [&] { QTest::keyClick(search, Qt::Key_Up); }, {"P-101A", "P-101B"}, "P-101A", "2 tags"},
        {"nothing matches",
         [&] { QTest::keyClicks(search, QStringLiteral("zz")); },
         {},
         "",
         "No tag matches [qm_eqpzz]."},
        {"Down with nothing shown",
         [&] { QTest::keyClick(search, Qt::Key_Down); },
         {},
         "",
         "No tag matches [qm_eqpzz]."},
        {"a type's part", [&] { search->setText(QStringLiteral("valve")); }, {"FV-100", "HV-300"}, "FV-100", "2 tags"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.why);
        step.act();
        QStringList shown;
        for (const hostkit::TagRow &r : dialog.visibleRows()) shown.append(r.tagNo);
        // Compared as sets, so the order of the rows is not judged here; the selected column still
        // depends on P-101B following P-101A.
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()), QSet<QString>(step.shown.begin(), step.shown.end()));
        const hostkit::TagRow *selected = dialog.selectedRow();
        // With no row selected this gives a null string, which Qt treats as equal to the "" in the
        // table.
        EXPECT_EQ(selected ? selected->tagNo : QString(), QString::fromUtf8(step.selected));
        // OK is enabled exactly when there is a row to pick.
        EXPECT_EQ(ok->isEnabled(), selected != nullptr);
        EXPECT_EQ(status->text(), QString::fromUtf8(step.status));
        EXPECT_EQ(dialog.focusWidget(), search);
    }
    // Enter in the search field picks the selected row.
    search->setText(QStringLiteral("PUMP"));
    // The new search selects P-101A; Down moves on to P-101B, so Enter must take the moved
    // selection and not simply the first row.
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.selectedRow());
    EXPECT_EQ(dialog.selectedRow()->tagNo, QStringLiteral("P-101B"));
}

TEST_F(TagPickerTest, WindowEscCancelsAndOkNeedsARow)
{
    hostkit::TagPickerDialog dialog(QList<hostkit::TagRow>{});
    dialog.show();
    EXPECT_FALSE(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_EQ(dialog.statusText(), QStringLiteral("There are no tags to pick from."));
    // Called directly, this gets past the disabled OK button, so the dialog itself has to refuse
    // when no row is selected.
    dialog.accept(); // nothing to pick: stays open
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.findChild<QLineEdit *>(QStringLiteral("Search")), Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // QDialog::Rejected is also the result a dialog has before it is closed, so this check is the
    // one that shows Esc closed it.
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace

namespace {

// A screen reader names the search field and every button of the picker, and reads the table's column
// headings as they stand over it.
TEST_F(TagPickerTest, AScreenReaderNamesItsControlsAndReadsTheColumnHeadings)
{
    QList<hostkit::TagRow> rows;
    QString error;
    ASSERT_TRUE(hostkit::readTagRegister(*db, &rows, &error)) << error.toStdString();
    hostkit::TagPickerDialog dialog(rows);
    dialog.show();
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // controls that have no name.
    EXPECT_EQ(testsupport::unreadControls(&dialog), QStringList());
    auto *table = dialog.findChild<QTableView *>(QStringLiteral("Tags"));
    ASSERT_NE(table, nullptr);
    QStringList shown;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        shown << table->model()->headerData(c, Qt::Horizontal).toString();
    // Without this, a table with no columns would pass the comparison below with two empty lists.
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(testsupport::columnHeadingsRead(table), shown);
}

} // namespace
