// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/skin/ColourSchemes.h"

#include <algorithm>

// A straight (not premultiplied) colour with components 0..1, as cairo takes them.
struct ArtColour
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;

    static constexpr ArtColour grey(double level255, double alpha = 1.0)
    {
        return {level255 / 255.0, level255 / 255.0, level255 / 255.0, alpha};
    }
    static constexpr ArtColour rgb255(double r, double g, double b, double alpha = 1.0)
    {
        return {r / 255.0, g / 255.0, b / 255.0, alpha};
    }
    static constexpr ArtColour fromScheme(SchemeRgb c) { return rgb255(c.red, c.green, c.blue); }
    constexpr ArtColour withAlpha(double a) const { return {red, green, blue, a}; }
    constexpr ArtColour mixedWith(ArtColour other, double t) const
    {
        return {red + (other.red - red) * t, green + (other.green - green) * t,
                blue + (other.blue - blue) * t, alpha + (other.alpha - alpha) * t};
    }
    constexpr ArtColour scaled(double factor) const
    {
        return {std::clamp(red * factor, 0.0, 1.0), std::clamp(green * factor, 0.0, 1.0),
                std::clamp(blue * factor, 0.0, 1.0), alpha};
    }
};

// The colours one image is painted with: a scheme's accent pair, or neutral grey for the
// images every scheme shares.
struct ArtScheme
{
    ArtColour primary;
    ArtColour secondary;
};
