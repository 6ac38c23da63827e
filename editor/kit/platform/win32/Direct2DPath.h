// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/platform/GraphicsPath.h"
#include "editor/kit/platform/win32/ComPointer.h"

#include <d2d1.h>
#include <vector>

namespace Kit::Platform
{

// Builds a Direct2D geometry from a kit path, with the kit's arc rules: an arc joins the
// current point with a line and sweeps clockwise from its start angle to the first end
// angle at or past it.
ComPointer<ID2D1PathGeometry> buildDirect2DPath(const GraphicsPath& path);

// The end of an open figure and the direction the stroke leaves it in (unit length).
struct FigureEnd
{
    CPoint point;
    CPoint outward;
};

// Both ends of every open figure of path, for drawing line caps.
std::vector<FigureEnd> openFigureEnds(const GraphicsPath& path);

} // namespace Kit::Platform
