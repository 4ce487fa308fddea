#pragma once
// Carries the anchor point of a drag onto another plane of its group when the
// plane under the mouse changes, by lines through the vanishing points alone:
// the point stays on its line toward the vanishing point the planes share and
// lands on the line that leaves the shared edge toward the new plane's other
// vanishing point. Data coordinates throughout.
#include "core/model/Point.h"

namespace Tavolin {

class Surface;

// from and to are adjacent (one is the other's parent). Planes of different
// groups, or without a shared vanishing point, give the point back unchanged.
Point<double> AdjustAnchorPointOnSurfaceChangeToAdjacent(Surface const* from, Surface const* to,
                                                         Point<double> const& p);
// Any two planes of one group: plane by plane along the path that joins them.
Point<double> AdjustAnchorPointOnSurfaceChange(Surface const* from, Surface const* to, Point<double> const& p);

} // namespace Tavolin
