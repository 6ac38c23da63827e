// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArtCanvas.h"

// The knob film strips: 101 frames of a dark machined knob whose pointer sweeps the scale
// from 138 degrees (frame 0) to 402 degrees (frame 100), 0 at three o'clock, clockwise. The
// editor draws the coloured value ring over the dark track around the knob, on the circle
// its ring geometry gives (centre and radius derived from the frame size below). The ring
// reaches its ends at values 0.04 and 0.96; the pointer follows the same curve, so that it
// always points at the end of the ring. The strips are stored in layers (LayeredStrips): the
// body once, and the pointer of each frame on its own transparent canvas of the frame's size.
class KnobPainter
{
public:
    static constexpr int kFrameCount = 101;
    static constexpr double kStartDegrees = 138.0;
    static constexpr double kSweepDegrees = 264.0;

    struct Geometry
    {
        double unit;    // frame height / 100: the knob images are designed 100 units high
        double centreX; // centre of the value ring, and of the knob
        double centreY;
        double ringRadius;
    };
    static Geometry geometryFor(double frameWidth, double frameHeight);

    // Each paints a canvas of one frame, its geometry taken from the canvas's size.
    static void paintBody(const ArtCanvas& frame);
    static void paintPointer(const ArtCanvas& frame, int index);

private:
    static Geometry geometryOf(const ArtCanvas& frame);
    static void paintBody(const ArtCanvas& canvas, const Geometry& g);
    static void paintPointer(const ArtCanvas& canvas, const Geometry& g, double degrees);
    static double pointerDegrees(int frame);
};
