// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CTextLabel.h"

namespace Kit
{

// A label the user can edit in place. A click gives it the frame's keyboard focus and
// shows a caret; typing inserts at the caret; Backspace, Delete, the arrows, Home and
// End edit and move; Enter, or losing the focus, commits the text and tells the
// listener; Escape restores the text from before the edit.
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

    std::string editText;
    size_t caret = 0;
    bool editing = false;
};

} // namespace Kit
