// Twips geometry, tab pages placed relative to the tab control, and the hidden-tab Left convention.
#include "testform.h"

#include "forms/units.h"
#include "forms/widgets.h"

#include <QDialog>
#include <QListWidget>
#include <QTabBar>
#include <gtest/gtest.h>

using namespace formstest;

namespace {

// Every test gets a fresh form that is loaded but not shown, with tab 0 in front. Tests that
// measure laid out items or painted pixels show it themselves.
class FormsGeometry : public ::testing::Test {
protected:
    void SetUp() override { form.load(); }
    TestForm form;
};

TEST_F(FormsGeometry, TableGeometryReadsBackAndMapsToPixels)
{
    for (const ControlDef &def : form.table()) {
        SCOPED_TRACE(def.name.toStdString());
        Control &c = form.at(def.name);
        // Controls on the tab in front and elsewhere read their table values.
        if (c.containerTab() <= 0) {
            // A control on tab 1 or higher is hidden now and reads its Left less 75000, so it is
            // left out of this comparison.
            EXPECT_EQ(c.left(), def.left);
        }
        EXPECT_EQ(c.top(), def.top);
        EXPECT_EQ(c.width(), def.width);
        EXPECT_EQ(c.height(), def.height);
        // Holds for controls on hidden tabs too: the shift of 75000 is in the Left that is read,
        // while the widget stays at its place in the table.
        EXPECT_EQ(c.widget()->geometry(), QRect(twipsToPixels(def.left), twipsToPixels(def.top),
                                                twipsToPixels(def.width), twipsToPixels(def.height)));
    }
}

TEST_F(FormsGeometry, SettersRoundTripIncludingValuesBetweenPixels)
{
    Control &name = form.at("Name");
    // None of these values is a multiple of 15, the twips in a pixel. They read back exactly, so
    // the control keeps twips and does not work them out from the widget: 1147 is about 76.5
    // pixels.
    name.setLeft(1147);
    name.setTop(493);
    name.setWidth(2003);
    name.setHeight(317);
    EXPECT_EQ(name.left(), 1147);
    EXPECT_EQ(name.top(), 493);
    EXPECT_EQ(name.width(), 2003);
    EXPECT_EQ(name.height(), 317);
    name.move(10, 20, 30, 40);
    EXPECT_EQ(QRect(name.left(), name.top(), name.width(), name.height()), QRect(10, 20, 30, 40));
    // Each value is rounded to the nearest pixel: 10 / 15 = 0.67 gives 1, 20 / 15 = 1.33 gives 1,
    // 30 gives 2 and 40 / 15 = 2.67 gives 3.
    EXPECT_EQ(name.widget()->geometry(), QRect(1, 1, 2, 3));
}

TEST_F(FormsGeometry, ControlsOnATabArePlacedRelativeToTheTabControlBelowItsTabs)
{
    Control &tab = form.at("MainTab");
    QWidget *label = form.at("lblName").widget();
    // The offset is measured from the tab control's own corner, tabs included: 8 and 32 pixels are
    // 120 and 480 twips.
    EXPECT_EQ(label->mapTo(tab.widget(), QPoint(0, 0)), QPoint(8, 32));
    auto *tabs = static_cast<TabControlWidget *>(tab.widget());
    EXPECT_LE(tabs->bar()->geometry().bottom(), label->mapTo(tab.widget(), QPoint(0, 0)).y());
    // A frame's children are placed relative to the frame.
    QWidget *inner = form.at("Inner").widget();
    EXPECT_EQ(inner->mapTo(form.at("fraInner").widget(), QPoint(0, 0)), QPoint(8, 20));
    EXPECT_EQ(form.at("Inner").container(), form.control("fraInner"));
    EXPECT_EQ(form.at("lbItems").container(), &tab);
    EXPECT_EQ(form.at("lbItems").containerTab(), 1);
}

TEST_F(FormsGeometry, HiddenTabShiftsLeftUntilItsTabComesToFront)
{
    Control &tab = form.at("MainTab");
    Control &list = form.at("lbItems");
    Control &innerFrame = form.at("fraInner");
    Control &inner = form.at("Inner");
    ASSERT_EQ(tab.tab(), 0);
    // The expected value is -74880: the table's 120 less the shift, which marks a control whose
    // tab is not in front.
    EXPECT_EQ(list.left(), 120 - 75000);
    EXPECT_EQ(innerFrame.left(), 2400 - 75000);
    EXPECT_EQ(inner.left(), 120); // the frame carries the shift for its children
    EXPECT_EQ(form.at("Name").left(), 1140);

    tab.setTab(1);
    EXPECT_EQ(list.left(), 120);
    EXPECT_EQ(innerFrame.left(), 2400);
    EXPECT_EQ(form.at("Name").left(), 1140 - 75000);

    // Setting Left on a hidden tab takes the same convention.
    tab.setTab(0);
    // The setter undoes the shift while the tab is hidden, so -74000 is kept as 1000. That appears
    // once the tab is in front, and the widget stands at 1000 / 15 = 66.7, rounded to 67.
    list.setLeft(1000 - 75000);
    EXPECT_EQ(list.left(), 1000 - 75000);
    tab.setTab(1);
    EXPECT_EQ(list.left(), 1000);
    EXPECT_EQ(list.widget()->x(), twipsToPixels(1000));
}

TEST_F(FormsGeometry, FocusSearchOverTabsFindsTheTabHoldingAControl)
{
    // The search the dialogs run: bring each tab to front until the control's Left is on the form.
    Control &tab = form.at("MainTab");
    Control &docs = form.at("Doc_name");
    // The search proves something only if the control starts on a hidden tab, where its Left is
    // negative.
    ASSERT_LT(docs.left(), 0);
    for (int i = 0; i < tab.tabs(); ++i) {
        tab.setTab(i);
        // Left has to be read again after each setTab(), since it depends on the tab in front. On
        // tabs 0 and 1 it stays negative; on tab 2 it falls within the form's width and the loop
        // stops with that tab in front.
        if (docs.left() > 0 && docs.left() < form.width()) break;
    }
    EXPECT_EQ(tab.tab(), 2);
    EXPECT_EQ(tab.tabCaption(2), "Associated Docs");
    EXPECT_EQ(tab.caption(), "Associated Docs");
}

TEST_F(FormsGeometry, LabelAutoSizeFollowsItsCaption)
{
    Control &label = form.at("lblStatus");
    label.setAutoSize(true);
    const int shortWidth = label.width();
    label.setCaption("A much longer status caption");
    EXPECT_GT(label.width(), shortWidth);
    // Compared in pixels, as the font metrics are, while label.width() above is in twips.
    EXPECT_GE(label.widget()->width(), label.widget()->fontMetrics().horizontalAdvance("A much longer status caption"));
    label.setCaption("S");
    EXPECT_LT(label.width(), shortWidth);
}

TEST_F(FormsGeometry, MultiColumnListFlowsEntriesTopToBottomIntoColumns)
{
    // The list has to be on the tab in front, and the form shown, before the positions of its
    // items can be measured.
    form.at("MainTab").setTab(2);
    Control &docs = form.at("Doc_name");
    for (int i = 0; i < 20; ++i) docs.addItem(QString("Document %1").arg(i));
    auto *view = static_cast<QListWidget *>(docs.widget());
    form.show();
    flushEvents();
    const int columnWidth = view->viewport()->width() / 3;
    int perColumn = 0;
    while (perColumn < 20 && view->visualItemRect(view->item(perColumn)).x() == 0) ++perColumn;
    // More than one entry per column and more than one column, or the checks below would show no
    // flow. It also keeps perColumn from being zero as a divisor.
    ASSERT_GT(perColumn, 1);
    ASSERT_LT(perColumn, 20);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const QRect r = view->visualItemRect(view->item(i));
        // With 6 entries to a column, for example, entry 13 belongs in column 13 / 6 = 2 and at
        // the height of entry 13 % 6 = 1.
        EXPECT_EQ(r.x(), (i / perColumn) * columnWidth);
        EXPECT_EQ(r.y(), view->visualItemRect(view->item(i % perColumn)).y());
    }
    // Three columns fit the width; the rest is reached by scrolling sideways.
    EXPECT_LE(3 * columnWidth, view->viewport()->width());
    form.hide();
}

TEST_F(FormsGeometry, FormSizeAndPlaceInTwips)
{
    EXPECT_EQ(form.window()->size(), QSize(427, 345));
    form.move(1500, 3000);
    EXPECT_EQ(form.left(), 1500);
    EXPECT_EQ(form.top(), 3000);
    // 1500 / 15 = 100 and 3000 / 15 = 200 pixels.
    EXPECT_EQ(form.window()->pos(), QPoint(100, 200));
    form.unload();
    form.load();
    EXPECT_EQ(form.window()->pos(), QPoint(100, 200)); // kept while unloaded
    EXPECT_EQ(form.window()->windowTitle(), "Test Form");
}

TEST_F(FormsGeometry, CaptionsFitTheirControlsAtTheDialogFont)
{
    for (const char *name : {"btnOk", "btnCancel", "btnHelp", "lblName", "lblStatus"}) {
        SCOPED_TRACE(name);
        QWidget *w = form.at(name).widget();
        // The ampersand marks the access key and is not drawn, so it must not count towards the
        // width.
        const QString caption = QString(form.at(name).caption()).remove('&');
        EXPECT_LE(w->fontMetrics().horizontalAdvance(caption), w->contentsRect().width());
        EXPECT_LE(w->fontMetrics().height(), w->height());
    }
    const QWidget *name = form.at("Name").widget();
    EXPECT_GE(name->height(), name->sizeHint().height() - 2);
}

TEST_F(FormsGeometry, TabStopPlacesTextAfterATabAtThatManyDialogUnits)
{
    form.at("MainTab").setTab(1);
    Control &list = form.at("lbItems");
    // The tab comes first, so the X is the only ink in the row and its left edge shows where the
    // tab stop lies.
    list.addItem("\tX");
    form.show();
    flushEvents();
    auto *view = static_cast<QListWidget *>(list.widget());
    // The left edge of the ink of the one row, in viewport pixels.
    auto inkStart = [view] {
        const QImage image = view->viewport()->grab().toImage();
        const QRect row = view->visualItemRect(view->item(0));
        // Samples the background near the right edge, far from the short text. The scan then goes
        // column by column from the left, so the first differing pixel is the leftmost ink. A
        // blank row gives -1, which fails the lower bound below.
        const QRgb background = image.pixel(image.width() - 2, row.center().y());
        for (int x = 0; x < image.width(); ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                if (image.pixel(x, y) != background) return x;
        return -1;
    };
    const double unit = TabStopDelegate::dialogUnitPixels(view->fontMetrics());
    for (int stop : {24, 60}) {
        SCOPED_TRACE(stop);
        list.setTabStop(stop);
        const int ink = inkStart();
        // The ink may not start before the stop, and the upper bound leaves room for the blank
        // space at the letter's left. If a dialog unit were 1.5 pixels, stop 24 would lie at pixel
        // 36.
        EXPECT_GE(ink, int(stop * unit));
        EXPECT_LE(ink, int(stop * unit) + view->fontMetrics().averageCharWidth() + 6);
    }
    form.hide();
}

} // namespace
