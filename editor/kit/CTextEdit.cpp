// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CTextEdit.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/CFrame.h"
#include "editor/kit/Utf8.h"

#include <algorithm>
#include <cmath>

namespace Kit
{

namespace
{
// The selection is the text colour, faint, behind the text.
constexpr uint8_t kSelectionAlpha = 90;
} // namespace

// The base label is built with no listener and tag -1, so both are set here afterwards.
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
    // While editing, the new text also replaces the text being edited, and the caret goes to its
    // end with nothing selected, so the caret and anchor never point past the new string.
    if (editing)
    {
        editText = newText;
        moveCaret(editText.size(), false);
    }
}

void CTextEdit::draw(CDrawContext* context)
{
    // Outside editing it draws exactly like a label; editText may be stale then and is not shown.
    if (!editing)
        return CTextLabel::draw(context);
    drawBack(context);
    CFontDesc* font = getFont();
    // textStart is found from the width of the whole edited string with the label's alignment, so
    // xAt places the selection edges and the caret at the x where drawPlatformText puts each byte
    // offset.
    const CCoord textStart = textStartX(font->getStringWidth(editText));
    const auto xAt = [&](size_t offset)
    { return textStart + font->getStringWidth(std::string_view(editText).substr(0, offset)); };
    // The selection band and the caret reach 0.6 of the font size above and below the view's
    // vertical centre; a 12 point font gives a band 14.4 pixels tall.
    const CCoord halfHeight = font->getSize() * 0.6;
    const CCoord middle = size.getCenter().y;
    // The highlight is drawn before the text so the text stays on top of it.
    if (const auto [first, last] = getSelection(); first != last)
    {
        CColor highlight = getFontColor();
        highlight.alpha = kSelectionAlpha;
        context->setFillColor(highlight);
        context->drawRect(CRect(xAt(first), middle - halfHeight, xAt(last), middle + halfHeight),
                          kDrawFilled);
    }
    drawPlatformText(context, editText);
    const CCoord caretX = xAt(caret);
    context->setFrameColor(getFontColor());
    context->setLineWidth(1);
    // A one-pixel line at a floored x with aliasing keeps the caret on a single whole pixel
    // column.
    context->setDrawMode(kAliasing);
    context->drawLine(CPoint(std::floor(caretX), middle - halfHeight),
                      CPoint(std::floor(caretX), middle + halfHeight));
}

// Returns the character boundary whose x is nearest to x, trying offset 0 and then each boundary
// up to the end; on a tie the earlier one stays. For "ab" with 10 pixel glyphs starting at 0, x =
// 13 gives distances 13, 3 and 7, so offset 1.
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
        // The end offset is tried once and then the loop stops, since no boundary follows it.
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
    // The first click enters editing, through the frame's focus when there is a frame and directly
    // otherwise; later clicks only move the caret and drop the selection.
    if (!editing)
    {
        if (CFrame* frame = getFrame())
            frame->setFocusView(this);
        else
            takeFocus();
    }
    else
        moveCaret(caretOffsetAt(where.x), false);
    invalid();
    // With this result the container does not capture the mouse, so no move or up events follow
    // and dragging does not select.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::takeFocus()
{
    if (editing)
        return;
    // Entering copies the label text and selects all of it (anchor 0, caret at the end), so the
    // first typed key replaces it.
    editing = true;
    editText = getText();
    anchor = 0;
    caret = editText.size();
    invalid();
}

void CTextEdit::looseFocus()
{
    // Losing the focus commits, so clicking elsewhere keeps the typed text.
    commit();
}

void CTextEdit::commit()
{
    // The editing guard makes a second call do nothing, as when Enter commits and then releases
    // the focus.
    if (!editing)
        return;
    editing = false;
    // The base setter stores the text; the listener is told through beginEdit, valueChanged and
    // endEdit even when the text did not change.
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
    // Nothing is written back: the label still holds the text from before the edit, which draw
    // shows again.
    editing = false;
    invalid();
}

void CTextEdit::releaseFocus()
{
    CFrame* frame = getFrame();
    if (frame && frame->getFocusView() == this)
        frame->setFocusView(nullptr);
}

std::pair<size_t, size_t> CTextEdit::getSelection() const
{
    // Outside editing the selection is always empty.
    if (!editing)
        return {caret, caret};
    // The anchor may lie on either side of the caret; minmax orders the two.
    return std::minmax(anchor, caret);
}

void CTextEdit::moveCaret(size_t offset, bool extendSelection)
{
    caret = offset;
    if (!extendSelection)
        anchor = caret;
}

bool CTextEdit::eraseSelection()
{
    const auto [first, last] = getSelection();
    if (first == last)
        return false;
    editText.erase(first, last - first);
    moveCaret(first, false);
    return true;
}

// Arrows, Home and End move the caret; with Shift they drag the selection's end along, and
// without it an arrow first collapses a selection to its side.
bool CTextEdit::moveKey(const CKeyCode& key)
{
    const bool extend = (key.modifier & MODIFIER_SHIFT) != 0;
    const auto [first, last] = getSelection();
    switch (key.virt)
    {
    case VKEY_LEFT:
        // Without Shift, a selection collapses to its left edge instead of the caret moving one
        // character.
        moveCaret(!extend && first != last ? first : Utf8::previousBoundary(editText, caret),
                  extend);
        return true;
    case VKEY_RIGHT:
        moveCaret(!extend && first != last ? last : Utf8::nextBoundary(editText, caret), extend);
        return true;
    case VKEY_HOME:
        moveCaret(0, extend);
        return true;
    case VKEY_END:
        moveCaret(editText.size(), extend);
        return true;
    default:
        return false;
    }
}

bool CTextEdit::editKey(const CKeyCode& key)
{
    if (moveKey(key))
        return true;
    switch (key.virt)
    {
    case VKEY_BACK:
        // Backspace removes the selection if there is one, otherwise the whole UTF-8 character
        // before the caret; at offset 0 it removes nothing.
        if (!eraseSelection() && caret > 0)
        {
            const size_t start = Utf8::previousBoundary(editText, caret);
            editText.erase(start, caret - start);
            moveCaret(start, false);
        }
        return true;
    case VKEY_DELETE:
        // Delete removes the character after the caret; the caret stays, since the following text
        // moves in.
        if (!eraseSelection() && caret < editText.size())
            editText.erase(caret, Utf8::nextBoundary(editText, caret) - caret);
        return true;
    default:
        break;
    }
    // Only Control and Alt count here; Shift is ignored, so Ctrl+Shift+A also selects all and
    // shifted letters still type.
    const int32_t shortcutKeys = key.modifier & (MODIFIER_CONTROL | MODIFIER_ALTERNATE);
    if (shortcutKeys == MODIFIER_CONTROL && (key.character == U'a' || key.character == U'A'))
    {
        anchor = 0;
        caret = editText.size();
        return true;
    }
    // Control characters below 0x20, DEL, and any key held with Control or Alt are not inserted; a
    // printable character replaces the selection and goes in at the caret as UTF-8.
    if (key.character >= 0x20 && key.character != 0x7F && !shortcutKeys)
    {
        eraseSelection();
        const std::string inserted = Utf8::encode(key.character);
        editText.insert(caret, inserted);
        moveCaret(caret + inserted.size(), false);
        return true;
    }
    return false;
}

int32_t CTextEdit::onKeyDown(CKeyCode& keyCode)
{
    // -1 tells the caller the key was not handled.
    if (!editing)
        return -1;
    // Committing calls the listener, which may drop the last other reference to this view; this
    // reference keeps it alive until the method returns.
    SharedPointer<CTextEdit> keepAlive(this);
    if (keyCode.virt == VKEY_RETURN || keyCode.virt == VKEY_ENTER)
    {
        commit();
        releaseFocus();
        return 1;
    }
    if (keyCode.virt == VKEY_ESCAPE)
    {
        // Escape cancels and then releases the focus; if that calls looseFocus, its commit finds
        // editing off and does nothing.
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
    // Key ups are taken while editing so they pair with the key downs it took.
    return editing ? 1 : -1;
}

} // namespace Kit
