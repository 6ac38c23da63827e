// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Kit
{

// A stroke's end-cap and corner-join shape. Its defaults are butt caps and miter joins, which is
// exactly what kLineSolid below holds.
struct CLineStyle
{
    enum LineCap
    {
        kLineCapButt,
        kLineCapRound,
        kLineCapSquare
    };
    enum LineJoin
    {
        kLineJoinMiter,
        kLineJoinRound,
        kLineJoinBevel
    };

    LineCap cap = kLineCapButt;
    LineJoin join = kLineJoinMiter;

    // Two styles are equal only when both cap and join match.
    constexpr bool operator==(const CLineStyle& other) const = default;
};

inline constexpr CLineStyle kLineSolid{};

} // namespace Kit
