// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CControl.h"
#include "editor/kit/IMultiBitmapControl.h"

namespace Kit
{

// A control with a fixed number of positions laid side by side along one axis; the
// position under the mouse is selected on press and while dragging, and the film
// strip shows one frame per position.
class CSwitchBase : public CControl, public IMultiBitmapControl
{
public:
    CSwitchBase(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                CCoord heightOfOneImage, int32_t positions, CBitmap* background,
                const CPoint& offset);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

    int32_t getPositions() const { return positions; }
    int32_t getPosition() const;

protected:
    // The mouse position along the switch's axis as a fraction 0..1 of its length.
    virtual double fractionAlongAxis(const CPoint& where) const = 0;

private:
    void selectPositionAt(const CPoint& where);

    int32_t positions;
    CPoint offset;
};

} // namespace Kit
