// The select-document grid, the bound record grid with in-place editing, and the status bar.
#include "testform.h"

#include "automation/error.h"
#include "forms/platform.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace formstest;

namespace {

// Three controls stacked without overlap: the document grid ends at 120 + 2172 = 2292, above the
// record grid at 2400, which ends at 4215. The status bar ends at 4590 + 270 = 4860, the height
// the fixture gives the form.
ControlTable gridTable()
{
    ControlTable t;
    ControlDef docs;
    docs.kind = Kind::DocGrid;
    docs.name = "grdDocuments";
    docs.left = 120;
    docs.top = 120;
    docs.width = 5892;
    docs.height = 2172;
    t.append(docs);
    // Starts as a copy, so Left stays 120; the fields that differ are set below.
    ControlDef records = docs;
    records.kind = Kind::DataGrid;
    records.name = "vsFlexGrid1";
    records.top = 2400;
    records.width = 6495;
    records.height = 1815;
    t.append(records);
    ControlDef status;
    status.kind = Kind::StatusBar;
    status.name = "StatusBar";
    status.top = 4590;
    status.width = 6780;
    status.height = 270;
    t.append(status);
    return t;
}

// The form is built from gridTable() and loaded for each test, and the counters start at zero.
// Only the document grid's clicks are counted; a test of the record grid adds its own handler.
class FormsGrids : public ::testing::Test {
protected:
    FormsGrids() : form("GridForm", FormDef{"Grids", 6780, 4860}, gridTable()) {}
    void SetUp() override
    {
        form.load();
        form.on("grdDocuments", Event::Click, [this] { ++clicks; });
        form.on("grdDocuments", Event::DblClick, [this] { ++doubleClicks; });
    }
    Form form;
    int clicks = 0, doubleClicks = 0;
};

TEST_F(FormsGrids, DocumentGridTakesFormatWidthsAndTabSeparatedRows)
{
    Control &grid = form.at("grdDocuments");
    // The bars separate three columns, the first without a heading. The mark < sets left alignment
    // and is not part of the heading, whereas the trailing spaces are kept.
    grid.setFormatString("|<Document Name  |<Description ");
    grid.setColWidth(0, 0);
    grid.setColWidth(1, 2000);
    grid.setColWidth(2, 4000);
    grid.setRow(0);
    EXPECT_EQ(grid.cols(), 3);
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.row(), 0);
    EXPECT_EQ(grid.textMatrix(0, 0), "");
    EXPECT_EQ(grid.textMatrix(0, 1), "Document Name  ");
    EXPECT_EQ(grid.textMatrix(0, 2), "Description ");
    auto *table = static_cast<QTableWidget *>(grid.widget());
    EXPECT_TRUE(table->isColumnHidden(0));
    // 2000 / 15 = 133.3, cut to whole pixels for the view. The width of 4000 twips is no whole
    // number of pixels either, yet it reads back unchanged.
    EXPECT_EQ(table->columnWidth(1), 133);
    EXPECT_EQ(grid.colWidth(2), 4000);
    EXPECT_EQ(table->horizontalHeaderItem(1)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    // Tabs separate the cells and spaces around a value stay, so " D-1 " must read back with them.
    // The two rows after it cover fields that are empty and fields that are not given; both read
    // as empty text.
    grid.addItem(" D-1 \tPump list\tThe pumps");
    grid.addItem("D-2\t\t");
    grid.addItem("D-3\tOnly a name");
    // The heading counts as row 0, so three records make four rows.
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.textMatrix(1, 0), " D-1 ");
    EXPECT_EQ(grid.textMatrix(1, 2), "The pumps");
    EXPECT_EQ(grid.textMatrix(2, 1), "");
    EXPECT_EQ(grid.textMatrix(3, 2), "");
    EXPECT_EQ(grid.row(), 0); // the header row stays current until a row is chosen
}

TEST_F(FormsGrids, ClickingARowSelectsTheWholeRowAndFiresClickAndDoubleClick)
{
    Control &grid = form.at("grdDocuments");
    grid.setFormatString("|<Document Name  |<Description ");
    grid.setColWidth(0, 0);
    grid.addItem("D-1\tFirst\tOne");
    grid.addItem("D-2\tSecond\tTwo");
    form.show();
    auto *table = static_cast<QTableWidget *>(grid.widget());
    // The table's own model counts records from 0 without the heading, so index (1, 2) is the
    // second record, which the control calls row 2.
    const QPoint onSecond = table->visualRect(table->model()->index(1, 2)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, onSecond);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid.row(), 2);
    // The hidden column 0 can still be read, so the chosen record's key is available after a click
    // in another column.
    EXPECT_EQ(grid.textMatrix(grid.row(), 0), "D-2");
    EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, onSecond);
    EXPECT_EQ(doubleClicks, 1);
    grid.setRow(0);
    EXPECT_EQ(grid.row(), 0);
    form.hide();
}

TEST_F(FormsGrids, AnEmptyDocumentGridClicksOnItsHeadingRowAndItsEmptyPart)
{
    // An empty register must still let a click on the grid enable OK.
    Control &grid = form.at("grdDocuments");
    grid.setFormatString("|<Document Name  |<Description ");
    grid.setColWidth(0, 0);
    grid.setRow(0);
    form.show();
    auto *table = static_cast<QTableWidget *>(grid.widget());
    // No record exists, so this point lies on the empty part of the grid. It must count as a click
    // although no row can be chosen.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks, 1);
    QHeaderView *header = table->horizontalHeader();
    // The heading is a widget with its own viewport, so its clicks do not pass through the
    // table's. Section 1 is used because section 0 is hidden; the point lies 5 pixels inside it.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(grid.row(), 0);
    // The count stays at 2, since the right button does not fire Click.
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks, 2);
    form.hide();
}

// Each text names its own place in the model, counted from 0, so a value read through the grid
// shows which cell it came from. The parent given here owns the model.
QStandardItemModel *recordModel(QObject *parent, int rows)
{
    auto *model = new QStandardItemModel(rows, 17, parent);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 17; ++c) model->setItem(r, c, new QStandardItem(QString("r%1c%2").arg(r).arg(c)));
    return model;
}

// These are 16 entries, for grid columns 0 to 15. The model's 17 columns reach grid column 17, so
// the last two have no heading here, and the test hides them.
QString recordFormat()
{
    return "=|Oper Mode|Description|Fluid Code|Fluid Desc|Op Press|Op Temp|Phase|Flow Rate|Liq Flow|Liq Dens"
           "|Liq Visc|Vap Flow|Vap Dens|Vap Visc|>Vap MW";
}

TEST_F(FormsGrids, RecordGridMapsModelColumnsAfterTheRowHeaderColumn)
{
    Control &grid = form.at("vsFlexGrid1");
    QStandardItemModel *model = recordModel(&form, 2);
    grid.setDataSource(model);
    grid.setFormatString(recordFormat());
    grid.setColHidden(16, true);
    grid.setColHidden(17, true);
    auto *view = static_cast<QTableView *>(grid.widget());
    EXPECT_EQ(grid.dataSource(), model);
    // The grid adds a row header column and a heading row: 17 + 1 columns and 2 + 1 rows.
    EXPECT_EQ(grid.cols(), 18);
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.textMatrix(0, 1), "Oper Mode");
    EXPECT_EQ(grid.textMatrix(0, 15), "Vap MW");
    // The view has no row header column, so its column 0 is the grid's column 1. Likewise hiding
    // grid columns 16 and 17 hides the view's 15 and 16.
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), "Oper Mode");
    EXPECT_EQ(view->model()->headerData(14, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
                  & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_TRUE(view->isColumnHidden(15));
    EXPECT_TRUE(view->isColumnHidden(16));
    EXPECT_FALSE(view->isColumnHidden(14));
    EXPECT_TRUE(grid.colHidden(16));
    EXPECT_EQ(grid.textMatrix(2, 16), "r1c15"); // the record's key, read from a hidden column
    EXPECT_EQ(grid.row(), 1);                   // a bound grid starts on its first record
    EXPECT_EQ(grid.col(), 1);

    // A new data source with the same layout keeps the hidden columns.
    grid.setDataSource(recordModel(&form, 0));
    // An empty source leaves just the heading, and the current row falls back from 1 to 0.
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.row(), 0);
    EXPECT_TRUE(view->isColumnHidden(15));
    grid.setDataSource(nullptr);
    EXPECT_EQ(grid.dataSource(), nullptr);
    EXPECT_EQ(grid.rows(), 1);
}

TEST_F(FormsGrids, RecordGridEditsTheCurrentCellInPlace)
{
    Control &grid = form.at("vsFlexGrid1");
    QStandardItemModel *model = recordModel(&form, 2);
    grid.setDataSource(model);
    form.show();
    ASSERT_TRUE(activate(form.window()));
    // Grid row 2, column 3 is the model's row 1, column 2, because both counts include a heading.
    grid.setRow(2);
    grid.setCol(3);
    EXPECT_EQ(grid.textMatrix(grid.row(), grid.col()), "r1c2");
    grid.editCurrentCell();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "changed");
    QTest::keyClick(editor, Qt::Key_Return);
    flushEvents(); // the editor commits from the event queue
    EXPECT_EQ(model->item(1, 2)->text(), "changed");

    // F2 sent to the focused grid opens the current cell as well.
    grid.setCol(1);
    // SendKeys goes to whatever has the focus, so the grid needs it before F2 is sent.
    grid.widget()->setFocus();
    SendKeys("{F2}");
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Nothing is selected by hand this time, yet the result is "x" alone: F2 opens the editor with
    // its text selected.
    QTest::keyClicks(editor, "x");
    QTest::keyClick(editor, Qt::Key_Return);
    flushEvents();
    EXPECT_EQ(model->item(1, 0)->text(), "x");
    form.hide();
}

TEST_F(FormsGrids, F2SentWhenTheUserMakesACellCurrentOpensThatCell)
{
    // The record grid's pattern: its Click (a cell became current) sends F2.
    Control &grid = form.at("vsFlexGrid1");
    QStandardItemModel *model = recordModel(&form, 2);
    grid.setDataSource(model);
    form.on("vsFlexGrid1", Event::Click, [] { SendKeys("{F2}"); });
    form.show();
    ASSERT_TRUE(activate(form.window()));
    auto *view = static_cast<QTableView *>(grid.widget());
    // A bound grid starts on its first record and column, so this cell is not current yet and the
    // click really changes the current cell.
    const QModelIndex cell = view->model()->index(1, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
    flushEvents();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // F2 must open the cell that was just clicked, not the one that was current before.
    EXPECT_EQ(view->currentIndex(), cell);
    QTest::keyClicks(editor, "typed");
    QTest::keyClick(editor, Qt::Key_Return);
    flushEvents();
    EXPECT_EQ(model->item(1, 1)->text(), "typed");
    form.hide();
}

TEST_F(FormsGrids, StatusBarPanelsCountFromOne)
{
    Control &status = form.at("StatusBar");
    status.setPanelText(1, "Add a new stream record.");
    EXPECT_EQ(status.panelText(1), "Add a new stream record.");
    // Panel 0 does not exist because the count starts at 1, and 2 is past the end of this bar's
    // single panel. Reading and writing both raise an error outside the range.
    EXPECT_THROW(status.panelText(0), automation::AutomationError);
    EXPECT_THROW(status.setPanelText(2, "x"), automation::AutomationError);
}

} // namespace
