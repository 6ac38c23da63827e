// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUISliderContainer.h"

#include "editor/kit/CTextLabel.h"
#include "editor/views/CaptionLook.h"

namespace
{
// Translucent black, used for both caption colours handed to CaptionLook.
constexpr Kit::CColor kCaptionBack{0, 0, 0, 60};
// In nominal pixels; scaled by the look when the caption is placed.
constexpr double kCaptionHeight = 27;
} // namespace

// The look is copied, so the container needs no outside object to stay alive. The slider fills the
// initial rect from the container's origin.
ZDGUISliderContainer::ZDGUISliderContainer(const Kit::CRect& rect, const ZDGUILook& look,
                                           Kit::IControlListener* listener, int32_t tag,
                                           const Kit::CPoint& handleOffset,
                                           Kit::CCoord handleTravelPixels, Kit::CBitmap* handle,
                                           Kit::CBitmap* groove)
    : Kit::CViewContainer(rect), look(look),
      slider(new ZDGUISlider(Kit::CRect(0, 0, rect.getWidth(), rect.getHeight()), look.scale(),
                             listener, tag, handleOffset, handleTravelPixels, handle, groove))
{
    setTransparency(true);
    addView(slider);
}

ZDGUISliderContainer::~ZDGUISliderContainer() = default;

// The tooltip goes to the slider, since that is the control the user hovers and the one that is
// bound.
void ZDGUISliderContainer::setTooltipText(const char* text)
{
    slider->setTooltipText(text);
}

void ZDGUISliderContainer::setLabel(const char* name)
{
    const Kit::CCoord width = getWidth();
    const Kit::CCoord height = getHeight();
    // The caption sits directly under the groove with 5% inset each side. Example: width 200,
    // height 30, scale 1 gives (10, 30) to (190, 57).
    label = CaptionLook::create(
        look, Kit::CRect(0.05 * width, height, 0.95 * width, height + look.scaled(kCaptionHeight)),
        name, kCaptionBack, kCaptionBack);
    addView(label);
    // sizeToFit grows the container to include the caption below its first height.
    sizeToFit();
}

void ZDGUISliderContainer::setEnabled(bool state)
{
    // Mouse input is switched off on the whole container, the slider included. The caption is
    // restyled only if setLabel created one.
    slider->setFillEnabled(state);
    setMouseEnabled(state);
    if (label)
        CaptionLook::apply(*label, look, state);
    invalid();
}
