// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CAnimKnob.h"

#include "editor/kit/VSTGUIEditorInterface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kit
{

namespace
{
// atan2 with y growing downward turns clockwise on screen: 135 degrees is lower left, and the
// 270-degree sweep ends at 45 degrees, lower right, leaving a 90-degree gap at the bottom.
constexpr double kCircularStartDegrees = 135;
constexpr double kCircularSweepDegrees = 270;
} // namespace

CAnimKnob::CAnimKnob(const CRect& viewSize, IControlListener* listener, int32_t tag,
                     int32_t frameCount, CCoord frameHeight, CBitmap* background,
                     const CPoint& bitmapOffset)
    : CControl(viewSize, listener, tag, background), offset(bitmapOffset)
{
    setNumSubPixmaps(frameCount);
    setHeightOfOneImage(frameHeight);
}

void CAnimKnob::draw(CDrawContext* context)
{
    const int32_t frame = frameIndexFor(getValueNormalized());
    if (CBitmap* strip = getBackground())
        strip->draw(context, size, CPoint(offset.x, offset.y + frame * heightOfOneImage));
}

int32_t CAnimKnob::knobMode() const
{
    const VSTGUIEditorInterface* editor = getEditor();
    // Without an editor the knob drags circularly.
    return editor ? editor->getKnobMode() : kCircularMode;
}

float CAnimKnob::valueAtAngle(const CPoint& where) const
{
    const CPoint centre = size.getCenter();
    double degrees = std::atan2(where.y - centre.y, where.x - centre.x) * 180 / std::numbers::pi;
    // atan2 gives -180..180 degrees; adding 720 before fmod keeps the angle from the start in
    // 0..360.
    double fromStart = std::fmod(degrees - kCircularStartDegrees + 720, 360);
    // Angles in the gap at the bottom snap to the nearer end.
    if (fromStart > kCircularSweepDegrees)
        fromStart = fromStart > (kCircularSweepDegrees + 360) / 2 ? 0 : kCircularSweepDegrees;
    // Straight up is -90 degrees, which is 135 degrees from the start and gives value 0.5.
    return static_cast<float>(fromStart / kCircularSweepDegrees);
}

void CAnimKnob::startLinearDrag(const CPoint& where, const CButtonState& buttons)
{
    dragStartPoint = where;
    dragStartNormalized = getValueNormalized();
    // The modifier selects a fine drag, whose pixel range is scaled by zoomFactor.
    dragFine = (buttons & kZoomModifier) != 0;
}

CMouseEventResult CAnimKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // A click that checkDefaultValue takes starts no drag and asks for no further mouse events.
    if (checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    beginDrag();
    startLinearDrag(where, buttons);
    // Circular mode jumps to the clicked angle at once; linear mode only records the drag's start.
    if (knobMode() != kLinearMode)
        changeValueNormalized(valueAtAngle(where));
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isDragging())
        return kMouseEventNotHandled;
    if (knobMode() != kLinearMode)
    {
        changeValueNormalized(valueAtAngle(where));
        return kMouseEventHandled;
    }
    // Pressing or releasing the modifier mid-drag continues from the current value.
    if (((buttons & kZoomModifier) != 0) != dragFine)
        startLinearDrag(where, buttons);
    const CCoord range = dragRangePixels * (dragFine ? zoomFactor : 1.0f);
    // Moving right and moving up both raise the value: with a range of 200 pixels, 50 right plus
    // 50 up adds 0.5 to the value the drag started from.
    const CCoord travel = (where.x - dragStartPoint.x) + (dragStartPoint.y - where.y);
    changeValueNormalized(dragStartNormalized + static_cast<float>(travel / range));
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnob::onMouseUp(CPoint&, const CButtonState&)
{
    return endDrag();
}

bool CAnimKnob::onWheel(const CPoint&, const CMouseWheelAxis&, const float& distance,
                        const CButtonState& buttons)
{
    return stepByWheel(distance, buttons);
}

} // namespace Kit
