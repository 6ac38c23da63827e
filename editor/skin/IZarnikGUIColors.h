// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CColor.h"

#include <cstdint>

// The colours of the current colour scheme, as the editor's views ask for them.
class IZarnikGUIColors
{
public:
    virtual ~IZarnikGUIColors() = default;

    // The scheme's secondary colour when asked for and present, else its primary (accent).
    virtual Kit::CColor getColor(bool secondary) const = 0;
    // Schemes 0 to 11 (6 to 11 share the colours of 0 to 5); other values are ignored.
    virtual void setColorScheme(int32_t scheme) = 0;
    // Entry i mod 12 of the colour table: 0 to 5 primaries, 6 to 11 secondaries.
    virtual Kit::CColor getColorByIndex(int32_t index) const = 0;
    // Text colour of section and control captions.
    virtual Kit::CColor getCaptionColor() const = 0;
    // The current scheme, 0 to 5.
    virtual int32_t getColorScheme() const = 0;
};
