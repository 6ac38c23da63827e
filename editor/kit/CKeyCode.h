// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace Kit
{

enum VirtualKey : uint8_t
{
    VKEY_NONE = 0,
    VKEY_BACK,
    VKEY_TAB,
    VKEY_RETURN,
    VKEY_ESCAPE,
    VKEY_SPACE,
    VKEY_END,
    VKEY_HOME,
    VKEY_LEFT,
    VKEY_UP,
    VKEY_RIGHT,
    VKEY_DOWN,
    VKEY_PAGEUP,
    VKEY_PAGEDOWN,
    VKEY_INSERT,
    VKEY_DELETE,
    VKEY_ENTER
};

enum KeyModifier : uint8_t
{
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_CONTROL = 1 << 2
};

// One key press: a Unicode character (0 for keys without one) and/or a virtual key.
struct CKeyCode
{
    char32_t character = 0;
    VirtualKey virt = VKEY_NONE;
    uint8_t modifier = 0;
};

} // namespace Kit
