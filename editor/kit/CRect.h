// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CPoint.h"

#include <algorithm>
#include <cmath>

namespace Kit
{

// An axis-aligned rectangle; right and bottom are exclusive edges.
struct CRect
{
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b)
    {
    }
    // The second point is a size, not a corner. Origin (10,20) with size (30,5) gives right 40 and
    // bottom 25.
    constexpr CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y)
    {
    }

    constexpr CCoord getWidth() const { return right - left; }
    constexpr CCoord getHeight() const { return bottom - top; }
    constexpr CCoord width() const { return getWidth(); }
    constexpr CCoord height() const { return getHeight(); }
    constexpr CPoint getTopLeft() const { return {left, top}; }
    constexpr CPoint getBottomRight() const { return {right, bottom}; }
    constexpr CPoint getSize() const { return {getWidth(), getHeight()}; }
    constexpr CPoint getCenter() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // Zero width or height counts as empty, as does any inverted rectangle.
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }

    constexpr CRect& setWidth(CCoord w)
    {
        right = left + w;
        return *this;
    }
    constexpr CRect& setHeight(CCoord h)
    {
        bottom = top + h;
        return *this;
    }
    constexpr CRect& offset(CCoord dx, CCoord dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    constexpr CRect& offset(const CPoint& delta) { return offset(delta.x, delta.y); }
    constexpr CRect& moveTo(const CPoint& origin)
    {
        // Width and height are kept and only the top-left corner moves.
        return offset(origin.x - left, origin.y - top);
    }
    constexpr CRect& inset(CCoord dx, CCoord dy)
    {
        // The rectangle shrinks by dx on both left and right, so its width drops by 2*dx. Negative
        // values grow it, which is how extend works.
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    constexpr CRect& extend(CCoord dx, CCoord dy) { return inset(-dx, -dy); }

    constexpr bool pointInside(const CPoint& p) const
    {
        // This is a half-open test: a point on the right or bottom edge is outside. As a result,
        // two rectangles that share an edge never both contain the same point.
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool rectOverlap(const CRect& other) const
    {
        // Empty rectangles never overlap anything, and edges that only touch do not count as
        // overlap.
        return !isEmpty() && !other.isEmpty() && left < other.right && other.left < right &&
               top < other.bottom && other.top < bottom;
    }
    constexpr bool contains(const CRect& other) const
    {
        // Edges may coincide, so a rectangle contains itself.
        return other.left >= left && other.right <= right && other.top >= top &&
               other.bottom <= bottom;
    }

    constexpr CRect& bound(const CRect& limit)
    {
        left = std::max(left, limit.left);
        top = std::max(top, limit.top);
        // Right and bottom never drop below left and top. A rectangle lying wholly outside the
        // limit, such as 50..60 against 0..40, becomes the empty 50..50 and is not moved.
        right = std::max(left, std::min(right, limit.right));
        bottom = std::max(top, std::min(bottom, limit.bottom));
        return *this;
    }
    constexpr CRect& unite(const CRect& other)
    {
        // An empty argument is ignored, and an empty receiver takes the other rectangle outright.
        // This means uniting from an empty start gathers only real areas.
        if (other.isEmpty())
            return *this;
        if (isEmpty())
            return *this = other;
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
        return *this;
    }
    // Smallest whole-pixel rectangle covering this one.
    CRect& makeIntegral()
    {
        left = std::floor(left);
        top = std::floor(top);
        right = std::ceil(right);
        bottom = std::ceil(bottom);
        return *this;
    }

    constexpr bool operator==(const CRect& other) const = default;
};

} // namespace Kit
