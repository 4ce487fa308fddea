#pragma once
// Carries a point from one plane of a group to another fold by fold, with a
// step that carries it across one shared edge.
#include "core/model/Point.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"

namespace Tavolin {

template <class Step>
Point<double> CarryAlongPath(Surface const* from, Surface const* to, Point<double> const& p, Step step)
{
    if (from == to || from == nullptr || to == nullptr || from->GetRelations() != to->GetRelations())
        return p;
    Point<double> q = p;
    Surface const* current = from;
    for (Surface const* s : from->GetRelations()->GetIntermediateSurfaces(from, to)) {
        q = step(current, s, q);
        current = s;
    }
    return step(current, to, q);
}

} // namespace Tavolin
