// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/cairo/CairoGraphics.h"

#include "editor/kit/platform/cairo/CairoBitmap.h"
#include "editor/kit/platform/cairo/PangoFont.h"

#include <cmath>
#include <numbers>

namespace Kit::Platform
{

namespace
{

// Converts the path's degrees to the radians cairo expects, e.g. 90 gives pi / 2.
double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Lookup tables from our enums to cairo's.
constexpr cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                      CAIRO_LINE_CAP_SQUARE};
// Indexed directly by style.line.cap and style.line.join with no range check, so those values must
// be 0 to 2.
constexpr cairo_line_join_t kJoins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                        CAIRO_LINE_JOIN_BEVEL};

// The cast assumes the bitmap is a CairoBitmap, so only bitmaps from this back end may be drawn.
cairo_surface_t* surfaceOf(const IPlatformBitmap& bitmap)
{
    return static_cast<const CairoBitmap&>(bitmap).getSurface();
}

} // namespace

// The layout is created from this context and reused by every drawText. It gets the same font
// options as PangoFont's measuring layout, so drawn text matches measured widths.
// pango_layout_context_changed makes the layout pick up the changed options.
CairoGraphics::CairoGraphics(cairo_surface_t* target)
    : cr(cairo_create(target)), layout(pango_cairo_create_layout(cr))
{
    PangoFont::applyFontOptions(pango_layout_get_context(layout));
    pango_layout_context_changed(layout);
}

CairoGraphics::~CairoGraphics()
{
    g_object_unref(layout);
    cairo_destroy(cr);
}

void CairoGraphics::setClip(const CRect& deviceRect)
{
    // Resetting first makes each call replace the clip instead of intersecting it with the
    // previous one.
    cairo_reset_clip(cr);
    cairo_rectangle(cr, deviceRect.left, deviceRect.top, deviceRect.getWidth(),
                    deviceRect.getHeight());
    cairo_clip(cr);
}

void CairoGraphics::setAntialias(bool enabled)
{
    cairo_set_antialias(cr, enabled ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

// Starts from an empty path, so nothing left by an earlier operation joins this one.
void CairoGraphics::buildPath(const GraphicsPath& path)
{
    cairo_new_path(cr);
    for (const auto& element : path.elements)
    {
        switch (element.kind)
        {
        case GraphicsPath::Kind::MoveTo:
            cairo_move_to(cr, element.point.x, element.point.y);
            break;
        case GraphicsPath::Kind::LineTo:
            cairo_line_to(cr, element.point.x, element.point.y);
            break;
        case GraphicsPath::Kind::Arc:
            // A zero radius would make the scale matrix non-invertible and put the cairo context
            // into an error state, so such arcs, and negative ones, are dropped.
            if (element.radius.x <= 0 || element.radius.y <= 0)
                break;
            // A unit circle drawn under a scale becomes an ellipse. The path is kept in device
            // space, so restoring the matrix leaves the arc in place. For example, centre (20,
            // 20), radius (10, 5), from 0 to 90 degrees ends at (20, 25).
            cairo_save(cr);
            cairo_translate(cr, element.point.x, element.point.y);
            cairo_scale(cr, element.radius.x, element.radius.y);
            // cairo_arc first adds a line from any current point to the arc's start.
            cairo_arc(cr, 0, 0, 1, radians(element.startDegrees), radians(element.endDegrees));
            cairo_restore(cr);
            break;
        case GraphicsPath::Kind::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

void CairoGraphics::setSourceColor(const CColor& color)
{
    // CColor's 0 to 255 channels become cairo's 0 to 1 range.
    cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                          color.alpha / 255.0);
}

void CairoGraphics::fillPath(const GraphicsPath& path, const CColor& color)
{
    buildPath(path);
    setSourceColor(color);
    cairo_fill(cr);
}

void CairoGraphics::strokePath(const GraphicsPath& path, const StrokeStyle& style,
                               const CColor& color)
{
    buildPath(path);
    setSourceColor(color);
    // Width, cap and join are set on every stroke because they persist in the context between
    // calls.
    cairo_set_line_width(cr, style.width);
    cairo_set_line_cap(cr, kCaps[style.line.cap]);
    cairo_set_line_join(cr, kJoins[style.line.join]);
    cairo_stroke(cr);
}

// Full opacity fills the rectangle with the current source. Otherwise cairo_fill has no alpha
// factor, so the rectangle becomes a clip for paint_with_alpha, and save/restore drops that clip
// again. Either way the rectangle path is consumed.
void CairoGraphics::paintSourceInto(const CRect& dest, float alpha)
{
    cairo_rectangle(cr, dest.left, dest.top, dest.getWidth(), dest.getHeight());
    if (alpha >= 1.0f)
    {
        cairo_fill(cr);
        return;
    }
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void CairoGraphics::drawBitmap(const IPlatformBitmap& bitmap, const CRect& dest,
                               const CPoint& sourceOffset, float alpha)
{
    // A zero or negative alpha draws nothing.
    if (alpha <= 0)
        return;
    // The source origin is shifted so source pixel sourceOffset lands at dest's top-left. For
    // example, dest.left 100 with offset x 30 puts the origin at 70.
    cairo_set_source_surface(cr, surfaceOf(bitmap), dest.left - sourceOffset.x,
                             dest.top - sourceOffset.y);
    paintSourceInto(dest, alpha);
}

void CairoGraphics::drawBitmapTiled(const IPlatformBitmap& bitmap, const CRect& source,
                                    const CRect& dest, float alpha)
{
    if (alpha <= 0 || source.isEmpty() || dest.isEmpty())
        return;
    // A sub-surface views just the source rectangle without copying it, so the repeat wraps at
    // that rectangle's edges.
    cairo_surface_t* tile = cairo_surface_create_for_rectangle(
        surfaceOf(bitmap), source.left, source.top, source.getWidth(), source.getHeight());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t matrix;
    // The pattern matrix maps user space to pattern space, so device x = dest.left maps to tile x
    // = 0. For example, with dest.left 40 the first tile starts at 40.
    cairo_matrix_init_translate(&matrix, -dest.left, -dest.top);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_set_source(cr, pattern);
    paintSourceInto(dest, alpha);
    // The context holds its own reference to the source, so both can be released right after
    // painting.
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
}

void CairoGraphics::drawText(const IPlatformFont& font, std::string_view utf8,
                             const CPoint& baseline, const CColor& color)
{
    // The shared layout is given this font on every call, since another font may have been set
    // last.
    pango_layout_set_font_description(layout, static_cast<const PangoFont&>(font).getDescription());
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    // pango positions the layout by its top-left, while callers pass a baseline. The layout's own
    // baseline offset is therefore subtracted: a 12-pixel offset with baseline (10, 50) moves to
    // (10, 38).
    const double layoutBaseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    setSourceColor(color);
    cairo_move_to(cr, baseline.x, baseline.y - layoutBaseline);
    pango_cairo_show_layout(cr, layout);
    // Clears the current point left by move_to so it does not carry into a later path.
    cairo_new_path(cr);
}

void CairoGraphics::flush()
{
    cairo_surface_flush(cairo_get_target(cr));
}

} // namespace Kit::Platform
