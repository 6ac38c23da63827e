// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CVerticalSwitch.h"
#include "editor/views/IZarnikGUIControl.h"

// A switch with positions from top to bottom and a tooltip.
class ZDGUIVerticalSwitch : public Kit::CVerticalSwitch, public IZarnikGUIControl
{
public:
    ZDGUIVerticalSwitch(const Kit::CRect& size, Kit::IControlListener* listener, int32_t tag,
                        int32_t subPixmaps, Kit::CCoord heightOfOneImage, int32_t positions,
                        Kit::CBitmap* bitmap);
    ~ZDGUIVerticalSwitch() override;
};
