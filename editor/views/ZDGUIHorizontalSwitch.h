// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CHorizontalSwitch.h"
#include "editor/views/IZarnikGUIControl.h"

// A switch with positions from left to right and a tooltip.
class ZDGUIHorizontalSwitch : public Kit::CHorizontalSwitch, public IZarnikGUIControl
{
public:
    ZDGUIHorizontalSwitch(const Kit::CRect& size, Kit::IControlListener* listener, int32_t tag,
                          int32_t subPixmaps, Kit::CCoord heightOfOneImage, int32_t positions,
                          Kit::CBitmap* bitmap);
    ~ZDGUIHorizontalSwitch() override;
};
