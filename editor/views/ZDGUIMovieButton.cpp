// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUIMovieButton.h"

// Adds no state of its own; every argument goes unchanged to the kit's movie button.
ZDGUIMovieButton::ZDGUIMovieButton(const Kit::CRect& size, Kit::IControlListener* listener,
                                   int32_t tag, Kit::CBitmap* bitmap)
    : Kit::CMovieButton(size, listener, tag, bitmap)
{
}

ZDGUIMovieButton::~ZDGUIMovieButton() = default;
