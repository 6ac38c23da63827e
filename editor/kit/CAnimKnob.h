// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CControl.h"
#include "editor/kit/IMultiBitmapControl.h"

namespace Kit
{

// A knob drawn from a film strip, one frame per value step. In linear mode (the
// editor's knob mode) dragging right or up raises the value and left or down lowers
// it; a full sweep takes the drag range in pixels, lengthened by the zoom factor
// while the fine-adjust modifier is held. Circular mode follows the mouse angle
// around the knob's centre over 270 degrees from the lower left.
class CAnimKnob : public CControl, public IMultiBitmapControl
{
public:
    CAnimKnob(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
              CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = {});

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    void setDragRange(CCoord pixels) { dragRangePixels = pixels > 0 ? pixels : dragRangePixels; }
    CCoord getDragRange() const { return dragRangePixels; }
    void setZoomFactor(float factor) { zoomFactor = factor; }
    float getZoomFactor() const { return zoomFactor; }

    static constexpr CCoord kDefaultDragRangePixels = 200;
    static constexpr float kDefaultZoomFactor = 1.5f;

private:
    int32_t knobMode() const;
    float valueAtAngle(const CPoint& where) const;
    void startLinearDrag(const CPoint& where, const CButtonState& buttons);

    CPoint offset;
    CCoord dragRangePixels = kDefaultDragRangePixels;
    float zoomFactor = kDefaultZoomFactor;
    CPoint dragStartPoint;
    float dragStartNormalized = 0;
    bool dragFine = false;
};

} // namespace Kit
