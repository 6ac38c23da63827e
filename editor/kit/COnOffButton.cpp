// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/COnOffButton.h"

namespace Kit
{

COnOffButton::COnOffButton(const CRect& viewSize, IControlListener* listener, int32_t tag,
                           CBitmap* background)
    : CControl(viewSize, listener, tag, background)
{
}

void COnOffButton::draw(CDrawContext* context)
{
    // Frame 1 (on) sits one view height below frame 0. Any value of 0.5 or more counts as on.
    if (CBitmap* strip = getBackground())
        strip->draw(context, size, CPoint(0, getValueNormalized() >= 0.5f ? getHeight() : 0));
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The toggle is bracketed as one complete edit. Returning the no-more-events result means the
    // release does nothing further.
    beginEdit();
    changeValueNormalized(getValueNormalized() >= 0.5f ? 0.0f : 1.0f);
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

} // namespace Kit
