// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArtCanvas.h"

#include <string>

// The word marks (frame 0 normal, frame 1 hovered) and the engraved section titles.
class LogoPainter
{
public:
    static void productMark(const ArtCanvas& strip);
    static void makerMark(const ArtCanvas& strip);
    static void sectionTitle(const ArtCanvas& canvas, const std::string& title);
};
