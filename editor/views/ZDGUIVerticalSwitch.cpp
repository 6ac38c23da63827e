// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUIVerticalSwitch.h"

// Adds no state of its own; every argument goes unchanged to the kit's vertical switch, which gets
// its frames and positions from them.
ZDGUIVerticalSwitch::ZDGUIVerticalSwitch(const Kit::CRect& size, Kit::IControlListener* listener,
                                         int32_t tag, int32_t subPixmaps,
                                         Kit::CCoord heightOfOneImage, int32_t positions,
                                         Kit::CBitmap* bitmap)
    : Kit::CVerticalSwitch(size, listener, tag, subPixmaps, heightOfOneImage, positions, bitmap)
{
}

ZDGUIVerticalSwitch::~ZDGUIVerticalSwitch() = default;
