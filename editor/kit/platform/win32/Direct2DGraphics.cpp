// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/win32/Direct2DGraphics.h"

#include "editor/kit/platform/win32/Direct2DPath.h"
#include "editor/kit/platform/win32/DirectWriteFont.h"
#include "editor/kit/platform/win32/WicBitmap.h"
#include "editor/kit/platform/win32/Win32Factories.h"

#include <algorithm>

namespace Kit::Platform
{

namespace
{

// Lookup table from our enum to Direct2D's.
constexpr D2D1_LINE_JOIN kJoins[] = {D2D1_LINE_JOIN_MITER, D2D1_LINE_JOIN_ROUND,
                                     D2D1_LINE_JOIN_BEVEL};

// Converts a kit rectangle in double coordinates to Direct2D's float rectangle, keeping left, top,
// right and bottom as they are.
D2D1_RECT_F rectOf(const CRect& r)
{
    return D2D1::RectF(static_cast<FLOAT>(r.left), static_cast<FLOAT>(r.top),
                       static_cast<FLOAT>(r.right), static_cast<FLOAT>(r.bottom));
}

// Gives the WIC pixels behind a platform bitmap; the static_cast takes for granted that every
// bitmap reaching this back end is a WicBitmap.
IWICBitmap* pixelsOf(const IPlatformBitmap& bitmap)
{
    return static_cast<const WicBitmap&>(bitmap).getPixels();
}

} // namespace

Direct2DGraphics::Direct2DGraphics(WicBitmap& bitmap) : drawing(bitmap.getDrawingLink())
{
    // At 96 DPI on both axes one Direct2D unit is one pixel of the bitmap, so kit device
    // coordinates map straight onto pixels.
    const D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties(
        D2D1_RENDER_TARGET_TYPE_DEFAULT,
        D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.0f, 96.0f);
    ID2D1Factory* factory = Win32Factories::direct2D();
    // Without a factory or a render target, target stays empty and nothing is registered: each
    // drawing method checks target first and returns, and the destructor skips end().
    if (!factory ||
        FAILED(factory->CreateWicBitmapRenderTarget(bitmap.getPixels(), &properties, target.put())))
        return;
    target->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
    // The bitmap's shared link points at this object while it draws into it; the destructor clears
    // it again before the final end().
    drawing->graphics = this;
    // Drawing is open from construction on; only flush and the destructor close it.
    begin();
}

Direct2DGraphics::~Direct2DGraphics()
{
    if (!target)
        return;
    drawing->graphics = nullptr;
    end();
}

ID2D1RenderTarget* Direct2DGraphics::drawTarget()
{
    // Every operation that changes pixels fetches the target here, which is what tells flush there
    // is something to write out; state setters use target directly and do not count.
    drawnSinceFlush = true;
    return target.get();
}

void Direct2DGraphics::begin()
{
    // A clip is popped in end() and pushed again here, because Direct2D needs pushed clips popped
    // before EndDraw; this keeps the clip in force across flushes.
    target->BeginDraw();
    if (clip)
        target->PushAxisAlignedClip(*clip, D2D1_ANTIALIAS_MODE_ALIASED);
}

void Direct2DGraphics::end()
{
    if (clip)
        target->PopAxisAlignedClip();
    target->EndDraw();
    // Each EndDraw bumps the link's count, which cachedDeviceBitmapOf compares to decide whether
    // an uploaded copy of this bitmap is stale.
    ++drawing->drawingsWritten;
}

void Direct2DGraphics::setClip(const CRect& deviceRect)
{
    if (!target)
        return;
    // Only one clip is held: the old one is popped before the new one is pushed, so clips replace
    // each other rather than intersect, e.g. setClip(0,0,100,100) then setClip(50,50,200,200)
    // clips to the second alone.
    if (clip)
        target->PopAxisAlignedClip();
    clip = rectOf(deviceRect);
    target->PushAxisAlignedClip(*clip, D2D1_ANTIALIAS_MODE_ALIASED);
}

void Direct2DGraphics::setAntialias(bool enabled)
{
    if (!target)
        return;
    target->SetAntialiasMode(enabled ? D2D1_ANTIALIAS_MODE_PER_PRIMITIVE
                                     : D2D1_ANTIALIAS_MODE_ALIASED);
}

ComPointer<ID2D1SolidColorBrush> Direct2DGraphics::brushOf(const CColor& color)
{
    ComPointer<ID2D1SolidColorBrush> brush;
    // Channels 0 to 255 are scaled to 0 to 1, e.g. red 128 becomes about 0.502; if creation fails
    // the brush stays empty, which every caller checks.
    target->CreateSolidColorBrush(D2D1::ColorF(color.red / 255.0f, color.green / 255.0f,
                                               color.blue / 255.0f, color.alpha / 255.0f),
                                  brush.put());
    return brush;
}

void Direct2DGraphics::fillPath(const GraphicsPath& path, const CColor& color)
{
    if (!target)
        return;
    // Geometry and brush are built anew on each call; nothing is cached between paths.
    ComPointer<ID2D1PathGeometry> geometry = buildDirect2DPath(path);
    ComPointer<ID2D1SolidColorBrush> brush = brushOf(color);
    if (geometry && brush)
        drawTarget()->FillGeometry(geometry.get(), brush.get());
}

void Direct2DGraphics::strokePath(const GraphicsPath& path, const StrokeStyle& style,
                                  const CColor& color)
{
    if (!target)
        return;
    ComPointer<ID2D1PathGeometry> geometry = buildDirect2DPath(path);
    ComPointer<ID2D1SolidColorBrush> brush = brushOf(color);
    ComPointer<ID2D1StrokeStyle> stroke;
    // Flat ends here and the caps as shapes of their own: the same on every Direct2D,
    // including ones that ignore the cap styles.
    Win32Factories::direct2D()->CreateStrokeStyle(
        D2D1::StrokeStyleProperties(D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT,
                                    kJoins[style.line.join]),
        nullptr, 0, stroke.put());
    if (!geometry || !brush)
        return;
    drawTarget()->DrawGeometry(geometry.get(), brush.get(), static_cast<FLOAT>(style.width),
                               stroke.get());
    // Butt caps are the flat ends already drawn; round and square caps are filled over each open
    // figure end with the same brush.
    if (style.line.cap != CLineStyle::kLineCapButt)
        drawCaps(path, style, brush.get());
}

void Direct2DGraphics::drawCaps(const GraphicsPath& path, const StrokeStyle& style,
                                ID2D1Brush* brush)
{
    // Caps reach half the stroke width past the end, e.g. width 4 gives a round cap of radius 2
    // and a square cap 2 deep and 2 to each side.
    const double half = style.width / 2;
    for (const FigureEnd& end : openFigureEnds(path))
    {
        if (style.line.cap == CLineStyle::kLineCapRound)
        {
            const D2D1_POINT_2F centre =
                D2D1::Point2F(static_cast<FLOAT>(end.point.x), static_cast<FLOAT>(end.point.y));
            drawTarget()->FillEllipse(
                D2D1::Ellipse(centre, static_cast<FLOAT>(half), static_cast<FLOAT>(half)), brush);
            continue;
        }
        // along points outward by half the width and across is along turned a quarter turn; for an
        // end at (10,0) leaving towards +x with width 4, along is (2,0), across (0,2) and the
        // corners are (10,2), (12,2), (12,-2), (10,-2).
        const CPoint along{end.outward.x * half, end.outward.y * half};
        const CPoint across{-along.y, along.x};
        GraphicsPath square;
        square.moveTo({end.point.x + across.x, end.point.y + across.y});
        square.lineTo({end.point.x + across.x + along.x, end.point.y + across.y + along.y});
        square.lineTo({end.point.x - across.x + along.x, end.point.y - across.y + along.y});
        square.lineTo({end.point.x - across.x, end.point.y - across.y});
        square.close();
        ComPointer<ID2D1PathGeometry> geometry = buildDirect2DPath(square);
        if (geometry)
            drawTarget()->FillGeometry(geometry.get(), brush);
    }
}

ComPointer<ID2D1Bitmap> Direct2DGraphics::deviceBitmapOf(const IPlatformBitmap& bitmap,
                                                         const WICRect& area)
{
    // A tile of its own, which the brush repeats.
    static_cast<const WicBitmap&>(bitmap).finishDrawing();
    // The clipper shows only area of the WIC bitmap, so the device bitmap is exactly one tile,
    // which the wrapping brush then repeats; the tile is uploaded on every tiled draw, and any
    // failing step returns an empty pointer.
    ComPointer<IWICBitmapClipper> part;
    ComPointer<ID2D1Bitmap> deviceBitmap;
    if (FAILED(Win32Factories::imaging()->CreateBitmapClipper(part.put())) ||
        FAILED(part->Initialize(pixelsOf(bitmap), &area)) ||
        FAILED(target->CreateBitmapFromWicBitmap(part.get(), nullptr, deviceBitmap.put())))
        return {};
    return deviceBitmap;
}

ID2D1Bitmap* Direct2DGraphics::cachedDeviceBitmapOf(const IPlatformBitmap& bitmap)
{
    // Bitmaps that are gone leave their copies behind until there are many.
    constexpr size_t kPruneAbove = 256;
    const auto& source = static_cast<const WicBitmap&>(bitmap);
    source.finishDrawing();
    const std::shared_ptr<WicBitmap::DrawingLink>& link = source.getDrawingLink();
    // Entries are keyed by the link's address; a default entry is created on a miss.
    DeviceCopy& copy = deviceCopies[link.get()];
    // A copy is reused only if it exists, its weak pointer still locks to this very link (an
    // address reused by a new link fails this) and no EndDraw has happened since, e.g. a copy made
    // at count 3 is uploaded again once the count reaches 4.
    if (copy.bitmap && copy.source.lock() == link && copy.drawingsWritten == link->drawingsWritten)
        return copy.bitmap.get();
    // The entry is reset before the upload; if the upload fails it keeps an empty bitmap, and the
    // next call tries again.
    copy = DeviceCopy{link, link->drawingsWritten, {}};
    if (FAILED(target->CreateBitmapFromWicBitmap(source.getPixels(), nullptr, copy.bitmap.put())))
        return nullptr;
    ID2D1Bitmap* uploaded = copy.bitmap.get();
    // Pruning removes only entries whose bitmap is gone; with more than 256 live bitmaps the map
    // stays large and the sweep runs again on each new upload.
    if (deviceCopies.size() > kPruneAbove)
        std::erase_if(deviceCopies,
                      [](const auto& entry) { return entry.second.source.expired(); });
    return uploaded;
}

void Direct2DGraphics::drawBitmap(const IPlatformBitmap& bitmap, const CRect& dest,
                                  const CPoint& sourceOffset, float alpha)
{
    // Zero or negative alpha draws nothing; alpha above 1 is clamped to 1 below.
    if (!target || alpha <= 0)
        return;
    // Only the part of dest the source covers is painted, as beyond its edges there are
    // no pixels.
    const CRect source(sourceOffset.x, sourceOffset.y, sourceOffset.x + dest.getWidth(),
                       sourceOffset.y + dest.getHeight());
    // Example: bitmap 100x50, dest (10,10,60,40), sourceOffset (80,-5): source is (80,-5,130,25),
    // covered (80,0,100,25), and painted, shifted by (-70,15), is (10,15,30,40).
    const CRect covered(std::max(source.left, 0.0), std::max(source.top, 0.0),
                        std::min<double>(source.right, bitmap.getWidth()),
                        std::min<double>(source.bottom, bitmap.getHeight()));
    if (covered.isEmpty())
        return;
    ID2D1Bitmap* deviceBitmap = cachedDeviceBitmapOf(bitmap);
    if (!deviceBitmap)
        return;
    CRect painted = covered;
    painted.offset(dest.left - sourceOffset.x, dest.top - sourceOffset.y);
    const D2D1_RECT_F from = rectOf(covered);
    // Nearest-neighbour sampling copies pixels unsmoothed; source and painted rectangles have the
    // same size, since both come from covered.
    drawTarget()->DrawBitmap(deviceBitmap, rectOf(painted), std::min(alpha, 1.0f),
                             D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &from);
}

void Direct2DGraphics::drawBitmapTiled(const IPlatformBitmap& bitmap, const CRect& source,
                                       const CRect& dest, float alpha)
{
    if (!target || alpha <= 0 || source.isEmpty() || dest.isEmpty())
        return;
    // WIC takes whole pixels, so the source rectangle's fractions are truncated here.
    const WICRect area{static_cast<INT>(source.left), static_cast<INT>(source.top),
                       static_cast<INT>(source.getWidth()), static_cast<INT>(source.getHeight())};
    ComPointer<ID2D1Bitmap> deviceTile = deviceBitmapOf(bitmap, area);
    ComPointer<ID2D1BitmapBrush> brush;
    if (!deviceTile ||
        FAILED(target->CreateBitmapBrush(
            deviceTile.get(),
            D2D1::BitmapBrushProperties(D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                        D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR),
            brush.put())))
        return;
    // Translating the brush to dest's top-left starts the tile grid at that corner instead of at
    // the device origin.
    brush->SetTransform(
        D2D1::Matrix3x2F::Translation(static_cast<FLOAT>(dest.left), static_cast<FLOAT>(dest.top)));
    brush->SetOpacity(std::min(alpha, 1.0f));
    drawTarget()->FillRectangle(rectOf(dest), brush.get());
}

void Direct2DGraphics::drawText(const IPlatformFont& font, std::string_view utf8,
                                const CPoint& baseline, const CColor& color)
{
    if (!target)
        return;
    // The static_cast takes for granted that the font is a DirectWriteFont.
    ComPointer<IDWriteTextLayout> layout =
        static_cast<const DirectWriteFont&>(font).createLayout(utf8);
    ComPointer<ID2D1SolidColorBrush> brush = brushOf(color);
    DWRITE_LINE_METRICS line{};
    UINT32 lines = 0;
    // Only the first line's metrics are read, since its baseline offset is all that placing the
    // text needs.
    if (!layout || !brush || FAILED(layout->GetLineMetrics(&line, 1, &lines)) || lines == 0)
        return;
    // A layout is drawn from its top-left, so the first line's baseline distance is subtracted:
    // baseline.y 20 with line.baseline 13 draws the layout at y 7.
    drawTarget()->DrawTextLayout(D2D1::Point2F(static_cast<FLOAT>(baseline.x),
                                               static_cast<FLOAT>(baseline.y - line.baseline)),
                                 layout.get(), brush.get());
}

void Direct2DGraphics::setDeviceOrigin(const CPoint& origin)
{
    // The negative translation puts device point origin at target pixel (0,0), e.g. with origin
    // (200,100) a shape at (210,105) lands at (10,5); it replaces any earlier transform.
    if (target)
        target->SetTransform(D2D1::Matrix3x2F::Translation(static_cast<FLOAT>(-origin.x),
                                                           static_cast<FLOAT>(-origin.y)));
}

void Direct2DGraphics::flush()
{
    // With nothing drawn since the last flush this returns, which saves an EndDraw/BeginDraw and
    // the count bump that would make cached uploads of this bitmap look stale.
    if (!target || !drawnSinceFlush)
        return;
    drawnSinceFlush = false;
    // Ending writes the pixels into the WIC bitmap; beginning again keeps drawing open for later
    // calls, and begin() restores the clip.
    end();
    begin();
}

} // namespace Kit::Platform
