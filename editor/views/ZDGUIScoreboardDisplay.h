// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CViewContainer.h"
#include "editor/views/ZDGUILook.h"

#include <cstdint>
#include <string>

namespace Kit
{
class CTextLabel;
}

// The editor's two-line value display: a large main line (a value, or the preset name) and a
// small caption line above it, both centred in the accent colour. Each line fades on its own
// through the alpha of its text colour.
class ZDGUIScoreboardDisplay : public Kit::CViewContainer
{
public:
    ZDGUIScoreboardDisplay(const Kit::CRect& rect, const ZDGUILook& look);
    ~ZDGUIScoreboardDisplay() override;

    void setMainText(const std::string& text);
    void setTopText(const std::string& text);
    const std::string& getMainText() const;
    const std::string& getTopText() const;
    // 0 (invisible) to 255 (opaque); the colour's red, green and blue stay.
    void setMainAlpha(int32_t alpha);
    void setTopAlpha(int32_t alpha);
    uint8_t getMainAlpha() const;
    uint8_t getTopAlpha() const;
    // The colour of both lines (the scheme's accent colour); their alphas stay.
    void setTextColor(const Kit::CColor& color);

    Kit::CTextLabel* getMainLabel() const { return mainLabel; }
    Kit::CTextLabel* getTopLabel() const { return topLabel; }

private:
    Kit::CTextLabel* addLine(const ZDGUILook& look, double top, double bottom, int32_t fontSize);

    Kit::CTextLabel* mainLabel;
    Kit::CTextLabel* topLabel;
};
