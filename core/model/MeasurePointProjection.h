#pragma once
// Measuring on a perspective plane with the measuring-point method. From the
// centre of projection a box's vanishing line gets a rotated station point and,
// from it, one measure point per vanishing point; a measure bar (a copy of the
// vanishing line placed at an origin) is the ruler onto which segments along a
// plane axis are projected from that axis's measure point. Lengths on the bar
// divided by the ticks (bar pixels per unit) are measure units. All points are
// image ("data") coordinates; parallel lines cross at (0, 0).
#include "core/model/EVanishPoint.h"
#include "core/model/Line.h"
#include "core/model/Point.h"
#include "core/model/SurfaceBox.h"
#include "core/model/VanishPointData.h"
#include "core/model/XYZPlane.h"
#include "core/model/XYZPoint.h"

#include <map>
#include <utility>

namespace Tavolin {

class Surface;

// The box's two vanishing points, both known.
using VanishPointMap = std::map<EVanishPoint, VanishPointData>;
// The box's line of measure points (from the measure point of the line's end
// vanishing point to that of its start) and whether it exists.
using MeasurePointMap = std::map<E_VanishOrMeasureLine, std::pair<Line<double>, bool>>;
// The box's measure bar.
using MeasureBarMap = std::map<E_VanishOrMeasureLine, Line<double>>;
// Signed or unsigned displacement along each of a box's two axes.
using DistanceMap = std::map<EVanishPoint, double>;

// The rotated station point F of the vanishing line for the centre, and the foot
// H of the perpendicular from the centre on the line. False when no point sees
// the line's two ends at a right angle (F is then not a number). A centre on the
// line puts F at the right-angle height along the line's normal.
bool FindStationPoint(Line<double> const& vanishLine, Point<double> const& centre, Point<double>& station,
                      Point<double>& foot);

// Clears and fills the three maps for the box; returns the measure points' flag.
bool GetMapsForBox(Point<double> const& centre, SurfaceBox const& box, VanishPointMap& vanishPoints,
                   MeasurePointMap& measurePoints, MeasureBarMap& measureBars);
// Moves the box's bar so that it starts at origin.
void PositionMBMapForSurfaceBox(SurfaceBox const& box, MeasureBarMap& measureBars, Point<double> const& origin);
// Moves the bar of the plane's box to the plane's measure-bar origin.
void PositionMBMapForSurface(Surface const& plane, MeasureBarMap& measureBars);
// Corner 0 of a root plane; for a torn-off plane the origin of its parent's ray
// along the edge they share.
Point<double> GetMeasureBarOrigin(Surface const& plane);

DistanceMap FindDistance(SurfaceBox const& box, VanishPointMap const& vanishPoints, MeasureBarMap const& measureBars,
                         MeasurePointMap const& measurePoints, Point<double> const& p1, Point<double> const& p2,
                         double ticks, bool isSigned);
// The signed FindDistance, right also for points beyond the box's vanishing line
// (on the side away from its corner 0), where the picture shows what lies behind
// the eye: there FindDistance takes a move away from a vanishing point for one
// toward it. Wherever FindDistance is right the two agree.
DistanceMap FindDistanceAcrossHorizon(SurfaceBox const& box, VanishPointMap const& vanishPoints,
                                      MeasureBarMap const& measureBars, MeasurePointMap const& measurePoints,
                                      Point<double> const& p1, Point<double> const& p2, double ticks);
// The inverse of the signed FindDistance.
Point<double> FindLocation(SurfaceBox const& box, VanishPointMap const& vanishPoints, MeasureBarMap const& measureBars,
                           MeasurePointMap const& measurePoints, Point<double> const& p, DistanceMap const& distances,
                           double ticks);
// The point at angle (degrees, from the first axis toward the second) and length
// from p.
Point<double> FindLocation(SurfaceBox const& box, VanishPointMap const& vanishPoints, MeasureBarMap const& measureBars,
                           MeasurePointMap const& measurePoints, Point<double> const& p, double angle, double length,
                           double ticks);
// Degrees in [0, 360): 0 along the first axis away from its vanishing point, 90
// along the second.
double FindAngle(SurfaceBox const& box, VanishPointMap const& vanishPoints, MeasureBarMap const& measureBars,
                 MeasurePointMap const& measurePoints, Point<double> const& p1, Point<double> const& p2);
// The same on the box's own maps for the centre, its bar moved to start at
// origin.
double FindAngleWithBarAt(Point<double> const& centre, SurfaceBox const& box, Point<double> const& origin,
                          Point<double> const& p1, Point<double> const& p2);
XYZPoint FindXYZLocation(SurfaceBox const& box, XYZPlane const& corners, VanishPointMap const& vanishPoints,
                         MeasureBarMap const& measureBars, MeasurePointMap const& measurePoints, Point<double> const& p,
                         double ticks, double scale);

} // namespace Tavolin
