// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/skin/IZarnikGUIColors.h"
#include "editor/skin/IZarnikGUIFonts.h"

#include <vector>

// The colour and font provider of the editor: the colour table of the six schemes, the
// current scheme and the font sizes. Constructing one (re)fills the skin registry.
class DelayHelper : public IZarnikGUIColors, public IZarnikGUIFonts
{
public:
    DelayHelper();

    Kit::CColor getColor(bool secondary) const override;
    void setColorScheme(int32_t scheme) override;
    Kit::CColor getColorByIndex(int32_t index) const override;
    Kit::CColor getCaptionColor() const override;
    int32_t getColorScheme() const override;

    int32_t getBaseFontSize() const override;
    int32_t getDisplayFontSize(bool large) const override;
    int32_t getDisplayCaptionFontSize(bool large) const override;
    int32_t getControlCaptionFontSize(bool large) const override;
    int32_t getControlCaptionHeight() const override;

private:
    std::vector<Kit::CColor> colorTable;
    int32_t colorScheme = 0;
    Kit::CColor captionColor{180, 180, 180, 255};
};
