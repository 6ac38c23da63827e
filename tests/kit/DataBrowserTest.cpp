// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeadlessFixture.h"
#include "KitTestSupport.h"

#include "editor/kit/CDataBrowser.h"
#include "editor/kit/CDrawContext.h"
#include "editor/kit/IDataBrowserDelegate.h"

using namespace Kit;

namespace
{

// rows x columns cells of 20 pixels height and columnWidth width; each cell is filled
// with a colour encoding its row and column.
class GridDelegate : public IDataBrowserDelegate
{
public:
    // Drives a CDataBrowser through the headless window to test hit testing, auto-hidden and
    // overlaid scroll bars, and scrolling by wheel, thumb drag, track press and makeRowVisible.
    // GridDelegate serves a grid of 20-pixel rows and equal columns. It paints each cell a colour
    // computed from its row and column and logs every cell press, so both the clicks list and a
    // rendered pixel show which cell lies under a point. Each browser sits at (10, 10, 110, 110),
    // a 100 x 100 view, with 16-pixel scroll bars and no frame. Tests may change the live
    // delegate's counts before asking the browser to recalculate its layout.
    GridDelegate(int32_t rowCount, int32_t columnCount, CCoord width)
        : rows(rowCount), columns(columnCount), columnWidth(width)
    {
    }
    int32_t dbGetNumRows(CDataBrowser*) override { return rows; }
    int32_t dbGetNumColumns(CDataBrowser*) override { return columns; }
    CCoord dbGetCurrentColumnWidth(int32_t, CDataBrowser*) override { return columnWidth; }
    CCoord dbGetRowHeight(CDataBrowser*) override { return 20; }
    void dbDrawCell(CDrawContext* context, const CRect& rect, int32_t row, int32_t column, int32_t,
                    CDataBrowser*) override
    {
        context->setFillColor(colorOf(row, column));
        context->drawRect(rect, kDrawFilled);
    }
    CMouseEventResult dbOnMouseDown(const CPoint&, const CButtonState&, int32_t row, int32_t column,
                                    CDataBrowser*) override
    {
        clicks.emplace_back(row, column);
        // Handling the press is what lets a test check clicks; the delegate does nothing beyond
        // recording it.
        return kMouseEventHandled;
    }
    static CColor colorOf(int32_t row, int32_t column)
    {
        // Row 2, column 1 gives (30, 50, 99). Channels stay within a byte for rows up to 24 and
        // columns up to 6.
        return {uint8_t(10 + row * 10), uint8_t(10 + column * 40), 99};
    }
    // These counts are public so a test can grow the grid on a live browser.
    int32_t rows, columns;
    CCoord columnWidth;
    std::vector<std::pair<int32_t, int32_t>> clicks;
};

class DataBrowser : public KitTest::HeadlessFixture
{
protected:
    void SetUp() override { openFrame(300, 200); }
    CDataBrowser* addBrowser(GridDelegate& delegate, int32_t style)
    {
        // The test's style always gains kDontDrawFrame; the last argument is the scroll bar width
        // that the 94..110 bar rects below reflect.
        auto* browser = new CDataBrowser(CRect(10, 10, 110, 110), &delegate,
                                         style | CDataBrowser::kDontDrawFrame, 16);
        frame->addView(browser);
        return browser;
    }
};

} // namespace

TEST_F(DataBrowser, ClickOnACellReachesTheDelegateWithRowAndColumn)
{
    GridDelegate delegate(3, 2, 50);
    addBrowser(delegate, 0);
    // Local (60, 45) gives column 60 / 50 = 1 and row 45 / 20 = 2.
    window->click(CPoint(10 + 60, 10 + 45));
    window->click(CPoint(10 + 5, 10 + 5));
    // Local y 75 would be row 3, but rows stop at 2, so the delegate is not called.
    window->click(CPoint(10 + 5, 10 + 75)); // below the last row
    EXPECT_EQ(delegate.clicks, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {0, 0}}));
    window->render();
    EXPECT_EQ(window->getImage()->getPixel(10 + 60, 10 + 45), GridDelegate::colorOf(2, 1));
}

TEST_F(DataBrowser, AutoHiddenScrollBarsAppearOnlyWhenNeeded)
{
    GridDelegate fits(4, 1, 80);
    auto* browser =
        addBrowser(fits, CDataBrowser::kVerticalScrollbar | CDataBrowser::kAutoHideScrollbars);
    // 4 rows x 20 = 80 pixels fit in 100, so the auto-hidden bar stays hidden.
    EXPECT_FALSE(browser->isVerticalScrollbarVisible());
    fits.rows = 12; // 240 pixels of rows in 100
    // The browser reads the new row count only when its layout is recalculated.
    browser->recalculateLayout();
    EXPECT_TRUE(browser->isVerticalScrollbarVisible());
    EXPECT_FALSE(browser->isHorizontalScrollbarVisible());
    // The bar takes the last 16 pixels of the view: 110 - 16 = 94.
    EXPECT_EQ(browser->getVerticalScrollbarRect(), CRect(94, 10, 110, 110));
    // Beside the content, the bar narrows the cells.
    EXPECT_EQ(browser->getCellBounds(0, 0).right, 10 + 80);
    // x 100 lies on the bar, so the press scrolls and reaches no cell.
    window->click(CPoint(100, 60));
    EXPECT_TRUE(fits.clicks.empty());
}

TEST_F(DataBrowser, WheelAndScrollBarScrollTheCells)
{
    // 84 = 100 - 16, so the column exactly fills the width left beside the vertical bar.
    GridDelegate delegate(12, 1, 84);
    auto* browser =
        addBrowser(delegate, CDataBrowser::kVerticalScrollbar | CDataBrowser::kAutoHideScrollbars);
    // Two notches move two 20-pixel rows.
    window->wheel(CPoint(50, 50), -2); // two rows down
    EXPECT_EQ(browser->getScrollOffset(), CPoint(0, 40));
    window->click(CPoint(20, 15));
    // Local y 5 plus the 40-pixel offset gives y 45, which is row 2.
    EXPECT_EQ(delegate.clicks.back(), std::make_pair(2, 0));
    window->render();
    EXPECT_EQ(window->getImage()->getPixel(20, 15), GridDelegate::colorOf(2, 0));

    window->wheel(CPoint(50, 50), -100);
    // The offset is clamped to the content height minus the view height.
    EXPECT_EQ(browser->getScrollOffset(), CPoint(0, 140)); // 240 - 100
    window->wheel(CPoint(50, 50), 100);
    EXPECT_EQ(browser->getScrollOffset(), CPoint(0, 0));

    // Dragging the thumb to the bottom of the track scrolls to the end.
    window->drag(CPoint(102, 15), CPoint(102, 300));
    EXPECT_EQ(browser->getScrollOffset(), CPoint(0, 140));
    // A press on the track above the thumb pages up by a view's height.
    window->click(CPoint(102, 12));
    // Paging up from 140 by the 100-pixel view height gives 40.
    EXPECT_EQ(browser->getScrollOffset(), CPoint(0, 40));

    browser->makeRowVisible(0);
    EXPECT_EQ(browser->getScrollOffset(), CPoint(0, 0));
    browser->makeRowVisible(11);
    // Row 11 spans 220..240; showing its bottom at the view's bottom needs offset 240 - 100.
    EXPECT_EQ(browser->getScrollOffset(), CPoint(0, 140));
}

TEST_F(DataBrowser, OverlaidHorizontalBarLeavesTheCellsTheirRoom)
{
    // 5 x 45 = 225 pixels are wider than 100 wide; 5 x 20 = 100 rows fit exactly, so only the
    // horizontal bar is needed.
    GridDelegate delegate(5, 5, 45); // 225 wide in 100, 100 high exactly
    auto* browser = addBrowser(delegate, CDataBrowser::kHorizontalScrollbar |
                                             CDataBrowser::kAutoHideScrollbars |
                                             CDataBrowser::kOverlayScrollbars);
    EXPECT_TRUE(browser->isHorizontalScrollbarVisible());
    EXPECT_FALSE(browser->isVerticalScrollbarVisible());
    EXPECT_EQ(browser->getHorizontalScrollbarRect(), CRect(10, 94, 110, 110));
    // An overlaid bar does not shrink the cells: row 4 still ends at 10 + 5 x 20 = 110.
    EXPECT_EQ(browser->getCellBounds(4, 0).bottom, 110);
    window->wheel(CPoint(50, 50), -1); // no vertical scrolling: the wheel scrolls sideways
    // One notch sideways moves one 45-pixel column.
    EXPECT_EQ(browser->getScrollOffset(), CPoint(45, 0));
    window->click(CPoint(15, 15));
    // Local x 5 plus 45 gives x 50, which is column 1.
    EXPECT_EQ(delegate.clicks.back(), std::make_pair(0, 1));
    window->render();
    // The bar is drawn over the last row.
    EXPECT_NE(window->getImage()->getPixel(12, 102), GridDelegate::colorOf(4, 1));
    EXPECT_EQ(window->getImage()->getPixel(12, 92), GridDelegate::colorOf(4, 1));
}
