// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/CaptionLook.h"

#include "editor/kit/CFontDesc.h"
#include "editor/kit/CTextLabel.h"

#include <cmath>

namespace
{
// The enabled frame is translucent black, and apply gives it a width of 0.
constexpr Kit::CColor kEnabledFrame{0, 0, 0, 60};
// A faint white shared by the text and the frame of a disabled caption.
constexpr Kit::CColor kDisabledCaption{255, 255, 255, 60};
} // namespace

Kit::CTextLabel* CaptionLook::create(const ZDGUILook& look, const Kit::CRect& rect,
                                     const char* text, const Kit::CColor& backColor,
                                     const Kit::CColor& frameColor)
{
    auto* caption = new Kit::CTextLabel(rect, text, nullptr, Kit::kRoundRectStyle);
    // Always uses the large caption size, multiplied by the editor scale.
    caption->setFont(Kit::makeOwned<Kit::CFontDesc>(
        "Arial", look.scaled(look.fonts().getControlCaptionFontSize(true))));
    caption->setFontColor(look.textColor());
    caption->setRoundRectRadius(look.scaled(12));
    caption->setBackColor(backColor);
    caption->setFrameColor(frameColor);
    caption->setFrameWidth(0);
    caption->setMouseEnabled(false);
    return caption;
}

void CaptionLook::apply(Kit::CTextLabel& caption, const ZDGUILook& look, bool enabled)
{
    caption.setFontColor(enabled ? look.textColor() : kDisabledCaption);
    caption.setFrameColor(enabled ? kEnabledFrame : kDisabledCaption);
    // The disabled frame is two nominal pixels wide, so at scale 1.5 it is 3 pixels.
    caption.setFrameWidth(enabled ? 0 : 2 * look.scale());
}
