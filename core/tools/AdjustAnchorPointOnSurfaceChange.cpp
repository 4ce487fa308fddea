/*
 * Moves a drag's anchor point from one plane to another by intersecting lines through vanishing
 * points. The adjacent-plane function does the geometry for one step, and the general function
 * passes it to the path walker as the step to repeat.
 */
#include "core/tools/AdjustAnchorPointOnSurfaceChange.h"

#include "core/model/LineGeometry.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/CarryAlongPath.h"

namespace Tavolin {

Point<double> AdjustAnchorPointOnSurfaceChangeToAdjacent(Surface const* from, Surface const* to, Point<double> const& p)
{
    // Membership of one group is tested by identity of the relations object, not by its contents.
    if (from == nullptr || to == nullptr || from->GetRelations() != to->GetRelations())
        return p;
    SurfaceBox const& fromBox = from->GetSurfaceBox();
    SurfaceBox const& toBox = to->GetSurfaceBox();
    EVanishPoint c;
    if (!GetCommonVP(fromBox, toBox, c))
        return p;
    Point<double> const v = fromBox.GetVPLocationCache(c, false);
    VanishRay const edge = fromBox.GetVanishRay(FindCommonRayForMeasureBar(from, to).first);
    Point<double> const wFrom = fromBox.GetOppositePrimarySecondaryVanishRays(c).first.location;
    Point<double> const wTo = toBox.GetOppositePrimarySecondaryVanishRays(c).first.location;

    Point<double> x(0, 0);
    // x is where the line from p toward the old plane's other vanishing point meets the shared
    // edge. That point lies on both planes, so it is the pivot from which the new plane's line
    // starts.
    CrossLines(edge.origin, edge.location - edge.origin, p, wFrom - p, x);
    Point<double> result = p;
    CrossLines(p, v - p, x, wTo - x, result);
    return result;
}

Point<double> AdjustAnchorPointOnSurfaceChange(Surface const* from, Surface const* to, Point<double> const& p)
{
    return CarryAlongPath(from, to, p, AdjustAnchorPointOnSurfaceChangeToAdjacent);
}

} // namespace Tavolin
