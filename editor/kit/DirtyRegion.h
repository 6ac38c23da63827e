// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CRect.h"

#include <vector>

namespace Kit
{

// Whole-pixel rectangles waiting to be repainted. Overlapping rectangles merge, covered
// ones disappear; past a limit everything collapses into the bounding rectangle.
class DirtyRegion
{
public:
    void add(const CRect& rect);
    void clear() { rects.clear(); }
    bool isEmpty() const { return rects.empty(); }
    const std::vector<CRect>& getRects() const { return rects; }
    CRect getBounds() const;

private:
    static constexpr size_t kMaximumRects = 32;
    std::vector<CRect> rects;
};

} // namespace Kit
