// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogoPainter.h"

#include <cmath>
#include <functional>

namespace
{
using MarkPainter = std::function<void(cairo_t*)>;

// Paints a mark in two frames: resting silver, and brighter with a soft halo when hovered.
void twoStateMark(const ArtCanvas& strip, const MarkPainter& bright, const MarkPainter& soft)
{
    // The strip stacks the two frames vertically, each half its height; integer division drops an
    // odd last row.
    const int frameHeight = strip.height() / 2;
    for (int frame = 0; frame < 2; ++frame)
    {
        const bool hovered = frame == 1;
        // Each frame is painted on its own frame-sized canvas and pasted at its index, so the
        // marks' fixed coordinates apply unchanged in both frames.
        ArtCanvas canvas(strip.fonts(), strip.width(), frameHeight, strip.density());
        auto both = [&](cairo_t* cr)
        {
            bright(cr);
            soft(cr);
        };
        // Order matters: the dark shadow of both parts goes down first, then the white halo only
        // in the hovered frame, and the fills last, so neither shadow nor halo covers the
        // lettering.
        canvas.softPaint(both, 2.0, ArtColour::grey(0, 0.7), 0, 2);
        if (hovered)
            canvas.softPaint(both, 9.0, ArtColour::grey(255, 0.35));
        // The bright part always gets the lighter of the two tones, so hovering lifts each part
        // one step: 226 to 255, and blue-grey to 226.
        canvas.softPaint(bright, 0.0, hovered ? ArtColour::grey(255) : ArtColour::grey(226));
        canvas.softPaint(soft, 0.0,
                         hovered ? ArtColour::grey(226) : ArtColour::rgb255(166, 171, 178));
        strip.pasteFrame(canvas, frame);
    }
}
} // namespace

void LogoPainter::productMark(const ArtCanvas& strip)
{
    constexpr double kCentreY = 55;
    constexpr double kEmblemX = 52;
    const ArtTextStyle heavy{ArtFontStyle::Bold, 42, 0.5, {}};
    const ArtTextStyle light{ArtFontStyle::Light, 42, 0.5, {}};
    // The first word is measured with the same style it is drawn with, so the second word starts
    // exactly 2 pixels after it.
    const double firstWidth = strip.textWidth("Murmex", heavy);
    constexpr double kTextLeft = 96;
    // The emblem: a source and its fading echoes.
    auto emblemSource = [&](cairo_t* cr)
    {
        cairo_new_path(cr);
        // The source dot sits at x 38. The echoes share that centre with radii 14, 24 and 34 and
        // widths 4.2, 3.4 and 2.6, each spanning ±0.95 radians (about ±54 degrees) and so opening
        // to the right.
        cairo_arc(cr, kEmblemX - 14, kCentreY, 6.5, 0, 2 * M_PI);
        cairo_fill(cr);
        strip.textPath(cr, "Murmex", heavy, kTextLeft, kCentreY, ArtAlign::Left);
        cairo_fill(cr);
    };
    auto echoes = [&](cairo_t* cr)
    {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int echo = 0; echo < 3; ++echo)
        {
            cairo_new_path(cr);
            cairo_arc(cr, kEmblemX - 14, kCentreY, 14.0 + 10.0 * echo, -0.95, 0.95);
            cairo_set_line_width(cr, 4.2 - 0.8 * echo);
            cairo_stroke(cr);
        }
        strip.textPath(cr, "Delay", light, kTextLeft + firstWidth + 2, kCentreY, ArtAlign::Left);
        cairo_fill(cr);
    };
    twoStateMark(strip, emblemSource, echoes);
}

void LogoPainter::makerMark(const ArtCanvas& strip)
{
    constexpr double kCentreY = 55;
    const ArtTextStyle heavy{ArtFontStyle::Bold, 30, 0.4, {}};
    const ArtTextStyle light{ArtFontStyle::Light, 30, 0.4, {}};
    const ArtTextStyle monogram{ArtFontStyle::Bold, 21, 0, {}};
    const double firstWidth = strip.textWidth("Zarnik", heavy);
    const double secondWidth = strip.textWidth("Dale", light);
    constexpr double kBadge = 38;
    constexpr double kRight = 372;
    // The text is right-aligned to x 372: the second word starts at textLeft + firstWidth + 1 and
    // so ends at kRight. The 38-pixel badge sits 14 pixels to the left of the text.
    const double textLeft = kRight - firstWidth - secondWidth - 1;
    const double badgeLeft = textLeft - kBadge - 14;
    auto badgeAndName = [&](cairo_t* cr)
    {
        cairo_new_path(cr);
        const double r = 8;
        const double top = kCentreY - kBadge / 2;
        // A new sub-path keeps the first corner arc from being joined by a line to any earlier
        // point. The four arcs of radius 8, taken clockwise from the top right, close into a
        // rounded square.
        cairo_new_sub_path(cr);
        cairo_arc(cr, badgeLeft + kBadge - r, top + r, r, -M_PI / 2, 0);
        cairo_arc(cr, badgeLeft + kBadge - r, top + kBadge - r, r, 0, M_PI / 2);
        cairo_arc(cr, badgeLeft + r, top + kBadge - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, badgeLeft + r, top + r, r, M_PI, 1.5 * M_PI);
        cairo_close_path(cr);
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
        // The stroke clears the path, so the monogram and the first word are gathered as text
        // paths and filled together.
        strip.textPath(cr, "Z", monogram, badgeLeft + kBadge / 2, kCentreY, ArtAlign::Centre);
        strip.textPath(cr, "Zarnik", heavy, textLeft, kCentreY, ArtAlign::Left);
        cairo_fill(cr);
    };
    auto second = [&](cairo_t* cr)
    {
        strip.textPath(cr, "Dale", light, textLeft + firstWidth + 1, kCentreY, ArtAlign::Left);
        cairo_fill(cr);
    };
    twoStateMark(strip, badgeAndName, second);
}

void LogoPainter::sectionTitle(const ArtCanvas& canvas, const std::string& title)
{
    const ArtTextStyle style{ArtFontStyle::Bold, 20, 4.4, ArtColour::rgb255(206, 210, 216)};
    const double centreX = canvas.width() / 2.0;
    // The title is engraved by drawing a dark copy 1.2 pixels lower before the light text.
    const double centreY = canvas.height() / 2.0;
    canvas.drawText(title, {style.font, style.sizePx, style.trackingPx, ArtColour::grey(0, 0.75)},
                    centreX, centreY + 1.2, ArtAlign::Centre);
    canvas.drawText(title, style, centreX, centreY, ArtAlign::Centre);
}
