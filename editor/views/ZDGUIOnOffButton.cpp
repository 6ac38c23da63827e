// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUIOnOffButton.h"

// Adds no state of its own; every argument goes unchanged to the kit's on/off button.
ZDGUIOnOffButton::ZDGUIOnOffButton(const Kit::CRect& size, Kit::IControlListener* listener,
                                   int32_t tag, Kit::CBitmap* bitmap)
    : Kit::COnOffButton(size, listener, tag, bitmap)
{
}

ZDGUIOnOffButton::~ZDGUIOnOffButton() = default;
