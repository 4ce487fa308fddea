/*
 * Builds a plane with one converging direction, in one of three ways. A parent of projection type
 * 2 goes to HorizonBox; otherwise tornEdgesConverge chooses between ConvergingBox and
 * ParallelSidesBox. Each finds the far edge from the mouse, trims it between the two torn edges
 * and numbers the rays relative to the copied shared edge. Edges that stay parallel in the image
 * are passed as spoofed rays, with their other end in place of a vanishing point.
 */
#include "core/tools/TearOffToVanishPointTracker.h"

#include "core/model/CreateTransMatrix.h"
#include "core/model/LineGeometry.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/TransformMatrix.h"

#include <algorithm>

namespace Tavolin {

namespace {

// The far edge stops this far short of the vanishing point.
constexpr double kVanishPointMargin = 20.0;

// The direction turned by 90 degrees in the image.
Point<double> Perpendicular(Point<double> const& direction)
{
    // The vector keeps its length. Its sign does not matter to the callers, which use it as the
    // direction of a line.
    Point<double> out;
    Transform(direction, out, CreateTransMatrix::Rotate(90));
    return out;
}

// Shared edges of converging and parallel-sides tear-offs land on corners 1
// and 3 (sides 1, 3) or 2 and 3 (sides 5, 7).
VanishRay SideCopy(VanishRay const& side)
{
    // Only the id changes; origin, location and vanishing point stay the parent's, so the new
    // plane meets the parent along the same edge.
    VanishRay copy = side;
    if (side.IsPrimary())
        copy.id = side.GetOppositeOfOther();
    return copy;
}

} // namespace

TearOffToVanishPointTracker::TearOffToVanishPointTracker(Document* doc, Surface* parentSurface, LayeredView* view,
                                                         EVanishPoint vp, SurfaceGeometry::EditNode const& n,
                                                         bool converge)
    : TearOffConstructionTracker(doc, parentSurface, view, n), vanishPoint(vp), tornEdgesConverge(converge)
{}

SurfaceBox TearOffToVanishPointTracker::BuildBox(Point<double> const& point) const
{
    // This test comes first, so tornEdgesConverge has no effect for such a parent.
    if (parent->GetSurfaceBox().GetProjectionType() == 2)
        return HorizonBox(point);
    Point<double> const z = parent->GetRelations()->GetVanishPoint(vanishPoint).location;
    return tornEdgesConverge ? ConvergingBox(point, z) : ParallelSidesBox(point, z);
}

SurfaceBox TearOffToVanishPointTracker::HorizonBox(Point<double> const& point) const
{
    EVanishPoint const m = ParentOtherVP();
    Point<double> const a = side->origin;
    Point<double> const e = parent->GetSurfaceBox().GetVanishRayEndPoint(side->id);
    Point<double> const v = side->location;
    // The side and its neighbour converge to different points, and the line through both is the
    // horizon.
    Point<double> const horizon = NextSide().location - v;
    Point<double> const d = Perpendicular(horizon);

    // Only the mouse's distance from the horizon counts. With a level horizon at y = 0, the press
    // at (50, 100) and the mouse at (80, 60), x is (50, 60). For v at (250, 0) and a at (0, 125),
    // the line from x to v gives xa = (0, 75).
    Point<double> const x = CrossingOr(point, horizon, startPoint_, d, Point<double>(0, 0));
    Point<double> const xa = CrossingOr(x, v - x, a, d, x);
    Line<double> top(xa, v);
    ClipLine(top, Line<double>(a, a + d), Line<double>(e, e + d));

    VanishRay copy = *side;
    // Unlike SideCopy, this gives a side that is not primary a new id as well. The ids below build
    // on it.
    copy.id = side->IsPrimary() ? side->GetOppositeOfOther() : side->GetOppositeOfSame();
    VanishRay const r1(top.start, v, false, copy.vp, copy.GetOtherOfSame());
    VanishRay const r2(top.end, e, true, m, copy.GetOppositeOfSame());
    VanishRay const r3(top.start, a, true, m, copy.GetOppositeOfOther());
    return SurfaceBox(r1, copy, r2, r3);
}

SurfaceBox TearOffToVanishPointTracker::ParallelSidesBox(Point<double> const& point, Point<double> const& z) const
{
    EVanishPoint const m = ParentOtherVP();
    Point<double> const a = side->origin;
    Point<double> const e = parent->GetSurfaceBox().GetVanishRayEndPoint(side->id);
    VanishRay const next = NextSide();
    Point<double> const nextDirection = next.location - next.origin;
    Point<double> const d = Perpendicular(nextDirection);

    // The drag is measured from the corner a, not from the press point. With upright parallel
    // edges on the parent, a at (0, 100) and the mouse at (40, 70), x is (40, 100).
    Point<double> const x = CrossingOr(point, nextDirection, a, d, Point<double>(0, 0));
    Line<double> top(x, z);
    ClipLine(top, Line<double>(a, a + d), Line<double>(e, e + d));

    VanishRay const copy = SideCopy(*side);
    VanishRay const r1(top.start, z, false, copy.vp, copy.GetOtherOfSame());
    VanishRay const r2(top.start, a, true, m, copy.GetOppositeOfOther());
    VanishRay const r3(top.end, e, true, m, copy.GetOppositeOfSame());
    return SurfaceBox(r1, copy, r2, r3);
}

SurfaceBox TearOffToVanishPointTracker::ConvergingBox(Point<double> const& point, Point<double> const& z) const
{
    EVanishPoint const m = vanishPoint;
    Point<double> const a = side->origin;
    Point<double> const e = parent->GetSurfaceBox().GetVanishRayEndPoint(side->id);
    Point<double> const along = side->location - a;

    Point<double> const y = CrossingOr(point, along, a, z - a, Point<double>(0, 0));
    double const toZ = PointDistance(z, a);
    double dist = PointDistance(y, a);
    // dist is signed along the line from a to z: it turns negative when y lies farther from z than
    // a does, and the plane then grows away from the vanishing point.
    if (toZ < PointDistance(z, y))
        dist = -dist;
    // With toZ = 100, a dist of 95 is cut to 80. A negative dist has no limit.
    if (dist > 0)
        dist = std::min(dist, toZ - kVanishPointMargin);
    // The test avoids dividing by zero when a lies on the vanishing point; the far corner then
    // stays at a.
    Point<double> const farA = toZ > 0 ? a + (z - a) * (dist / toZ) : a;
    // The far edge is the shared edge shifted by farA - a, then cut where the line from e to z
    // crosses it. At dist / toZ = 0.8 a shared edge of length 40 gives a far edge of 8.
    Line<double> far(farA, e + (farA - a));
    Point<double> const farE = CrossingOr(far.start, far.end - far.start, e, z - e, e);
    ClipLine(far, Line<double>(farA, z), Line<double>(farE, z));

    VanishRay const copy = SideCopy(*side);
    VanishRay const r1(far.start, far.end, true, copy.vp, copy.GetOtherOfSame());
    VanishRay const r2(farA, z, false, m, copy.GetOppositeOfOther());
    VanishRay const r3(farE, z, false, m, copy.GetOppositeOfSame());
    return SurfaceBox(r1, copy, r2, r3);
}

} // namespace Tavolin
