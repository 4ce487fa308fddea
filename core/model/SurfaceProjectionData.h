#pragma once
// The measuring cache of one plane, built once by its group's projection data:
// the plane's measure maps with the bar at the plane's measure-bar origin, its
// grid and measure ticks (calibrated along the edge shared with its parent, so
// that the edge measures the same on both), the lengths of its two edges, the
// grid lines drawn across it, its 3-D corners for the exports, and the edges at
// which other planes attach. The fields are read directly.
#include "core/model/EVanishPoint.h"
#include "core/model/Line.h"
#include "core/model/MeasurePointProjection.h"
#include "core/model/Point.h"
#include "core/model/VanishRay.h"
#include "core/model/XYZPlane.h"

#include <list>
#include <map>
#include <utility>

namespace Tavolin {

class Surface;

// The unit of a measurement: grid ticks, measure ticks, or (any other value) raw
// bar pixels.
enum ETicksForResolution : int {
    kGridTicks = 0,
    kMeasureTicks = 1,
    kBarPixels = 2,
};

class SurfaceProjectionData {
public:
    // Only the group's projection data constructs it.
    explicit SurfaceProjectionData(Surface const& plane);
    virtual ~SurfaceProjectionData();

    SurfaceProjectionData(SurfaceProjectionData const&) = delete;
    SurfaceProjectionData& operator=(SurfaceProjectionData const&) = delete;

    DistanceMap FindDistance(Point<double> const& p1, Point<double> const& p2, ETicksForResolution resolution,
                             bool isSigned) const;
    // Signed, and right also for points beyond the plane's vanishing line.
    DistanceMap FindDistanceAcrossHorizon(Point<double> const& p1, Point<double> const& p2,
                                          ETicksForResolution resolution) const;
    Point<double> FindLocation(Point<double> const& p, DistanceMap const& distances,
                               ETicksForResolution resolution) const;
    Point<double> FindLocation(Point<double> const& p, double angle, double length,
                               ETicksForResolution resolution) const;
    double FindAngle(Point<double> const& p1, Point<double> const& p2) const;
    double GetTicks(ETicksForResolution resolution) const;
    // Only the plane's own line is meaningful.
    Line<double> GetVanishLine(E_VanishOrMeasureLine line) const;

    // Fills the edge map while it is empty.
    void PopulateEdgeMap() const;
    // This plane's rays of the edge map's pairs, in the map's order.
    std::list<VanishRay::EBoxVanishRay> GetCalibrationEdges() const;
    // The calibration edges and, for a torn-off plane, its own ray along the
    // edge it shares with its parent: edges that stay fixed while it is edited.
    std::list<VanishRay::EBoxVanishRay> GetFixedEdges() const;
    // The other plane's ray of the pair stored for it; ray 1 when none is stored.
    VanishRay::EBoxVanishRay GetSharedEdge(Surface const* other) const;

    VanishPointMap vanishPoints;
    MeasureBarMap measureBars;
    MeasurePointMap measurePoints;
    // The measure points exist; otherwise edge lengths and grid lines are empty
    // and the corners zero.
    bool valid = false;
    // Length in bar pixels of the plane's edge toward each vanishing point.
    std::map<EVanishPoint, double> edgeLengths;
    double gridTicks = 0; // bar pixels per grid unit
    double measureTicks = 0; // bar pixels per measure unit
    // For each vanishing point, the lines across the plane toward the other one,
    // one per grid tick along the edge, the first at the edge's far end.
    std::map<EVanishPoint, std::list<Line<double>>> gridLines;
    // In measure units times the group's measure tick distance.
    XYZPlane corners;
    // For a torn-off plane: its angle measured on the perpendicular box, and
    // that box's turning sense.
    double perpendicularAngle = 0;
    bool perpendicularWinding = false;
    // Planes calibrated by this one -> (this plane's ray, that plane's ray).
    mutable std::map<Surface const*, std::pair<VanishRay::EBoxVanishRay, VanishRay::EBoxVanishRay>> edgeMap;
    Surface const* surface;
};

} // namespace Tavolin
