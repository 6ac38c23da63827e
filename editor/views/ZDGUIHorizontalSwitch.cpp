// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUIHorizontalSwitch.h"

// Passes every argument straight to the kit switch. The tooltip base is default-constructed.
ZDGUIHorizontalSwitch::ZDGUIHorizontalSwitch(const Kit::CRect& size,
                                             Kit::IControlListener* listener, int32_t tag,
                                             int32_t subPixmaps, Kit::CCoord heightOfOneImage,
                                             int32_t positions, Kit::CBitmap* bitmap)
    : Kit::CHorizontalSwitch(size, listener, tag, subPixmaps, heightOfOneImage, positions, bitmap)
{
}

ZDGUIHorizontalSwitch::~ZDGUIHorizontalSwitch() = default;
