// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cairo.h>
#include <cstdint>

// An opaque brushed-metal surface: fine horizontal streaks over a vertical gradient with a
// broad soft sheen, from a fixed seed.
class BrushedMetal
{
public:
    struct Finish
    {
        double topLevel;    // 0..255 grey level at the top edge
        double bottomLevel; // at the bottom edge
        double streakDepth; // grey levels of the brushing streaks
        uint64_t seed;
    };
    // The caller owns the returned surface.
    static cairo_surface_t* create(int widthPx, int heightPx, const Finish& finish);
};
