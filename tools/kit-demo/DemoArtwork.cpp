// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoArtwork.h"

#include "editor/kit/COffscreenContext.h"

#include <cmath>
#include <numbers>

using namespace Kit;

namespace
{

// Draws the demo's skin images in code, each on an offscreen context that finish ends and turns
// into a bitmap. The shared palette keeps the generators on the same accent, face and label
// colours. The strip generators stack their frames vertically, so the bitmap height is the cell
// height times the frame count. knobStrip alone draws at double size and reloads its result
// through PNG at the requested size. backgroundTile is the only generator that does not set
// anti-aliased, non-integral drawing.
const CColor kAccent{13, 164, 245};
const CColor kFaceLight{92, 96, 104};
const CColor kFaceDark{44, 46, 52};
const CColor kLabel{225, 228, 232};

// Ends drawing before taking the bitmap; each generator calls this as its last step.
SharedPointer<CBitmap> finish(const SharedPointer<COffscreenContext>& context)
{
    context->endDraw();
    return context->getBitmap();
}

} // namespace

SharedPointer<CBitmap> DemoArtwork::knobStrip(int32_t sizePixels, int32_t frameCount)
{
    // The strip is drawn at twice the requested size: for sizePixels 72 each cell is 144 square.
    const int32_t big = 2 * sizePixels;
    auto context = COffscreenContext::create(CPoint(big, double(big) * frameCount));
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    for (int32_t frame = 0; frame < frameCount; ++frame)
    {
        // The frame index maps linearly onto 0..1, so with 61 frames frame 30 gives 0.5. A single
        // frame gets 0, which also avoids a division by zero.
        const double value = frameCount > 1 ? double(frame) / (frameCount - 1) : 0;
        CRect cell(0, double(frame) * big, big, double(frame + 1) * big);
        CRect body = cell;
        // Proportions are fractions of the cell: for a 144 cell the body is inset by 23.04, the
        // ring by 10.08, and the arc and pointer lines are 7.2 wide.
        body.inset(big * 0.16, big * 0.16);
        context->setFillColor(CColor(20, 21, 24));
        CRect shadow = body;
        shadow.offset(0, big * 0.03);
        // The shadow is the body shifted down by 3 % of the cell and drawn first, so only its
        // lower edge shows below the face.
        context->drawEllipse(shadow, kDrawFilled);
        context->setFillColor(kFaceDark);
        context->setFrameColor(kFaceLight);
        context->setLineWidth(big * 0.03);
        context->drawEllipse(body, kDrawFilledAndStroked);
        // The value arc around the body, 270 degrees from the lower left.
        CRect ring = cell;
        ring.inset(big * 0.07, big * 0.07);
        context->setLineStyle({CLineStyle::kLineCapRound, CLineStyle::kLineJoinRound});
        context->setLineWidth(big * 0.05);
        context->setFrameColor(CColor(30, 32, 36));
        // The dark track spans the full 270 degrees from 135 to 405; with y pointing down, 135
        // degrees is the lower left.
        context->drawArc(ring, 135, 405);
        // At value 0 the accent arc would have zero length, so it is skipped.
        if (value > 0)
        {
            context->setFrameColor(kAccent);
            context->drawArc(ring, 135, 135 + 270 * value);
        }
        // The pointer sits at the arc's current end: at value 0.5 the angle is 270 degrees (cos 0,
        // sin −1), so it points straight up, between radii of 0.12 and 0.3 of the cell.
        const double angle = (135 + 270 * value) * std::numbers::pi / 180;
        const CPoint centre = cell.getCenter();
        const double inner = big * 0.12, outer = big * 0.3;
        context->setLineWidth(big * 0.05);
        context->setFrameColor(kLabel);
        context->drawLine(
            CPoint(centre.x + inner * std::cos(angle), centre.y + inner * std::sin(angle)),
            CPoint(centre.x + outer * std::cos(angle), centre.y + outer * std::sin(angle)));
    }
    std::vector<uint8_t> png;
    finish(context)->encodePng(png);
    // The encoded PNG is loaded back with sizePixels x sizePixels·frameCount as its size, which
    // gives the half-size strip.
    return CBitmap::createFromPng(png.data(), png.size(), sizePixels, sizePixels * frameCount);
}

SharedPointer<CBitmap> DemoArtwork::sliderGroove(int32_t width, int32_t height)
{
    auto context = COffscreenContext::create(CPoint(width, height));
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    context->setFillColor(CColor(24, 25, 28));
    context->setFrameColor(CColor(70, 73, 80));
    const double middle = height / 2.0;
    // A bar 6 pixels high, centred vertically and inset 2 from each side; for height 24 it spans y
    // 9 to 15.
    context->drawRoundRect(CRect(2, middle - 3, width - 2, middle + 3), 3, kDrawFilledAndStroked);
    return finish(context);
}

SharedPointer<CBitmap> DemoArtwork::sliderHandle(int32_t width, int32_t height)
{
    auto context = COffscreenContext::create(CPoint(width, height));
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    context->setFillColor(kFaceLight);
    context->setFrameColor(kAccent);
    context->setLineWidth(2);
    // The inset of 1 keeps the 2-wide stroke, which is centred on the edge, inside the bitmap.
    context->drawRoundRect(CRect(1, 1, width - 1, height - 1), 4, kDrawFilledAndStroked);
    return finish(context);
}

SharedPointer<CBitmap> DemoArtwork::buttonStrip(int32_t width, int32_t height,
                                                const std::vector<std::string>& labels)
{
    auto context = COffscreenContext::create(CPoint(width, double(height) * double(labels.size())));
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    context->setFont(makeOwned<CFontDesc>("Arial", 13, kBoldFace));
    for (size_t i = 0; i < labels.size(); ++i)
    {
        // Only the last frame is lit, and only when there is more than one label: {"OFF", "ON"}
        // lights ON, and a single label is never lit.
        const bool lit = i + 1 == labels.size() && labels.size() > 1;
        CRect cell(0, double(i) * height, width, double(i + 1) * height);
        cell.inset(1, 1);
        context->setFillColor(lit ? kAccent : kFaceDark);
        context->setFrameColor(lit ? CColor(120, 210, 255) : kFaceLight);
        context->setLineWidth(1);
        context->drawRoundRect(cell, 6, kDrawFilledAndStroked);
        context->setFontColor(lit ? CColor(10, 20, 30) : kLabel);
        context->drawString(labels[i], cell, kCenterText);
    }
    return finish(context);
}

SharedPointer<CBitmap> DemoArtwork::switchStrip(int32_t width, int32_t height,
                                                const std::vector<std::string>& labels,
                                                bool horizontal)
{
    const auto count = static_cast<int32_t>(labels.size());
    auto context = COffscreenContext::create(CPoint(width, double(height) * count));
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    context->setFont(makeOwned<CFontDesc>("Arial", 13, kBoldFace));
    for (int32_t frame = 0; frame < count; ++frame)
    {
        const double top = double(frame) * height;
        context->setFillColor(kFaceDark);
        context->setFrameColor(kFaceLight);
        context->setLineWidth(1);
        context->drawRoundRect(CRect(0.5, top + 0.5, width - 0.5, top + height - 0.5), 6,
                               kDrawFilledAndStroked);
        // Every frame draws all segments and fills only the one whose index equals the frame. For
        // width 150 and three labels the horizontal cells are 50 wide, or 44 after the 3-pixel
        // inset.
        for (int32_t segment = 0; segment < count; ++segment)
        {
            CRect cell = horizontal ? CRect(double(width) * segment / count, top,
                                            double(width) * (segment + 1) / count, top + height)
                                    : CRect(0, top + double(height) * segment / count, width,
                                            top + double(height) * (segment + 1) / count);
            cell.inset(3, 3);
            if (segment == frame)
            {
                context->setFillColor(kAccent);
                context->drawRoundRect(cell, 4, kDrawFilled);
            }
            context->setFontColor(segment == frame ? CColor(10, 20, 30) : kLabel);
            context->drawString(labels[size_t(segment)], cell, kCenterText);
        }
    }
    return finish(context);
}

SharedPointer<CBitmap> DemoArtwork::backgroundTile(int32_t sizePixels)
{
    auto context = COffscreenContext::create(CPoint(sizePixels, sizePixels));
    for (int32_t y = 0; y < sizePixels; ++y)
    {
        // Horizontal brushing: rows vary a little, deterministically.
        const auto shade = static_cast<uint8_t>(30 + (y * 7 % 5));
        context->setFillColor(CColor(shade, uint8_t(shade + 1), uint8_t(shade + 4)));
        context->drawRect(CRect(0, y, sizePixels, y + 1), kDrawFilled);
    }
    return finish(context);
}
