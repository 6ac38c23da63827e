// SPDX-License-Identifier: GPL-3.0-or-later
#include "KnobPainter.h"

#include <algorithm>
#include <cmath>

namespace
{
// Converts degrees to the radians cairo expects. Cairo measures angles from the positive x axis
// towards positive y, so in this y-down image 0 is three o'clock and angles grow clockwise,
// matching the scale's degrees.
double radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

constexpr double kBodyRadius = 33.0; // in knob units
constexpr double kCapRadius = 27.0;
// Ticks are spaced evenly over the sweep, 264 / 10 = 26.4 degrees apart. Indices 0, 5 (11 / 2) and
// 10 are drawn as major ticks.
constexpr int kTickCount = 11;

// Alphas and a stop position for a vertical gradient: white fading to clear, then clear to black
// at the bottom.
struct RimShading
{
    double litAlpha;    // white at the top
    double fadedAt;     // where the light has faded out, 0 top .. 1 bottom
    double shadowAlpha; // black at the bottom
};

// A thin ring just inside `radius` (in knob units of `unit` pixels), lit on top and shaded
// below.
void strokeRim(cairo_t* cr, double cx, double cy, double radius, double unit,
               const RimShading& shading)
{
    // The gradient spans exactly the rim's height, so fadedAt is a fraction of the rim's diameter.
    cairo_pattern_t* rim =
        cairo_pattern_create_linear(0, cy - radius * unit, 0, cy + radius * unit);
    cairo_pattern_add_color_stop_rgba(rim, 0.0, 1, 1, 1, shading.litAlpha);
    cairo_pattern_add_color_stop_rgba(rim, shading.fadedAt, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(rim, 1.0, 0, 0, 0, shading.shadowAlpha);
    cairo_new_path(cr);
    // A stroke 0.8 units wide, centred 0.4 units inside the radius, covers radius − 0.8 to radius,
    // so the rim never reaches past the circle it outlines.
    cairo_arc(cr, cx, cy, (radius - 0.4) * unit, 0, 2 * M_PI);
    cairo_set_line_width(cr, 0.8 * unit);
    cairo_set_source(cr, rim);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
}
} // namespace

// Worked example for a 130.5 × 115.5 frame: unit is 1.155 and side is 130.5 − 27.72 = 102.78. The
// centre is (14.44 + 51.39, 9.24 + 51.39) = (65.83, 60.63) and the ring radius is 51.39.
KnobPainter::Geometry KnobPainter::geometryFor(double frameWidth, double frameHeight)
{
    // The ring is stroked in the square of side W - 24a whose top-left is (12.5a, 8a).
    const double unit = frameHeight / 100.0;
    const double side = frameWidth - 24.0 * unit;
    return {unit, 12.5 * unit + side / 2.0, 8.0 * unit + side / 2.0, side / 2.0};
}

// Dividing by density gives the size in nominal pixels, so one geometry serves every density.
KnobPainter::Geometry KnobPainter::geometryOf(const ArtCanvas& frame)
{
    // In nominal pixels: at double density a frame of 261 x 231 pixels is 130.5 x 115.5, the
    // size of the knob the editor draws its ring around.
    return geometryFor(cairo_image_surface_get_width(frame.surface()) / frame.density(),
                       cairo_image_surface_get_height(frame.surface()) / frame.density());
}

void KnobPainter::paintBody(const ArtCanvas& frame)
{
    paintBody(frame, geometryOf(frame));
}

void KnobPainter::paintPointer(const ArtCanvas& frame, int index)
{
    paintPointer(frame, geometryOf(frame), pointerDegrees(index));
}

// The frame index maps to a value of frame / 100, which is stretched so that 0.04..0.96 covers the
// whole sweep and clamped outside it. Frames 0–4 give 138, frame 50 gives 0.46 / 0.92 = 0.5 and so
// 270 (straight up), and frames 96–100 give 402.
double KnobPainter::pointerDegrees(int frame)
{
    constexpr double kRingStartValue = 0.04;
    constexpr double kRingEndValue = 0.96;
    const double value = static_cast<double>(frame) / (kFrameCount - 1);
    const double along =
        std::clamp((value - kRingStartValue) / (kRingEndValue - kRingStartValue), 0.0, 1.0);
    return kStartDegrees + kSweepDegrees * along;
}

void KnobPainter::paintBody(const ArtCanvas& canvas, const Geometry& g)
{
    cairo_t* cr = canvas.context();
    const double a = g.unit;
    const double cx = g.centreX;
    const double cy = g.centreY;

    // The track the value ring is drawn into: a dark groove over the whole scale.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The track is stroked twice with round caps. First comes a faint light arc 0.6 units lower,
    // which shows as a lip below the groove. Then the dark groove is drawn at the true centre on
    // top of it.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 0.6 * a, g.ringRadius, radians(kStartDegrees),
              radians(kStartDegrees + kSweepDegrees));
    cairo_set_line_width(cr, 6.4 * a);
    canvas.setColour(ArtColour::grey(255, 0.06));
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, g.ringRadius, radians(kStartDegrees),
              radians(kStartDegrees + kSweepDegrees));
    canvas.setColour(ArtColour::rgb255(6, 7, 8, 0.72));
    cairo_stroke(cr);

    // Scale ticks just outside the ring.
    for (int tick = 0; tick < kTickCount; ++tick)
    {
        // Integer tick times the sweep, divided by 10, gives the tick's angle. The ticks sit 5.6
        // units outside the ring's centre line.
        const double angle = radians(kStartDegrees + kSweepDegrees * tick / (kTickCount - 1));
        const double r = g.ringRadius + 5.6 * a;
        const bool major = tick == 0 || tick == kTickCount - 1 || tick == kTickCount / 2;
        cairo_new_path(cr);
        cairo_arc(cr, cx + r * std::cos(angle), cy + r * std::sin(angle), (major ? 1.05 : 0.75) * a,
                  0, 2 * M_PI);
        canvas.setColour(ArtColour::grey(170, major ? 0.8 : 0.5));
        cairo_fill(cr);
    }

    // Cast shadow, then the knurled skirt.
    canvas.softPaint(
        [&](cairo_t* mask)
        {
            // The shadow mask is the skirt's full disc, so the shadow has the knob's outline.
            cairo_arc(mask, cx, cy, kBodyRadius * a, 0, 2 * M_PI);
            cairo_fill(mask);
        },
        4.0 * a, ArtColour::grey(0, 0.8), 0.0, 3.0 * a);
    cairo_pattern_t* skirt =
        cairo_pattern_create_linear(0, cy - kBodyRadius * a, 0, cy + kBodyRadius * a);
    cairo_pattern_add_color_stop_rgb(skirt, 0.0, 0.34, 0.36, 0.39);
    cairo_pattern_add_color_stop_rgb(skirt, 0.5, 0.17, 0.18, 0.20);
    cairo_pattern_add_color_stop_rgb(skirt, 1.0, 0.08, 0.085, 0.095);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, kBodyRadius * a, 0, 2 * M_PI);
    cairo_set_source(cr, skirt);
    cairo_fill(cr);
    cairo_pattern_destroy(skirt);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Each of the 60 grooves (6 degrees apart) is a dark radial line from 29.2 to 32.6 units. A
    // thinner highlight sits half a step (3 degrees) further round, so dark and light lines
    // alternate.
    constexpr int kGrooves = 60;
    for (int groove = 0; groove < kGrooves; ++groove)
    {
        const double angle = 2 * M_PI * groove / kGrooves;
        // In y-down space sin is −1 at the top, so lit is 1 there and 0 at the bottom. The
        // highlight alpha therefore runs from 0.10 at the top to 0.03 at the bottom.
        const double lit = 0.5 - 0.5 * std::sin(angle); // upper grooves catch more light
        cairo_new_path(cr);
        cairo_move_to(cr, cx + 29.2 * a * std::cos(angle), cy + 29.2 * a * std::sin(angle));
        cairo_line_to(cr, cx + (kBodyRadius - 0.4) * a * std::cos(angle),
                      cy + (kBodyRadius - 0.4) * a * std::sin(angle));
        cairo_set_line_width(cr, 0.9 * a);
        canvas.setColour(ArtColour::grey(0, 0.45));
        cairo_stroke(cr);
        const double shifted = angle + M_PI / kGrooves;
        cairo_move_to(cr, cx + 29.2 * a * std::cos(shifted), cy + 29.2 * a * std::sin(shifted));
        cairo_line_to(cr, cx + (kBodyRadius - 0.4) * a * std::cos(shifted),
                      cy + (kBodyRadius - 0.4) * a * std::sin(shifted));
        cairo_set_line_width(cr, 0.6 * a);
        canvas.setColour(ArtColour::grey(255, 0.03 + 0.07 * lit));
        cairo_stroke(cr);
    }
    // Outer rim: lit on top, dark below.
    strokeRim(cr, cx, cy, kBodyRadius, a, {0.30, 0.45, 0.6});

    // The cap: a step down from the skirt, then spun metal.
    cairo_new_path(cr);
    // A dark disc 1.6 units wider than the cap and 0.5 units lower, painted first, shows as a
    // shadowed step around the cap, deepest below it.
    cairo_arc(cr, cx, cy + 0.5 * a, (kCapRadius + 1.6) * a, 0, 2 * M_PI);
    canvas.setColour(ArtColour::grey(0, 0.55));
    cairo_fill(cr);
    // The focal point sits 10 units above the centre, inside a circle 35 units wide centred 4
    // units up, so the brightest spot of the cap is above its middle.
    cairo_pattern_t* cap =
        cairo_pattern_create_radial(cx, cy - 10 * a, 0, cx, cy - 4 * a, (kCapRadius + 8) * a);
    cairo_pattern_add_color_stop_rgb(cap, 0.0, 0.33, 0.35, 0.38);
    cairo_pattern_add_color_stop_rgb(cap, 1.0, 0.13, 0.14, 0.155);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, kCapRadius * a, 0, 2 * M_PI);
    cairo_set_source(cr, cap);
    cairo_fill(cr);
    cairo_pattern_destroy(cap);
    // Anisotropic sheen of spun metal: two bright lobes facing the light and two faint ones.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, kCapRadius * a, 0, 2 * M_PI);
    cairo_clip(cr);
    // There are 180 wedges of 2 degrees each. |cos|^14 peaks both at −115 degrees (up-left) and at
    // the opposite +65 degrees, giving the two bright lobes; the faint term does the same around
    // −25 and 155. At mid −115 the alpha is 0.13 + 0.04·|cos 90°|^18 ≈ 0.13.
    constexpr int kWedges = 180;
    for (int wedge = 0; wedge < kWedges; ++wedge)
    {
        const double from = 2 * M_PI * wedge / kWedges;
        const double mid = from + M_PI / kWedges;
        const double lobe = std::pow(std::fabs(std::cos(mid - radians(-115.0))), 14.0);
        const double faint = std::pow(std::fabs(std::cos(mid - radians(-25.0))), 18.0);
        const double alpha = 0.13 * lobe + 0.04 * faint;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        // The extra 0.004 radians overlaps each wedge with the next, so antialiased edges leave no
        // hairline seams between them.
        cairo_arc(cr, cx, cy, kCapRadius * a, from, from + 2 * M_PI / kWedges + 0.004);
        cairo_close_path(cr);
        canvas.setColour(ArtColour::grey(255, alpha));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    strokeRim(cr, cx, cy, kCapRadius, a, {0.34, 0.5, 0.35});
}

// The pointer runs from 10.5 units out to 30.8 units, just inside the skirt. A 4-unit dark stroke
// 0.9 units lower acts as its shadow under the 2.8-unit light stroke. At 270 degrees, dx is 0 and
// dy is −1, so the line points straight up.
void KnobPainter::paintPointer(const ArtCanvas& canvas, const Geometry& g, double degrees)
{
    cairo_t* cr = canvas.context();
    const double a = g.unit;
    const double dx = std::cos(radians(degrees));
    const double dy = std::sin(radians(degrees));
    const double inner = 10.5 * a;
    const double outer = (kBodyRadius - 2.2) * a;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, g.centreX + inner * dx, g.centreY + inner * dy + 0.9 * a);
    cairo_line_to(cr, g.centreX + outer * dx, g.centreY + outer * dy + 0.9 * a);
    cairo_set_line_width(cr, 4.0 * a);
    canvas.setColour(ArtColour::grey(0, 0.45));
    cairo_stroke(cr);
    cairo_move_to(cr, g.centreX + inner * dx, g.centreY + inner * dy);
    cairo_line_to(cr, g.centreX + outer * dx, g.centreY + outer * dy);
    cairo_set_line_width(cr, 2.8 * a);
    canvas.setColour(ArtColour::rgb255(244, 245, 247));
    cairo_stroke(cr);
}
