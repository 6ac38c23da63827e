// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CButtonState.h"
#include "editor/kit/CColor.h"
#include "editor/kit/CKeyCode.h"
#include "editor/kit/CRect.h"

#include <cstdint>

namespace Kit
{

class CDataBrowser;
class CDrawContext;

// The data behind a CDataBrowser: the table's shape, cell drawing and clicks. The
// optional entries answer neutrally: no header, no lines, no keys.
class IDataBrowserDelegate
{
public:
    virtual ~IDataBrowserDelegate() = default;

    virtual int32_t dbGetNumRows(CDataBrowser* browser) = 0;
    virtual int32_t dbGetNumColumns(CDataBrowser* browser) = 0;
    virtual bool dbGetColumnDescription(int32_t, CCoord&, CCoord&, CDataBrowser*) { return false; }
    virtual CCoord dbGetCurrentColumnWidth(int32_t index, CDataBrowser* browser) = 0;
    virtual void dbSetCurrentColumnWidth(int32_t, const CCoord&, CDataBrowser*) {}
    virtual CCoord dbGetRowHeight(CDataBrowser* browser) = 0;
    virtual CCoord dbGetHeaderHeight(CDataBrowser*) { return 0; }
    virtual void dbDrawHeader(CDrawContext*, const CRect&, int32_t, int32_t, CDataBrowser*) {}
    virtual bool dbGetLineWidthAndColor(CCoord&, CColor&, CDataBrowser*) { return false; }
    // rect is the cell in the browser's coordinates (those of its size), scrolled.
    virtual void dbDrawCell(CDrawContext* context, const CRect& rect, int32_t row, int32_t column,
                            int32_t flags, CDataBrowser* browser) = 0;
    virtual CMouseEventResult dbOnMouseDown(const CPoint&, const CButtonState&, int32_t, int32_t,
                                            CDataBrowser*)
    {
        return kMouseEventNotHandled;
    }
    virtual void dbCellTextChanged(int32_t, int32_t, const char*, CDataBrowser*) {}
    virtual int32_t dbOnKeyDown(const CKeyCode&, CDataBrowser*) { return -1; }
};

} // namespace Kit
