// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArtColour.h"
#include "ArtFonts.h"

#include <cairo.h>
#include <functional>
#include <string>
#include <string_view>

struct ArtTextStyle
{
    ArtFontStyle font = ArtFontStyle::Bold;
    double sizePx = 16.0;
    double trackingPx = 0.0; // extra space after every letter
    ArtColour colour = ArtColour::grey(220);
};

enum class ArtAlign
{
    Left,
    Centre,
    Right,
};

struct ArtRect
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// One transparent ARGB image being painted, with the drawing helpers the painters share.
// Painters work in nominal pixels; a canvas of density 2 holds twice as many pixels each way
// and paints the same art at that resolution (its context and its surface carry the scale).
class ArtCanvas
{
public:
    using ShapePainter = std::function<void(cairo_t*)>;

    ArtCanvas(const ArtFonts& fonts, int widthPx, int heightPx, double density = 1.0);
    // A canvas of exactly that many pixels, whatever fraction of a nominal pixel they make.
    struct Pixels
    {
        int width = 0;
        int height = 0;
    };
    ArtCanvas(const ArtFonts& fonts, Pixels pixels, double density);
    ~ArtCanvas();
    ArtCanvas(const ArtCanvas&) = delete;
    ArtCanvas& operator=(const ArtCanvas&) = delete;

    cairo_t* context() const { return cr; }
    cairo_surface_t* surface() const { return image; }
    int width() const { return widthPx; }
    int height() const { return heightPx; }
    double density() const { return pixelDensity; }
    const ArtFonts& fonts() const { return typefaces; }

    // Path helpers (the path is left on the context for the caller to fill or stroke).
    void roundedRect(ArtRect rect, double radius) const;
    void setColour(ArtColour colour) const;
    void fillVertical(ArtRect rect, double radius, ArtColour top, ArtColour bottom) const;

    // Text is centred vertically on its capital height, so upper-case labels sit exactly on
    // centreY whatever their font size.
    double textWidth(std::string_view text, const ArtTextStyle& style) const;
    void textPath(cairo_t* target, std::string_view text, const ArtTextStyle& style, double x,
                  double centreY, ArtAlign align) const;
    void drawText(std::string_view text, const ArtTextStyle& style, double x, double centreY,
                  ArtAlign align) const;

    // Paints whatever `shape` paints (in any opaque colour), blurred, in `colour`, moved by
    // (dx, dy): drop shadows, inner shadows and glows. The current clip applies.
    void softPaint(const ShapePainter& shape, double blurPx, ArtColour colour, double dx = 0.0,
                   double dy = 0.0) const;
    // The same, for a shape whose blurred paint matters only around `bounds`: the blur then
    // covers just that neighbourhood instead of the whole image.
    void softPaintNear(ArtRect bounds, const ShapePainter& shape, double blurPx, ArtColour colour,
                       double dx = 0.0, double dy = 0.0) const;

    // Copies a frame-sized canvas into frame `index` of this vertical strip.
    void pasteFrame(const ArtCanvas& frame, int index) const;

    bool writePng(const std::string& path) const;

private:
    const ArtFonts& typefaces;
    double pixelDensity;
    int widthPx;
    int heightPx;
    cairo_surface_t* image;
    cairo_t* cr;
};
