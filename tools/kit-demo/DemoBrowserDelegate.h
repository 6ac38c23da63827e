// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CColor.h"
#include "editor/kit/CFontDesc.h"
#include "editor/kit/IDataBrowserDelegate.h"

#include <functional>
#include <string>
#include <vector>

// A one-column list of names; a click selects a row and reports it.
class DemoBrowserDelegate : public Kit::IDataBrowserDelegate
{
public:
    // Declares the delegate that a CDataBrowser calls for row count, geometry, drawing, clicks and
    // text edits over a list of names the delegate holds. The names vector is both what is drawn
    // and what text edits change. selectedRow and onSelect tie a click to the redraw and to the
    // owner's reaction.
    DemoBrowserDelegate(std::vector<std::string> names, Kit::CCoord columnWidth,
                        std::function<void(const std::string&)> onSelect);

    int32_t dbGetNumRows(Kit::CDataBrowser* browser) override;
    int32_t dbGetNumColumns(Kit::CDataBrowser* browser) override;
    Kit::CCoord dbGetCurrentColumnWidth(int32_t index, Kit::CDataBrowser* browser) override;
    Kit::CCoord dbGetRowHeight(Kit::CDataBrowser* browser) override;
    void dbDrawCell(Kit::CDrawContext* context, const Kit::CRect& rect, int32_t row, int32_t column,
                    int32_t flags, Kit::CDataBrowser* browser) override;
    Kit::CMouseEventResult dbOnMouseDown(const Kit::CPoint& where, const Kit::CButtonState& buttons,
                                         int32_t row, int32_t column,
                                         Kit::CDataBrowser* browser) override;
    void dbCellTextChanged(int32_t row, int32_t column, const char* text,
                           Kit::CDataBrowser* browser) override;

private:
    std::vector<std::string> names;
    // Returned for every column, whatever index is asked for.
    Kit::CCoord columnWidth;
    std::function<void(const std::string&)> onSelect;
    Kit::SharedPointer<Kit::CFontDesc> font;
    // Index of the highlighted row; compared against each drawn row and replaced on every
    // mouse-down.
    int32_t selectedRow = 0;
};
