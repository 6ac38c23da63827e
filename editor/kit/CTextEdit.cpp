// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CTextEdit.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/CFrame.h"
#include "editor/kit/Utf8.h"

#include <cmath>

namespace Kit
{

CTextEdit::CTextEdit(const CRect& viewSize, IControlListener* listener, int32_t tag,
                     const std::string& text, CBitmap* background, int32_t style)
    : CTextLabel(viewSize, text, background, style)
{
    setListener(listener);
    setTag(tag);
}

void CTextEdit::setText(const std::string& newText)
{
    CTextLabel::setText(newText);
    if (editing)
    {
        editText = newText;
        caret = editText.size();
    }
}

void CTextEdit::draw(CDrawContext* context)
{
    if (!editing)
        return CTextLabel::draw(context);
    drawBack(context);
    drawPlatformText(context, editText);
    CFontDesc* font = getFont();
    const CCoord caretX = textStartX(font->getStringWidth(editText)) +
                          font->getStringWidth(std::string_view(editText).substr(0, caret));
    const CCoord halfHeight = font->getSize() * 0.6;
    const CCoord middle = size.getCenter().y;
    context->setFrameColor(getFontColor());
    context->setLineWidth(1);
    context->setDrawMode(kAliasing);
    context->drawLine(CPoint(std::floor(caretX), middle - halfHeight),
                      CPoint(std::floor(caretX), middle + halfHeight));
}

size_t CTextEdit::caretOffsetAt(CCoord x) const
{
    CFontDesc* font = getFont();
    const CCoord start = textStartX(font->getStringWidth(editText));
    size_t best = 0;
    CCoord bestDistance = std::abs(x - start);
    for (size_t offset = Utf8::nextBoundary(editText, 0); offset <= editText.size();)
    {
        const CCoord distance = std::abs(
            x - start - font->getStringWidth(std::string_view(editText).substr(0, offset)));
        if (distance < bestDistance)
        {
            best = offset;
            bestDistance = distance;
        }
        if (offset == editText.size())
            break;
        offset = Utf8::nextBoundary(editText, offset);
    }
    return best;
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (!editing)
    {
        if (CFrame* frame = getFrame())
            frame->setFocusView(this);
        else
            takeFocus();
    }
    caret = caretOffsetAt(where.x);
    invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::takeFocus()
{
    if (editing)
        return;
    editing = true;
    editText = getText();
    caret = editText.size();
    invalid();
}

void CTextEdit::looseFocus()
{
    commit();
}

void CTextEdit::commit()
{
    if (!editing)
        return;
    editing = false;
    CTextLabel::setText(editText);
    invalid();
    beginEdit();
    valueChanged();
    endEdit();
}

void CTextEdit::cancel()
{
    if (!editing)
        return;
    editing = false;
    invalid();
}

void CTextEdit::releaseFocus()
{
    CFrame* frame = getFrame();
    if (frame && frame->getFocusView() == this)
        frame->setFocusView(nullptr);
}

bool CTextEdit::editKey(const CKeyCode& key)
{
    switch (key.virt)
    {
    case VKEY_BACK:
        if (caret > 0)
        {
            const size_t start = Utf8::previousBoundary(editText, caret);
            editText.erase(start, caret - start);
            caret = start;
        }
        return true;
    case VKEY_DELETE:
        if (caret < editText.size())
            editText.erase(caret, Utf8::nextBoundary(editText, caret) - caret);
        return true;
    case VKEY_LEFT:
        caret = Utf8::previousBoundary(editText, caret);
        return true;
    case VKEY_RIGHT:
        caret = Utf8::nextBoundary(editText, caret);
        return true;
    case VKEY_HOME:
        caret = 0;
        return true;
    case VKEY_END:
        caret = editText.size();
        return true;
    default:
        break;
    }
    if (key.character >= 0x20 && key.character != 0x7F &&
        !(key.modifier & (MODIFIER_CONTROL | MODIFIER_ALTERNATE)))
    {
        const std::string inserted = Utf8::encode(key.character);
        editText.insert(caret, inserted);
        caret += inserted.size();
        return true;
    }
    return false;
}

int32_t CTextEdit::onKeyDown(CKeyCode& keyCode)
{
    if (!editing)
        return -1;
    SharedPointer<CTextEdit> keepAlive(this);
    if (keyCode.virt == VKEY_RETURN || keyCode.virt == VKEY_ENTER)
    {
        commit();
        releaseFocus();
        return 1;
    }
    if (keyCode.virt == VKEY_ESCAPE)
    {
        cancel();
        releaseFocus();
        return 1;
    }
    if (!editKey(keyCode))
        return -1;
    invalid();
    return 1;
}

int32_t CTextEdit::onKeyUp(CKeyCode&)
{
    return editing ? 1 : -1;
}

} // namespace Kit
