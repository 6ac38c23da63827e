// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUIKnob.h"

#include "editor/kit/CDrawContext.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace
{
// The ring's scale ends a little inside the value range, where the artwork's marks are.
constexpr float kScaleStart = 0.04f;
constexpr float kScaleEnd = 0.96f;
// The scale ends at kStartAngle + 264 = 402, past 360, so an arc's start is always below its end.
constexpr double kScaleDegrees = 264.0;
constexpr double kStartAngle = 138.0;
constexpr double kTopAngle = 270.0;
constexpr double kEndAngle = kStartAngle + kScaleDegrees;
// Below and above these the end dots stand for the scale's extremes.
constexpr float kDotLow = 0.003f;
constexpr float kDotHigh = 0.997f;
constexpr double kMinimumArcDegrees = 1e-3;
// Outer glow width in artwork units. Half of it also widens the clickable area around the ring.
constexpr double kOuterStrokeUnits = 6;
// Pixels of the strip at least this opaque take clicks.
constexpr uint8_t kHitAlpha = 16;

// The arc for a value in a mode, as start and end angles; none when the mode draws nothing.
std::optional<std::pair<double, double>> ringArc(int32_t mode, float value)
{
    // For example, 0.25 maps to about 198.3, so the arc from the centre runs from 198.3 to 270.
    const double angle = ZDGUIKnob::ringAngle(value);
    switch (mode)
    {
    case ZDGUIKnob::kArcFromStart:
        // Below the scale, the end dot stands in for the arc.
        if (value >= kScaleStart)
            return std::make_pair(kStartAngle, angle);
        break;
    case ZDGUIKnob::kArcToEnd:
        if (value <= kScaleEnd)
            return std::make_pair(angle, kEndAngle);
        break;
    case ZDGUIKnob::kArcFromCentre:
        // The angles are ordered so that the smaller one comes first, whichever side of the top
        // the value lies on.
        return value > 0.5f ? std::make_pair(kTopAngle, angle) : std::make_pair(angle, kTopAngle);
    default:
        break;
    }
    return std::nullopt;
}
} // namespace

ZDGUIKnob::ZDGUIKnob(const Kit::CRect& size, Kit::IControlListener* listener, int32_t tag,
                     int32_t subPixmaps, Kit::CCoord heightOfOneImage, Kit::CBitmap* filmstrip,
                     const Kit::CColor& ringColor)
    : Kit::CAnimKnob(size, listener, tag, subPixmaps, heightOfOneImage, filmstrip),
      ringColor(ringColor)
{
}

ZDGUIKnob::~ZDGUIKnob() = default;

double ZDGUIKnob::ringAngle(float value)
{
    // Values are clamped to the scale and mapped linearly. For example, 0.5 gives 138 + 0.46 × 264
    // / 0.92 = 270, the top.
    const float limited = std::clamp(value, kScaleStart, kScaleEnd);
    return kStartAngle + (limited - kScaleStart) * kScaleDegrees / (kScaleEnd - kScaleStart);
}

void ZDGUIKnob::draw(Kit::CDrawContext* context)
{
    // The ring is drawn after the strip, so it lies on top.
    Kit::CAnimKnob::draw(context);
    if (ringEnabled)
        drawRing(context);
}

bool ZDGUIKnob::hitTest(const Kit::CPoint& where) const
{
    if (!Kit::CAnimKnob::hitTest(where))
        return false;
    const Kit::CBitmap* strip = getBackground();
    // Without a strip, the whole rectangle takes clicks.
    if (!strip)
        return true;
    // Rows are read from the frame that frameIndexFor picks for the current value, at the same
    // offset as inside the view.
    const Kit::CCoord frameTop = frameIndexFor(getValueNormalized()) * getHeightOfOneImage();
    const Kit::CColor pixel = strip->getPixel(static_cast<int32_t>(where.x - size.left),
                                              static_cast<int32_t>(frameTop + where.y - size.top));
    return pixel.alpha >= kHitAlpha || insideRing(where);
}

bool ZDGUIKnob::insideRing(const Kit::CPoint& where) const
{
    const Kit::CRect square = ringSquare();
    // The stroke is centred on the arc, so half of the widest stroke lies outside the square.
    // Comparing squares avoids a square root.
    const Kit::CCoord reach = square.getWidth() / 2 + kOuterStrokeUnits / 2 * unit();
    const Kit::CCoord dx = where.x - square.getCenter().x;
    const Kit::CCoord dy = where.y - square.getCenter().y;
    return dx * dx + dy * dy <= reach * reach;
}

Kit::CCoord ZDGUIKnob::unit() const
{
    // For example, an 80-pixel frame gives 0.8 pixels per unit.
    return getHeightOfOneImage() / 100.0;
}

Kit::CRect ZDGUIKnob::ringSquare() const
{
    const Kit::CCoord a = unit();
    // The square is 24 units narrower than the view, starts 12.5 units in and 8 units down.
    const Kit::CCoord side = getWidth() - 24 * a;
    const Kit::CPoint topLeft(size.left + 12.5 * a, size.top + 8 * a);
    return {topLeft, Kit::CPoint(side, side)};
}

Kit::CMouseEventResult ZDGUIKnob::onMouseDown(Kit::CPoint& where, const Kit::CButtonState& buttons)
{
    // Set before forwarding, so the press is recorded whatever the kit does with it.
    touched = true;
    return Kit::CAnimKnob::onMouseDown(where, buttons);
}

void ZDGUIKnob::setRingEnabled(bool state)
{
    // Redraws only when the state actually changes.
    if (ringEnabled != state)
    {
        ringEnabled = state;
        invalid();
    }
}

void ZDGUIKnob::setArcMode(int32_t mode)
{
    // A mode outside ArcMode draws no arc; ringArc falls through to none.
    arcMode = mode;
    invalid();
}

void ZDGUIKnob::setRingColor(const Kit::CColor& color)
{
    ringColor = color;
    invalid();
}

void ZDGUIKnob::drawRing(Kit::CDrawContext* context) const
{
    const Kit::CCoord a = unit();
    const Kit::CPoint origin = size.getTopLeft();
    const float current = getValueNormalized();
    // The draw mode and colours set here are undone by restoreGlobalState at the end.
    context->saveGlobalState();
    context->setDrawMode(Kit::kAntiAliasing | Kit::kNonIntegralMode);
    context->setFillColor(ringColor);
    // A filled dot 7 units across, 87.5 units down. x = 28 units is the start mark and 80 units
    // the end mark.
    const auto dotAt = [&](Kit::CCoord x)
    {
        const Kit::CRect dot(origin.x + x, origin.y + 87.5 * a, origin.x + x + 7 * a,
                             origin.y + 94.5 * a);
        context->drawEllipse(dot, Kit::kDrawFilled);
    };
    const bool fromStart = arcMode == kArcFromStart;
    // The start dot shows when the arc begins there in kArcFromStart mode. In other modes it shows
    // only at the very bottom of the range.
    if (fromStart ? current >= kDotLow : current <= kDotLow)
        dotAt(28 * a);
    const bool toEnd = arcMode == kArcToEnd;
    // The end dot works the same way for kArcToEnd and the top of the range.
    if (toEnd ? current <= kDotHigh : current > kDotHigh)
        dotAt(80 * a);
    const auto arc = ringArc(arcMode, current);
    // An arc without length (at the centre of a centred ring) draws nothing; the kit would
    // take it for a full circle.
    if (arc && arc->second - arc->first > kMinimumArcDegrees)
    {
        const Kit::CRect square = ringSquare();
        // Three passes from widest and faintest to narrowest and opaque give the arc a soft edge.
        constexpr std::pair<double, uint8_t> strokes[] = {
            {kOuterStrokeUnits, 60}, {4, 170}, {3, 255}};
        for (const auto& [width, alpha] : strokes)
        {
            context->setLineWidth(width * a);
            context->setFrameColor(ringColor.withAlpha(alpha));
            context->drawArc(square, arc->first, arc->second, Kit::kDrawStroked);
        }
    }
    context->restoreGlobalState();
}
