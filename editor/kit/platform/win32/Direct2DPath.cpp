// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/win32/Direct2DPath.h"

#include "editor/kit/platform/win32/Win32Factories.h"

#include <algorithm>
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

// Angles are in degrees from +x, clockwise with y pointing down: centre (0,0) and radius (10,5) at
// 90 degrees give (0,5).
CPoint pointOnEllipse(const GraphicsPath::Element& arc, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    return {arc.point.x + arc.radius.x * std::cos(radians),
            arc.point.y + arc.radius.y * std::sin(radians)};
}

// Feeds kit path elements to a Direct2D geometry sink, tracking whether a figure is open so that a
// line or arc with no move before it still starts a figure.
class PathWriter
{
public:
    explicit PathWriter(ID2D1GeometrySink* sink) : sink(sink) {}

    void moveTo(const CPoint& p)
    {
        // Starting a figure ends the previous one as open.
        endFigure(D2D1_FIGURE_END_OPEN);
        sink->BeginFigure(pointOf(p), D2D1_FIGURE_BEGIN_FILLED);
        open = true;
    }
    void lineTo(const CPoint& p)
    {
        // A line with no open figure acts as a move to its point.
        if (open)
            sink->AddLine(pointOf(p));
        else
            moveTo(p);
    }
    void arc(const GraphicsPath::Element& arc)
    {
        // An arc with a zero or negative radius is dropped whole, including the line to its start.
        if (arc.radius.x <= 0 || arc.radius.y <= 0)
            return;
        double end = arc.endDegrees;
        // The end is raised by whole turns until it is at or past the start: start 270, end 90
        // becomes 450, a clockwise sweep of 180 through 0.
        while (end < arc.startDegrees)
            end += 360.0;
        // The current point joins the arc start with a line; with no open figure this begins one
        // there.
        lineTo(pointOnEllipse(arc, arc.startDegrees));
        // Cubic curves of at most a quarter turn each, as close to the ellipse as the
        // eye can tell (and drawn alike everywhere, where arc segments are not).
        const int pieces =
            std::max(1, static_cast<int>(std::ceil((end - arc.startDegrees) / 90.0)));
        // A 180 degree sweep gives 2 pieces of 90, a 100 degree sweep 2 pieces of 50, and a zero
        // sweep still one degenerate piece.
        const double step = (end - arc.startDegrees) / pieces;
        for (int i = 0; i < pieces; ++i)
            addCurve(arc, arc.startDegrees + i * step, step);
    }
    void endFigure(D2D1_FIGURE_END how)
    {
        // With no open figure the sink is left untouched.
        if (open)
            sink->EndFigure(how);
        open = false;
    }

private:
    void addCurve(const GraphicsPath::Element& arc, double fromDegrees, double sweepDegrees)
    {
        const double from = fromDegrees * std::numbers::pi / 180.0;
        const double to = (fromDegrees + sweepDegrees) * std::numbers::pi / 180.0;
        // Control points lie along the tangents at 4/3 tan(sweep/4) radii, about 0.552 for a
        // quarter turn; along(angle, t) is the point at angle moved t radii along the tangent, and
        // scaling by both radii stretches the circle into the ellipse.
        const double handle = 4.0 / 3.0 * std::tan((to - from) / 4.0);
        const auto along = [&](double angle, double tangent)
        {
            return CPoint{
                arc.point.x + arc.radius.x * (std::cos(angle) - tangent * std::sin(angle)),
                arc.point.y + arc.radius.y * (std::sin(angle) + tangent * std::cos(angle))};
        };
        sink->AddBezier(D2D1::BezierSegment(pointOf(along(from, handle)),
                                            pointOf(along(to, -handle)), pointOf(along(to, 0))));
    }

    ID2D1GeometrySink* sink;
    bool open = false;
};

// The points of a figure in order, arcs by their ends and a point just inside each end,
// enough to tell the direction at the figure's ends.
class FigureTracer
{
public:
    // Two entries per open figure, one per end, unless a figure has no two distinct points.
    std::vector<FigureEnd> ends;

    void moveTo(const CPoint& p)
    {
        finish();
        points = {p};
    }
    void lineTo(const CPoint& p) { points.push_back(p); }
    void arc(const GraphicsPath::Element& arc)
    {
        if (arc.radius.x <= 0 || arc.radius.y <= 0)
            return;
        double end = arc.endDegrees;
        while (end < arc.startDegrees)
            end += 360.0;
        // Points at most 1 degree inside each arc end (half the sweep if that is smaller, e.g.
        // 0.25 for a 0.5 sweep) make the direction at the end follow the arc's tangent rather than
        // its chord.
        const double nudge = std::min(1.0, (end - arc.startDegrees) / 2);
        for (double degrees : {arc.startDegrees, arc.startDegrees + nudge, end - nudge, end})
            points.push_back(pointOnEllipse(arc, degrees));
    }
    // A closed figure has no ends, so its points are dropped and nothing is recorded.
    void close() { points.clear(); }
    void finish()
    {
        // The first end is found scanning forward from the first point, the second scanning back
        // from the last.
        addEnd(points.begin(), points.end());
        addEnd(points.rbegin(), points.rend());
        points.clear();
    }

private:
    // Outward runs from the nearest point distinct from the tip to the tip: for (0,0), (0,0),
    // (5,0) the front gets (-1,0) past the duplicate and the back (1,0); a figure whose points all
    // coincide gives nothing.
    template <typename Iterator> void addEnd(Iterator first, Iterator last)
    {
        if (first == last)
            return;
        const CPoint tip = *first;
        for (auto it = std::next(first); it != last; ++it)
        {
            const double dx = tip.x - it->x;
            const double dy = tip.y - it->y;
            const double length = std::hypot(dx, dy);
            if (length > 1e-9)
            {
                ends.push_back({tip, {dx / length, dy / length}});
                return;
            }
        }
    }

    std::vector<CPoint> points;
};

} // namespace

std::vector<FigureEnd> openFigureEnds(const GraphicsPath& path)
{
    FigureTracer tracer;
    for (const auto& element : path.elements)
    {
        switch (element.kind)
        {
        case GraphicsPath::Kind::MoveTo:
            tracer.moveTo(element.point);
            break;
        case GraphicsPath::Kind::LineTo:
            tracer.lineTo(element.point);
            break;
        case GraphicsPath::Kind::Arc:
            tracer.arc(element);
            break;
        case GraphicsPath::Kind::Close:
            tracer.close();
            break;
        }
    }
    // The last figure has no move after it to end it, so it is finished here.
    tracer.finish();
    return tracer.ends;
}

ComPointer<ID2D1PathGeometry> buildDirect2DPath(const GraphicsPath& path)
{
    ComPointer<ID2D1PathGeometry> geometry;
    ComPointer<ID2D1GeometrySink> sink;
    // Any failure returns an empty pointer, which callers check before drawing.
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
    // A figure still open at the end of the path is left open.
    writer.endFigure(D2D1_FIGURE_END_OPEN);
    // The sink must be closed before the geometry can be drawn.
    if (FAILED(sink->Close()))
        return {};
    return geometry;
}

} // namespace Kit::Platform
