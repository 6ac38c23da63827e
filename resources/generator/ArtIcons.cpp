// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArtIcons.h"

#include <cmath>
#include <initializer_list>

namespace
{
// Stroking clears the current path, so each caller's next shape starts fresh.
void roundStroke(cairo_t* cr, double width)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Arcs a unit circle under translate, rotate and scale, then restores the matrix before any stroke
// or fill, so the path keeps the tilted ellipse while line widths stay undistorted.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double tiltRadians)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tiltRadians);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}
} // namespace

void ArtIcons::power(cairo_t* cr, double cx, double cy, double size)
{
    const double r = size * 0.40;
    cairo_new_path(cr);
    // A ring whose 1.24-radian gap is centred on the top, where the stem passes; at size 20 the
    // radius is 8 and the ring centre sits 0.8 below cy.
    cairo_arc(cr, cx, cy + size * 0.04, r, -M_PI / 2 + 0.62, 1.5 * M_PI - 0.62);
    roundStroke(cr, size * 0.11);
    // The stem is a separate path, since the ring's stroke cleared the path; it runs from the
    // icon's top edge to 0.08 of size above centre.
    cairo_move_to(cr, cx, cy - size * 0.50);
    cairo_line_to(cr, cx, cy - size * 0.08);
    roundStroke(cr, size * 0.11);
}

void ArtIcons::notes(cairo_t* cr, double cx, double cy, double size)
{
    const double s = size;
    const double headRx = 0.16 * s;
    const double headRy = 0.115 * s;
    const double leftX = cx - 0.24 * s;
    const double rightX = cx + 0.26 * s;
    const double leftY = cy + 0.32 * s;
    const double rightY = cy + 0.24 * s;
    cairo_new_path(cr);
    // Both tilted heads go into one path and are filled together.
    ellipse(cr, leftX, leftY, headRx, headRy, -0.35);
    ellipse(cr, rightX, rightY, headRx, headRy, -0.35);
    cairo_fill(cr);
    const double stemWidth = 0.075 * s;
    // Each stem sits so its right edge meets the head's untilted right extreme, its centre plus
    // headRx.
    const double leftStem = leftX + headRx - stemWidth / 2;
    const double rightStem = rightX + headRx - stemWidth / 2;
    cairo_move_to(cr, leftStem, leftY - 0.04 * s);
    cairo_line_to(cr, leftStem, cy - 0.38 * s);
    cairo_move_to(cr, rightStem, rightY - 0.04 * s);
    cairo_line_to(cr, rightStem, cy - 0.46 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, stemWidth);
    cairo_stroke(cr);
    // The beam, sloping up to the right.
    cairo_move_to(cr, leftStem - stemWidth / 2, cy - 0.38 * s);
    cairo_line_to(cr, rightStem + stemWidth / 2, cy - 0.46 * s);
    cairo_line_to(cr, rightStem + stemWidth / 2, cy - 0.30 * s);
    cairo_line_to(cr, leftStem - stemWidth / 2, cy - 0.22 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void ArtIcons::chain(cairo_t* cr, double cx, double cy, double size)
{
    const double linkWidth = 0.56 * size;
    const double linkHeight = 0.30 * size;
    const double r = linkHeight / 2;
    // Two stadium links 0.56 of size wide with centres 0.38 apart, overlapping by 0.18; at size 20
    // each is 11.2 by 6 with end radius 3.
    for (double offset : {-0.19 * size, 0.19 * size})
    {
        const double left = cx + offset - linkWidth / 2;
        const double top = cy - linkHeight / 2;
        cairo_new_path(cr);
        cairo_arc(cr, left + linkWidth - r, top + r, r, -M_PI / 2, M_PI / 2);
        cairo_arc(cr, left + r, top + r, r, M_PI / 2, 1.5 * M_PI);
        cairo_close_path(cr);
        roundStroke(cr, 0.085 * size);
    }
}

void ArtIcons::saveToTray(cairo_t* cr, double cx, double cy, double size)
{
    const double s = size;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - 0.46 * s);
    cairo_line_to(cr, cx, cy + 0.10 * s);
    cairo_move_to(cr, cx - 0.21 * s, cy - 0.11 * s);
    cairo_line_to(cr, cx, cy + 0.10 * s);
    cairo_line_to(cr, cx + 0.21 * s, cy - 0.11 * s);
    // The tray is an open U, 0.88 of size wide, from 0.06 to 0.42 below centre; arrow and tray
    // share one stroke.
    cairo_move_to(cr, cx - 0.44 * s, cy + 0.06 * s);
    cairo_line_to(cr, cx - 0.44 * s, cy + 0.42 * s);
    cairo_line_to(cr, cx + 0.44 * s, cy + 0.42 * s);
    cairo_line_to(cr, cx + 0.44 * s, cy + 0.06 * s);
    roundStroke(cr, 0.1 * s);
}

void ArtIcons::chevron(cairo_t* cr, double cx, double cy, double size, bool left)
{
    // Flips x so the tip points left when left is true; otherwise the tip lies at cx + 0.22 size.
    const double direction = left ? -1.0 : 1.0;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - direction * size * 0.22, cy - size * 0.45);
    cairo_line_to(cr, cx + direction * size * 0.22, cy);
    cairo_line_to(cr, cx - direction * size * 0.22, cy + size * 0.45);
    roundStroke(cr, size * 0.2);
}

void ArtIcons::wave(cairo_t* cr, LfoWave shape, double cx, double cy, double width, double height,
                    double lineWidth)
{
    // (phase, value) corners of one cycle; the sine is sampled instead.
    static constexpr double kTriangle[][2] = {{0, 0}, {0.25, 1}, {0.75, -1}, {1, 0}};
    // Repeated phases draw vertical edges: the saw drops from +1 to -1 at phase 0.5.
    static constexpr double kSaw[][2] = {{0, 0}, {0.5, 1}, {0.5, -1}, {1, 0}};
    static constexpr double kSquare[][2] = {{0, 0}, {0, 1}, {0.5, 1}, {0.5, -1}, {1, -1}, {1, 0}};
    const double left = cx - width / 2;
    const double halfHeight = height / 2;
    // Maps phase 0..1 across the width and value -1..1 to cy plus or minus halfHeight, positive
    // values upward since y grows down.
    auto point = [&](double phase, double value)
    { cairo_line_to(cr, left + width * phase, cy - value * halfHeight); };
    cairo_new_path(cr);
    cairo_move_to(cr, left, cy);
    // Any shape other than Sine, Triangle or Saw is drawn as the square.
    if (shape == LfoWave::Sine)
    {
        // 64 steps give 65 points, covering both ends of the cycle.
        constexpr int kSteps = 64;
        for (int step = 0; step <= kSteps; ++step)
        {
            const double phase = static_cast<double>(step) / kSteps;
            point(phase, std::sin(2 * M_PI * phase));
        }
    }
    else if (shape == LfoWave::Triangle)
        for (const auto& corner : kTriangle)
            point(corner[0], corner[1]);
    else if (shape == LfoWave::Saw)
        for (const auto& corner : kSaw)
            point(corner[0], corner[1]);
    else
        for (const auto& corner : kSquare)
            point(corner[0], corner[1]);
    roundStroke(cr, lineWidth);
}
