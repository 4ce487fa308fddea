#pragma once
// The tear-off from a side whose edges are parallel in the image, in a group
// with a single located vanishing point: the new plane is the rectangle (in
// the image) standing on the shared edge and reaching to the mouse's distance
// from it.
#include "core/model/EVanishPoint.h"
#include "core/tools/TearOffConstructionTracker.h"

namespace Tavolin {

class TearOffParallelSurfaceTracker : public TearOffConstructionTracker {
public:
    TearOffParallelSurfaceTracker(Document* document, Surface* parent, LayeredView* view, EVanishPoint vanishPoint,
                                  SurfaceGeometry::EditNode const& node);

protected:
    SurfaceBox BuildBox(Point<double> const& point) const override;

private:
    EVanishPoint vanishPoint;
};

} // namespace Tavolin
