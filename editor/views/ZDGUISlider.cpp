// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUISlider.h"

#include "editor/kit/CDrawContext.h"

namespace
{
// Opaque dark grey, drawn under the fill and the bitmaps.
constexpr Kit::CColor kGrooveColor{45, 45, 45, 255};
}

// scale multiplies every nominal offset in fillRect and draw, so the groove lines up with the
// scaled bitmaps.
ZDGUISlider::ZDGUISlider(const Kit::CRect& size, float scale, Kit::IControlListener* listener,
                         int32_t tag, const Kit::CPoint& handleOffset,
                         Kit::CCoord handleTravelPixels, Kit::CBitmap* handle, Kit::CBitmap* groove)
    : Kit::CSlider(size, listener, tag, handleOffset, handleTravelPixels, handle, groove),
      scale(scale)
{
}

ZDGUISlider::~ZDGUISlider() = default;

void ZDGUISlider::setFillColor(const Kit::CColor& color)
{
    fillColor = color;
    // invalid() marks the view for redrawing, so the new colour appears without waiting for a
    // value change.
    invalid();
}

void ZDGUISlider::setFillEnabled(bool state)
{
    fillEnabled = state;
    invalid();
}

Kit::CRect ZDGUISlider::fillRect() const
{
    const Kit::CCoord u = scale;
    // Example at scale 1, width 135, value 0.5: 10 + (135 − 35) × 0.5 = 60, so the fill runs from
    // x 5 to 65. Even value 0 leaves a 10-unit stub.
    const Kit::CCoord length = 10 * u + (getWidth() - 35 * u) * getValueNormalized();
    return {size.left + 5 * u, size.top + 17 * u, size.left + 5 * u + length, size.top + 22 * u};
}

void ZDGUISlider::draw(Kit::CDrawContext* context)
{
    const Kit::CCoord u = scale;
    context->saveGlobalState();
    context->setDrawMode(Kit::kAntiAliasing);
    context->setLineWidth(5);
    context->setFillColor(kGrooveColor);
    // The groove runs from 5 units inside each end, on rows 17 to 22.
    context->drawRect({size.left + 5 * u, size.top + 17 * u, size.right - 5 * u, size.top + 22 * u},
                      Kit::kDrawFilled);
    if (fillEnabled)
    {
        context->setFillColor(fillColor);
        context->drawRect(fillRect(), Kit::kDrawFilled);
    }
    // State is restored before the base draws the groove and handle bitmaps, so those land on top
    // of the fill with the kit's own settings.
    context->restoreGlobalState();
    Kit::CSlider::draw(context);
}
