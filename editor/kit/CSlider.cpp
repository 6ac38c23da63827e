// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CSlider.h"

#include <algorithm>

namespace Kit
{

CSlider::CSlider(const CRect& viewSize, IControlListener* listener, int32_t tag,
                 const CPoint& offset, CCoord travelPixels, CBitmap* handleBitmap,
                 CBitmap* background)
    : CControl(viewSize, listener, tag, background), handle(handleBitmap), handleOffset(offset),
      handleTravelPixels(travelPixels)
{
}

void CSlider::setHandle(CBitmap* bitmap)
{
    handle = bitmap;
    invalid();
}

void CSlider::setOffsetHandle(const CPoint& offset)
{
    handleOffset = offset;
    invalid();
}

CRect CSlider::getHandleRect() const
{
    // Without a handle bitmap the rectangle has zero size but still follows the value.
    const CCoord width = handle ? handle->getWidth() : 0;
    const CCoord height = handle ? handle->getHeight() : 0;
    // The left edge moves linearly with the value. An offset x of 4, a travel of 100 and a value
    // of 0.25 give size.left + 29.
    const CCoord left = size.left + handleOffset.x + getValueNormalized() * handleTravelPixels;
    const CCoord top = size.top + handleOffset.y;
    return {left, top, left + width, top + height};
}

void CSlider::draw(CDrawContext* context)
{
    if (CBitmap* groove = getBackground())
        groove->draw(context, size);
    if (handle)
        handle->draw(context, getHandleRect());
}

float CSlider::normalizedAt(CCoord x) const
{
    // A travel of zero or less would divide by zero or run backwards, so such a slider always maps
    // to 0.
    if (handleTravelPixels <= 0)
        return 0;
    // This inverts getHandleRect: subtracting grabOffset turns the mouse x into where the handle's
    // left edge should be.
    return static_cast<float>((x - grabOffset - size.left - handleOffset.x) / handleTravelPixels);
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // When checkDefaultValue takes the click, no drag starts.
    if (checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    beginDrag();
    lastX = where.x;
    const CRect handleRect = getHandleRect();
    // Grabbing the handle leaves the value as it was. The grab offset keeps the same spot of the
    // handle under the mouse as it moves.
    if (handleRect.pointInside(where))
    {
        grabOffset = where.x - handleRect.left;
        return kMouseEventHandled;
    }
    // Anywhere else, the handle jumps so that its centre lies under the mouse.
    grabOffset = handleRect.getWidth() / 2;
    changeValueNormalized(normalizedAt(where.x));
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isDragging())
        return kMouseEventNotHandled;
    // For example, with the modifier held, moving 30 pixels with a travel of 100 and a zoom factor
    // of 1.5 adds 0.2. Recomputing grabOffset lets a drag continue without a jump once the
    // modifier is released.
    if ((buttons & kZoomModifier) && handleTravelPixels > 0)
    {
        // Fine adjustment moves relative to the last point, slower by the zoom factor.
        const float step = static_cast<float>((where.x - lastX) / handleTravelPixels / zoomFactor);
        changeValueNormalized(getValueNormalized() + step);
        grabOffset = where.x - getHandleRect().left;
    }
    else
    {
        changeValueNormalized(normalizedAt(where.x));
    }
    // lastX is updated on every move so that each fine step is measured from the previous event.
    lastX = where.x;
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint&, const CButtonState&)
{
    return endDrag();
}

bool CSlider::onWheel(const CPoint&, const CMouseWheelAxis&, const float& distance,
                      const CButtonState& buttons)
{
    // The wheel steps the value through the shared control logic, with the buttons passed along.
    return stepByWheel(distance, buttons);
}

} // namespace Kit
