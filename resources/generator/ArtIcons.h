// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cairo.h>

enum class LfoWave
{
    Triangle,
    Sine,
    Saw,
    Square,
};

// Line symbols of the buttons, painted with the context's current source, centred on
// (centreX, centreY) and `size` pixels across.
class ArtIcons
{
public:
    static void power(cairo_t* cr, double centreX, double centreY, double size);
    static void notes(cairo_t* cr, double centreX, double centreY, double size);
    static void chain(cairo_t* cr, double centreX, double centreY, double size);
    static void saveToTray(cairo_t* cr, double centreX, double centreY, double size);
    static void chevron(cairo_t* cr, double centreX, double centreY, double size, bool left);
    static void wave(cairo_t* cr, LfoWave shape, double centreX, double centreY, double width,
                     double height, double lineWidth);
};
