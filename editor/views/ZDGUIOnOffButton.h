// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/COnOffButton.h"
#include "editor/views/IZarnikGUIControl.h"

// A two-state button (off, on) with a tooltip.
class ZDGUIOnOffButton : public Kit::COnOffButton, public IZarnikGUIControl
{
public:
    ZDGUIOnOffButton(const Kit::CRect& size, Kit::IControlListener* listener, int32_t tag,
                     Kit::CBitmap* bitmap);
    ~ZDGUIOnOffButton() override;
};
