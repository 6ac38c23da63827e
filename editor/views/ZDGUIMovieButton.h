// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CMovieButton.h"
#include "editor/views/IZarnikGUIControl.h"

// A command button with a tooltip: a press notifies at once and never changes the value; the value
// (1 while hovered) only picks the frame.
class ZDGUIMovieButton : public Kit::CMovieButton, public IZarnikGUIControl
{
public:
    ZDGUIMovieButton(const Kit::CRect& size, Kit::IControlListener* listener, int32_t tag,
                     Kit::CBitmap* bitmap);
    ~ZDGUIMovieButton() override;
};
