// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CSwitchBase.h"

#include <algorithm>
#include <cmath>

namespace Kit
{

CSwitchBase::CSwitchBase(const CRect& viewSize, IControlListener* listener, int32_t tag,
                         int32_t frameCount, CCoord frameHeight, int32_t positionCount,
                         CBitmap* background, const CPoint& bitmapOffset)
    : CControl(viewSize, listener, tag, background), positions(std::max(positionCount, 1)),
      offset(bitmapOffset)
{
    setNumSubPixmaps(frameCount);
    setHeightOfOneImage(frameHeight);
}

int32_t CSwitchBase::getPosition() const
{
    if (positions <= 1)
        return 0;
    // The value is rounded to the nearest position. With 4 positions, 0.4 * 3 = 1.2 gives position
    // 1.
    return static_cast<int32_t>(std::lround(getValueNormalized() * (positions - 1)));
}

void CSwitchBase::draw(CDrawContext* context)
{
    // The frame is chosen vertically by its index times the frame height, added to the bitmap
    // offset.
    if (CBitmap* strip = getBackground())
        strip->draw(
            context, size,
            CPoint(offset.x, offset.y + frameIndexFor(getValueNormalized()) * heightOfOneImage));
}

void CSwitchBase::selectPositionAt(const CPoint& where)
{
    // The axis is split into equal slices. With 4 positions, a fraction of 0.6 gives 2.4, so
    // position 2 and a value of 2/3. Clamping keeps fractions at or past either end within 0..3.
    const auto position = std::clamp(
        static_cast<int32_t>(std::floor(fractionAlongAxis(where) * positions)), 0, positions - 1);
    changeValueNormalized(positions > 1 ? float(position) / float(positions - 1) : 0.0f);
}

CMouseEventResult CSwitchBase::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The drag lasts until mouse up, and every move selects a position again.
    beginDrag();
    selectPositionAt(where);
    return kMouseEventHandled;
}

CMouseEventResult CSwitchBase::onMouseMoved(CPoint& where, const CButtonState&)
{
    if (!isDragging())
        return kMouseEventNotHandled;
    selectPositionAt(where);
    return kMouseEventHandled;
}

CMouseEventResult CSwitchBase::onMouseUp(CPoint&, const CButtonState&)
{
    return endDrag();
}

} // namespace Kit
