// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUITextField.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/CFontDesc.h"
#include "editor/views/WrappedText.h"

#include <algorithm>

ZDGUITextField::ZDGUITextField(const Kit::CRect& size) : Kit::CTextLabel(size) {}

ZDGUITextField::~ZDGUITextField() = default;

// Nothing is drawn for empty text or when no font is set.
void ZDGUITextField::drawPlatformText(Kit::CDrawContext* context, const std::string& string)
{
    Kit::CFontDesc* font = getFont();
    if (string.empty() || !font)
        return;
    std::string text = string;
    // The replacement works on a copy, so the label's stored text keeps its carriage returns, and
    // "\r\n" becomes a space followed by a break.
    std::replace(text.begin(), text.end(), '\r', ' ');
    context->setFont(font);
    context->setFontColor(getFontColor());
    // Wrapped to the view's width, laid out at the font's size inside the view's rect.
    WrappedText::draw(*context, WrappedText::wrap(text, *font, getWidth(), true), size,
                      font->getSize(), verticalCenter);
}
