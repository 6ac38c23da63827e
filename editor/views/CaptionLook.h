// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/views/ZDGUILook.h"

namespace Kit
{
class CTextLabel;
class CViewContainer;
} // namespace Kit

// The caption under a knob or a slider and its enabled and disabled looks, shared by the knob
// and slider containers.
class CaptionLook
{
public:
    // A round-rect caption in the editor's caption font (Arial at the label size) and text colour.
    static Kit::CTextLabel* create(const ZDGUILook& look, const Kit::CRect& rect, const char* text,
                                   const Kit::CColor& backColor, const Kit::CColor& frameColor);
    // Enabled: text colour, dark frame; disabled: a faint white caption with a thin white frame.
    static void apply(Kit::CTextLabel& caption, const ZDGUILook& look, bool enabled);
};
