// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cairo.h>

// Approximates a gaussian blur of an A8 surface by three box passes in each direction; used
// for soft shadows and glows.
class BoxBlur
{
public:
    static void blurAlpha(cairo_surface_t* a8Surface, double radiusPx);
};
