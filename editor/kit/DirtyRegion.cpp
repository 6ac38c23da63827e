// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/DirtyRegion.h"

#include <algorithm>

namespace Kit
{

// Merging can make the rectangle reach others it missed before, so the scan restarts after each
// merge until a whole pass merges nothing.
void DirtyRegion::add(const CRect& rect)
{
    CRect merged = rect;
    merged.makeIntegral();
    if (merged.isEmpty())
        return;
    for (bool mergedAny = true; mergedAny;)
    {
        mergedAny = false;
        for (auto it = rects.begin(); it != rects.end(); ++it)
        {
            // If an existing rectangle covers the grown one, nothing new is needed: the rectangles
            // erased along the way lie inside it too.
            if (it->contains(merged))
                return;
            if (merged.rectOverlap(*it))
            {
                merged.unite(*it);
                // Erasing invalidates the iterator, hence the break and a fresh scan.
                rects.erase(it);
                mergedAny = true;
                break;
            }
        }
    }
    rects.push_back(merged);
    // With more than 32 rectangles, precision gives way to a single rectangle.
    if (rects.size() > kMaximumRects)
    {
        const CRect bounds = getBounds();
        rects.assign(1, bounds);
    }
}

CRect DirtyRegion::getBounds() const
{
    // An empty region yields a default-constructed rectangle.
    CRect bounds;
    for (const auto& rect : rects)
        bounds.unite(rect);
    return bounds;
}

} // namespace Kit
