// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CColor.h"
#include "editor/kit/CControl.h"
#include "editor/kit/CFontDesc.h"
#include "editor/kit/CHoriTxtAlign.h"

#include <string>

namespace Kit
{

enum CTextLabelStyle
{
    kShadowText = 1 << 0,
    kNoFrame = 1 << 1,
    kRoundRectStyle = 1 << 2,
    kNoTextStyle = 1 << 3
};

// A line of text in a font and colour, aligned horizontally and centred vertically in
// the view less its text inset. Unless transparent it first draws its back: the
// background bitmap, or a rectangle (rounded with kRoundRectStyle) filled with the back
// colour and framed with the frame colour and width. kShadowText draws the text once
// more, one pixel down and right, in the shadow colour underneath.
class CTextLabel : public CControl
{
public:
    explicit CTextLabel(const CRect& size, const std::string& text = "",
                        CBitmap* background = nullptr, int32_t style = 0);

    virtual void setText(const std::string& newText);
    const std::string& getText() const { return text; }

    void setFont(CFontDesc* newFont);
    CFontDesc* getFont() const { return font; }
    void setFontColor(const CColor& color);
    const CColor& getFontColor() const { return fontColor; }
    void setBackColor(const CColor& color);
    const CColor& getBackColor() const { return backColor; }
    void setFrameColor(const CColor& color);
    const CColor& getFrameColor() const { return frameColor; }
    void setShadowColor(const CColor& color);
    const CColor& getShadowColor() const { return shadowColor; }
    void setFrameWidth(CCoord width);
    CCoord getFrameWidth() const { return frameWidth; }
    void setRoundRectRadius(CCoord radius);
    CCoord getRoundRectRadius() const { return roundRectRadius; }
    void setHoriAlign(CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign() const { return horiAlign; }
    void setTextInset(const CPoint& inset);
    const CPoint& getTextInset() const { return textInset; }
    void setStyle(int32_t newStyle);
    int32_t getStyle() const { return style; }

    void draw(CDrawContext* context) override;
    // Width to the text plus insets; the height stays.
    bool sizeToFit() override;

protected:
    void drawBack(CDrawContext* context);
    // Draws text with the label's font, colours, alignment, inset and shadow style.
    virtual void drawPlatformText(CDrawContext* context, const std::string& string);
    // Where drawPlatformText starts a line of this width, in the view's coordinates.
    CCoord textStartX(CCoord textWidth) const;

private:
    std::string text;
    SharedPointer<CFontDesc> font;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CColor shadowColor = kBlackCColor;
    CCoord frameWidth = 1;
    CCoord roundRectRadius = 6;
    CHoriTxtAlign horiAlign = kCenterText;
    CPoint textInset;
    int32_t style;
};

} // namespace Kit
