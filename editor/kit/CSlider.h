// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CControl.h"

namespace Kit
{

// A horizontal slider with its origin at the left: a groove bitmap (the background)
// and a handle whose left edge travels handleTravelPixels to the right from
// handleOffset as the value goes from minimum to maximum. Grabbing the handle drags it
// from where it was taken; clicking elsewhere centres it on the mouse first.
class CSlider : public CControl
{
public:
    CSlider(const CRect& size, IControlListener* listener, int32_t tag, const CPoint& handleOffset,
            CCoord handleTravelPixels, CBitmap* handle, CBitmap* background);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    void setHandle(CBitmap* bitmap);
    CBitmap* getHandle() const { return handle; }
    void setOffsetHandle(const CPoint& offset);
    const CPoint& getOffsetHandle() const { return handleOffset; }
    CCoord getHandleTravel() const { return handleTravelPixels; }
    void setZoomFactor(float factor) { zoomFactor = factor; }
    // The handle's rectangle for the current value, in the slider's coordinates.
    CRect getHandleRect() const;

private:
    float normalizedAt(CCoord x) const;

    SharedPointer<CBitmap> handle;
    CPoint handleOffset;
    CCoord handleTravelPixels;
    float zoomFactor = 1.5f;
    CCoord grabOffset = 0;
    CCoord lastX = 0;
};

} // namespace Kit
