#pragma once
// The tear-off in perspective on both axes: the shared edge converges to its
// vanishing point and the torn edges to the one the parent does not use. The
// plane grows towards that vanishing point or away from it as the mouse
// passes the press point; the help line shows its size, and the new plane
// alone is selected at the release.
#include "core/model/EVanishPoint.h"
#include "core/tools/TearOffConstructionTracker.h"

namespace Tavolin {

class TearOffTo2VanishPointsTracker : public TearOffConstructionTracker {
public:
    TearOffTo2VanishPointsTracker(Document* document, Surface* parent, LayeredView* view, EVanishPoint sideVanishPoint,
                                  EVanishPoint tornVanishPoint, SurfaceGeometry::EditNode const& node);

protected:
    SurfaceBox BuildBox(Point<double> const& point) const override;
    void AfterStep() override;
    void AfterEnd(bool posted) override;

private:
    // Where the torn edges meet, as the parent sees it.
    Point<double> TornLocation() const;

    EVanishPoint sideVanishPoint;
    EVanishPoint tornVanishPoint;
};

} // namespace Tavolin
