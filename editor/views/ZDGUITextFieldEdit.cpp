// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUITextFieldEdit.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/CFontDesc.h"
#include "editor/views/WrappedText.h"

// No listener and tag -1. Vertical centring is fixed for the life of the view.
ZDGUITextFieldEdit::ZDGUITextFieldEdit(const Kit::CRect& size, bool verticalCenter)
    : Kit::CTextEdit(size, nullptr, -1), verticalCenter(verticalCenter)
{
}

ZDGUITextFieldEdit::~ZDGUITextFieldEdit() = default;

void ZDGUITextFieldEdit::drawPlatformText(Kit::CDrawContext* context, const std::string& string)
{
    Kit::CFontDesc* font = getFont();
    if (string.empty() || !font)
        return;
    context->setFont(font);
    context->setFontColor(getFontColor());
    // Unlike ZDGUITextField, the text goes to the wrapper as it is, with no carriage-return
    // replacement and false as the last wrap argument.
    WrappedText::draw(*context, WrappedText::wrap(string, *font, getWidth(), false), size,
                      font->getSize(), verticalCenter);
}
