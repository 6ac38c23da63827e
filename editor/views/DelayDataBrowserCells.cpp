// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/DelayDataBrowserCells.h"

#include "editor/kit/CDataBrowser.h"
#include "editor/kit/CDrawContext.h"
#include "editor/kit/CFontDesc.h"
#include "userfiles/PresetLibrary.h"

#include <cmath>

namespace
{
constexpr Kit::CColor kCellText{240, 240, 240, 255};
constexpr Kit::CColor kSelectedCellText{60, 60, 60, 255};
// A shared empty string that cellText can return by reference for cells outside the grid.
const std::string kEmptyText;
} // namespace

// Sizes are fixed here. fontSize is 26 and textInset 12 nominal, each truncated after scaling, so
// 26 x 1.25 = 32.5 gives 32. Every column starts at columnWidth.
DelayDataBrowserCells::DelayDataBrowserCells(const ZDGUILook& look, int32_t rows, int32_t columns,
                                             bool fixedRows, Kit::CCoord columnWidth,
                                             CellClicked clicked)
    : look(look), rows(rows), columns(columns), fixedRows(fixedRows),
      fontSize(std::trunc(26 * look.scale())), textInset(std::trunc(12 * look.scale())),
      cells(static_cast<size_t>(rows * columns)),
      columnWidths(static_cast<size_t>(columns), columnWidth), clicked(std::move(clicked))
{
}

void DelayDataBrowserCells::fill(const std::vector<std::string>& names)
{
    // Every cell is cleared first so names from an earlier, longer list don't linger after the new
    // ones.
    for (std::string& cell : cells)
        cell.clear();
    // Column by column: name i goes to row i mod rows of column i div rows.
    for (size_t i = 0; i < names.size() && i < cells.size(); ++i)
        cells[indexOf(static_cast<int32_t>(i % static_cast<size_t>(rows)),
                      static_cast<int32_t>(i / static_cast<size_t>(rows)))] =
            PresetLibrary::cellText(names[i]);
}

size_t DelayDataBrowserCells::indexOf(int32_t row, int32_t column) const
{
    // Cells are stored row by row, while fill places names column by column. With 10 rows and 3
    // columns, name 23 goes to row 3, column 2, which is flat cell 11.
    return static_cast<size_t>(row * columns + column);
}

const std::string& DelayDataBrowserCells::cellText(int32_t row, int32_t column) const
{
    // Requests outside the grid get the shared empty text instead of an index into cells.
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        return kEmptyText;
    return cells[indexOf(row, column)];
}

int32_t DelayDataBrowserCells::dbGetNumRows(Kit::CDataBrowser*)
{
    // A fixed grid always reports all its rows. Otherwise the count is the run of non-empty cells
    // at the top of column 0, so the first empty cell ends the list.
    if (fixedRows)
        return rows;
    int32_t filled = 0;
    while (filled < rows && !cells[indexOf(filled, 0)].empty())
        ++filled;
    return filled;
}

int32_t DelayDataBrowserCells::dbGetNumColumns(Kit::CDataBrowser*)
{
    return columns;
}

bool DelayDataBrowserCells::dbGetColumnDescription(int32_t, Kit::CCoord& minWidth,
                                                   Kit::CCoord& maxWidth, Kit::CDataBrowser*)
{
    minWidth = 20;
    maxWidth = 1000;
    return true;
}

Kit::CCoord DelayDataBrowserCells::dbGetCurrentColumnWidth(int32_t index, Kit::CDataBrowser*)
{
    return index >= 0 && index < columns ? columnWidths[static_cast<size_t>(index)] : 0;
}

void DelayDataBrowserCells::dbSetCurrentColumnWidth(int32_t index, const Kit::CCoord& width,
                                                    Kit::CDataBrowser*)
{
    if (index >= 0 && index < columns)
        columnWidths[static_cast<size_t>(index)] = width;
}

Kit::CCoord DelayDataBrowserCells::dbGetRowHeight(Kit::CDataBrowser*)
{
    // Ten pixels more than the scaled font size, so 42 at scale 1.25.
    return fontSize + 10;
}

void DelayDataBrowserCells::dbDrawCell(Kit::CDrawContext* context, const Kit::CRect& rect,
                                       int32_t row, int32_t column, int32_t, Kit::CDataBrowser*)
{
    const std::string& text = cellText(row, column);
    // selectedCell is a flat index, so the highlight marks exactly one cell and not a whole row.
    const bool selected = indexOf(row, column) == selectedCell;
    if (selected)
    {
        context->setFillColor(look.accentColor());
        context->drawRect(rect, Kit::kDrawFilled);
    }
    context->setFont(Kit::makeOwned<Kit::CFontDesc>("Arial", fontSize).get());
    context->setFontColor(selected ? kSelectedCellText : kCellText);
    Kit::CRect textRect = rect;
    textRect.left += textInset;
    context->drawString(text, textRect, Kit::kLeftText);
}

Kit::CMouseEventResult DelayDataBrowserCells::dbOnMouseDown(const Kit::CPoint&,
                                                            const Kit::CButtonState&, int32_t row,
                                                            int32_t column,
                                                            Kit::CDataBrowser* browser)
{
    // A click on an empty cell is reported as handled but changes neither the selection nor calls
    // back.
    if (cellText(row, column).empty())
        return Kit::kMouseEventHandled;
    // The selection is stored before the callback, so the handler can read it through selection().
    // The browser is then redrawn to move the highlight.
    selectedCell = indexOf(row, column);
    if (clicked)
        clicked(selectedCell);
    if (browser)
        browser->invalid();
    return Kit::kMouseEventHandled;
}

void DelayDataBrowserCells::dbCellTextChanged(int32_t row, int32_t column, const char* text,
                                              Kit::CDataBrowser*)
{
    // Edited text passes through the same PresetLibrary::cellText as fill. Cells outside the grid
    // and null text are ignored.
    if (row >= 0 && row < rows && column >= 0 && column < columns && text)
        cells[indexOf(row, column)] = PresetLibrary::cellText(text);
}
