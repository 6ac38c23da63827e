// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwitchPainter.h"

#include "ArtIcons.h"
#include "ArtPalette.h"
#include "ArtShapes.h"

#include <array>

namespace
{
const std::vector<std::string> kMixLabels = {"PRE-MIX", "POST-MIX"};
const std::vector<std::string> kEffectLabels = {"LPF",    "NOTCH",  "HPF",
                                                "PHASER", "CHORUS", "VOLUME"};
constexpr std::array<LfoWave, 4> kWaves = {LfoWave::Triangle, LfoWave::Sine, LfoWave::Saw,
                                           LfoWave::Square};
// No row or cell index equals -1, so nothing is lit; used for the greyed-out pictures.
constexpr int kNoSelection = -1;

enum class RowLook
{
    Active,
    Disabled,
};

// Splits the area into equal rows, one per label: the 80-pixel mix switch with two labels gives
// 40-pixel rows, the second starting at 11 + 40 = 51 with its centre at 71. The selected row gets
// a tinted band inset 6 pixels at the sides and 4 at top and bottom.
void rows(const ArtCanvas& canvas, const ArtScheme& scheme, const std::vector<std::string>& labels,
          ArtRect area, int selected, RowLook look)
{
    const double rowHeight = area.height / static_cast<double>(labels.size());
    for (size_t row = 0; row < labels.size(); ++row)
    {
        const bool lit = static_cast<int>(row) == selected;
        const double top = area.y + rowHeight * static_cast<double>(row);
        const double centreY = top + rowHeight / 2;
        if (lit)
        {
            const ArtRect band{area.x + 6, top + 4, area.width - 12, rowHeight - 8};
            canvas.fillVertical(band, 6, scheme.primary.withAlpha(0.20),
                                scheme.primary.withAlpha(0.08));
            cairo_t* cr = canvas.context();
            cairo_new_path(cr);
            // The outline is shrunk by half a pixel so that the 1-pixel stroke lies on pixel
            // centres and stays sharp.
            canvas.roundedRect({band.x + 0.5, band.y + 0.5, band.width - 1, band.height - 1}, 5.5);
            canvas.setColour(scheme.primary.withAlpha(0.45));
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
        }
        ArtShapes::led(canvas, area.x + 22, centreY, 4.2, scheme.primary, lit);
        // Unlit rows keep a mid grey unless the look is Disabled; the lit row is bright whatever
        // the look.
        ArtColour textColour = ArtColour::rgb255(160, 164, 170);
        if (lit)
            textColour = ArtPalette::kTextBright;
        else if (look == RowLook::Disabled)
            textColour = ArtPalette::kTextDisabled;
        const ArtTextStyle style{ArtFontStyle::Bold, 17, 1.5, textColour};
        // A translucent black copy one pixel lower is drawn first, as a shadow under the label.
        canvas.drawText(labels[row],
                        {style.font, style.sizePx, style.trackingPx, ArtColour::grey(0, 0.55)},
                        area.x + 40, centreY + 1, ArtAlign::Left);
        canvas.drawText(labels[row], style, area.x + 40, centreY, ArtAlign::Left);
    }
}

// Lays the four waves side by side in 70-pixel cells, 280 pixels in all; cell 2 starts at left +
// 140. The lit band, 38 high from top + 6, is centred on top + 25, where the wave is drawn.
void shapes(const ArtCanvas& canvas, const ArtScheme& scheme, double left, double top, int selected,
            RowLook look)
{
    constexpr double kCellWidth = 70;
    for (size_t cell = 0; cell < kWaves.size(); ++cell)
    {
        const bool lit = static_cast<int>(cell) == selected;
        const double cellLeft = left + kCellWidth * static_cast<double>(cell);
        if (lit)
        {
            const ArtRect band{cellLeft + 5, top + 6, kCellWidth - 10, 38};
            canvas.fillVertical(band, 6, scheme.primary.withAlpha(0.20),
                                scheme.primary.withAlpha(0.08));
            cairo_t* cr = canvas.context();
            cairo_new_path(cr);
            canvas.roundedRect({band.x + 0.5, band.y + 0.5, band.width - 1, band.height - 1}, 5.5);
            canvas.setColour(scheme.primary.withAlpha(0.45));
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
        }
        ArtColour colour = ArtColour::rgb255(160, 164, 170);
        if (lit)
            colour = scheme.primary.mixedWith(ArtColour::grey(255), 0.2);
        else if (look == RowLook::Disabled)
            colour = ArtPalette::kTextDisabled;
        ArtShapes::glowing(
            canvas,
            [&](cairo_t* mask) {
                ArtIcons::wave(mask, kWaves[cell], cellLeft + kCellWidth / 2, top + 25, 36, 18,
                               2.6);
            },
            colour, lit, 3.5);
    }
}
} // namespace

// Hands out the same labels that the greyed-out modulation plate paints, so both stay in step.
const std::vector<std::string>& SwitchPainter::mixLabels()
{
    return kMixLabels;
}

const std::vector<std::string>& SwitchPainter::effectLabels()
{
    return kEffectLabels;
}

// Paints a strip with one frame per label, frame n having label n lit; each frame is drawn on its
// own canvas of the strip's width and density and pasted at its index. Integer division drops any
// remainder of the strip height: six labels on 1503 pixels give 250-pixel frames.
void SwitchPainter::list(const ArtCanvas& strip, const ArtScheme& scheme,
                         const std::vector<std::string>& labels)
{
    const int frames = static_cast<int>(labels.size());
    const int frameHeight = strip.height() / frames;
    for (int frame = 0; frame < frames; ++frame)
    {
        ArtCanvas canvas(strip.fonts(), strip.width(), frameHeight, strip.density());
        rows(canvas, scheme, labels,
             {0, 0, static_cast<double>(strip.width()), static_cast<double>(frameHeight)}, frame,
             RowLook::Active);
        strip.pasteFrame(canvas, frame);
    }
}

void SwitchPainter::listPlate(const ArtCanvas& canvas)
{
    // The recess is inset 2 pixels at the top and sides and 4 at the bottom.
    ArtShapes::recess(canvas, {2, 2, canvas.width() - 4.0, canvas.height() - 6.0}, 10, 1.0);
}

void SwitchPainter::modulationPlate(const ArtCanvas& canvas, bool disabled)
{
    const double width = canvas.width() - 4.0;
    // The two recesses wrap the switch positions: the mix recess runs from 3 to 3 + 96 = 99 around
    // the switch at 11 to 91, and the effect recess from 108 to 372 around the switch at 114 to
    // 364.
    ArtShapes::recess(canvas, {2, 3, width, kMixSwitchTop + kMixSwitchHeight + 5}, 10, 1.0);
    ArtShapes::recess(canvas, {2, kEffectSwitchTop - 6, width, kEffectSwitchHeight + 14}, 10, 1.0);
    // When enabled, only the recesses are painted; when disabled, both switches are drawn unlit in
    // the neutral colour at their switch positions, starting 2 pixels left of the plate's edge.
    if (!disabled)
        return;
    const ArtScheme neutral{ArtPalette::kNeutralAccent, ArtPalette::kNeutralAccent};
    rows(canvas, neutral, kMixLabels,
         {kSwitchLeft, kMixSwitchTop, static_cast<double>(canvas.width()), kMixSwitchHeight},
         kNoSelection, RowLook::Disabled);
    rows(canvas, neutral, kEffectLabels,
         {kSwitchLeft, kEffectSwitchTop, static_cast<double>(canvas.width()), kEffectSwitchHeight},
         kNoSelection, RowLook::Disabled);
}

// Same framing as list, with one frame per wave and the wave of frame n lit.
void SwitchPainter::lfoShapes(const ArtCanvas& strip, const ArtScheme& scheme)
{
    const int frames = static_cast<int>(kWaves.size());
    const int frameHeight = strip.height() / frames;
    for (int frame = 0; frame < frames; ++frame)
    {
        ArtCanvas canvas(strip.fonts(), strip.width(), frameHeight, strip.density());
        shapes(canvas, scheme, 0, 0, frame, RowLook::Active);
        strip.pasteFrame(canvas, frame);
    }
}

void SwitchPainter::lfoPlate(const ArtCanvas& canvas, bool disabled)
{
    ArtShapes::recess(canvas, {2, 2, canvas.width() - 4.0, canvas.height() - 6.0}, 10, 1.0);
    // When disabled, the four waves are drawn unlit and greyed at the shape switch's place on the
    // plate.
    if (disabled)
    {
        const ArtScheme neutral{ArtPalette::kNeutralAccent, ArtPalette::kNeutralAccent};
        shapes(canvas, neutral, kShapeSwitchLeft, kShapeSwitchTop, kNoSelection, RowLook::Disabled);
    }
}
