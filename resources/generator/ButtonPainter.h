// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArtCanvas.h"

#include <string>

// Two-frame buttons: frame 0 is the normal (off) state, frame 1 the hovered, pressed or on
// state. Scheme colours light the active frame; the plain images stay neutral.
class ButtonPainter
{
public:
    static void wordButton(const ArtCanvas& strip, const ArtScheme& scheme,
                           const std::string& word);
    static void dialogButton(const ArtCanvas& strip, const std::string& word);
    static void powerButton(const ArtCanvas& strip, const ArtScheme& scheme);
    static void syncButton(const ArtCanvas& strip, const ArtScheme& scheme);
    static void disabledSyncButton(const ArtCanvas& canvas);
    static void syncTab(const ArtCanvas& strip, const ArtScheme& scheme);
    static void linkButton(const ArtCanvas& strip, const ArtScheme& scheme);
    static void abButton(const ArtCanvas& strip, const ArtScheme& scheme);
    static void saveButton(const ArtCanvas& strip, const ArtScheme& scheme);
    static void swatchFrame(const ArtCanvas& strip, bool halfGrey);
    static void optionArrow(const ArtCanvas& strip, bool pointsLeft);
    static void optionValueField(const ArtCanvas& canvas);
};
