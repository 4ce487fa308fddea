/*
 * Builds the new box by crossing the perpendiculars at both ends of the shared edge with the line
 * through the mouse parallel to that edge. The base class calls BuildBox at each drag step, once
 * side is set.
 */
#include "core/tools/TearOffParallelSurfaceTracker.h"

#include "core/model/CreateTransMatrix.h"
#include "core/model/LineGeometry.h"
#include "core/model/TransformMatrix.h"

namespace Tavolin {

TearOffParallelSurfaceTracker::TearOffParallelSurfaceTracker(Document* doc, Surface* parentSurface, LayeredView* view,
                                                             EVanishPoint torn, SurfaceGeometry::EditNode const& n)
    : TearOffConstructionTracker(doc, parentSurface, view, n), vanishPoint(torn)
{}

SurfaceBox TearOffParallelSurfaceTracker::BuildBox(Point<double> const& point) const
{
    // location is read here as the other end of the edge, not as a vanishing point. That fits a
    // spoofed ray, the only kind for which TearOffSurfaceTracker picks this construction.
    Point<double> const a = side->origin;
    Point<double> const b = side->location;
    TransformMatrix const turn = CreateTransMatrix::Translate(a.x, a.y, 1.0) * CreateTransMatrix::Rotate(90)
        * CreateTransMatrix::Translate(-a.x, -a.y, 1.0);
    Line<double> across;
    Transform(Line<double>(a, b), across, turn);
    Point<double> const up = across.end - across.start;
    Point<double> const along = b - a;
    Point<double> q1(0, 0);
    Point<double> q2(0, 0);
    // With a at (0, 0), b at (10, 0) and the mouse at (3, 5), q1 is (0, 5) and q2 is (10, 5);
    // moving the mouse along the edge changes nothing.
    CrossLines(a, up, point, along, q1);
    CrossLines(b, up, point, along, q2);

    // The shared edge is numbered as a primary ray, so that sides 3 and 5 give
    // four distinct corners as sides 1 and 7 do.
    VanishRay copy = *side;
    if (!copy.IsPrimary())
        copy.id = copy.GetOtherOfSame();
    VanishRay const r1(q1, q2, true, copy.vp, copy.GetOtherOfSame());
    VanishRay const r2(a, q1, true, vanishPoint, copy.GetOppositeOfSame());
    VanishRay const r3(b, q2, true, vanishPoint, copy.GetOppositeOfOther());
    return SurfaceBox(copy, r1, r2, r3);
}

} // namespace Tavolin
