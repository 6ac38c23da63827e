// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CDrawContext.h"

#include "editor/kit/CBitmap.h"
#include "editor/kit/platform/GraphicsPath.h"
#include "editor/kit/platform/IPlatformGraphics.h"

#include <algorithm>
#include <cmath>

namespace Kit
{

using Platform::GraphicsPath;

CDrawContext::CDrawContext(std::unique_ptr<Platform::IPlatformGraphics> platformGraphics,
                           const CRect& surface)
    : graphics(std::move(platformGraphics)), surfaceRect(surface)
{
    state.font = CFontDesc::getDefault();
    state.deviceClip = surfaceRect;
    graphics->setAntialias(false);
    applyClip();
}

// The destructor is defined here rather than in the header because IPlatformGraphics is only
// forward-declared there, and std::unique_ptr needs the complete type wherever it is destroyed.
CDrawContext::~CDrawContext() = default;

void CDrawContext::setDrawMode(int32_t mode)
{
    state.drawMode = mode;
    // Only the antialias flag goes to the back end at once. Colours, line width and alpha stay in
    // state and are read at each draw call.
    graphics->setAntialias((mode & kAntiAliasing) != 0);
}

void CDrawContext::applyClip()
{
    graphics->setClip(state.deviceClip);
}

void CDrawContext::setClipRect(const CRect& clip)
{
    // The clip is stored in device pixels, so later setOffset calls do not move it. Example:
    // offset (10,20) and clip (0,0,50,50) give device (10,20,60,70), which is then limited to
    // surfaceRect.
    CRect device = clip;
    device.offset(state.offset);
    state.deviceClip = device.bound(surfaceRect);
    applyClip();
}

CRect CDrawContext::getClipRect() const
{
    CRect local = state.deviceClip;
    // This converts with the current offset. If the offset changed since setClipRect, the rect
    // returned differs from the one passed in.
    return local.offset(-state.offset.x, -state.offset.y);
}

void CDrawContext::resetClipRect()
{
    state.deviceClip = surfaceRect;
    applyClip();
}

void CDrawContext::saveGlobalState()
{
    savedStates.push_back(state);
}

void CDrawContext::restoreGlobalState()
{
    // An unmatched restore is ignored.
    if (savedStates.empty())
        return;
    state = std::move(savedStates.back());
    savedStates.pop_back();
    // The clip and antialias flag live in the back end as well as in state, so both are sent again
    // after the swap.
    graphics->setAntialias((state.drawMode & kAntiAliasing) != 0);
    applyClip();
}

CPoint CDrawContext::toDevice(const CPoint& local, bool forStroke) const
{
    CPoint device = local + state.offset;
    // With kNonIntegralMode only the offset is added and nothing snaps.
    if (state.drawMode & kNonIntegralMode)
        return device;
    // The width is rounded before the parity test: 1.4 counts as odd (1), 3 is odd and 2 is even.
    const bool oddWidth = std::fmod(std::round(state.lineWidth), 2.0) == 1.0;
    // An odd-width stroke snaps to pixel centres so a 1-pixel line fills exactly one column.
    // Example: x 10.7 becomes 10.5, while a fill or even width rounds 10.7 to 11.
    if (forStroke && oddWidth)
        return {std::floor(device.x) + 0.5, std::floor(device.y) + 0.5};
    return {std::round(device.x), std::round(device.y)};
}

CRect CDrawContext::toDevice(const CRect& local, bool forStroke) const
{
    // Both corners snap on their own, so the size can change by a pixel. Example: left 0.4 and
    // right 10.6 become 0 and 11, giving width 11.
    const CPoint topLeft = toDevice(local.getTopLeft(), forStroke);
    const CPoint bottomRight = toDevice(local.getBottomRight(), forStroke);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CDrawContext::render(const GraphicsPath& path, CDrawStyle style)
{
    // kDrawFilled only fills, kDrawStroked only strokes, and kDrawFilledAndStroked fills first so
    // the outline lies on top. Each colour's alpha is scaled by the global alpha.
    if (style != kDrawStroked)
        graphics->fillPath(path, state.fillColor.withScaledAlpha(state.globalAlpha));
    if (style != kDrawFilled)
        graphics->strokePath(path, {state.lineWidth, state.lineStyle},
                             state.frameColor.withScaledAlpha(state.globalAlpha));
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& end)
{
    GraphicsPath path;
    path.moveTo(toDevice(start, true));
    path.lineTo(toDevice(end, true));
    render(path, kDrawStroked);
}

void CDrawContext::drawPolygon(const std::vector<CPoint>& points, CDrawStyle style)
{
    // An empty list draws nothing, and a single point gives a path with only a moveTo.
    if (points.empty())
        return;
    // Only pure strokes use half-pixel snapping. The path is closed only when filled, so a stroked
    // outline stays open unless the caller repeats the first point.
    const bool forStroke = style == kDrawStroked;
    GraphicsPath path;
    path.moveTo(toDevice(points.front(), forStroke));
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(toDevice(points[i], forStroke));
    if (style != kDrawStroked)
        path.close();
    render(path, style);
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    const CRect device = toDevice(rect, style == kDrawStroked);
    GraphicsPath path;
    path.moveTo(device.getTopLeft());
    path.lineTo({device.right, device.top});
    path.lineTo(device.getBottomRight());
    path.lineTo({device.left, device.bottom});
    path.close();
    render(path, style);
}

void CDrawContext::drawRoundRect(const CRect& rect, CCoord radius, CDrawStyle style)
{
    const CRect device = toDevice(rect, style == kDrawStroked);
    // The radius is limited to half the shorter side. Example: a 40×20 rect with radius 15 uses
    // 10, and a radius of 0 or less falls back to a plain rectangle.
    const CCoord r = std::clamp(radius, 0.0, std::min(device.getWidth(), device.getHeight()) / 2);
    if (r <= 0)
        return drawRect(rect, style);
    const CPoint corner(r, r);
    GraphicsPath path;
    // Angles grow clockwise from three o'clock, so 180→270 is the top-left corner. The four
    // quarter-arcs then go clockwise around the corners.
    path.arc({device.left + r, device.top + r}, corner, 180, 270);
    path.arc({device.right - r, device.top + r}, corner, 270, 360);
    path.arc({device.right - r, device.bottom - r}, corner, 0, 90);
    path.arc({device.left + r, device.bottom - r}, corner, 90, 180);
    path.close();
    render(path, style);
}

void CDrawContext::drawArc(const CRect& rect, double startAngleDegrees, double endAngleDegrees,
                           CDrawStyle style)
{
    // Arcs and ellipses only add the offset and are never snapped, so curves keep fractional
    // positions.
    CRect device = rect;
    device.offset(state.offset);
    GraphicsPath path;
    // Filled arcs start at the centre and close back to it, giving a pie slice. A stroked arc is
    // just the curve.
    if (style != kDrawStroked)
        path.moveTo(device.getCenter());
    path.arc(device.getCenter(), {device.getWidth() / 2, device.getHeight() / 2}, startAngleDegrees,
             endAngleDegrees);
    if (style != kDrawStroked)
        path.close();
    render(path, style);
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style)
{
    CRect device = rect;
    device.offset(state.offset);
    GraphicsPath path;
    path.arc(device.getCenter(), {device.getWidth() / 2, device.getHeight() / 2}, 0, 360);
    path.close();
    render(path, style);
}

void CDrawContext::drawPoint(const CPoint& point, const CColor& color)
{
    // The point uses the given colour rather than the fill colour and always rounds, so exactly
    // one whole pixel is filled.
    const CPoint device = toDevice(point, false);
    GraphicsPath path;
    path.moveTo(device);
    path.lineTo({device.x + 1, device.y});
    path.lineTo({device.x + 1, device.y + 1});
    path.lineTo({device.x, device.y + 1});
    path.close();
    graphics->fillPath(path, color.withScaledAlpha(state.globalAlpha));
}

void CDrawContext::drawString(std::string_view utf8, const CPoint& point)
{
    const auto* font = state.font ? state.font->getPlatformFont() : nullptr;
    // There is no output without a font, with a font whose platform font is null, or with empty
    // text.
    if (!font || utf8.empty())
        return;
    graphics->drawText(*font, utf8, toDevice(point, false),
                       state.fontColor.withScaledAlpha(state.globalAlpha));
}

void CDrawContext::drawString(std::string_view utf8, const CRect& rect, CHoriTxtAlign align)
{
    const auto* font = state.font ? state.font->getPlatformFont() : nullptr;
    if (!font || utf8.empty())
        return;
    const CCoord width = font->getStringWidth(utf8);
    // Example: for a rect with left 0 and width 100 and text 30 wide, x is 0 for left, 70 for
    // right and 35 for centred. Text wider than the rect is not clipped to it.
    const CCoord x = align == kLeftText    ? rect.left
                     : align == kRightText ? rect.right - width
                                           : rect.left + (rect.getWidth() - width) / 2;
    // The baseline is placed so the ascent-to-descent box is centred on the rect. Example: centre
    // y 50, ascent 10 and descent 4 give baseline 53, so the box spans 43 to 57.
    const CCoord baseline = rect.getCenter().y + (font->getAscent() - font->getDescent()) / 2;
    drawString(utf8, CPoint(x, baseline));
}

CCoord CDrawContext::getStringWidth(std::string_view utf8) const
{
    return state.font ? state.font->getStringWidth(utf8) : 0;
}

void CDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha)
{
    // A null bitmap is skipped. This context is passed so the bitmap can draw through it.
    if (bitmap)
        bitmap->draw(this, dest, offset, alpha);
}

void CDrawContext::drawPlatformBitmap(const Platform::IPlatformBitmap& bitmap, const CRect& dest,
                                      const CPoint& sourceOffset, float alpha)
{
    CRect device = dest;
    device.offset(state.offset);
    // Bitmaps are offset but not snapped, and their alpha multiplies the global alpha: 0.5 × 0.5
    // gives 0.25.
    graphics->drawBitmap(bitmap, device, sourceOffset, alpha * state.globalAlpha);
}

void CDrawContext::drawPlatformBitmapTiled(const Platform::IPlatformBitmap& bitmap,
                                           const CRect& source, const CRect& dest, float alpha)
{
    CRect device = dest;
    device.offset(state.offset);
    graphics->drawBitmapTiled(bitmap, source, device, alpha * state.globalAlpha);
}

void CDrawContext::flush()
{
    // CFrame::paintDirtyRegion calls this once after painting all its rectangles.
    graphics->flush();
}

} // namespace Kit
