// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArtShapes.h"

#include "ArtPalette.h"

#include <cmath>

void ArtShapes::raisedBody(const ArtCanvas& canvas, ArtRect rect, double radius, bool hovered)
{
    cairo_t* cr = canvas.context();
    // The drop shadow is painted first so the body covers it: the rect shrunk by 1 on each side,
    // blurred 3 and moved 2 down, computed only around the rect.
    canvas.softPaintNear(
        rect,
        [&](cairo_t* mask)
        {
            cairo_rectangle(mask, rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2);
            cairo_fill(mask);
        },
        3.0, ArtPalette::kShadow, 0.0, 2.0);
    canvas.fillVertical(rect, radius, hovered ? ArtPalette::kBodyHoverTop : ArtPalette::kBodyTop,
                        hovered ? ArtPalette::kBodyHoverBottom : ArtPalette::kBodyBottom);
    // The lit upper rim fades out halfway down.
    cairo_save(cr);
    cairo_new_path(cr);
    // Inset by 1 with the radius reduced by 1, the rim follows the body's curve one pixel inside
    // the outline.
    canvas.roundedRect({rect.x + 1.0, rect.y + 1.0, rect.width - 2.0, rect.height - 2.0},
                       radius - 1.0);
    // The rim's white fades from alpha 0.18 (0.26 hovered) at the top to 0 at half height; a
    // gradient's default padding keeps it at 0 below that.
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, rect.y, 0, rect.y + rect.height * 0.5);
    cairo_pattern_add_color_stop_rgba(rim, 0.0, 1, 1, 1, hovered ? 0.26 : 0.18);
    cairo_pattern_add_color_stop_rgba(rim, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    cairo_new_path(cr);
    // The half-pixel inset centres the 1-wide line, width still set from the rim, on the outermost
    // pixel row when the rect's edges lie on whole pixels.
    canvas.roundedRect({rect.x + 0.5, rect.y + 0.5, rect.width - 1.0, rect.height - 1.0},
                       radius - 0.5);
    canvas.setColour(ArtPalette::kOutline);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ArtShapes::recess(const ArtCanvas& canvas, ArtRect rect, double radius, double darkness)
{
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    // Highlight along the lower outer edge, where the opening's lip faces the light.
    cairo_rectangle(cr, rect.x - 2.0, rect.y + rect.height * 0.5, rect.width + 4.0,
                    rect.height * 0.5 + 4.0);
    // The clip keeps only the lower half, plus 2 to the sides and 4 below, so just the lower lip
    // is lit.
    cairo_clip(cr);
    cairo_new_path(cr);
    // This outline lies half a pixel outside the sides and one and a half below the bottom edge,
    // tracing the lip just outside the opening.
    canvas.roundedRect({rect.x - 0.5, rect.y + 0.5, rect.width + 1.0, rect.height + 1.0},
                       radius + 0.5);
    canvas.setColour(ArtColour::grey(255, 0.09));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);

    cairo_save(cr);
    cairo_new_path(cr);
    canvas.roundedRect(rect, radius);
    canvas.setColour(ArtPalette::kRecess.withAlpha(darkness));
    // fill_preserve keeps the outline so it can become the clip that holds the inner shadow inside
    // the opening.
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    // Inner shadow: the surroundings of the opening, blurred and dropped into it.
    canvas.softPaintNear(
        rect,
        [&](cairo_t* mask)
        {
            // An even-odd fill of a big rectangle plus the opening paints all but the opening; the
            // 40 margin exceeds the mask's reach of 14 plus the 2.5 drop, so the surround fills
            // the whole mask.
            cairo_set_fill_rule(mask, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_rectangle(mask, rect.x - 40, rect.y - 40, rect.width + 80, rect.height + 80);
            // The same clamp and arcs as roundedRect, rebuilt here because roundedRect draws on
            // the canvas context, not the mask.
            const double r = std::min({radius, rect.width / 2.0, rect.height / 2.0});
            cairo_new_sub_path(mask);
            cairo_arc(mask, rect.x + rect.width - r, rect.y + r, r, -M_PI / 2, 0);
            cairo_arc(mask, rect.x + rect.width - r, rect.y + rect.height - r, r, 0, M_PI / 2);
            cairo_arc(mask, rect.x + r, rect.y + rect.height - r, r, M_PI / 2, M_PI);
            cairo_arc(mask, rect.x + r, rect.y + r, r, M_PI, 1.5 * M_PI);
            cairo_close_path(mask);
            cairo_fill(mask);
        },
        4.0, ArtColour::grey(0, 0.75), 0.0, 2.5);
    cairo_restore(cr);

    cairo_save(cr);
    cairo_new_path(cr);
    canvas.roundedRect({rect.x + 0.5, rect.y + 0.5, rect.width - 1.0, rect.height - 1.0},
                       radius - 0.5);
    canvas.setColour(ArtColour::grey(0, 0.45));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ArtShapes::led(const ArtCanvas& canvas, double centreX, double centreY, double radius,
                    ArtColour colour, bool lit)
{
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    // Socket: a small dark well with a lit lower lip.
    cairo_new_path(cr);
    // A faint light disc moved 0.8 down, then a dark disc of the same radius centred on the LED,
    // leave a lit crescent only along the bottom.
    cairo_arc(cr, centreX, centreY + 0.8, radius + 1.6, 0, 2 * M_PI);
    canvas.setColour(ArtColour::grey(255, 0.08));
    cairo_fill(cr);
    cairo_arc(cr, centreX, centreY, radius + 1.6, 0, 2 * M_PI);
    canvas.setColour(ArtColour::grey(0, 0.7));
    cairo_fill(cr);
    if (lit)
    {
        // The glow is a disc 1.3 times the radius, blurred by 1.8 times the radius: radius 4 gives
        // a 5.2 disc and blur 7.2.
        canvas.softPaintNear(
            {centreX - radius * 1.3, centreY - radius * 1.3, radius * 2.6, radius * 2.6},
            [&](cairo_t* mask)
            {
                cairo_arc(mask, centreX, centreY, radius * 1.3, 0, 2 * M_PI);
                cairo_fill(mask);
            },
            radius * 1.8, colour.withAlpha(0.85));
        // The gradient starts at a point up and to the left, where the hot colour (55% toward
        // white) sits, and reaches the plain colour at the rim.
        cairo_pattern_t* core = cairo_pattern_create_radial(
            centreX - radius * 0.3, centreY - radius * 0.35, 0.0, centreX, centreY, radius);
        const ArtColour hot = colour.mixedWith(ArtColour::grey(255), 0.55);
        cairo_pattern_add_color_stop_rgba(core, 0.0, hot.red, hot.green, hot.blue, 1.0);
        cairo_pattern_add_color_stop_rgba(core, 1.0, colour.red, colour.green, colour.blue, 1.0);
        cairo_arc(cr, centreX, centreY, radius, 0, 2 * M_PI);
        cairo_set_source(cr, core);
        cairo_fill(cr);
        cairo_pattern_destroy(core);
    }
    else
    {
        // Unlit, a vertical grey gradient from a lighter top to a darker bottom.
        cairo_pattern_t* dome =
            cairo_pattern_create_linear(0, centreY - radius, 0, centreY + radius);
        cairo_pattern_add_color_stop_rgba(dome, 0.0, 0.24, 0.25, 0.27, 1.0);
        cairo_pattern_add_color_stop_rgba(dome, 1.0, 0.10, 0.11, 0.12, 1.0);
        cairo_arc(cr, centreX, centreY, radius, 0, 2 * M_PI);
        cairo_set_source(cr, dome);
        cairo_fill(cr);
        cairo_pattern_destroy(dome);
    }
    cairo_restore(cr);
}

void ArtShapes::engravedLine(const ArtCanvas& canvas, double x0, double y0, double x1, double y1,
                             double strength)
{
    cairo_t* cr = canvas.context();
    // Lines nearer vertical get their highlight 1 pixel to the right, all others 1 pixel below.
    const bool vertical = std::fabs(x1 - x0) < std::fabs(y1 - y0);
    const double shiftX = vertical ? 1.0 : 0.0;
    const double shiftY = vertical ? 0.0 : 1.0;
    // Fade both ends so the groove looks cut rather than drawn.
    auto strokeFaded = [&](double offsetX, double offsetY, ArtColour colour)
    {
        // Alpha is 0 at both ends and full from 12% to 88% of the length.
        cairo_pattern_t* fade = cairo_pattern_create_linear(x0, y0, x1, y1);
        cairo_pattern_add_color_stop_rgba(fade, 0.0, colour.red, colour.green, colour.blue, 0.0);
        cairo_pattern_add_color_stop_rgba(fade, 0.12, colour.red, colour.green, colour.blue,
                                          colour.alpha);
        cairo_pattern_add_color_stop_rgba(fade, 0.88, colour.red, colour.green, colour.blue,
                                          colour.alpha);
        cairo_pattern_add_color_stop_rgba(fade, 1.0, colour.red, colour.green, colour.blue, 0.0);
        cairo_new_path(cr);
        cairo_move_to(cr, x0 + offsetX, y0 + offsetY);
        cairo_line_to(cr, x1 + offsetX, y1 + offsetY);
        cairo_set_source(cr, fade);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        cairo_pattern_destroy(fade);
    };
    cairo_save(cr);
    // Dark groove first, then the faint highlight beside it, both scaled by strength.
    strokeFaded(0.0, 0.0, ArtColour::grey(0, 0.55 * strength));
    strokeFaded(shiftX, shiftY, ArtColour::grey(255, 0.09 * strength));
    cairo_restore(cr);
}

void ArtShapes::glowing(const ArtCanvas& canvas, const ArtCanvas::ShapePainter& shape,
                        ArtColour colour, bool lit, double glowPx)
{
    // Lit shapes get a blurred glow at alpha 0.75; unlit ones get a crisp dark copy 1 down as a
    // shadow, a zero blur skipping the blur step.
    if (lit)
        canvas.softPaint(shape, glowPx, colour.withAlpha(0.75));
    else
        canvas.softPaint(shape, 0.0, ArtColour::grey(0, 0.55), 0.0, 1.0);
    // The shape itself goes on top, tinted 18% toward white when lit.
    canvas.softPaint(shape, 0.0, lit ? colour.mixedWith(ArtColour::grey(255), 0.18) : colour);
}
