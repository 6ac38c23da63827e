// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUIScoreboardDisplay.h"

#include "editor/kit/CFontDesc.h"
#include "editor/kit/CTextLabel.h"

#include <algorithm>

namespace
{
// Clamps first, so 300 becomes 255 and -5 becomes 0. The label is only touched when that alpha
// differs, so repeated fade steps at one level leave it alone.
void setLabelAlpha(Kit::CTextLabel& label, int32_t alpha)
{
    const auto limited = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
    if (label.getFontColor().alpha != limited)
        label.setFontColor(label.getFontColor().withAlpha(limited));
}
} // namespace

// Members are set in declaration order, main line first. Both lines are laid out from the
// container's size, so it must already be set here. At a height of 100 the main line spans 40 to
// 105 (past the bottom edge) and the caption spans 7.5 to 37.5.
ZDGUIScoreboardDisplay::ZDGUIScoreboardDisplay(const Kit::CRect& rect, const ZDGUILook& look)
    : Kit::CViewContainer(rect),
      mainLabel(addLine(look, 0.4, 1.05, look.fonts().getDisplayFontSize(true))),
      topLabel(addLine(look, 0.075, 0.375, look.fonts().getDisplayCaptionFontSize(true)))
{
    setTransparency(true);
}

ZDGUIScoreboardDisplay::~ZDGUIScoreboardDisplay() = default;

// top and bottom are fractions of the container's height, and the width is always the full width.
Kit::CTextLabel* ZDGUIScoreboardDisplay::addLine(const ZDGUILook& look, double top, double bottom,
                                                 int32_t fontSize)
{
    const Kit::CCoord height = getHeight();
    auto* label = new Kit::CTextLabel(Kit::CRect(0, top * height, getWidth(), bottom * height));
    // The nominal size is multiplied by the look's scale and truncated, so 13 at scale 1.5 gives
    // 19.
    label->setFont(Kit::makeOwned<Kit::CFontDesc>(
        "Arial", static_cast<int32_t>(static_cast<float>(fontSize) * look.scale())));
    label->setFontColor(look.accentColor());
    label->setHoriAlign(Kit::kCenterText);
    label->setTransparency(true);
    // The labels ignore the mouse, so clicks go past the text to whatever handles them behind it.
    label->setMouseEnabled(false);
    addView(label);
    return label;
}

void ZDGUIScoreboardDisplay::setMainText(const std::string& text)
{
    mainLabel->setText(text);
}

void ZDGUIScoreboardDisplay::setTopText(const std::string& text)
{
    topLabel->setText(text);
}

const std::string& ZDGUIScoreboardDisplay::getMainText() const
{
    return mainLabel->getText();
}

const std::string& ZDGUIScoreboardDisplay::getTopText() const
{
    return topLabel->getText();
}

void ZDGUIScoreboardDisplay::setMainAlpha(int32_t alpha)
{
    setLabelAlpha(*mainLabel, alpha);
}

void ZDGUIScoreboardDisplay::setTopAlpha(int32_t alpha)
{
    setLabelAlpha(*topLabel, alpha);
}

uint8_t ZDGUIScoreboardDisplay::getMainAlpha() const
{
    return mainLabel->getFontColor().alpha;
}

uint8_t ZDGUIScoreboardDisplay::getTopAlpha() const
{
    return topLabel->getFontColor().alpha;
}

void ZDGUIScoreboardDisplay::setTextColor(const Kit::CColor& color)
{
    // Each line keeps its own alpha, so a fade in progress survives a change of colour scheme.
    mainLabel->setFontColor(color.withAlpha(mainLabel->getFontColor().alpha));
    topLabel->setFontColor(color.withAlpha(topLabel->getFontColor().alpha));
}
