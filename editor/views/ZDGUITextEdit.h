// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CTextEdit.h"

// A one-line text entry that takes the keyboard focus on every click and reports every key as
// handled (its character code, 0 for keys without one), so no key typed into it reaches the
// host.
class ZDGUITextEdit : public Kit::CTextEdit
{
public:
    explicit ZDGUITextEdit(const Kit::CRect& size);
    ~ZDGUITextEdit() override;

    Kit::CMouseEventResult onMouseDown(Kit::CPoint& where,
                                       const Kit::CButtonState& buttons) override;
    int32_t onKeyDown(Kit::CKeyCode& keyCode) override;
    int32_t onKeyUp(Kit::CKeyCode& keyCode) override;
};
