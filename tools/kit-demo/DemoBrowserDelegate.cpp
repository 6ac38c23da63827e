// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoBrowserDelegate.h"

#include "editor/kit/CDataBrowser.h"
#include "editor/kit/CDrawContext.h"

using namespace Kit;

// Feeds a CDataBrowser a single column of names at a fixed width with 24-pixel rows, draws each
// cell and tracks one selected row. A mouse-down stores the row, invalidates the browser so it
// repaints with the new highlight, and passes the row's name to onSelect. Edited cell text is
// written back into names. selectedRow starts at 0, so the first row is drawn selected before any
// click.
DemoBrowserDelegate::DemoBrowserDelegate(std::vector<std::string> rowNames, CCoord width,
                                         std::function<void(const std::string&)> selected)
    : names(std::move(rowNames)), columnWidth(width), onSelect(std::move(selected)),
      font(makeOwned<CFontDesc>("Arial", 15))
{
}

int32_t DemoBrowserDelegate::dbGetNumRows(CDataBrowser*)
{
    return static_cast<int32_t>(names.size());
}

int32_t DemoBrowserDelegate::dbGetNumColumns(CDataBrowser*)
{
    return 1;
}

CCoord DemoBrowserDelegate::dbGetCurrentColumnWidth(int32_t, CDataBrowser*)
{
    return columnWidth;
}

CCoord DemoBrowserDelegate::dbGetRowHeight(CDataBrowser*)
{
    return 24;
}

void DemoBrowserDelegate::dbDrawCell(CDrawContext* context, const CRect& rect, int32_t row, int32_t,
                                     int32_t, CDataBrowser*)
{
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    // The selected row gets the accent fill; other odd rows get a faint stripe, and even rows get
    // none.
    if (row == selectedRow)
    {
        context->setFillColor(CColor(13, 164, 245));
        context->drawRect(rect, kDrawFilled);
    }
    else if (row % 2)
    {
        context->setFillColor(CColor(255, 255, 255, 10));
        context->drawRect(rect, kDrawFilled);
    }
    context->setFont(font);
    context->setFontColor(row == selectedRow ? CColor(10, 20, 30) : CColor(225, 228, 232));
    CRect textRect = rect;
    textRect.left += 10;
    context->drawString(names[size_t(row)], textRect, kLeftText);
}

CMouseEventResult DemoBrowserDelegate::dbOnMouseDown(const CPoint&, const CButtonState&,
                                                     int32_t row, int32_t, CDataBrowser* browser)
{
    selectedRow = row;
    browser->invalid();
    onSelect(names[size_t(row)]);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void DemoBrowserDelegate::dbCellTextChanged(int32_t row, int32_t, const char* text, CDataBrowser*)
{
    // Rows out of range, including negative ones, change nothing.
    if (row >= 0 && size_t(row) < names.size())
        names[size_t(row)] = text;
}
