// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArtCanvas.h"

#include "BoxBlur.h"
#include "PngWriter.h"

#include <algorithm>
#include <cmath>

namespace
{
// Gray antialiasing with hinting and hinted metrics off, so outlines and advances scale linearly
// with sizePx and measuring agrees with drawing at any density.
void applyFont(cairo_t* target, const ArtFonts& fonts, const ArtTextStyle& style)
{
    cairo_set_font_face(target, fonts.face(style.font));
    cairo_set_font_size(target, style.sizePx);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(target, options);
    cairo_font_options_destroy(options);
}

// Measures each char as its own one-character string and adds tracking after each, then drops the
// trailing tracking: for "AB" with advances 10 and 11 and tracking 2, 10+2+11+2-2 = 23; an empty
// text gives 0.
double trackedWidth(cairo_t* target, std::string_view text, double trackingPx)
{
    double width = 0.0;
    for (char letter : text)
    {
        const char glyph[2] = {letter, '\0'};
        cairo_text_extents_t extents;
        cairo_text_extents(target, glyph, &extents);
        width += extents.x_advance + trackingPx;
    }
    return text.empty() ? 0.0 : width - trackingPx;
}
} // namespace

ArtCanvas::ArtCanvas(const ArtFonts& fonts, int width, int height, double density)
    : ArtCanvas(fonts,
                Pixels{static_cast<int>(std::lround(width * density)),
                       static_cast<int>(std::lround(height * density))},
                density)
{
}

// The nominal size is the pixel count divided by the density and rounded, so 151 pixels at density
// 1.5 count as 101 nominal pixels while the surface keeps all 151.
ArtCanvas::ArtCanvas(const ArtFonts& fonts, Pixels pixels, double density)
    : typefaces(fonts), pixelDensity(density),
      widthPx(static_cast<int>(std::lround(pixels.width / density))),
      heightPx(static_cast<int>(std::lround(pixels.height / density))),
      image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width, pixels.height))
{
    cairo_surface_set_device_scale(image, density, density);
    cr = cairo_create(image);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
}

ArtCanvas::~ArtCanvas()
{
    cairo_destroy(cr);
    cairo_surface_destroy(image);
}

void ArtCanvas::roundedRect(ArtRect rect, double radius) const
{
    // The radius is clamped to half the shorter side: a 20 by 10 rect asked for radius 8 gets 5,
    // turning the short ends into semicircles.
    const double r = std::min({radius, rect.width / 2.0, rect.height / 2.0});
    const double right = rect.x + rect.width;
    const double bottom = rect.y + rect.height;
    // The new sub-path keeps the first arc from being joined by a line to an earlier current
    // point; the four arcs run clockwise from the top-right corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, right - r, rect.y + r, r, -M_PI / 2.0, 0.0);
    cairo_arc(cr, right - r, bottom - r, r, 0.0, M_PI / 2.0);
    cairo_arc(cr, rect.x + r, bottom - r, r, M_PI / 2.0, M_PI);
    cairo_arc(cr, rect.x + r, rect.y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void ArtCanvas::setColour(ArtColour colour) const
{
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha);
}

void ArtCanvas::fillVertical(ArtRect rect, double radius, ArtColour top, ArtColour bottom) const
{
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0.0, rect.y, 0.0, rect.y + rect.height);
    cairo_pattern_add_color_stop_rgba(gradient, 0.0, top.red, top.green, top.blue, top.alpha);
    cairo_pattern_add_color_stop_rgba(gradient, 1.0, bottom.red, bottom.green, bottom.blue,
                                      bottom.alpha);
    cairo_new_path(cr);
    roundedRect(rect, radius);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

double ArtCanvas::textWidth(std::string_view text, const ArtTextStyle& style) const
{
    // Saving and restoring keeps the measured style's font off the shared context.
    cairo_save(cr);
    applyFont(cr, typefaces, style);
    const double width = trackedWidth(cr, text, style.trackingPx);
    cairo_restore(cr);
    return width;
}

void ArtCanvas::textPath(cairo_t* target, std::string_view text, const ArtTextStyle& style,
                         double x, double centreY, ArtAlign align) const
{
    applyFont(target, typefaces, style);
    cairo_text_extents_t capital;
    cairo_text_extents(target, "H", &capital);
    const double width = trackedWidth(target, text, style.trackingPx);
    double penX = x;
    if (align == ArtAlign::Centre)
        penX -= width / 2.0;
    else if (align == ArtAlign::Right)
        penX -= width;
    // The capital H's y_bearing is negative (its top lies above the baseline), so a cap height of
    // 12 puts the baseline at centreY + 6.
    const double baseline = centreY - capital.y_bearing / 2.0;
    // Glyphs are placed one at a time with the same advance and tracking as trackedWidth, keeping
    // alignment exact; the path adds to whatever the target already holds.
    for (char letter : text)
    {
        const char glyph[2] = {letter, '\0'};
        cairo_move_to(target, penX, baseline);
        cairo_text_path(target, glyph);
        cairo_text_extents_t extents;
        cairo_text_extents(target, glyph, &extents);
        penX += extents.x_advance + style.trackingPx;
    }
}

void ArtCanvas::drawText(std::string_view text, const ArtTextStyle& style, double x, double centreY,
                         ArtAlign align) const
{
    cairo_save(cr);
    // Starts an empty path so only the text is filled; the restore then drops the font and colour.
    cairo_new_path(cr);
    textPath(cr, text, style, x, centreY, align);
    setColour(style.colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

void ArtCanvas::softPaint(const ShapePainter& shape, double blurPx, ArtColour colour, double dx,
                          double dy) const
{
    softPaintNear({0, 0, static_cast<double>(widthPx), static_cast<double>(heightPx)}, shape,
                  blurPx, colour, dx, dy);
}

void ArtCanvas::softPaintNear(ArtRect bounds, const ShapePainter& shape, double blurPx,
                              ArtColour colour, double dx, double dy) const
{
    // The mask covers the bounds, grown by the blur's reach, clipped to the image.
    const double margin = std::ceil(3.0 * blurPx) + 2.0;
    // With blur 3 the margin is 11; bounds {10, 10, 40, 20} moved by (0, 2) span columns 0 to 61
    // and rows 0 to 43, the negative starts clamped to 0.
    const int left = std::max(0, static_cast<int>(std::floor(bounds.x - margin - std::fabs(dx))));
    const int top = std::max(0, static_cast<int>(std::floor(bounds.y - margin - std::fabs(dy))));
    const int right = std::min(
        widthPx, static_cast<int>(std::ceil(bounds.x + bounds.width + margin + std::fabs(dx))));
    const int bottom = std::min(
        heightPx, static_cast<int>(std::ceil(bounds.y + bounds.height + margin + std::fabs(dy))));
    if (right <= left || bottom <= top)
        return;
    const double d = pixelDensity;
    // An alpha-only mask: whatever colour the shape uses, only its coverage counts.
    cairo_surface_t* mask = cairo_image_surface_create(
        CAIRO_FORMAT_A8, static_cast<int>(std::lround((right - left) * d)),
        static_cast<int>(std::lround((bottom - top) * d)));
    cairo_surface_set_device_scale(mask, d, d);
    // This offset puts canvas point (left, top) at the mask's origin, so the shape paints in the
    // same coordinates it would use on the canvas.
    cairo_surface_set_device_offset(mask, -left * d, -top * d);
    cairo_t* maskContext = cairo_create(mask);
    cairo_set_antialias(maskContext, CAIRO_ANTIALIAS_GOOD);
    cairo_set_source_rgba(maskContext, 0.0, 0.0, 0.0, 1.0);
    shape(maskContext);
    cairo_destroy(maskContext);
    // The offset is cleared before blurring and masking, so the mask's own origin is what
    // cairo_mask_surface places at (left + dx, top + dy).
    cairo_surface_set_device_offset(mask, 0, 0);
    if (blurPx > 0.0)
        BoxBlur::blurAlpha(mask, blurPx * d);
    setColour(colour);
    cairo_mask_surface(cr, mask, left + dx, top + dy);
    cairo_surface_destroy(mask);
}

void ArtCanvas::pasteFrame(const ArtCanvas& frame, int index) const
{
    cairo_save(cr);
    // SOURCE replaces the slot's pixels, transparency included, instead of blending; frame 2 of
    // 30-high frames lands at y 60 to 90.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, 0.0, index * frame.height(), frame.width(), frame.height());
    cairo_set_source_surface(cr, frame.surface(), 0.0, index * frame.height());
    cairo_fill(cr);
    cairo_restore(cr);
}

bool ArtCanvas::writePng(const std::string& path) const
{
    return PngWriter::write(image, path);
}
