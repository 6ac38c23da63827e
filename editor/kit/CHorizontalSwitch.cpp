// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CHorizontalSwitch.h"

namespace Kit
{

// All behaviour comes from CSwitchBase; only the axis used to pick a position differs.
CHorizontalSwitch::CHorizontalSwitch(const CRect& viewSize, IControlListener* listener, int32_t tag,
                                     int32_t subPixmaps, CCoord heightOfOneImage, int32_t positions,
                                     CBitmap* background, const CPoint& offset)
    : CSwitchBase(viewSize, listener, tag, subPixmaps, heightOfOneImage, positions, background,
                  offset)
{
}

double CHorizontalSwitch::fractionAlongAxis(const CPoint& where) const
{
    // Example: size left 10 and width 100 with x 35 give 0.25. The result is not clamped, so
    // points outside the switch give values below 0 or above 1.
    return (where.x - size.left) / size.getWidth();
}

} // namespace Kit
