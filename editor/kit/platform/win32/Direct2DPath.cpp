// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/win32/Direct2DPath.h"

#include "editor/kit/platform/win32/Win32Factories.h"

#include <cmath>
#include <numbers>

namespace Kit::Platform
{

namespace
{

D2D1_POINT_2F pointOf(const CPoint& p)
{
    return D2D1::Point2F(static_cast<FLOAT>(p.x), static_cast<FLOAT>(p.y));
}

CPoint pointOnEllipse(const GraphicsPath::Element& arc, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    return {arc.point.x + arc.radius.x * std::cos(radians),
            arc.point.y + arc.radius.y * std::sin(radians)};
}

class PathWriter
{
public:
    explicit PathWriter(ID2D1GeometrySink* sink) : sink(sink) {}

    void moveTo(const CPoint& p)
    {
        endFigure(D2D1_FIGURE_END_OPEN);
        sink->BeginFigure(pointOf(p), D2D1_FIGURE_BEGIN_FILLED);
        open = true;
    }
    void lineTo(const CPoint& p)
    {
        if (open)
            sink->AddLine(pointOf(p));
        else
            moveTo(p);
    }
    void arc(const GraphicsPath::Element& arc)
    {
        if (arc.radius.x <= 0 || arc.radius.y <= 0)
            return;
        double end = arc.endDegrees;
        while (end < arc.startDegrees)
            end += 360.0;
        lineTo(pointOnEllipse(arc, arc.startDegrees));
        // Pieces of at most half a turn, so that each one has a single solution.
        for (double from = arc.startDegrees; from < end;)
        {
            const double to = std::min(from + 180.0, end);
            sink->AddArc(D2D1::ArcSegment(
                pointOf(pointOnEllipse(arc, to)),
                D2D1::SizeF(static_cast<FLOAT>(arc.radius.x), static_cast<FLOAT>(arc.radius.y)),
                0.0f, D2D1_SWEEP_DIRECTION_CLOCKWISE, D2D1_ARC_SIZE_SMALL));
            from = to;
        }
    }
    void endFigure(D2D1_FIGURE_END how)
    {
        if (open)
            sink->EndFigure(how);
        open = false;
    }

private:
    ID2D1GeometrySink* sink;
    bool open = false;
};

} // namespace

ComPointer<ID2D1PathGeometry> buildDirect2DPath(const GraphicsPath& path)
{
    ComPointer<ID2D1PathGeometry> geometry;
    ComPointer<ID2D1GeometrySink> sink;
    if (FAILED(Win32Factories::direct2D()->CreatePathGeometry(geometry.put())) ||
        FAILED(geometry->Open(sink.put())))
        return {};
    PathWriter writer(sink.get());
    for (const auto& element : path.elements)
    {
        switch (element.kind)
        {
        case GraphicsPath::Kind::MoveTo:
            writer.moveTo(element.point);
            break;
        case GraphicsPath::Kind::LineTo:
            writer.lineTo(element.point);
            break;
        case GraphicsPath::Kind::Arc:
            writer.arc(element);
            break;
        case GraphicsPath::Kind::Close:
            writer.endFigure(D2D1_FIGURE_END_CLOSED);
            break;
        }
    }
    writer.endFigure(D2D1_FIGURE_END_OPEN);
    if (FAILED(sink->Close()))
        return {};
    return geometry;
}

} // namespace Kit::Platform
