// The select-document dialog on a real document register: what it lists, and what each way of leaving
// it hands back.
#include "support/projectcopy.h"

#include "core/state.h"
#include "forms/control.h"
#include "forms/platform.h"
#include "links/frmselectdocfromreg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QJsonObject>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace librarytest;

namespace {

// Returns null when the control's widget is not an item view, so callers that go on to dereference
// the result assert on it first.
QAbstractItemView *gridView(forms::Form &select)
{
    return qobject_cast<QAbstractItemView *>(select.at(QStringLiteral("grdDocuments")).widget());
}

// Rows count as the grid counts them: the heading row is 0.
void clickRow(forms::Form &select, int row, bool twice = false)
{
    // An ASSERT in a helper like this one returns from the helper alone; the calling test runs on
    // and is marked as failed.
    QAbstractItemView *view = gridView(select);
    ASSERT_NE(view, nullptr);
    // The view's model has no heading row, so grid row 3 is model row 2. Column 1 is the target
    // because column 0 is hidden and has no visible rectangle to click.
    const QRect cell = view->visualRect(view->model()->index(row - 1, 1));
    ASSERT_TRUE(cell.isValid()) << "no grid row " << row;
    // A double click is a click, then the second press.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    if (twice) QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void clickHeading(forms::Form &select)
{
    auto *table = qobject_cast<QTableView *>(gridView(select));
    ASSERT_NE(table, nullptr);
    QHeaderView *header = table->horizontalHeader();
    // Aims five pixels inside section 1, the document name heading. Section 0 belongs to the
    // hidden id column and offers nothing to hit.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
}

// Reads the cells through the control rather than the view, so the heading row and the hidden id
// column are included. A document with id " D1 ", name "A-name" and no description comes out as "
// D1 |A-name|".
QStringList gridRows(forms::Form &select)
{
    forms::Control &grid = select.at(QStringLiteral("grdDocuments"));
    QStringList rows;
    for (int r = 0; r < grid.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.cols(); ++c) cells << grid.textMatrix(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

class SelectDocTest : public ProjectCopyTest {
protected:
    // One use of the dialog as its caller makes it: load, show modally, read the id, unload.
    QString use(Person::Action action)
    {
        // The action has to be handed over before showModal, which does not return until the
        // dialog is left. For the same reason every action passed in must end by closing the
        // dialog.
        Person person({std::move(action)});
        ZodeUtil::frmSelectDocFromReg &select = ZodeUtil::selectDocFromReg();
        select.load();
        select.showModal();
        // Read while the form is still loaded, so the result does not depend on what unloading
        // does to the form's fields.
        const QString id = select.returnDocId;
        if (select.isLoaded()) select.unload();
        return id;
    }
    // Each string is a ready SQL value list, pasted into the INSERT as it stands. The caller
    // writes the quotes, which lets a bare NULL and padded text through. An empty list leaves the
    // table empty.
    void registerOnly(const QStringList &rows)
    {
        exec(QStringLiteral("DELETE FROM doc_reg"));
        for (const QString &values : rows)
            exec(QStringLiteral("INSERT INTO doc_reg (DOC_ID, DOC_NAME, DOC_DESC) VALUES (%1)").arg(values));
    }
};

// The rows go in as D2, D1, D3, D4 and are expected as D3, D1, D2, D4: the Null name sorts first,
// and D2 stays ahead of D4, which has the same name.
TEST_F(SelectDocTest, ListsTheRegisterByNameWithTheIdHiddenAndOkDisabled)
{
    registerOnly(
        {"'D2', 'B-name', 'second'", "' D1 ', 'A-name', NULL", "'D3', NULL, ' padded '", "'D4', 'B-name', 'twin'"});
    use([](forms::Form &select) {
        EXPECT_EQ(select.caption(), QStringLiteral("Select Document"));
        EXPECT_EQ(select.width(), 6120);
        EXPECT_EQ(select.height(), 2910);
        forms::Control &grid = select.at(QStringLiteral("grdDocuments"));
        // A Null shows as empty text; nothing is trimmed; equal names keep the database's order.
        EXPECT_EQ(gridRows(select), (QStringList{"|Document Name  |Description ", "D3|| padded ", " D1 |A-name|",
                                                 "D2|B-name|second", "D4|B-name|twin"}));
        EXPECT_EQ(grid.colWidth(0), 0);
        EXPECT_TRUE(grid.colHidden(0));
        EXPECT_EQ(grid.colWidth(1), 2000);
        EXPECT_EQ(grid.colWidth(2), 4000);
        // Opening the dialog chooses no row, so there is nothing yet for OK to accept.
        EXPECT_FALSE(select.at(QStringLiteral("btnOk")).enabled());
        click(select, QStringLiteral("btnCancel"));
    });
}

// The columns fit the grid: no horizontal scroll bar covers the last row, whatever the register holds.
TEST_F(SelectDocTest, TheColumnsFitTheGridWithoutAScrollBarOverTheLastRow)
{
    QStringList rows;
    for (int i = 0; i < 12; ++i)
        rows << QStringLiteral("'D%1', 'DOC-%1', 'A long description of document %1 that runs past its column'").arg(i);
    registerOnly(rows);
    use([](forms::Form &select) {
        auto *grid = qobject_cast<QTableView *>(select.at(QStringLiteral("grdDocuments")).widget());
        ASSERT_NE(grid, nullptr);
        // Lets pending layout work finish before the scroll bar and column positions are measured.
        QApplication::processEvents();
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
        const int last = grid->model()->columnCount() - 1;
        // The left edge of the last column plus its width is its right edge, which must lie within
        // the viewport.
        EXPECT_LE(grid->columnViewportPosition(last) + grid->columnWidth(last), grid->viewport()->width());
        EXPECT_EQ(select.at(QStringLiteral("grdDocuments")).colWidth(2), 4000) << "the width set is kept";
        click(select, QStringLiteral("btnCancel"));
    });
}

// Sorted by name, the rows are 1 = " D1 ", 2 = "D2" and 3 = "D4"; the row numbers in the cases
// below rely on this.
TEST_F(SelectDocTest, EachWayOfLeavingHandsBackTheChosenIdOrNothing)
{
    registerOnly({"'D2', 'B-name', 'second'", "' D1 ', 'A-name', NULL", "'D4', 'B-name', 'twin'"});
    const struct {
        const char *what;
        std::function<void(forms::Form &)> act;
        QString id;
    } cases[] = {
        {"a click and OK",
         [](forms::Form &s) {
             clickRow(s, 3);
             EXPECT_TRUE(s.at(QStringLiteral("btnOk")).enabled());
             click(s, QStringLiteral("btnOk"));
         },
         "D4"},
        {"the id exactly as stored",
         [](forms::Form &s) {
             clickRow(s, 1);
             click(s, QStringLiteral("btnOk"));
         },
         " D1 "},
        {"a double-click accepts at once", [](forms::Form &s) { clickRow(s, 2, true); }, "D2"},
        {"Enter after a click",
         [](forms::Form &s) {
             clickRow(s, 3);
             QTest::keyClick(gridView(s), Qt::Key_Return);
         },
         "D4"},
        {"Cancel after a click",
         [](forms::Form &s) {
             clickRow(s, 2);
             click(s, QStringLiteral("btnCancel"));
         },
         ""},
        {"Esc", [](forms::Form &s) { QTest::keyClick(gridView(s), Qt::Key_Escape); }, ""},
        {"the close box after a click",
         [](forms::Form &s) {
             clickRow(s, 2);
             s.window()->close();
         },
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every use starts afresh: an OK before does not carry over.
        EXPECT_EQ(use([](forms::Form &s) { clickRow(s, 1, true); }), QStringLiteral(" D1 "));
        EXPECT_EQ(use(c.act), c.id);
        // Read after the form was unloaded, so the flag has to outlive the unload.
        EXPECT_EQ(ZodeUtil::selectDocFromReg().ClosedWithOK, !c.id.isEmpty());
    }
}

TEST_F(SelectDocTest, AnEmptyRegisterShowsTheHeadingOnlyAndReturnsNothing)
{
    registerOnly({});
    const QString id = use([](forms::Form &select) {
        EXPECT_EQ(gridRows(select), QStringList{"|Document Name  |Description "});
        EXPECT_FALSE(select.at(QStringLiteral("btnOk")).enabled());
        // With no rows to click, a click on the heading is still enough to enable OK. Accepting
        // then yields an empty id.
        clickHeading(select);
        EXPECT_TRUE(select.at(QStringLiteral("btnOk")).enabled());
        click(select, QStringLiteral("btnOk"));
    });
    EXPECT_EQ(id, QString());
}

// When the read fails, OK is expected to be enabled from the start, unlike after a successful
// read, and pressing it returns an empty id. The whole message list is compared, so a second
// message would fail the test too.
TEST_F(SelectDocTest, ARegisterThatCannotBeReadSaysSoAndTheDialogStillOpens)
{
    exec(QStringLiteral("DROP TABLE doc_reg"));
    const QString id = use([](forms::Form &select) {
        EXPECT_TRUE(select.at(QStringLiteral("btnOk")).enabled());
        click(select, QStringLiteral("btnOk"));
    });
    EXPECT_EQ(id, QString());
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("48|%1|Failed to retrieve document register").arg(forms::defaultTitle())});
}

TEST_F(SelectDocTest, HelpOpensItsOwnTopic)
{
    use([](forms::Form &select) {
        click(select, QStringLiteral("btnHelp"));
        // Help leaves the dialog open, so Cancel is still needed to end the modal call.
        click(select, QStringLiteral("btnCancel"));
    });
    QList<QJsonObject> help;
    for (const auto &call : answers().calls())
        if (call.what == QLatin1String("help")) help << call.data;
    // Stops here unless exactly one help call was recorded, since the lines below index the first
    // entry.
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(help[0].value(QLatin1String("window")).toString(), QStringLiteral("frmSelectDocFromReg"));
    EXPECT_EQ(help[0].value(QLatin1String("context")).toInt(), 1017);
    // Compares just the end of the path, so the folder in front of it may vary.
    EXPECT_TRUE(help[0].value(QLatin1String("path")).toString().endsWith(QLatin1String("Help\\dovcom.chm")));
}

// With the host's language German, captions and the grid's headers (its format text, as a whole) are German.
using GermanSelectDocTest = GermanHost<SelectDocTest>;

TEST_F(GermanSelectDocTest, CaptionsAndHeadersAreTranslated)
{
    use([](forms::Form &select) {
        EXPECT_EQ(select.caption(), QStringLiteral("Dokument auswählen"));
        // Row 0 is the heading, so the register's contents do not matter here. The leading bar is
        // the empty heading of the hidden id column, and the trailing spaces belong to the
        // expected text.
        EXPECT_EQ(gridRows(select).first(), QStringLiteral("|Dokumentname  |Beschreibung "));
        EXPECT_EQ(select.at(QStringLiteral("btnCancel")).caption(), QStringLiteral("Abbrechen"));
        EXPECT_EQ(select.at(QStringLiteral("btnHelp")).caption(), QStringLiteral("Hilfe"));
        click(select, QStringLiteral("btnCancel"));
    });
}

} // namespace
