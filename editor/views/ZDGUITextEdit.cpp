// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUITextEdit.h"

// No listener and tag -1: the entry reports to no control listener.
ZDGUITextEdit::ZDGUITextEdit(const Kit::CRect& size) : Kit::CTextEdit(size, nullptr, -1) {}

ZDGUITextEdit::~ZDGUITextEdit() = default;

Kit::CMouseEventResult ZDGUITextEdit::onMouseDown(Kit::CPoint& where,
                                                  const Kit::CButtonState& buttons)
{
    // Any button focuses the entry; the kit's handling places the caret.
    Kit::CTextEdit::onMouseDown(where, buttons.isLeftButton() ? buttons : Kit::kLButton);
    return Kit::kMouseEventHandled;
}

int32_t ZDGUITextEdit::onKeyDown(Kit::CKeyCode& keyCode)
{
    Kit::CTextEdit::onKeyDown(keyCode);
    // A non-zero character code marks the key as handled, and 0 means the kit's result decides
    // nothing here.
    return static_cast<int32_t>(keyCode.character);
}

int32_t ZDGUITextEdit::onKeyUp(Kit::CKeyCode& keyCode)
{
    Kit::CTextEdit::onKeyUp(keyCode);
    return static_cast<int32_t>(keyCode.character);
}
