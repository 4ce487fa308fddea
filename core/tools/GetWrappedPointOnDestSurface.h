#pragma once
// Carries a point onto another plane of its group through the planes'
// measuring data: its distance from the shared edge, in grid ticks along the
// source plane's other direction, is laid off from the same edge point on the
// destination plane, on the side where that plane lies. Data coordinates.
#include "core/model/EVanishPoint.h"
#include "core/model/Point.h"
#include "core/model/VanishRay.h"

namespace Tavolin {

class Surface;

// +1 when the plane extends from the edge of ray (through x) away from its
// vanishing point other than c, -1 when toward it.
int CalcSurfaceDirection(Surface const* plane, EVanishPoint c, VanishRay ray, Point<double> x);
// from and to are adjacent.
Point<double> GetWrappedPointOnAdjacentDestSurface(Surface const* from, Surface const* to, Point<double> const& p);
// Any two planes: unchanged for the same plane or planes of different groups,
// otherwise fold by fold along the path that joins them.
Point<double> GetWrappedPointOnDestSurface(Surface const* from, Surface const* to, Point<double> const& p);

} // namespace Tavolin
