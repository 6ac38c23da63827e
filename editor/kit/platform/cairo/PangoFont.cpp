// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/cairo/PangoFont.h"

namespace Kit::Platform
{

namespace
{

// Measuring needs a layout but no target; one scratch layout serves the GUI thread.
PangoLayout* measuringLayout()
{
    static PangoLayout* layout = []
    {
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(scratch);
        PangoLayout* created = pango_cairo_create_layout(cr);
        PangoFont::applyFontOptions(pango_layout_get_context(created));
        pango_layout_context_changed(created);
        cairo_destroy(cr);
        cairo_surface_destroy(scratch);
        return created;
    }();
    return layout;
}

} // namespace

void PangoFont::applyFontOptions(PangoContext* context)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Unrounded advances keep widths proportional to the size at every editor scale.
    pango_context_set_round_glyph_positions(context, FALSE);
}

PangoFont::PangoFont(const std::string& family, double sizePixels, bool bold, bool italic)
    : description(pango_font_description_new())
{
    pango_font_description_set_family(description, family.c_str());
    pango_font_description_set_absolute_size(description, sizePixels * PANGO_SCALE);
    pango_font_description_set_weight(description, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    PangoFontMetrics* metrics = pango_context_get_metrics(
        pango_layout_get_context(measuringLayout()), description, nullptr);
    ascent = pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE);
    descent = pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE);
    pango_font_metrics_unref(metrics);
}

PangoFont::~PangoFont()
{
    pango_font_description_free(description);
}

double PangoFont::getStringWidth(std::string_view utf8) const
{
    PangoLayout* layout = measuringLayout();
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return logical.width / double(PANGO_SCALE);
}

} // namespace Kit::Platform

// Fontconfig keeps a small cache block it never frees once fonts have been resolved;
// that one-time allocation is not ours to release, so leak checking skips it in every
// program that uses the kit's text.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
