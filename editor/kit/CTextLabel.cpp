// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CTextLabel.h"

#include "editor/kit/CDrawContext.h"

namespace Kit
{

// The label has no listener and tag -1, and it starts with the default font.
CTextLabel::CTextLabel(const CRect& viewSize, const std::string& labelText, CBitmap* background,
                       int32_t labelStyle)
    : CControl(viewSize, nullptr, -1, background), text(labelText), font(CFontDesc::getDefault()),
      style(labelStyle)
{
}

void CTextLabel::setText(const std::string& newText)
{
    // Equal text returns early, so no repaint is queued.
    if (text == newText)
        return;
    text = newText;
    invalid();
}

void CTextLabel::setFont(CFontDesc* newFont)
{
    // A null font is ignored and the current one kept.
    if (!newFont)
        return;
    font = newFont;
    invalid();
}

void CTextLabel::setFontColor(const CColor& color)
{
    fontColor = color;
    invalid();
}

void CTextLabel::setBackColor(const CColor& color)
{
    backColor = color;
    invalid();
}

void CTextLabel::setFrameColor(const CColor& color)
{
    frameColor = color;
    invalid();
}

void CTextLabel::setShadowColor(const CColor& color)
{
    shadowColor = color;
    invalid();
}

void CTextLabel::setFrameWidth(CCoord width)
{
    frameWidth = width;
    invalid();
}

void CTextLabel::setRoundRectRadius(CCoord radius)
{
    roundRectRadius = radius;
    invalid();
}

void CTextLabel::setHoriAlign(CHoriTxtAlign align)
{
    horiAlign = align;
    invalid();
}

void CTextLabel::setTextInset(const CPoint& inset)
{
    textInset = inset;
    invalid();
}

void CTextLabel::setStyle(int32_t newStyle)
{
    style = newStyle;
    invalid();
}

void CTextLabel::drawBack(CDrawContext* context)
{
    // A transparent label draws no back, and a background bitmap takes precedence over the colours
    // and frame.
    if (getTransparency())
        return;
    if (CBitmap* bitmap = getBackground())
    {
        bitmap->draw(context, size);
        return;
    }
    // The frame is drawn only when the style allows it, its width is above zero and its colour is
    // not fully clear.
    const bool drawFrame = !(style & kNoFrame) && frameWidth > 0 && frameColor.alpha > 0;
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    context->setFillColor(backColor);
    context->setFrameColor(frameColor);
    context->setLineWidth(frameWidth);
    CRect back = size;
    // The rectangle is inset by half the frame width because the stroke is centred on its edge;
    // with width 2 it moves in by 1, so the whole line stays inside the view.
    if (drawFrame)
        back.inset(frameWidth / 2, frameWidth / 2);
    const CDrawStyle drawStyle = drawFrame ? kDrawFilledAndStroked : kDrawFilled;
    if (style & kRoundRectStyle)
        context->drawRoundRect(back, roundRectRadius, drawStyle);
    else
        context->drawRect(back, drawStyle);
}

// Places a line by horizontal alignment inside the view less the inset. For a view from 0 to 100,
// inset 5 and text 30 wide: left gives 5, right gives 65, centre gives 5 + (90 - 30) / 2 = 35.
CCoord CTextLabel::textStartX(CCoord textWidth) const
{
    const CCoord left = size.left + textInset.x;
    const CCoord right = size.right - textInset.x;
    switch (horiAlign)
    {
    case kLeftText:
        return left;
    case kRightText:
        return right - textWidth;
    case kCenterText:
        break;
    }
    // Centred alignment, and any other value, falls through to here.
    return left + (right - left - textWidth) / 2;
}

void CTextLabel::drawPlatformText(CDrawContext* context, const std::string& string)
{
    if (string.empty() || !font)
        return;
    context->setFont(font);
    CRect textRect = size;
    textRect.inset(textInset.x, textInset.y);
    // The shadow is drawn first so the text covers it.
    if (style & kShadowText)
    {
        CRect shadowRect = textRect;
        shadowRect.offset(1, 1);
        context->setFontColor(shadowColor);
        context->drawString(string, shadowRect, horiAlign);
    }
    context->setFontColor(fontColor);
    context->drawString(string, textRect, horiAlign);
}

void CTextLabel::draw(CDrawContext* context)
{
    drawBack(context);
    if (!(style & kNoTextStyle))
        drawPlatformText(context, text);
}

bool CTextLabel::sizeToFit()
{
    if (!font)
        return false;
    CRect fitted = size;
    // Insets and frame width count on both sides; the height is unchanged.
    fitted.setWidth(font->getStringWidth(text) + 2 * textInset.x + 2 * frameWidth);
    setViewSize(fitted);
    return true;
}

} // namespace Kit
