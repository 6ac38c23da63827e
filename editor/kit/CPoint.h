// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Kit
{

using CCoord = double;

struct CPoint
{
    CCoord x = 0;
    CCoord y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(CCoord px, CCoord py) : x(px), y(py) {}

    // The point moves in place and is returned so calls can be chained; += and -= both go through
    // this.
    constexpr CPoint& offset(CCoord dx, CCoord dy)
    {
        x += dx;
        y += dy;
        return *this;
    }
    constexpr CPoint operator+(const CPoint& other) const { return {x + other.x, y + other.y}; }
    constexpr CPoint operator-(const CPoint& other) const { return {x - other.x, y - other.y}; }
    constexpr CPoint& operator+=(const CPoint& other) { return offset(other.x, other.y); }
    constexpr CPoint& operator-=(const CPoint& other) { return offset(-other.x, -other.y); }
    // Both coordinates are compared exactly as floating-point values.
    constexpr bool operator==(const CPoint& other) const = default;
};

} // namespace Kit
