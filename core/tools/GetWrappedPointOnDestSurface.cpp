/*
 * Carries a point from one plane to another across the edges they share. The adjacent step finds
 * where the point's line across the source meets the shared edge, measures that stretch, and lays
 * it off on the destination with a sign from CalcSurfaceDirection. GetWrappedPointOnDestSurface
 * passes this step to CarryAlongPath for planes that need not be neighbours.
 */
#include "core/tools/GetWrappedPointOnDestSurface.h"

#include "core/model/LineGeometry.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/tools/CarryAlongPath.h"

namespace Tavolin {

namespace {

SurfaceProjectionData const* MeasuringData(Surface const* plane)
{
    return plane->GetRelations()->GetProjectionData().GetProjectionData(plane);
}

} // namespace

// Tells on which side of the edge the plane lies, seen from w. With w at (0, 0) and x at (10, 0),
// an opposite edge crossed at (30, 0) gives 1, and one crossed at (4, 0) gives -1.
int CalcSurfaceDirection(Surface const* plane, EVanishPoint c, VanishRay ray, Point<double> x)
{
    SurfaceBox const& box = plane->GetSurfaceBox();
    Point<double> const w = box.GetOppositePrimarySecondaryVanishRays(c).first.location;
    VanishRay const opposite = box.GetVanishRay(ray.GetOtherOfSame());
    Point<double> i(0, 0);
    CrossLines(opposite.origin, opposite.location - opposite.origin, w, x - w, i);
    return PointDistance(i, w) > PointDistance(x, w) ? 1 : -1;
}

Point<double> GetWrappedPointOnAdjacentDestSurface(Surface const* from, Surface const* to, Point<double> const& p)
{
    // Planes without common relations, or below without a common vanishing point, have no fold to
    // cross, so the point comes back unchanged.
    if (from == nullptr || to == nullptr || from->GetRelations() != to->GetRelations())
        return p;
    SurfaceBox const& fromBox = from->GetSurfaceBox();
    SurfaceBox const& toBox = to->GetSurfaceBox();
    EVanishPoint c;
    if (!GetCommonVP(fromBox, toBox, c))
        return p;
    auto const [fromId, toId] = FindCommonRayForMeasureBar(from, to);
    VanishRay const fromEdge = fromBox.GetVanishRay(fromId);
    VanishRay const toEdge = toBox.GetVanishRay(toId);
    Point<double> const wFrom = fromBox.GetOppositePrimarySecondaryVanishRays(c).first.location;

    Point<double> x(0, 0);
    CrossLines(fromEdge.origin, fromEdge.location - fromEdge.origin, p, wFrom - p, x);

    // The move from the point to the edge, laid off again from the edge: the
    // point lands as far past the fold as it lay before it, so a point beyond
    // the source plane lands on the destination and one inside it lands off it.
    DistanceMap const distances = MeasuringData(from)->FindDistance(p, x, kGridTicks, true);
    auto const [first, second] = fromBox.GetVanishPoints();
    EVanishPoint const k = first != c ? first : second;
    auto const found = distances.find(k);
    double d = found != distances.end() ? found->second : 0.0;
    // Equal signs keep the distance and unequal ones reverse it: 4 with -1 and 1 becomes -4.
    d *= CalcSurfaceDirection(from, c, fromEdge, x) * CalcSurfaceDirection(to, c, toEdge, x);

    DistanceMap target;
    auto const [toFirst, toSecond] = toBox.GetVanishPoints();
    // x already lies on the shared edge, so the move along c is zero and the distance goes to the
    // other vanishing point.
    target[toFirst] = toFirst != c ? d : 0.0;
    target[toSecond] = toSecond != c ? d : 0.0;
    return MeasuringData(to)->FindLocation(x, target, kGridTicks);
}

Point<double> GetWrappedPointOnDestSurface(Surface const* from, Surface const* to, Point<double> const& p)
{
    return CarryAlongPath(from, to, p, GetWrappedPointOnAdjacentDestSurface);
}

} // namespace Tavolin
