// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CPoint.h"

#include <vector>

namespace Kit::Platform
{

// A shape in device pixels, built by the platform-neutral drawing context and
// rendered by a back end. Arcs are elliptical, in degrees, 0 at three o'clock and
// growing clockwise (the screen's y axis points down).
struct GraphicsPath
{
    enum class Kind
    {
        MoveTo,
        LineTo,
        Arc,
        Close
    };
    struct Element
    {
        Kind kind;
        CPoint point;        // MoveTo, LineTo: the point; Arc: the centre
        CPoint radius;       // Arc only
        double startDegrees; // Arc only
        double endDegrees;   // Arc only
    };

    std::vector<Element> elements;

    void moveTo(const CPoint& p) { elements.push_back({Kind::MoveTo, p, {}, 0, 0}); }
    void lineTo(const CPoint& p) { elements.push_back({Kind::LineTo, p, {}, 0, 0}); }
    void arc(const CPoint& centre, const CPoint& radius, double startDegrees, double endDegrees)
    {
        elements.push_back({Kind::Arc, centre, radius, startDegrees, endDegrees});
    }
    void close() { elements.push_back({Kind::Close, {}, {}, 0, 0}); }
};

} // namespace Kit::Platform
