// SPDX-License-Identifier: GPL-3.0-or-later
#include "ButtonPainter.h"

#include "ArtIcons.h"
#include "ArtPalette.h"
#include "ArtShapes.h"

#include <cmath>
#include <functional>

namespace
{
// Every `eachFrame` painter here splits its strip into two frames: frame 0 is the normal or off
// state, and frame 1 is hovered, on or selected (in `abButton`, frame 1 selects B).
constexpr int kButtonFrames = 2;

// Paints each frame on its own canvas (so blurs stay local) and stacks them.
void eachFrame(const ArtCanvas& strip, int frames,
               const std::function<void(const ArtCanvas&, int)>& paintFrame)
{
    // Integer division: a strip 101 pixels tall gives two 50-pixel frames, and the leftover row is
    // never painted.
    const int frameHeight = strip.height() / frames;
    for (int frame = 0; frame < frames; ++frame)
    {
        // A fresh canvas with the strip's fonts and density for each frame keeps glows and shadows
        // from bleeding into the neighbouring frame.
        ArtCanvas canvas(strip.fonts(), strip.width(), frameHeight, strip.density());
        paintFrame(canvas, frame);
        strip.pasteFrame(canvas, frame);
    }
}

ArtColour litText(const ArtScheme& scheme)
{
    // Moves the scheme colour 20% of the way toward white, used for lit symbols and text.
    return scheme.primary.mixedWith(ArtColour::grey(255), 0.2);
}

// A short bar of light at the foot of a button: a dim slot when off, glowing when on.
void indicatorBar(const ArtCanvas& canvas, ArtRect bar, ArtColour colour, bool lit)
{
    // The glow is painted before the bar, so the bar is drawn on top of its own halo.
    if (lit)
        canvas.softPaint(
            [&](cairo_t* mask)
            {
                cairo_rectangle(mask, bar.x, bar.y, bar.width, bar.height);
                cairo_fill(mask);
            },
            4.0, colour.withAlpha(0.9));
    // Lit, both colours are the full colour. Unlit, they are darkened copies at 35% and 25%
    // brightness with 0.9 alpha, which gives the dim slot.
    canvas.fillVertical(bar, bar.height / 2, lit ? colour : colour.scaled(0.35).withAlpha(0.9),
                        lit ? colour : colour.scaled(0.25).withAlpha(0.9));
}
} // namespace

void ButtonPainter::wordButton(const ArtCanvas& strip, const ArtScheme& scheme,
                               const std::string& word)
{
    eachFrame(strip, kButtonFrames,
              [&](const ArtCanvas& canvas, int frame)
              {
                  const bool hovered = frame == 1;
                  const double w = canvas.width();
                  // The body's vertical position and height (y 7, 46 tall) are fixed, and only the
                  // width follows the canvas, so frames must be tall enough to hold it.
                  ArtShapes::raisedBody(canvas, {5, 7, w - 10, 46}, 9, hovered);
                  // The style fields are font, size in pixels, tracking in pixels and colour;
                  // hovered text takes the lightened scheme colour.
                  ArtTextStyle style{ArtFontStyle::Bold, 18, 2.2,
                                     hovered ? litText(scheme) : ArtPalette::kTextNormal};
                  ArtShapes::glowing(
                      canvas,
                      [&](cairo_t* cr)
                      {
                          canvas.textPath(cr, word, style, w / 2, 27.5, ArtAlign::Centre);
                          cairo_fill(cr);
                      },
                      style.colour, hovered, 5.0);
                  // The 40-pixel bar is centred horizontally at y 42.5, inside the lower part of
                  // the body.
                  indicatorBar(canvas, {w / 2 - 20, 42.5, 40, 3}, scheme.primary, hovered);
              });
}

void ButtonPainter::dialogButton(const ArtCanvas& strip, const std::string& word)
{
    eachFrame(strip, kButtonFrames,
              [&](const ArtCanvas& canvas, int frame)
              {
                  const bool hovered = frame == 1;
                  const double w = canvas.width();
                  const double h = canvas.height();
                  // Unlike `wordButton`, this body takes its height from the canvas, so dialog
                  // buttons of any height fill their frame.
                  ArtShapes::raisedBody(canvas, {5, 4, w - 10, h - 10}, 9, hovered);
                  ArtTextStyle style{ArtFontStyle::Bold, 17, 2.2,
                                     hovered ? ArtPalette::kTextBright : ArtPalette::kTextNormal};
                  // A copy of the word at 60% black is drawn 1 pixel lower first, so the real text
                  // on top appears to have a drop shadow.
                  canvas.drawText(
                      word, {style.font, style.sizePx, style.trackingPx, ArtColour::grey(0, 0.6)},
                      w / 2, h / 2 - 0.5 + 1, ArtAlign::Centre);
                  canvas.drawText(word, style, w / 2, h / 2 - 0.5, ArtAlign::Centre);
              });
}

void ButtonPainter::powerButton(const ArtCanvas& strip, const ArtScheme& scheme)
{
    eachFrame(strip, kButtonFrames,
              [&](const ArtCanvas& canvas, int frame)
              {
                  const bool on = frame == 1;
                  cairo_t* cr = canvas.context();
                  const double size = canvas.width();
                  const double c = size / 2;
                  // Every radius is a fraction of the width, so a square canvas is assumed. At
                  // width 100 the bezel is 42, the ring 35.5 and the face 31.
                  const double bezel = size * 0.42;
                  // The soft shadow of the bezel disc is painted before the body, so the body
                  // covers its centre and only the blurred rim shows.
                  canvas.softPaint(
                      [&](cairo_t* mask)
                      {
                          cairo_arc(mask, c, c, bezel, 0, 2 * M_PI);
                          cairo_fill(mask);
                      },
                      size * 0.05, ArtPalette::kShadow, 0, size * 0.025);
                  // The gradient runs from the top to the bottom of the bezel, light to dark, so
                  // the bezel looks lit from above.
                  cairo_pattern_t* body = cairo_pattern_create_linear(0, c - bezel, 0, c + bezel);
                  cairo_pattern_add_color_stop_rgb(body, 0, 0.36, 0.38, 0.42);
                  cairo_pattern_add_color_stop_rgb(body, 1, 0.09, 0.10, 0.11);
                  cairo_new_path(cr);
                  cairo_arc(cr, c, c, bezel, 0, 2 * M_PI);
                  cairo_set_source(cr, body);
                  cairo_fill(cr);
                  cairo_pattern_destroy(body);
                  // The light ring sits in a groove between bezel and face.
                  const double ringRadius = size * 0.355;
                  cairo_new_path(cr);
                  cairo_arc(cr, c, c, ringRadius, 0, 2 * M_PI);
                  cairo_set_line_width(cr, size * 0.05);
                  canvas.setColour(ArtColour::grey(0, 0.75));
                  cairo_stroke(cr);
                  ArtShapes::glowing(
                      canvas,
                      [&](cairo_t* mask)
                      {
                          cairo_arc(mask, c, c, ringRadius, 0, 2 * M_PI);
                          cairo_set_line_width(mask, size * 0.022);
                          cairo_stroke(mask);
                      },
                      on ? scheme.primary : ArtColour::grey(40), on, size * 0.05);
                  const double face = size * 0.31;
                  cairo_pattern_t* faceFill = cairo_pattern_create_linear(0, c - face, 0, c + face);
                  // The face's top stop is lighter when off (0.25 against 0.16), so the lit ring
                  // and symbol stand out more when on.
                  cairo_pattern_add_color_stop_rgb(faceFill, 0, on ? 0.16 : 0.25, on ? 0.17 : 0.27,
                                                   on ? 0.19 : 0.30);
                  cairo_pattern_add_color_stop_rgb(faceFill, 1, 0.12, 0.13, 0.14);
                  cairo_new_path(cr);
                  cairo_arc(cr, c, c, face, 0, 2 * M_PI);
                  cairo_set_source(cr, faceFill);
                  // `cairo_fill_preserve` keeps the face circle as the current path, so the
                  // following stroke outlines that same circle.
                  cairo_fill_preserve(cr);
                  cairo_pattern_destroy(faceFill);
                  cairo_set_line_width(cr, 1.0);
                  canvas.setColour(ArtColour::grey(0, 0.6));
                  cairo_stroke(cr);
                  cairo_new_path(cr);
                  // With y pointing down, angles from 1.15π to 1.85π trace the upper part of the
                  // circle, giving a faint highlight just inside the top of the face.
                  cairo_arc(cr, c, c + 0.6, face - 1.2, M_PI * 1.15, M_PI * 1.85);
                  canvas.setColour(ArtColour::grey(255, 0.12));
                  cairo_stroke(cr);
                  ArtShapes::glowing(
                      canvas, [&](cairo_t* mask) { ArtIcons::power(mask, c, c, size * 0.3); },
                      on ? litText(scheme) : ArtPalette::kTextDim, on, size * 0.05);
              });
}

namespace
{
// Disabled faces replace the raised body with a flat, darker fill and a thin outline; the icon is
// passed lit = false when disabled, so it never glows.
void syncFace(const ArtCanvas& canvas, ArtColour iconColour, bool lit, bool disabled)
{
    const double w = canvas.width();
    if (disabled)
    {
        canvas.fillVertical({7, 6, w - 14, 46}, 9, ArtColour::rgb255(44, 46, 50),
                            ArtColour::rgb255(32, 34, 37));
        cairo_t* cr = canvas.context();
        cairo_new_path(cr);
        // The outline rectangle is inset by half a pixel from the fill, so the 1-pixel stroke
        // falls on whole pixels inside the fill's edge.
        canvas.roundedRect({7.5, 6.5, w - 15, 45}, 8.5);
        canvas.setColour(ArtColour::grey(0, 0.5));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
    else
    {
        ArtShapes::raisedBody(canvas, {7, 6, w - 14, 46}, 9, false);
    }
    ArtShapes::glowing(
        canvas, [&](cairo_t* mask) { ArtIcons::notes(mask, w / 2, 29, 24); }, iconColour, lit, 4.0);
}
} // namespace

void ButtonPainter::syncButton(const ArtCanvas& strip, const ArtScheme& scheme)
{
    eachFrame(strip, kButtonFrames,
              [&](const ArtCanvas& canvas, int frame)
              {
                  const bool on = frame == 1;
                  syncFace(canvas, on ? litText(scheme) : ArtPalette::kTextDim, on, false);
              });
}

// A single image with no frame split: the whole canvas is painted once.
void ButtonPainter::disabledSyncButton(const ArtCanvas& canvas)
{
    syncFace(canvas, ArtPalette::kTextDisabled, false, true);
}

void ButtonPainter::syncTab(const ArtCanvas& strip, const ArtScheme& scheme)
{
    // Only the top of this image shows: the knob below it covers the rest.
    eachFrame(strip, kButtonFrames,
              [&](const ArtCanvas& canvas, int frame)
              {
                  const bool on = frame == 1;
                  const ArtColour colour = on ? litText(scheme) : ArtPalette::kTextDim;
                  // The body spans x 14 to 110, so its centre at 62 is the anchor used below.
                  ArtShapes::raisedBody(canvas, {14, 6, 96, 34}, 17, false);
                  const ArtTextStyle style{ArtFontStyle::Bold, 16, 1.6, colour};
                  const double textWidth = canvas.textWidth("SYNC", style);
                  const double iconSize = 19;
                  // Centres the group of icon, 7-pixel gap and text on x 62. For a text width of
                  // 40: 62 − (19+7+40)/2 = 29, so the icon is centred at 38.5 and the text starts
                  // at 55.
                  const double groupLeft = 62 - (iconSize + 7 + textWidth) / 2;
                  ArtShapes::glowing(
                      canvas,
                      [&](cairo_t* mask)
                      {
                          ArtIcons::notes(mask, groupLeft + iconSize / 2, 23, iconSize);
                          canvas.textPath(mask, "SYNC", style, groupLeft + iconSize + 7, 23,
                                          ArtAlign::Left);
                          cairo_fill(mask);
                      },
                      colour, on, 4.0);
              });
}

void ButtonPainter::linkButton(const ArtCanvas& strip, const ArtScheme& scheme)
{
    eachFrame(strip, kButtonFrames,
              [&](const ArtCanvas& canvas, int frame)
              {
                  const bool on = frame == 1;
                  const double w = canvas.width();
                  ArtShapes::raisedBody(canvas, {9, 8, w - 18, 34}, 17, false);
                  ArtShapes::glowing(
                      canvas, [&](cairo_t* mask) { ArtIcons::chain(mask, w / 2, 25, 34); },
                      on ? litText(scheme) : ArtPalette::kTextDim, on, 4.0);
              });
}

void ButtonPainter::abButton(const ArtCanvas& strip, const ArtScheme& scheme)
{
    eachFrame(strip, kButtonFrames,
              [&](const ArtCanvas& canvas, int frame)
              {
                  const double w = canvas.width();
                  const double h = canvas.height();
                  // The body leaves 3.5 pixels below it inside the frame, and the letters are
                  // centred on (h−3)/2 to match.
                  ArtShapes::raisedBody(canvas, {1.5, 1.5, w - 3, h - 5}, 7, false);
                  const double half = w / 2;
                  // Frame 0 selects A, frame 1 selects B.
                  const ArtRect active{frame == 0 ? 4.0 : half + 1.0, 4.0, half - 5.0, h - 10};
                  canvas.fillVertical(active, 5, scheme.primary.withAlpha(0.30),
                                      scheme.primary.withAlpha(0.14));
                  ArtShapes::engravedLine(canvas, half, 5, half, h - 6, 1.0);
                  const ArtTextStyle style{ArtFontStyle::Bold, 15, 0, ArtPalette::kTextDim};
                  for (int letter = 0; letter < 2; ++letter)
                  {
                      // Only the letter whose index equals the frame glows: A in frame 0, B in
                      // frame 1.
                      const bool lit = letter == frame;
                      const ArtColour colour = lit ? litText(scheme) : ArtPalette::kTextDim;
                      const char* text = letter == 0 ? "A" : "B";
                      ArtShapes::glowing(
                          canvas,
                          [&](cairo_t* mask)
                          {
                              // `half*(0.5+letter)` puts A at a quarter of the width and B at
                              // three quarters.
                              canvas.textPath(mask, text, style, half * (0.5 + letter), (h - 3) / 2,
                                              ArtAlign::Centre);
                              cairo_fill(mask);
                          },
                          colour, lit, 3.0);
                  }
              });
}

void ButtonPainter::saveButton(const ArtCanvas& strip, const ArtScheme& scheme)
{
    eachFrame(strip, kButtonFrames,
              [&](const ArtCanvas& canvas, int frame)
              {
                  const bool hovered = frame == 1;
                  const double w = canvas.width();
                  // The body's height is taken from the width, so the canvas is assumed to be
                  // about square.
                  ArtShapes::raisedBody(canvas, {4, 3, w - 8, w - 8}, 9, hovered);
                  ArtShapes::glowing(
                      canvas,
                      [&](cairo_t* mask) { ArtIcons::saveToTray(mask, w / 2, w / 2 - 1, 22); },
                      hovered ? litText(scheme) : ArtPalette::kTextNormal, hovered, 4.0);
              });
}

void ButtonPainter::swatchFrame(const ArtCanvas& strip, bool halfGrey)
{
    // The colour chip is painted by the editor under this frame, so the chip area stays
    // transparent; the half variant covers one triangle with the grey border material.
    eachFrame(
        strip, kButtonFrames,
        [&](const ArtCanvas& canvas, int frame)
        {
            const bool selected = frame == 1;
            cairo_t* cr = canvas.context();
            // The half variant uses a slightly smaller chip inset by 5 instead of 4.
            const ArtRect chip = halfGrey ? ArtRect{5, 5, 26, 28} : ArtRect{4, 4, 30, 30};
            if (halfGrey)
            {
                cairo_new_path(cr);
                // The path runs top-right, bottom-right, bottom-left, so the grey triangle covers
                // the chip's lower-right half.
                cairo_move_to(cr, chip.x + chip.width, chip.y);
                cairo_line_to(cr, chip.x + chip.width, chip.y + chip.height);
                cairo_line_to(cr, chip.x, chip.y + chip.height);
                cairo_close_path(cr);
                cairo_pattern_t* grey =
                    cairo_pattern_create_linear(0, chip.y, 0, chip.y + chip.height);
                cairo_pattern_add_color_stop_rgb(grey, 0, 0.55, 0.56, 0.58);
                cairo_pattern_add_color_stop_rgb(grey, 1, 0.30, 0.31, 0.33);
                cairo_set_source(cr, grey);
                cairo_fill(cr);
                cairo_pattern_destroy(grey);
            }
            cairo_new_path(cr);
            // The border sits 1.5 pixels outside the chip; selected makes it light and 2.4 wide,
            // otherwise it is dark and 2.0 wide.
            canvas.roundedRect({chip.x - 1.5, chip.y - 1.5, chip.width + 3, chip.height + 3}, 4);
            canvas.setColour(selected ? ArtColour::grey(240) : ArtColour::grey(0, 0.75));
            cairo_set_line_width(cr, selected ? 2.4 : 2.0);
            cairo_stroke(cr);
            cairo_new_path(cr);
            canvas.roundedRect({chip.x - 0.2, chip.y + 0.3, chip.width + 0.4, chip.height}, 3);
            canvas.setColour(ArtColour::grey(255, 0.18));
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
            if (selected)
            {
                // Only the selected frame gets a small upward-pointing marker below the chip,
                // between y 38.5 and 44.
                const double cx = canvas.width() / 2.0;
                cairo_new_path(cr);
                cairo_move_to(cr, cx - 4.5, 44);
                cairo_line_to(cr, cx, 38.5);
                cairo_line_to(cr, cx + 4.5, 44);
                cairo_close_path(cr);
                canvas.setColour(ArtColour::grey(240));
                cairo_fill(cr);
            }
        });
}

void ButtonPainter::optionArrow(const ArtCanvas& strip, bool pointsLeft)
{
    eachFrame(strip, kButtonFrames,
              [&](const ArtCanvas& canvas, int frame)
              {
                  const bool hovered = frame == 1;
                  const double w = canvas.width();
                  const double h = canvas.height();
                  ArtShapes::raisedBody(canvas, {3, 3, w - 6, h - 7}, 8, hovered);
                  ArtShapes::glowing(
                      canvas,
                      [&](cairo_t* mask)
                      { ArtIcons::chevron(mask, w / 2, (h - 4) / 2 + 0.5, 15, pointsLeft); },
                      hovered ? ArtPalette::kTextBright : ArtPalette::kTextNormal, false, 0);
              });
}

void ButtonPainter::optionValueField(const ArtCanvas& canvas)
{
    // The recess keeps 3 pixels at the top and 4 at the bottom, the same margins the arrow bodies
    // use, so the three option pieces line up.
    ArtShapes::recess(canvas, {2, 3, canvas.width() - 4.0, canvas.height() - 7.0}, 7, 0.85);
}
