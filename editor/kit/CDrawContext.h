// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBaseObject.h"
#include "editor/kit/CColor.h"
#include "editor/kit/CFontDesc.h"
#include "editor/kit/CHoriTxtAlign.h"
#include "editor/kit/CLineStyle.h"
#include "editor/kit/CRect.h"
#include "editor/kit/SharedPointer.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Kit
{

namespace Platform
{
class IPlatformBitmap;
class IPlatformGraphics;
struct GraphicsPath;
} // namespace Platform
class CBitmap;

enum CDrawMode
{
    kAliasing = 0,
    kAntiAliasing = 1 << 0,
    // Without it, coordinates snap to whole pixels (odd line widths to pixel centres)
    // so that lines stay crisp.
    kNonIntegralMode = 1 << 1
};

enum CDrawStyle
{
    kDrawStroked,
    kDrawFilled,
    kDrawFilledAndStroked
};

// Drawing state and shape operations on top of a platform graphics back end. All
// coordinates are local: the context adds its offset (the origin of the view being
// drawn) before handing device pixels to the back end. Angles are in degrees, 0 at
// three o'clock, growing clockwise.
class CDrawContext : public CBaseObject
{
public:
    CDrawContext(std::unique_ptr<Platform::IPlatformGraphics> graphics, const CRect& surfaceRect);
    ~CDrawContext() override;

    void setLineWidth(CCoord width) { state.lineWidth = width; }
    CCoord getLineWidth() const { return state.lineWidth; }
    void setLineStyle(const CLineStyle& style) { state.lineStyle = style; }
    const CLineStyle& getLineStyle() const { return state.lineStyle; }
    void setFillColor(const CColor& color) { state.fillColor = color; }
    const CColor& getFillColor() const { return state.fillColor; }
    void setFrameColor(const CColor& color) { state.frameColor = color; }
    const CColor& getFrameColor() const { return state.frameColor; }
    void setFontColor(const CColor& color) { state.fontColor = color; }
    const CColor& getFontColor() const { return state.fontColor; }
    void setFont(CFontDesc* font) { state.font = font; }
    CFontDesc* getFont() const { return state.font; }
    void setDrawMode(int32_t mode);
    int32_t getDrawMode() const { return state.drawMode; }
    void setGlobalAlpha(float alpha) { state.globalAlpha = alpha; }
    float getGlobalAlpha() const { return state.globalAlpha; }

    // Clip in local coordinates, limited to the surface.
    void setClipRect(const CRect& clip);
    CRect getClipRect() const;
    void resetClipRect();

    // The origin of local coordinates in device pixels.
    void setOffset(const CPoint& offset) { state.offset = offset; }
    const CPoint& getOffset() const { return state.offset; }

    void saveGlobalState();
    void restoreGlobalState();

    void drawLine(const CPoint& start, const CPoint& end);
    void drawPolygon(const std::vector<CPoint>& points, CDrawStyle style = kDrawStroked);
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawRoundRect(const CRect& rect, CCoord radius, CDrawStyle style = kDrawStroked);
    void drawArc(const CRect& rect, double startAngleDegrees, double endAngleDegrees,
                 CDrawStyle style = kDrawStroked);
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);
    // Fills the one pixel whose top-left corner is point.
    void drawPoint(const CPoint& point, const CColor& color);

    // Text with its baseline starting at point, in the font and font colour.
    void drawString(std::string_view utf8, const CPoint& point);
    // Text aligned horizontally in rect and centred vertically on it.
    void drawString(std::string_view utf8, const CRect& rect, CHoriTxtAlign align = kCenterText);
    CCoord getStringWidth(std::string_view utf8) const;

    void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = {},
                    float alpha = 1.0f);
    void drawPlatformBitmap(const Platform::IPlatformBitmap& bitmap, const CRect& dest,
                            const CPoint& sourceOffset, float alpha);
    void drawPlatformBitmapTiled(const Platform::IPlatformBitmap& bitmap, const CRect& source,
                                 const CRect& dest, float alpha);

    void flush();

private:
    struct State
    {
        CCoord lineWidth = 1;
        CLineStyle lineStyle;
        CColor fillColor = kWhiteCColor;
        CColor frameColor = kBlackCColor;
        CColor fontColor = kWhiteCColor;
        SharedPointer<CFontDesc> font;
        int32_t drawMode = kAliasing;
        float globalAlpha = 1.0f;
        CPoint offset;
        CRect deviceClip;
    };

    CPoint toDevice(const CPoint& local, bool forStroke) const;
    CRect toDevice(const CRect& local, bool forStroke) const;
    void render(const Platform::GraphicsPath& path, CDrawStyle style);
    void applyClip();

    std::unique_ptr<Platform::IPlatformGraphics> graphics;
    CRect surfaceRect;
    State state;
    std::vector<State> savedStates;
};

} // namespace Kit
