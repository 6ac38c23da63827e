// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CNinePartTiledBitmap.h"

#include "editor/kit/CDrawContext.h"

#include <array>

namespace Kit
{

namespace
{

struct Span
{
    CCoord start;
    CCoord end;
};

// The three spans along one axis: before the first inset, between, after the second.
std::array<Span, 3> partSpans(CCoord start, CCoord end, CCoord firstInset, CCoord secondInset)
{
    // For a 30-pixel source with insets 4 and 6 the spans are [0,4), [4,24) and [24,30). For a
    // destination from 100 to 200 they become [100,104), [104,194) and [194,200), so only the
    // middle span grows.
    return {Span{start, start + firstInset}, Span{start + firstInset, end - secondInset},
            Span{end - secondInset, end}};
}

} // namespace

// The object wraps the source's platform bitmap, and the stored insets are used by every later
// draw.
CNinePartTiledBitmap::CNinePartTiledBitmap(const CBitmap& source,
                                           const CNinePartTiledDescription& partInsets)
    : CBitmap(source.getPlatformBitmap()), insets(partInsets)
{
}

void CNinePartTiledBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint&,
                                float alpha)
{
    // Without a context or an image there is nothing to draw. The offset argument is not used.
    if (!context || !getPlatformBitmap())
        return;
    const auto sourceColumns = partSpans(0, getWidth(), insets.left, insets.right);
    const auto sourceRows = partSpans(0, getHeight(), insets.top, insets.bottom);
    const auto destColumns = partSpans(dest.left, dest.right, insets.left, insets.right);
    const auto destRows = partSpans(dest.top, dest.bottom, insets.top, insets.bottom);
    // The nine cells are visited row by row. A corner cell is the same size in source and
    // destination, so its tiling draws it once, while edge cells repeat along one axis and the
    // centre repeats along both.
    for (size_t row = 0; row < 3; ++row)
    {
        for (size_t column = 0; column < 3; ++column)
        {
            const CRect source(sourceColumns[column].start, sourceRows[row].start,
                               sourceColumns[column].end, sourceRows[row].end);
            const CRect target(destColumns[column].start, destRows[row].start,
                               destColumns[column].end, destRows[row].end);
            context->drawPlatformBitmapTiled(*getPlatformBitmap(), source, target, alpha);
        }
    }
}

} // namespace Kit
