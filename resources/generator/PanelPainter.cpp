// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelPainter.h"

#include "ArtPalette.h"
#include "ArtShapes.h"
#include "BrushedMetal.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace
{
// Editor coordinates of the metal faceplate and of the section frames on it; the sections
// enclose the control groups of the main panel, which starts 120 pixels down.
constexpr ArtRect kFaceplate{8, 114, 1694, 614};
constexpr double kPanelTop = 120;
// The sections start 24 pixels below the panel top, except the mix column, which starts 2 below
// and is taller to match.
constexpr std::array<ArtRect, 4> kSections = {{
    {12, kPanelTop + 24, 618, 570},  // delay and feedback
    {638, kPanelTop + 24, 272, 570}, // effects
    {916, kPanelTop + 24, 616, 570}, // modulation
    {1540, kPanelTop + 2, 154, 592}, // mix
}};
constexpr double kDelayFeedbackSplitX = 308;
// The glass sits inside the bezel with 8 pixels at each side, 6 at the top and 7 at the bottom.
constexpr ArtRect kDisplayBezel{527, 6, 652, 105};
constexpr ArtRect kDisplayGlass{535, 12, 636, 92};
constexpr ArtRect kTooltipSlot{168, 768, 1128, 62};

// The finish surface is anchored at the rectangle's corner, so its texture starts at the plate's
// edge. The caller keeps ownership of finish, and save/restore stops the surface source leaking
// into later drawing.
void paintSurface(const ArtCanvas& canvas, ArtRect rect, double radius, cairo_surface_t* finish)
{
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    cairo_new_path(cr);
    canvas.roundedRect(rect, radius);
    cairo_set_source_surface(cr, finish, rect.x, rect.y);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The lit top edge and dark outline of a raised plate.
void plateEdges(const ArtCanvas& canvas, ArtRect rect, double radius)
{
    // The inner highlight is 1 pixel inside the plate and fades out over its top 40 pixels. The
    // outer outline lies on half-pixel coordinates so a 1-pixel line covers whole pixels.
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_new_path(cr);
    canvas.roundedRect({rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2}, radius - 1);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, rect.y, 0, rect.y + 40);
    cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.20);
    cairo_pattern_add_color_stop_rgba(rim, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, rim);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    cairo_new_path(cr);
    canvas.roundedRect({rect.x + 0.5, rect.y + 0.5, rect.width - 1, rect.height - 1}, radius);
    canvas.setColour(ArtColour::grey(0, 0.85));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void dropShadow(const ArtCanvas& canvas, ArtRect rect, double radius, double blurPx, double dy)
{
    canvas.softPaintNear(
        rect,
        [&](cairo_t* mask)
        {
            // The mask is inset by half the corner radius on every side, so the blurred shadow
            // does not stick out past the plate's rounded corners.
            cairo_rectangle(mask, rect.x + radius / 2, rect.y + radius / 2, rect.width - radius,
                            rect.height - radius);
            cairo_fill(mask);
        },
        blurPx, ArtColour::grey(0, 0.8), 0, dy);
}

void displayHousing(const ArtCanvas& canvas)
{
    // The layers go from back to front: shadow, bezel fill, bezel edges, glass, the glass recess,
    // then the reflection clipped to the glass.
    cairo_t* cr = canvas.context();
    dropShadow(canvas, kDisplayBezel, 12, 6, 3);
    canvas.fillVertical(kDisplayBezel, 12, ArtColour::rgb255(70, 74, 80),
                        ArtColour::rgb255(30, 32, 36));
    plateEdges(canvas, kDisplayBezel, 12);
    canvas.fillVertical(kDisplayGlass, 7, ArtColour::rgb255(16, 19, 22),
                        ArtColour::rgb255(8, 9, 11));
    ArtShapes::recess(canvas, kDisplayGlass, 7, 0.2);
    // A faint reflection across the upper half of the glass.
    cairo_save(cr);
    cairo_new_path(cr);
    canvas.roundedRect(kDisplayGlass, 7);
    cairo_clip(cr);
    // The reflection fades to nothing 55% of the way down the glass.
    cairo_pattern_t* sheen =
        cairo_pattern_create_linear(0, kDisplayGlass.y, 0, kDisplayGlass.y + kDisplayGlass.height);
    cairo_pattern_add_color_stop_rgba(sheen, 0.0, 1, 1, 1, 0.06);
    cairo_pattern_add_color_stop_rgba(sheen, 0.55, 1, 1, 1, 0.0);
    cairo_rectangle(cr, kDisplayGlass.x, kDisplayGlass.y, kDisplayGlass.width,
                    kDisplayGlass.height);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    cairo_restore(cr);
}

void dialogCard(const ArtCanvas& canvas)
{
    const ArtRect card{0, 0, static_cast<double>(canvas.width()),
                       static_cast<double>(canvas.height())};
    // The metal texture is made at the canvas's size and destroyed once painted, because
    // paintSurface does not keep it.
    cairo_surface_t* finish =
        BrushedMetal::create(canvas.width(), canvas.height(), {40, 28, 3.0, 0x5EEDD1A1ull});
    paintSurface(canvas, card, 14, finish);
    cairo_surface_destroy(finish);
    // A slightly lighter title band above the separator.
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    cairo_new_path(cr);
    canvas.roundedRect(card, 14);
    cairo_clip(cr);
    // The band ends at y 72, the same height as the separator drawn at 72.5 below.
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 0, 72);
    cairo_pattern_add_color_stop_rgba(band, 0, 1, 1, 1, 0.06);
    cairo_pattern_add_color_stop_rgba(band, 1, 1, 1, 1, 0.02);
    cairo_rectangle(cr, 0, 0, card.width, 72);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    cairo_restore(cr);
    plateEdges(canvas, card, 14);
    ArtShapes::engravedLine(canvas, 20, 72.5, canvas.width() - 20.0, 72.5, 1.4);
}

void footerBand(const ArtCanvas& canvas, double top)
{
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    cairo_new_path(cr);
    // The clip is a rounded rectangle inset by 1 pixel with radius 13, inside the card's radius
    // 14, so the darkened footer stays within the card's corners and edges.
    canvas.roundedRect({1, 1, canvas.width() - 2.0, canvas.height() - 2.0}, 13);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, top, canvas.width(), canvas.height() - top);
    canvas.setColour(ArtColour::grey(0, 0.2));
    cairo_fill(cr);
    cairo_restore(cr);
    ArtShapes::engravedLine(canvas, 0, top + 0.5, canvas.width(), top + 0.5, 1.2);
}
} // namespace

void PanelPainter::editorBackground(const ArtCanvas& canvas)
{
    cairo_t* cr = canvas.context();
    // Header and footer: a smoked-glass tint through which the coloured border shows.
    cairo_pattern_t* tint = cairo_pattern_create_linear(0, 0, 0, canvas.height());
    cairo_pattern_add_color_stop_rgba(tint, 0.0, 0, 0, 0, 0.30);
    cairo_pattern_add_color_stop_rgba(tint, 0.13, 0, 0, 0, 0.50);
    cairo_pattern_add_color_stop_rgba(tint, 0.87, 0, 0, 0, 0.50);
    cairo_pattern_add_color_stop_rgba(tint, 1.0, 0, 0, 0, 0.32);
    cairo_rectangle(cr, 0, 0, canvas.width(), canvas.height());
    cairo_set_source(cr, tint);
    cairo_fill(cr);
    cairo_pattern_destroy(tint);

    dropShadow(canvas, kFaceplate, 12, 10, 4);
    // The texture is sized to the faceplate (1694 × 614) and anchored at its corner by
    // paintSurface.
    cairo_surface_t* metal =
        BrushedMetal::create(static_cast<int>(kFaceplate.width),
                             static_cast<int>(kFaceplate.height), {54, 40, 6.0, 0xB1A5EDull});
    paintSurface(canvas, kFaceplate, 12, metal);
    cairo_surface_destroy(metal);
    plateEdges(canvas, kFaceplate, 12);

    for (const ArtRect& section : kSections)
        ArtShapes::recess(canvas, section, 12, 0.55);
    // The line splitting delay from feedback runs from y 160 to 492 within the first section.
    ArtShapes::engravedLine(canvas, kDelayFeedbackSplitX, kPanelTop + 40, kDelayFeedbackSplitX,
                            kPanelTop + 372, 1.0);

    displayHousing(canvas);
    ArtShapes::recess(canvas, kTooltipSlot, 10, 1.1);
}

void PanelPainter::knobBackdrop(const ArtCanvas& canvas, const char* label)
{
    // The recess is inset 2 pixels at the sides and top and 4 at the bottom. A null label leaves
    // just the recess; otherwise a dark copy 1 pixel lower engraves the label.
    ArtShapes::recess(canvas, {2, 2, canvas.width() - 4.0, canvas.height() - 6.0}, 12, 0.55);
    if (label == nullptr)
        return;
    const ArtTextStyle style{ArtFontStyle::Bold, 14, 3.0, ArtPalette::kTextDim};
    canvas.drawText(label, {style.font, style.sizePx, style.trackingPx, ArtColour::grey(0, 0.6)},
                    canvas.width() / 2.0, 21, ArtAlign::Centre);
    canvas.drawText(label, style, canvas.width() / 2.0, 20, ArtAlign::Centre);
}

void PanelPainter::lfoScreen(const ArtCanvas& canvas, bool disabled)
{
    cairo_t* cr = canvas.context();
    const ArtRect bezel{2, 0, canvas.width() - 4.0, 130};
    const ArtRect glass{8, 5, canvas.width() - 16.0, 120};
    ArtShapes::recess(canvas, bezel, 11, 0.9);
    canvas.fillVertical(glass, 6,
                        disabled ? ArtColour::rgb255(12, 13, 15) : ArtColour::rgb255(17, 21, 24),
                        disabled ? ArtColour::rgb255(8, 9, 10) : ArtColour::rgb255(8, 10, 12));
    if (!disabled)
    {
        // A measuring grid aligned with the waveform view: 8 divisions across one cycle, the
        // centre line and the half-amplitude lines.
        constexpr double kWaveLeft = 12;
        constexpr double kWaveWidth = 276;
        constexpr double kCentreY = 70;
        cairo_save(cr);
        cairo_set_line_width(cr, 1.0);
        for (int division = 0; division <= 8; ++division)
        {
            // The vertical divisions fall every 34.5 pixels from x 12 and are rounded to whole
            // pixels plus 0.5 for crisp 1-pixel lines. For example, division 1 gives 46.5, which
            // rounds to 47 and is drawn at 47.5.
            const double x = std::round(kWaveLeft + kWaveWidth * division / 8.0) + 0.5;
            cairo_move_to(cr, x, glass.y + 2);
            cairo_line_to(cr, x, glass.y + glass.height - 2);
        }
        // The half-amplitude lines at y 44 and 96 are stroked together with the verticals at alpha
        // 0.045. The centre line gets its own, stronger 0.09 stroke.
        for (double y : {kCentreY - 26, kCentreY + 26})
        {
            cairo_move_to(cr, glass.x + 2, y + 0.5);
            cairo_line_to(cr, glass.x + glass.width - 2, y + 0.5);
        }
        canvas.setColour(ArtColour::grey(255, 0.045));
        cairo_stroke(cr);
        cairo_move_to(cr, glass.x + 2, kCentreY + 0.5);
        cairo_line_to(cr, glass.x + glass.width - 2, kCentreY + 0.5);
        canvas.setColour(ArtColour::grey(255, 0.09));
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // The glass recess is drawn after the grid so its inner shading lies over the grid lines.
    ArtShapes::recess(canvas, glass, 6, 0.15);
    cairo_save(cr);
    cairo_new_path(cr);
    canvas.roundedRect(glass, 6);
    cairo_clip(cr);
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, glass.y, 0, glass.y + glass.height);
    cairo_pattern_add_color_stop_rgba(sheen, 0.0, 1, 1, 1, disabled ? 0.02 : 0.045);
    cairo_pattern_add_color_stop_rgba(sheen, 0.5, 1, 1, 1, 0.0);
    cairo_rectangle(cr, glass.x, glass.y, glass.width, glass.height);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    cairo_restore(cr);
}

void PanelPainter::dialog(const ArtCanvas& canvas, DialogKind kind)
{
    dialogCard(canvas);
    const double w = canvas.width();
    switch (kind)
    {
    case DialogKind::Generic:
        footerBand(canvas, 350);
        break;
    case DialogKind::SavePreset:
        for (const ArtRect& field :
             {ArtRect{204, 80, 462, 54}, ArtRect{204, 144, 462, 54}, ArtRect{204, 208, 462, 134}})
            ArtShapes::recess(canvas, field, 7, 1.0);
        footerBand(canvas, 355);
        break;
    case DialogKind::Presets:
    {
        // The three columns of the browser, in the proportions the dialog lays them out.
        const double folderWidth = 0.2 * w;
        const double presetWidth = 2.4 * folderWidth;
        const double infoWidth = w - folderWidth - presetWidth - 60;
        for (const ArtRect& column :
             {ArtRect{15, 116, folderWidth, 424}, ArtRect{30 + folderWidth, 116, presetWidth, 424},
              ArtRect{45 + folderWidth + presetWidth, 116, infoWidth, 424}})
            ArtShapes::recess(canvas, column, 8, 0.9);
        break;
    }
    case DialogKind::Options:
        break;
    }
}

void PanelPainter::verticalDivider(const ArtCanvas& canvas)
{
    // Flooring before adding 0.5 centres the line on a whole pixel; a width of 5 gives x 2.5.
    const double x = std::floor(canvas.width() / 2.0) + 0.5;
    ArtShapes::engravedLine(canvas, x, 4, x, canvas.height() - 4.0, 1.6);
}

void PanelPainter::sliderGroove(const ArtCanvas& canvas)
{
    // The editor paints the groove (y 17 to 22) and its fill first, then this image on top:
    // it only adds the depth of the slot and a scale, leaving the groove itself clear.
    cairo_t* cr = canvas.context();
    const double right = canvas.width() - 5.0;
    cairo_save(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_new_path(cr);
    // The outline spans y 15.5 to 23.5, just outside the editor's groove at 17–22. A dark line at
    // 17.5 shades its top edge and a faint light line at 24.5 lights the lower lip.
    canvas.roundedRect({4.5, 15.5, right - 4.0, 8}, 3.5);
    canvas.setColour(ArtColour::grey(0, 0.7));
    cairo_stroke(cr);
    cairo_move_to(cr, 6, 17.5);
    cairo_line_to(cr, right - 1, 17.5);
    canvas.setColour(ArtColour::grey(0, 0.45));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 7, 24.5);
    cairo_line_to(cr, right - 2, 24.5);
    canvas.setColour(ArtColour::grey(255, 0.1));
    cairo_stroke(cr);
    constexpr int kTicks = 11;
    for (int tick = 0; tick < kTicks; ++tick)
    {
        // The 11 ticks run from 18.5 to 174, 15.55 apart, and are rounded to pixel centres; tick 1
        // gives 34.05, which is drawn at 34.5. Ticks 0, 5 and 10 reach y 33, the rest y 31.
        const double x = std::round(18.5 + (174.0 - 18.5) * tick / (kTicks - 1)) + 0.5;
        const bool major = tick == 0 || tick == kTicks / 2 || tick == kTicks - 1;
        cairo_move_to(cr, x, 28);
        cairo_line_to(cr, x, major ? 33 : 31);
    }
    canvas.setColour(ArtColour::grey(170, 0.45));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The handle is an 18 × 29 body at (9.5, 5). It is drawn as a shadow, a darker gradient fill when
// disabled, a rim highlight fading out by mid-height and a dark outline. Last comes the grip line,
// coloured by scheme.primary with the glow flag set, or dark grey with the flag cleared when
// disabled.
void PanelPainter::sliderHandle(const ArtCanvas& canvas, const ArtScheme& scheme, bool disabled)
{
    cairo_t* cr = canvas.context();
    const ArtRect body{9.5, 5, 18, 29};
    canvas.softPaint(
        [&](cairo_t* mask)
        {
            cairo_rectangle(mask, body.x + 1, body.y + 1, body.width - 2, body.height - 2);
            cairo_fill(mask);
        },
        2.5, ArtColour::grey(0, 0.8), 0, 2);
    canvas.fillVertical(body, 5,
                        disabled ? ArtColour::rgb255(70, 73, 78) : ArtColour::rgb255(128, 133, 140),
                        disabled ? ArtColour::rgb255(38, 40, 44) : ArtColour::rgb255(58, 61, 67));
    cairo_save(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_new_path(cr);
    canvas.roundedRect({body.x + 1, body.y + 1, body.width - 2, body.height - 2}, 4);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, body.y, 0, body.y + body.height);
    cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(rim, 0.5, 1, 1, 1, 0.0);
    cairo_set_source(cr, rim);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    cairo_new_path(cr);
    canvas.roundedRect({body.x + 0.5, body.y + 0.5, body.width - 1, body.height - 1}, 4.5);
    canvas.setColour(ArtColour::grey(0, 0.8));
    cairo_stroke(cr);
    cairo_restore(cr);
    const double centreX = body.x + body.width / 2;
    ArtShapes::glowing(
        canvas,
        [&](cairo_t* mask)
        {
            cairo_set_line_cap(mask, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(mask, 2.6);
            cairo_move_to(mask, centreX, body.y + 7);
            cairo_line_to(mask, centreX, body.y + body.height - 7);
            cairo_stroke(mask);
        },
        disabled ? ArtColour::grey(30) : scheme.primary, !disabled, 3.0);
}

void PanelPainter::displayUnderglow(const ArtCanvas& canvas, const ArtScheme& scheme)
{
    cairo_t* cr = canvas.context();
    const double w = canvas.width();
    constexpr double kLineY = 9.5;
    // A wide soft pool of light spilling down onto the faceplate.
    cairo_save(cr);
    // Translating and scaling turns the unit radial gradient into an ellipse w·0.48 wide and 40
    // high. The rectangle from −1..1 across and 0..1 down fills only its lower half, below the
    // line.
    cairo_translate(cr, w / 2, kLineY);
    cairo_scale(cr, w * 0.48, 40);
    cairo_pattern_t* pool = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    const ArtColour c = scheme.primary;
    cairo_pattern_add_color_stop_rgba(pool, 0.0, c.red, c.green, c.blue, 0.20);
    cairo_pattern_add_color_stop_rgba(pool, 1.0, c.red, c.green, c.blue, 0.0);
    cairo_rectangle(cr, -1, 0, 2, 1);
    cairo_set_source(cr, pool);
    cairo_fill(cr);
    cairo_pattern_destroy(pool);
    cairo_restore(cr);
    auto lightLine = [&](cairo_t* target, double alphaScale)
    {
        // Only the pattern's alpha matters when it is painted into a mask. It is 0 at x 20 and w −
        // 20 and full between 20% and 80% of that span, so the line fades out at both ends.
        cairo_pattern_t* fade = cairo_pattern_create_linear(20, 0, w - 20, 0);
        cairo_pattern_add_color_stop_rgba(fade, 0.0, 0, 0, 0, 0.0);
        cairo_pattern_add_color_stop_rgba(fade, 0.2, 0, 0, 0, alphaScale);
        cairo_pattern_add_color_stop_rgba(fade, 0.8, 0, 0, 0, alphaScale);
        cairo_pattern_add_color_stop_rgba(fade, 1.0, 0, 0, 0, 0.0);
        cairo_set_source(target, fade);
        cairo_rectangle(target, 20, kLineY - 1.2, w - 40, 2.4);
        cairo_fill(target);
        cairo_pattern_destroy(fade);
    };
    // The line is painted twice from the same mask: first blurred by 5 as a coloured glow, then
    // sharp in the scheme colour mixed 35% towards white as a bright core.
    canvas.softPaint([&](cairo_t* mask) { lightLine(mask, 1.0); }, 5.0, c.withAlpha(0.9));
    canvas.softPaint([&](cairo_t* mask) { lightLine(mask, 1.0); }, 0.0,
                     c.mixedWith(ArtColour::grey(255), 0.35));
}
