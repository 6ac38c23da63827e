// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArtCanvas.h"

// The recurring building blocks of the skin, so that every raised button, recess, LED and
// glowing symbol is lit and shaded the same way.
class ArtShapes
{
public:
    // A raised, rounded body with a cast shadow, a lit upper edge and a dark outline.
    static void raisedBody(const ArtCanvas& canvas, ArtRect rect, double radius, bool hovered);
    // A rounded area sunk into the surface: darker, shadowed along its upper inner edge,
    // catching light on its lower outer edge.
    static void recess(const ArtCanvas& canvas, ArtRect rect, double radius, double darkness);
    // A round indicator light; unlit it is a dark socket.
    static void led(const ArtCanvas& canvas, double centreX, double centreY, double radius,
                    ArtColour colour, bool lit);
    // A line cut into metal: a dark groove with a highlight below or to the right.
    static void engravedLine(const ArtCanvas& canvas, double x0, double y0, double x1, double y1,
                             double strength);
    // Paints a symbol in `colour`; when lit, with a soft glow of the same colour around it.
    static void glowing(const ArtCanvas& canvas, const ArtCanvas::ShapePainter& shape,
                        ArtColour colour, bool lit, double glowPx);
};
