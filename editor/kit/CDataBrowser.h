// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CColor.h"
#include "editor/kit/CView.h"

#include <vector>

namespace Kit
{

class IDataBrowserDelegate;

// A scrolling table whose rows, columns and cells come from a delegate (not owned).
// Scroll bars appear on the sides the style names: always, or with
// kAutoHideScrollbars only when the content does not fit; kOverlayScrollbars draws
// them over the content instead of beside it. The layout follows the delegate on every
// draw and event; recalculateLayout() also repaints after the data changed.
class CDataBrowser : public CView
{
public:
    enum Style
    {
        kDrawRowLines = 1 << 0,
        kDrawColumnLines = 1 << 1,
        kHorizontalScrollbar = 1 << 2,
        kVerticalScrollbar = 1 << 3,
        kAutoHideScrollbars = 1 << 4,
        kOverlayScrollbars = 1 << 5,
        kDontDrawFrame = 1 << 6
    };

    CDataBrowser(const CRect& size, IDataBrowserDelegate* delegate, int32_t style = 0,
                 CCoord scrollbarWidth = 16, CBitmap* background = nullptr);

    IDataBrowserDelegate* getDelegate() const { return delegate; }
    void recalculateLayout(bool rememberSelection = false);

    const CPoint& getScrollOffset() const { return scrollOffset; }
    void setScrollOffset(const CPoint& offset);
    // Scrolls the least needed to show the row completely.
    void makeRowVisible(int32_t row);
    // The cell's rectangle in the browser's coordinates at the current scroll offset.
    CRect getCellBounds(int32_t row, int32_t column);
    // The cell under where (browser coordinates); false outside the cells.
    bool getCellAt(const CPoint& where, int32_t& row, int32_t& column);

    bool isVerticalScrollbarVisible();
    bool isHorizontalScrollbarVisible();
    CRect getVerticalScrollbarRect();
    CRect getHorizontalScrollbarRect();

    void setBackgroundColor(const CColor& color);
    void setFrameColor(const CColor& color);
    void setScrollbarColors(const CColor& track, const CColor& thumb);

    void draw(CDrawContext* context) override;
    void setViewSize(const CRect& rect, bool invalidate = true) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32_t onKeyDown(CKeyCode& keyCode) override;

private:
    struct Layout
    {
        int32_t rows = 0;
        int32_t columns = 0;
        CCoord rowHeight = 0;
        CCoord headerHeight = 0;
        std::vector<CCoord> columnWidths;
        CPoint contentSize;
        CRect viewport; // where cells show, in the browser's coordinates
        bool vertical = false;
        bool horizontal = false;
    };
    enum class Axis
    {
        Vertical,
        Horizontal
    };

    void updateLayout();
    CPoint maximumScroll() const;
    CRect scrollbarTrack(Axis axis) const;
    CRect scrollbarThumb(Axis axis) const;
    void drawScrollbar(CDrawContext* context, Axis axis) const;
    void drawCells(CDrawContext* context);
    void drawLines(CDrawContext* context);
    bool pressScrollbar(Axis axis, const CPoint& where);
    CCoord columnLeft(int32_t column) const;
    CRect cellBounds(int32_t row, int32_t column) const;

    IDataBrowserDelegate* delegate;
    int32_t style;
    CCoord scrollbarWidth;
    CPoint scrollOffset;
    Layout layout;
    CColor backgroundColor = kTransparentCColor;
    CColor frameColor{120, 120, 120, 255};
    CColor trackColor{0, 0, 0, 70};
    CColor thumbColor{200, 200, 200, 140};
    bool draggingThumb = false;
    Axis dragAxis = Axis::Vertical;
    CCoord dragGrab = 0;
};

} // namespace Kit
