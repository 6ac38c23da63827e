// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/IDataBrowserDelegate.h"
#include "editor/views/ZDGUILook.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The cells of one list of the preset browser: a fixed grid of texts filled column by column,
// one highlighted cell, and a click on a non-empty cell reported by its index. The folder list
// is one column whose row count follows its names; the preset grid has a fixed shape.
class DelayDataBrowserCells : public Kit::IDataBrowserDelegate
{
public:
    using CellClicked = std::function<void(size_t cell)>;

    // fixedRows: the row count of the grid; 0 for a list as long as its leading names.
    DelayDataBrowserCells(const ZDGUILook& look, int32_t rows, int32_t columns, bool fixedRows,
                          Kit::CCoord columnWidth, CellClicked clicked);

    // Empties every cell, then fills them column by column with names (surplus left out).
    void fill(const std::vector<std::string>& names);
    void select(size_t cell) { selectedCell = cell; }
    void clearSelection() { selectedCell = kNoCell; }
    size_t selection() const { return selectedCell; }
    const std::string& cellText(int32_t row, int32_t column) const;
    size_t cellCount() const { return cells.size(); }

    int32_t dbGetNumRows(Kit::CDataBrowser* browser) override;
    int32_t dbGetNumColumns(Kit::CDataBrowser* browser) override;
    bool dbGetColumnDescription(int32_t index, Kit::CCoord& minWidth, Kit::CCoord& maxWidth,
                                Kit::CDataBrowser* browser) override;
    Kit::CCoord dbGetCurrentColumnWidth(int32_t index, Kit::CDataBrowser* browser) override;
    void dbSetCurrentColumnWidth(int32_t index, const Kit::CCoord& width,
                                 Kit::CDataBrowser* browser) override;
    Kit::CCoord dbGetRowHeight(Kit::CDataBrowser* browser) override;
    void dbDrawCell(Kit::CDrawContext* context, const Kit::CRect& rect, int32_t row, int32_t column,
                    int32_t flags, Kit::CDataBrowser* browser) override;
    Kit::CMouseEventResult dbOnMouseDown(const Kit::CPoint& where, const Kit::CButtonState& buttons,
                                         int32_t row, int32_t column,
                                         Kit::CDataBrowser* browser) override;
    void dbCellTextChanged(int32_t row, int32_t column, const char* text,
                           Kit::CDataBrowser* browser) override;

    static constexpr size_t kNoCell = static_cast<size_t>(-1);

private:
    size_t indexOf(int32_t row, int32_t column) const;

    ZDGUILook look;
    int32_t rows;
    int32_t columns;
    bool fixedRows;
    Kit::CCoord fontSize;
    Kit::CCoord textInset;
    std::vector<std::string> cells;
    std::vector<Kit::CCoord> columnWidths;
    size_t selectedCell = kNoCell;
    CellClicked clicked;
};
