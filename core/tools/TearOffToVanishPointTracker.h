#pragma once
// The tear-off in which only one of the new plane's two directions has a
// vanishing point: either the torn edges converge to the group's vanishing
// point while the shared edge is parallel in the image, or the shared edge
// converges while the torn edges are drawn parallel, perpendicular in the
// image to the parent's parallel edges or to the horizon.
#include "core/model/EVanishPoint.h"
#include "core/tools/TearOffConstructionTracker.h"

namespace Tavolin {

class TearOffToVanishPointTracker : public TearOffConstructionTracker {
public:
    // tornEdgesConverge: vanishPoint is the one the parent does not use and
    // the torn edges run to it; otherwise it is the side's own.
    TearOffToVanishPointTracker(Document* document, Surface* parent, LayeredView* view, EVanishPoint vanishPoint,
                                SurfaceGeometry::EditNode const& node, bool tornEdgesConverge);

protected:
    SurfaceBox BuildBox(Point<double> const& point) const override;

private:
    SurfaceBox HorizonBox(Point<double> const& point) const;
    SurfaceBox ParallelSidesBox(Point<double> const& point, Point<double> const& z) const;
    SurfaceBox ConvergingBox(Point<double> const& point, Point<double> const& z) const;

    EVanishPoint vanishPoint;
    bool tornEdgesConverge;
};

} // namespace Tavolin
