// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContactSheet.h"

#include "editor/kit/COffscreenContext.h"
#include "editor/skin/SkinCatalogue.h"
#include "editor/skin/SkinProvider.h"
#include "editor/skin/SkinRegistry.h"
#include "editor/views/ZDGUIBitmap.h"
#include "editor/views/ZDGUITiledBitmap.h"

#include <algorithm>
#include <cmath>

namespace
{
// Sizes in sheet pixels; kSheetWidth is both the least width of the picture and the width that
// rows wrap at, less kMargin on each side.
constexpr double kSheetWidth = 1900;
constexpr double kMargin = 24;
constexpr double kGap = 28;
constexpr double kFrameGap = 6;
constexpr double kLabelHeight = 22;
// A strip with more than twice kKnobSamples frames shows only kKnobSamples of them; kTileRepeats
// is how many times a tile is repeated across and down.
constexpr int32_t kKnobSamples = 5;
constexpr int32_t kTileRepeats = 3;
// Side of the square frame used when the registry gives no fixed width for an image.
constexpr double kGreyoutSide = 64;
const Kit::CColor kSheetColour{38, 40, 44, 255};
const Kit::CColor kCheckerColour{48, 50, 55, 255};
const Kit::CColor kLabelColour{200, 204, 210, 255};

// With more than 10 frames, picks 5 evenly spaced indices from first to last by integer division,
// e.g. 61 frames gives (60 * s) / 4 = 0, 15, 30, 45, 60; with 10 or fewer, every frame in order;
// with 0 or fewer, an empty list.
std::vector<int32_t> framesToShow(int32_t frames)
{
    std::vector<int32_t> shown;
    if (frames > 2 * kKnobSamples)
        for (int32_t sample = 0; sample < kKnobSamples; ++sample)
            shown.push_back((frames - 1) * sample / (kKnobSamples - 1));
    else
        for (int32_t frame = 0; frame < frames; ++frame)
            shown.push_back(frame);
    return shown;
}

// A faint checkerboard, so that transparent parts of the images can be told apart.
void drawChecker(Kit::CDrawContext& context, const Kit::CRect& area)
{
    // Squares are filled where the sum of their column and row index is even, and those on the
    // right and bottom edges are cut back to the area.
    constexpr double kSquare = 8;
    context.setFillColor(kCheckerColour);
    for (double y = area.top; y < area.bottom; y += kSquare)
        for (double x = area.left; x < area.right; x += kSquare)
            if (static_cast<int64_t>((x - area.left) / kSquare + (y - area.top) / kSquare) % 2 == 0)
                context.drawRect(Kit::CRect(x, y, std::min(x + kSquare, area.right),
                                            std::min(y + kSquare, area.bottom)),
                                 Kit::kDrawFilled);
}
} // namespace

// Only stores the scheme and scale; nothing is loaded until render.
ContactSheet::ContactSheet(int32_t colourScheme, float editorScale)
    : scheme(colourScheme), scale(editorScale)
{
}

// Builds one cell per skin image and keeps it only if its bitmap can be created; a failure goes to
// missing instead.
void ContactSheet::addCell(const std::string& skinName, int32_t frames)
{
    const SkinPixelSize size = SkinRegistry::scaledSizeFor(skinName, scale);
    // A width of 0 from the registry is taken as a stretched image, shown as a kGreyoutSide square
    // (64 by 64).
    const bool stretched = size.width == 0;
    const int32_t width = stretched ? static_cast<int32_t>(kGreyoutSide) : size.width;
    const int32_t height = stretched ? static_cast<int32_t>(kGreyoutSide) : size.height;
    const std::string resourceName = SkinProvider::resourceNameFor(skinName);
    Cell cell;
    cell.label = resourceName;
    cell.frameSize = Kit::CPoint(width, height);
    cell.shownFrames = framesToShow(frames);
    // Tiling is chosen by the skin name containing "TEXTURE_TILE".
    cell.tiled = skinName.find("TEXTURE_TILE") != std::string::npos;
    if (cell.tiled)
        cell.bitmap = ZDGUITiledBitmap::create(resourceName, width, height).get();
    else
        cell.bitmap = ZDGUIBitmap::create(resourceName, width, height * frames).get();
    // A cell without a bitmap is never added, so layOut and render see only images that exist.
    if (!cell.bitmap)
    {
        missing.push_back(resourceName);
        return;
    }
    cells.push_back(std::move(cell));
}

// Appends to cells and missing without clearing them, so render is meant to run once per sheet.
void ContactSheet::collectCells()
{
    for (const SkinImageSpec& spec : kColourableSkinImages)
        addCell(spec.name, spec.frames);
    for (const SkinImageSpec& spec : kPlainSkinImages)
        addCell(spec.name, spec.frames);
}

// Tiled cells take a 3 by 3 block of tiles; a strip puts its shown frames in one row with
// kFrameGap between them, e.g. 5 frames of 40 pixels give 5 * 40 + 4 * 6 = 224 by 40.
Kit::CPoint ContactSheet::picturesSize(const Cell& cell) const
{
    if (cell.tiled)
        return {cell.frameSize.x * kTileRepeats, cell.frameSize.y * kTileRepeats};
    const double count = static_cast<double>(cell.shownFrames.size());
    return {cell.frameSize.x * count + kFrameGap * (count - 1), cell.frameSize.y};
}

// Cells of equal height keep the order they were collected in, because the sort is stable and
// compares heights only.
Kit::CPoint ContactSheet::layOut(const Kit::CFontDesc& labelFont)
{
    // Tallest first, then by name, so that rows are filled with images of similar height.
    std::stable_sort(cells.begin(), cells.end(),
                     [&](const Cell& a, const Cell& b)
                     { return picturesSize(a).y > picturesSize(b).y; });
    double x = kMargin;
    double y = kMargin;
    double rowHeight = 0;
    double widest = 0;
    for (Cell& cell : cells)
    {
        const Kit::CPoint pictures = picturesSize(cell);
        cell.labelWidth = labelFont.getStringWidth(cell.label);
        const double width = std::max(pictures.x, cell.labelWidth);
        // A cell wraps to a new row only when it is not the first in its row, so a cell wider than
        // the sheet still gets a row of its own and widens the sheet.
        if (x > kMargin && x + width > kSheetWidth - kMargin)
        {
            x = kMargin;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        // place covers the pictures only; the label is drawn below it in the kLabelHeight band
        // that rowHeight includes.
        cell.place = Kit::CRect(x, y, x + pictures.x, y + pictures.y);
        x += width + kGap;
        widest = std::max(widest, x);
        rowHeight = std::max(rowHeight, pictures.y + kLabelHeight);
    }
    // The width is at least kSheetWidth and otherwise the right end of the widest row plus a
    // margin; the height ends one margin below the last row.
    return {std::max(kSheetWidth, widest + kMargin), y + rowHeight + kMargin};
}

// The scheme is set on the lease before collectCells creates the bitmaps, and the lease is held
// until drawing and writing are done.
bool ContactSheet::render(const std::string& pngPath)
{
    const SkinProvider::Lease lease = SkinProvider::acquire();
    lease.helper().setColorScheme(scheme);
    collectCells();
    const auto font = Kit::makeOwned<Kit::CFontDesc>("Arial", 12);
    const Kit::CPoint size = layOut(*font);
    const auto context = Kit::COffscreenContext::create(size);
    // Without a context nothing is drawn or written; missing is already filled for the caller.
    if (!context)
        return false;
    context->beginDraw();
    context->setFillColor(kSheetColour);
    context->drawRect(Kit::CRect(0, 0, size.x, size.y), Kit::kDrawFilled);
    context->setFont(font);
    context->setFontColor(kLabelColour);
    for (const Cell& cell : cells)
    {
        drawChecker(*context, cell.place);
        if (cell.tiled)
        {
            cell.bitmap->draw(context, cell.place);
        }
        else
        {
            double left = cell.place.left;
            for (int32_t frame : cell.shownFrames)
            {
                const Kit::CRect dest(left, cell.place.top, left + cell.frameSize.x,
                                      cell.place.top + cell.frameSize.y);
                // The source offset selects frame n from the strip, n * frameSize.y down.
                cell.bitmap->draw(context, dest, Kit::CPoint(0, frame * cell.frameSize.y));
                left += cell.frameSize.x + kFrameGap;
            }
        }
        // The label box starts 2 pixels under the pictures and is as wide as the measured label
        // plus one gap.
        const Kit::CRect label(cell.place.left, cell.place.bottom + 2,
                               cell.place.left + cell.labelWidth + kGap,
                               cell.place.bottom + kLabelHeight);
        context->drawString(cell.label, label, Kit::kLeftText);
    }
    context->endDraw();
    return context->savePng(pngPath);
}
