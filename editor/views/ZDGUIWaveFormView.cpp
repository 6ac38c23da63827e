// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUIWaveFormView.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/COffscreenContext.h"

#include <algorithm>
#include <cmath>

namespace
{
// Steep parts of a curve (square and saw edges) are filled with dots one pixel apart, so the
// round line ends never leave gaps.
constexpr int32_t kGapFillPixels = 10;
// The trail covers the last 50 sample positions at every second sample, which is 25 or 26 points
// depending on the head's parity.
constexpr int32_t kTrailSamples = 50;
// The whole cycle is drawn faintly, so the trail and marker stand out against it.
constexpr uint8_t kCurveAlpha = 50;
// The trail's alpha rises 8 per point from its tail, so the oldest point is invisible. It is
// capped by kTrailAlphaLimit, which 25 steps reach exactly: 8 × 25 = 200.
constexpr int32_t kTrailAlphaStep = 8;
constexpr int32_t kTrailAlphaLimit = 200;
} // namespace

// Draws dots and joined lines of one width in round caps, remembering the last point.
class ZDGUIWaveFormView::Pen
{
public:
    // Round caps and joins make joined segments and single dots look alike. Non-integral mode
    // allows the fractional positions that scale produces.
    Pen(Kit::CDrawContext& context, Kit::CCoord width) : context(context), width(width)
    {
        context.setDrawMode(Kit::kAntiAliasing | Kit::kNonIntegralMode);
        context.setLineWidth(width);
        context.setLineStyle({Kit::CLineStyle::kLineCapRound, Kit::CLineStyle::kLineJoinRound});
    }

    void setColor(const Kit::CColor& color)
    {
        // Both colours are set, because dots are filled ellipses while lines use the frame colour.
        context.setFrameColor(color);
        context.setFillColor(color);
    }

    void dot(const Kit::CPoint& at)
    {
        // The dot is a filled circle of the pen's width centred on the point.
        context.drawEllipse(
            Kit::CRect(at.x - width / 2, at.y - width / 2, at.x + width / 2, at.y + width / 2),
            Kit::kDrawFilled);
    }

    void moveTo(const Kit::CPoint& at)
    {
        // Starting a stroke with a dot makes an isolated point visible even if no line follows.
        dot(at);
        last = at;
    }

    void lineTo(const Kit::CPoint& at)
    {
        context.drawLine(last, at);
        fillGap(at);
        last = at;
    }

    // A vertical step of more than the gap limit from the last point gets d + 1 dots at the
    // new point's x, walking from the new point towards the last one.
    void fillGap(const Kit::CPoint& at)
    {
        // Example: from y 10 to y 40 the distance is 30, so 31 dots go from 40 back up to 10 at
        // the new x.
        const auto distance = static_cast<int32_t>(std::fabs(at.y - last.y));
        if (distance <= kGapFillPixels)
            return;
        const double direction = last.y > at.y ? 1.0 : -1.0;
        for (int32_t step = 0; step <= distance; ++step)
            dot({at.x, at.y + direction * step});
    }

    void dotAndFill(const Kit::CPoint& at)
    {
        dot(at);
        fillGap(at);
        // Unlike lineTo, this draws no segment, so the curve image is made of dots alone, with
        // only steep jumps filled in.
        last = at;
    }

private:
    Kit::CDrawContext& context;
    Kit::CCoord width;
    Kit::CPoint last;
};

ZDGUIWaveFormView::ZDGUIWaveFormView(const Kit::CRect& size, float scale)
    : Kit::CView(size),
      waveSamples(static_cast<size_t>(std::max(0, static_cast<int32_t>(size.getWidth()) - 1))),
      margin(static_cast<int32_t>(0.2 * size.getHeight())), scale(scale)
{
    setMouseEnabled(false);
    setTransparency(true);
}

ZDGUIWaveFormView::~ZDGUIWaveFormView() = default;

Kit::CPoint ZDGUIWaveFormView::pointAt(int32_t index, const Kit::CPoint& origin) const
{
    const Kit::CCoord height = getHeight();
    // Example: height 50, margin 10, scale 1: sample 1 gives y 26 − 20 = 6 and sample −1 gives 46,
    // so the curve spans height − margin.
    return {origin.x + 2 * scale + index,
            origin.y + height / 2 + scale - (height - margin) * waveSamples[index] / 2};
}

void ZDGUIWaveFormView::rebuildWaveImage()
{
    // The old image is dropped and the view invalidated first, so an empty shape or a failed
    // offscreen leaves no stale curve behind.
    waveImage.reset();
    invalid();
    if (waveSamples.empty())
        return;
    const auto offscreen = Kit::COffscreenContext::create(size.getSize());
    if (!offscreen)
        return;
    offscreen->beginDraw();
    Pen pen(*offscreen, 6 * scale);
    pen.setColor(waveColor.withAlpha(kCurveAlpha));
    // The offscreen has its own coordinates, so the points are built from the origin and the image
    // is placed at the view's rect in draw.
    pen.moveTo(pointAt(0, {}));
    for (int32_t index = 1; index < sampleCount(); ++index)
        pen.dotAndFill(pointAt(index, {}));
    offscreen->endDraw();
    waveImage = offscreen->getBitmap();
}

void ZDGUIWaveFormView::setCursor(double position)
{
    // With no samples the limit is 0, so the cursor stays 0.
    const double limit = std::max(0, sampleCount() - 1);
    // Non-finite positions reset to 0. Example with 100 samples: 150 becomes 99 and −3 becomes 0.
    // The view is only invalidated on a real change.
    const double limited = std::isfinite(position) ? std::clamp(position, 0.0, limit) : 0.0;
    if (limited != cursor)
    {
        cursor = limited;
        invalid();
    }
}

void ZDGUIWaveFormView::setWaveColor(const Kit::CColor& color)
{
    waveColor = color;
    rebuildWaveImage();
}

void ZDGUIWaveFormView::setDisabled(bool state)
{
    disabled = state;
    invalid();
}

void ZDGUIWaveFormView::draw(Kit::CDrawContext* context)
{
    // Disabled or empty views return before any drawing state is touched.
    if (disabled || waveSamples.empty())
        return;
    context->saveGlobalState();
    if (waveImage)
        context->drawBitmap(waveImage, size);
    // A fresh pen on the live context: the trail reuses its line settings and the marker its
    // anti-aliasing.
    Pen pen(*context, 6 * scale);
    drawTrail(pen);
    drawMarker(*context);
    context->restoreGlobalState();
}

void ZDGUIWaveFormView::drawTrail(Pen& pen) const
{
    const auto head = static_cast<int32_t>(cursor);
    const int32_t count = sampleCount();
    int32_t step = 0;
    // The start is aligned to an even sample. Example: head 10 gives i = −39, −37, …, 9, which is
    // 25 points.
    for (int32_t i = head - head % 2 - (kTrailSamples - 1); i <= head; i += 2, ++step)
    {
        // Before the start of the cycle the trail continues from its end.
        const int32_t index = i >= 0 ? i : count + i - 1;
        if (index < 0 || index >= count)
            continue;
        const Kit::CPoint at = pointAt(index, size.getTopLeft());
        pen.setColor(waveColor.withAlpha(
            static_cast<uint8_t>(std::min(kTrailAlphaStep * step, kTrailAlphaLimit))));
        // No line joins the end of the cycle to its start.
        if (step == 0 || i == 0 || i == 1 || index == 0)
            pen.moveTo(at);
        pen.lineTo(at);
    }
}

void ZDGUIWaveFormView::drawMarker(Kit::CDrawContext& context) const
{
    const Kit::CCoord height = getHeight();
    const auto head = static_cast<int32_t>(cursor);
    // x follows the fractional cursor, while y uses the sample at its whole part.
    const Kit::CPoint centre(size.left + 2 * scale + cursor,
                             size.top + height / 2 + scale -
                                 (height - margin) * waveSamples[head] / 2);
    const auto circle = [&](Kit::CCoord diameter, uint8_t alpha)
    {
        context.setFillColor(waveColor.withAlpha(alpha));
        context.drawEllipse(Kit::CRect(centre.x - diameter / 2, centre.y - diameter / 2,
                                       centre.x + diameter / 2, centre.y + diameter / 2),
                            Kit::kDrawFilled);
    };
    // A 10-unit circle at alpha 150 under an opaque 9-unit one leaves a soft half-unit rim around
    // the marker.
    circle(10 * scale, 150);
    circle(9 * scale, 255);
}
