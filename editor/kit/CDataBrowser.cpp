// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CDataBrowser.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/IDataBrowserDelegate.h"

#include <algorithm>
#include <cmath>

namespace Kit
{

namespace
{
// The shortest length a scrollbar thumb is given, however long the content.
constexpr CCoord kMinimumThumbPixels = 12;
} // namespace

CDataBrowser::CDataBrowser(const CRect& viewSize, IDataBrowserDelegate* browserDelegate,
                           int32_t browserStyle, CCoord barWidth, CBitmap* background)
    : CView(viewSize), delegate(browserDelegate), style(browserStyle), scrollbarWidth(barWidth)
{
    if (background)
        setBackground(background);
}

void CDataBrowser::updateLayout()
{
    // The layout is rebuilt from the delegate on every call, and most public methods call this
    // first, so their results follow the delegate's current rows, columns and sizes.
    layout = Layout();
    if (delegate)
    {
        // Negative counts and heights from the delegate become 0, and the row height is kept at
        // least 1 so the divisions by rowHeight in getCellAt and drawCells never divide by zero.
        layout.rows = std::max(0, delegate->dbGetNumRows(this));
        layout.columns = std::max(0, delegate->dbGetNumColumns(this));
        layout.rowHeight = std::max<CCoord>(1, delegate->dbGetRowHeight(this));
        layout.headerHeight = std::max<CCoord>(0, delegate->dbGetHeaderHeight(this));
        for (int32_t column = 0; column < layout.columns; ++column)
        {
            CCoord width = delegate->dbGetCurrentColumnWidth(column, this);
            CCoord minimum = 0;
            CCoord maximum = 0;
            // A description whose maximum is below its minimum is ignored; otherwise the current
            // width is clamped into it, and a negative result becomes 0.
            if (delegate->dbGetColumnDescription(column, minimum, maximum, this) &&
                maximum >= minimum)
                width = std::clamp(width, minimum, maximum);
            layout.columnWidths.push_back(std::max<CCoord>(0, width));
        }
    }
    for (CCoord width : layout.columnWidths)
        layout.contentSize.x += width;
    // Content height counts the header; since the viewport also spans the header strip, the
    // maximum vertical scroll comes out as the rows' height minus the room below the header.
    layout.contentSize.y = layout.headerHeight + layout.rows * layout.rowHeight;

    const bool overlay = (style & kOverlayScrollbars) != 0;
    const bool autoHide = (style & kAutoHideScrollbars) != 0;
    CRect inner = size;
    // With a frame drawn, content and bars are laid out one pixel inside it.
    if (!(style & kDontDrawFrame))
        inner.inset(1, 1);
    // Showing one bar narrows the room for the other, so settle both in two passes.
    for (int pass = 0; pass < 2; ++pass)
    {
        // E.g. autoHide, bar width 10, inner area 300 x 290, content 295 x 300: pass one shows
        // only the vertical bar, which leaves 290 of width, so pass two adds the horizontal bar.
        const CCoord availableWidth =
            inner.getWidth() - (layout.vertical && !overlay ? scrollbarWidth : 0);
        const CCoord availableHeight =
            inner.getHeight() - (layout.horizontal && !overlay ? scrollbarWidth : 0);
        // Without kAutoHideScrollbars a bar shows whenever its style flag is set, whatever the
        // content size.
        layout.vertical =
            (style & kVerticalScrollbar) && (!autoHide || layout.contentSize.y > availableHeight);
        layout.horizontal =
            (style & kHorizontalScrollbar) && (!autoHide || layout.contentSize.x > availableWidth);
    }
    layout.viewport = inner;
    // Non-overlay bars take their width off the viewport; overlay bars leave it whole and are
    // drawn over the content.
    if (!overlay && layout.vertical)
        layout.viewport.right -= scrollbarWidth;
    if (!overlay && layout.horizontal)
        layout.viewport.bottom -= scrollbarWidth;
    const CPoint maximum = maximumScroll();
    // Re-clamping keeps the offset in range after the content shrinks or the view grows.
    scrollOffset = {std::clamp(scrollOffset.x, 0.0, maximum.x),
                    std::clamp(scrollOffset.y, 0.0, maximum.y)};
}

CPoint CDataBrowser::maximumScroll() const
{
    // E.g. content 500 high in a viewport 200 high allows a vertical scroll of 300; content that
    // fits allows 0.
    return {std::max(0.0, layout.contentSize.x - layout.viewport.getWidth()),
            std::max(0.0, layout.contentSize.y - layout.viewport.getHeight())};
}

// The argument is unused; the layout is rebuilt in full.
void CDataBrowser::recalculateLayout(bool)
{
    updateLayout();
    invalid();
}

void CDataBrowser::setScrollOffset(const CPoint& offset)
{
    updateLayout();
    const CPoint maximum = maximumScroll();
    const CPoint bounded(std::clamp(offset.x, 0.0, maximum.x),
                         std::clamp(offset.y, 0.0, maximum.y));
    if (bounded == scrollOffset)
        return;
    scrollOffset = bounded;
    invalid();
}

void CDataBrowser::makeRowVisible(int32_t row)
{
    updateLayout();
    const CCoord top = layout.headerHeight + row * layout.rowHeight;
    const CCoord visibleHeight = layout.viewport.getHeight() - layout.headerHeight;
    CPoint offset = scrollOffset;
    // Positions are compared below the header: a row above the visible part is scrolled to the
    // top, a row below it just far enough to show its bottom edge; e.g. header 20, row height 20,
    // viewport 200 and offset 0 put row 10 at 200..220 against 180 visible, so the offset becomes
    // 40.
    if (top - layout.headerHeight < offset.y)
        offset.y = top - layout.headerHeight;
    else if (top - layout.headerHeight + layout.rowHeight > offset.y + visibleHeight)
        offset.y = top - layout.headerHeight + layout.rowHeight - visibleHeight;
    setScrollOffset(offset);
}

CCoord CDataBrowser::columnLeft(int32_t column) const
{
    CCoord left = 0;
    // Stopping at the column count means a column at or past the end gives the total width of all
    // columns.
    for (int32_t i = 0; i < column && i < layout.columns; ++i)
        left += layout.columnWidths[static_cast<size_t>(i)];
    return left;
}

CRect CDataBrowser::getCellBounds(int32_t row, int32_t column)
{
    updateLayout();
    return cellBounds(row, column);
}

CRect CDataBrowser::cellBounds(int32_t row, int32_t column) const
{
    if (row < 0 || row >= layout.rows || column < 0 || column >= layout.columns)
        return {};
    // Cells are placed in view coordinates shifted by the scroll offset, so a cell may lie partly
    // or wholly outside the viewport.
    const CCoord left = layout.viewport.left + columnLeft(column) - scrollOffset.x;
    const CCoord top =
        layout.viewport.top + layout.headerHeight + row * layout.rowHeight - scrollOffset.y;
    return {left, top, left + layout.columnWidths[static_cast<size_t>(column)],
            top + layout.rowHeight};
}

bool CDataBrowser::getCellAt(const CPoint& where, int32_t& row, int32_t& column)
{
    updateLayout();
    CRect cells = layout.viewport;
    // Cutting off the header strip makes presses on the header report no cell.
    cells.top += layout.headerHeight;
    if (!cells.pointInside(where))
        return false;
    const CCoord y = where.y - cells.top + scrollOffset.y;
    const CCoord x = where.x - cells.left + scrollOffset.x;
    // The content-space y divided by the row height and floored picks the row; e.g. y 45 with row
    // height 20 is row 2.
    row = static_cast<int32_t>(std::floor(y / layout.rowHeight));
    if (row < 0 || row >= layout.rows)
        return false;
    CCoord left = 0;
    // This walks the running sum of column widths; an x past the last column returns false with
    // column left equal to the column count.
    for (column = 0; column < layout.columns; ++column)
    {
        left += layout.columnWidths[static_cast<size_t>(column)];
        if (x < left)
            return true;
    }
    return false;
}

bool CDataBrowser::isVerticalScrollbarVisible()
{
    updateLayout();
    return layout.vertical;
}

bool CDataBrowser::isHorizontalScrollbarVisible()
{
    updateLayout();
    return layout.horizontal;
}

CRect CDataBrowser::scrollbarTrack(Axis axis) const
{
    // The track is placed from the frame-inset rect, not the viewport; when both bars show, each
    // stops short of the other, so the corner square belongs to neither.
    CRect inner = size;
    if (!(style & kDontDrawFrame))
        inner.inset(1, 1);
    if (axis == Axis::Vertical)
        return {inner.right - scrollbarWidth, inner.top, inner.right,
                inner.bottom - (layout.horizontal ? scrollbarWidth : 0)};
    return {inner.left, inner.bottom - scrollbarWidth,
            inner.right - (layout.vertical ? scrollbarWidth : 0), inner.bottom};
}

CRect CDataBrowser::scrollbarThumb(Axis axis) const
{
    const CRect track = scrollbarTrack(axis);
    const bool vertical = axis == Axis::Vertical;
    const CCoord trackLength = vertical ? track.getHeight() : track.getWidth();
    const CCoord content = vertical ? layout.contentSize.y : layout.contentSize.x;
    const CCoord visible = vertical ? layout.viewport.getHeight() : layout.viewport.getWidth();
    const CCoord maximum = vertical ? maximumScroll().y : maximumScroll().x;
    const CCoord offset = vertical ? scrollOffset.y : scrollOffset.x;
    // The thumb's share of the track matches the visible share of the content, never below
    // kMinimumThumbPixels, and it fills the whole track when the content fits.
    const CCoord length = content <= visible
                              ? trackLength
                              : std::max(kMinimumThumbPixels, trackLength * visible / content);
    // The start maps the offset's share of the maximum scroll onto the track left over; e.g. track
    // 200, content 800 and visible 200 give length 50, and offset 300 of maximum 600 starts the
    // thumb at 75.
    const CCoord start = maximum > 0 ? (trackLength - length) * offset / maximum : 0;
    if (vertical)
        return {track.left, track.top + start, track.right, track.top + start + length};
    return {track.left + start, track.top, track.left + start + length, track.bottom};
}

CRect CDataBrowser::getVerticalScrollbarRect()
{
    updateLayout();
    return layout.vertical ? scrollbarTrack(Axis::Vertical) : CRect();
}

CRect CDataBrowser::getHorizontalScrollbarRect()
{
    updateLayout();
    return layout.horizontal ? scrollbarTrack(Axis::Horizontal) : CRect();
}

void CDataBrowser::setBackgroundColor(const CColor& color)
{
    backgroundColor = color;
    invalid();
}

void CDataBrowser::setFrameColor(const CColor& color)
{
    frameColor = color;
    invalid();
}

void CDataBrowser::setScrollbarColors(const CColor& track, const CColor& thumb)
{
    trackColor = track;
    thumbColor = thumb;
    invalid();
}

void CDataBrowser::setViewSize(const CRect& rect, bool invalidate)
{
    CView::setViewSize(rect, invalidate);
    updateLayout();
}

void CDataBrowser::drawCells(CDrawContext* context)
{
    if (layout.rows == 0 || layout.columns == 0)
        return;
    CRect cellArea = layout.viewport;
    cellArea.top += layout.headerHeight;
    // Only rows that can meet the cell area are visited; e.g. offset 45 and row height 20 start at
    // row 2.
    const auto firstRow = std::max(0, static_cast<int32_t>(scrollOffset.y / layout.rowHeight));
    const auto lastRow =
        std::min(layout.rows - 1,
                 static_cast<int32_t>((scrollOffset.y + cellArea.getHeight()) / layout.rowHeight));
    const CRect clip = context->getClipRect();
    for (int32_t row = firstRow; row <= lastRow; ++row)
    {
        for (int32_t column = 0; column < layout.columns; ++column)
        {
            const CRect cell = cellBounds(row, column);
            CRect visible = cell;
            // Each cell is clipped to where it meets the cell area and the current clip, and
            // hidden cells are skipped, yet the delegate still gets the whole cell rect.
            visible.bound(cellArea).bound(clip);
            if (visible.isEmpty())
                continue;
            context->saveGlobalState();
            context->setClipRect(visible);
            delegate->dbDrawCell(context, cell, row, column, 0, this);
            context->restoreGlobalState();
        }
    }
}

void CDataBrowser::drawLines(CDrawContext* context)
{
    CCoord lineWidth = 1;
    CColor lineColor;
    // Lines are drawn only when the style asks for them and the delegate supplies a width and
    // colour.
    if (!(style & (kDrawRowLines | kDrawColumnLines)) ||
        !delegate->dbGetLineWidthAndColor(lineWidth, lineColor, this))
        return;
    context->setLineWidth(lineWidth);
    context->setFrameColor(lineColor);
    const CRect& area = layout.viewport;
    if (style & kDrawRowLines)
        for (int32_t row = 1; row <= layout.rows; ++row)
        {
            // Row lines sit on the bottom edge of each row, the last row included, and none is
            // drawn above the first.
            const CCoord y =
                area.top + layout.headerHeight + row * layout.rowHeight - scrollOffset.y;
            context->drawLine(CPoint(area.left, y), CPoint(area.right, y));
        }
    if (style & kDrawColumnLines)
        for (int32_t column = 1; column <= layout.columns; ++column)
        {
            // Column lines sit on the right edge of each column, the last included.
            const CCoord x = area.left + columnLeft(column) - scrollOffset.x;
            context->drawLine(CPoint(x, area.top), CPoint(x, area.bottom));
        }
}

void CDataBrowser::drawScrollbar(CDrawContext* context, Axis axis) const
{
    const CRect track = scrollbarTrack(axis);
    CRect thumb = scrollbarThumb(axis);
    // The thumb is inset three pixels inside its track and rounded by half its shorter side, which
    // gives fully round ends.
    thumb.inset(3, 3);
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    context->setFillColor(trackColor);
    context->drawRect(track, kDrawFilled);
    context->setFillColor(thumbColor);
    context->drawRoundRect(thumb, std::min(thumb.getWidth(), thumb.getHeight()) / 2, kDrawFilled);
}

void CDataBrowser::draw(CDrawContext* context)
{
    updateLayout();
    // Transparent views draw no background; otherwise a background bitmap wins over the colour,
    // and a colour with zero alpha is not filled.
    if (!getTransparency())
    {
        if (CBitmap* bitmap = getBackground())
            bitmap->draw(context, size);
        else if (backgroundColor.alpha > 0)
        {
            context->setFillColor(backgroundColor);
            context->drawRect(size, kDrawFilled);
        }
    }
    if (delegate)
    {
        context->saveGlobalState();
        CRect clip = context->getClipRect();
        // Header, cells and lines are clipped to the viewport, which keeps them off non-overlay
        // bars and the frame.
        context->setClipRect(clip.bound(layout.viewport));
        if (layout.headerHeight > 0)
            for (int32_t column = 0; column < layout.columns; ++column)
            {
                // Headers follow the horizontal scroll but stay fixed at the viewport top.
                const CCoord left = layout.viewport.left + columnLeft(column) - scrollOffset.x;
                delegate->dbDrawHeader(context,
                                       CRect(left, layout.viewport.top,
                                             left + layout.columnWidths[size_t(column)],
                                             layout.viewport.top + layout.headerHeight),
                                       column, 0, this);
            }
        drawCells(context);
        drawLines(context);
        context->restoreGlobalState();
    }
    // Bars are drawn after the content, so overlay bars appear on top of it.
    if (layout.vertical)
        drawScrollbar(context, Axis::Vertical);
    if (layout.horizontal)
        drawScrollbar(context, Axis::Horizontal);
    if (!(style & kDontDrawFrame))
    {
        context->setDrawMode(kAliasing);
        context->setLineWidth(1);
        context->setFrameColor(frameColor);
        CRect frameRect = size;
        frameRect.right -= 1;
        frameRect.bottom -= 1;
        context->drawRect(frameRect, kDrawStroked);
    }
}

bool CDataBrowser::pressScrollbar(Axis axis, const CPoint& where)
{
    const bool shown = axis == Axis::Vertical ? layout.vertical : layout.horizontal;
    if (!shown || !scrollbarTrack(axis).pointInside(where))
        return false;
    const CRect thumb = scrollbarThumb(axis);
    const bool vertical = axis == Axis::Vertical;
    const CCoord position = vertical ? where.y : where.x;
    const CCoord thumbStart = vertical ? thumb.top : thumb.left;
    const CCoord thumbEnd = vertical ? thumb.bottom : thumb.right;
    if (position >= thumbStart && position < thumbEnd)
    {
        draggingThumb = true;
        dragAxis = axis;
        // dragGrab keeps the distance from the thumb's start to the press, so onMouseMoved moves
        // the thumb without making it jump under the pointer.
        dragGrab = position - thumbStart;
        return true;
    }
    // A press beside the thumb pages towards the press.
    const CCoord page = vertical ? layout.viewport.getHeight() : layout.viewport.getWidth();
    const CCoord step = position < thumbStart ? -page : page;
    // One page is the viewport's length along the axis; setScrollOffset clamps the result at
    // either end.
    setScrollOffset(vertical ? CPoint(scrollOffset.x, scrollOffset.y + step)
                             : CPoint(scrollOffset.x + step, scrollOffset.y));
    return true;
}

CMouseEventResult CDataBrowser::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    updateLayout();
    // The vertical bar is tried first; a thumb press returns kMouseEventHandled, while paging
    // returns the result that needs no move or up events.
    if (pressScrollbar(Axis::Vertical, where))
        return draggingThumb ? kMouseEventHandled
                             : kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    if (pressScrollbar(Axis::Horizontal, where))
        return draggingThumb ? kMouseEventHandled
                             : kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    int32_t row = 0;
    int32_t column = 0;
    // Presses outside any cell, or with no delegate, are still consumed.
    if (!delegate || !getCellAt(where, row, column))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    const CMouseEventResult result = delegate->dbOnMouseDown(where, buttons, row, column, this);
    // A handled press from the delegate becomes one that needs no move or up events; any other
    // result passes through unchanged.
    return result == kMouseEventHandled ? kMouseDownEventHandledButDontNeedMovedOrUpEvents : result;
}

CMouseEventResult CDataBrowser::onMouseMoved(CPoint& where, const CButtonState&)
{
    if (!draggingThumb)
        return kMouseEventNotHandled;
    updateLayout();
    const bool vertical = dragAxis == Axis::Vertical;
    const CRect track = scrollbarTrack(dragAxis);
    const CRect thumb = scrollbarThumb(dragAxis);
    // room is how far the thumb can travel along the track; with none, there is nothing to scroll.
    const CCoord room =
        vertical ? track.getHeight() - thumb.getHeight() : track.getWidth() - thumb.getWidth();
    if (room <= 0)
        return kMouseEventHandled;
    const CCoord start = (vertical ? where.y - track.top : where.x - track.left) - dragGrab;
    // The thumb's start, as a share of room, maps linearly onto the maximum scroll; e.g. track top
    // 0, room 150, pointer at 100 and dragGrab 25 give 0.5, half the maximum.
    const CCoord fraction = std::clamp(start / room, 0.0, 1.0);
    const CPoint maximum = maximumScroll();
    setScrollOffset(vertical ? CPoint(scrollOffset.x, fraction * maximum.y)
                             : CPoint(fraction * maximum.x, scrollOffset.y));
    return kMouseEventHandled;
}

CMouseEventResult CDataBrowser::onMouseUp(CPoint&, const CButtonState&)
{
    if (!draggingThumb)
        return kMouseEventNotHandled;
    draggingThumb = false;
    return kMouseEventHandled;
}

bool CDataBrowser::onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance,
                           const CButtonState&)
{
    updateLayout();
    const CPoint maximum = maximumScroll();
    const bool scrollsVertically = maximum.y > 0 && axis == kMouseWheelAxisY;
    if (scrollsVertically)
    {
        // A vertical wheel scrolls by whole rows, with positive distance towards the top; e.g.
        // distance 1 with row height 20 lowers the offset by 20.
        setScrollOffset(CPoint(scrollOffset.x, scrollOffset.y - distance * layout.rowHeight));
        return true;
    }
    // Any other wheel, including a vertical one when nothing scrolls vertically, scrolls
    // horizontally if there is room and returns false when there is none.
    if (maximum.x <= 0)
        return false;
    // A horizontal step is the first column's width, or the row height when there are no columns.
    const CCoord step = layout.columns > 0 ? layout.columnWidths[0] : layout.rowHeight;
    setScrollOffset(CPoint(scrollOffset.x - distance * step, scrollOffset.y));
    return true;
}

int32_t CDataBrowser::onKeyDown(CKeyCode& keyCode)
{
    // Keys go to the delegate; with no delegate, -1 is returned.
    return delegate ? delegate->dbOnKeyDown(keyCode, this) : -1;
}

} // namespace Kit
