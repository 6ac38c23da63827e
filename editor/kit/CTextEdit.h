// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CTextLabel.h"

#include <utility>

namespace Kit
{

// A label the user can edit in place. Entering it (a click gives it the frame's keyboard
// focus) selects its whole text, so that typing replaces it; a click while editing puts
// the caret there. Typing replaces the selection or inserts at the caret; Backspace,
// Delete, the arrows, Home and End edit and move (with Shift they extend the selection);
// Ctrl+A selects all; Enter, or losing the focus, commits the text and tells the listener;
// Escape restores the text from before the edit.
class CTextEdit : public CTextLabel
{
public:
    CTextEdit(const CRect& size, IControlListener* listener, int32_t tag,
              const std::string& text = "", CBitmap* background = nullptr, int32_t style = 0);

    void setText(const std::string& newText) override;
    bool isEditing() const { return editing; }
    // The text as shown: the edited text while editing.
    const std::string& getEditedText() const { return editing ? editText : getText(); }
    size_t getCaretOffset() const { return caret; }
    // The selected part of the edited text as [first, last) byte offsets; empty when none.
    std::pair<size_t, size_t> getSelection() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(CKeyCode& keyCode) override;
    int32_t onKeyUp(CKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;

private:
    void commit();
    void cancel();
    void releaseFocus();
    size_t caretOffsetAt(CCoord x) const;
    bool editKey(const CKeyCode& keyCode);
    bool moveKey(const CKeyCode& keyCode);
    void moveCaret(size_t offset, bool extendSelection);
    bool eraseSelection();

    std::string editText;
    size_t caret = 0;
    // The other end of the selection; equal to caret when nothing is selected.
    size_t anchor = 0;
    bool editing = false;
};

} // namespace Kit
