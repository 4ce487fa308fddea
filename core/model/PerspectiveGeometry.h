#pragma once
// Free functions of the plane model on vanishing points and plane boxes: names
// of the vanishing points and the lines between them, the vanishing point a
// plane does not use, the handedness of a group's axes, the third vanishing
// point from two and the centre of projection, and the edges along which two
// adjacent planes meet. Broken invariants throw std::logic_error.
#include "core/model/EVanishPoint.h"
#include "core/model/Line.h"
#include "core/model/Point.h"
#include "core/model/SurfaceBox.h"
#include "core/model/VanishRay.h"

#include <set>
#include <utility>

namespace Tavolin {

std::set<EVanishPoint> GetSetOfAllVanishPoints();
// The other two, ascending.
std::pair<EVanishPoint, EVanishPoint> GetOtherVps(EVanishPoint vp);
// Symmetric: {0, 1} -> 0, {1, 2} -> 1, {0, 2} -> 2.
E_VanishOrMeasureLine PointsToLine(EVanishPoint a, EVanishPoint b);
// The measure point of vp on a plane's measure-point line: the end belongs to
// the vanishing point numbered like the line, the start to the other.
Point<double> GetMeasurePointForVP(E_VanishOrMeasureLine line, Line<double> const& measurePoints, EVanishPoint vp);

// The smallest vanishing point not in used.
EVanishPoint GetOtherVP(std::set<EVanishPoint> const& used);
// The first member of set, ascending, other than vp.
EVanishPoint GetOtherVP(std::set<EVanishPoint> const& set, EVanishPoint vp);
// The vanishing point the box does not use.
EVanishPoint GetOtherVP(SurfaceBox const& box);

// For two rays of one plane with different vanishing points: the vanishing point
// neither uses, and the turning sense of the pair.
void GetOtherVPAndDir(VanishRay const& r0, VanishRay const& r1, EVanishPoint& other, bool& dir);

// Whether the group's three vanishing points, read from two planes that share
// one, form a left-handed system.
bool CoordinateSystemIsLH(SurfaceBox const& a, SurfaceBox const& b);

// The third vanishing point of a group from vanishing points a and b and the
// centre of projection (their triangle's orthocentre). ok tells whether the
// three make a valid configuration; the point is returned either way.
Point<double> ComputeOtherVPFromVPsAndZP(Point<double> const& a, Point<double> const& b, Point<double> const& centre,
                                         bool& ok);

// A quick distance between two lines, along the perpendicular of a at a's start;
// the length of a when that perpendicular is parallel to a or b.
double CheesyLineDistForRays(Line<double> const& a, Line<double> const& b);

// The rays of a and of b, both toward the vanishing point the boxes share, that
// lie closest together.
std::pair<VanishRay::EBoxVanishRay, VanishRay::EBoxVanishRay> FindCommonRayForMeasureBar(SurfaceBox const& a,
                                                                                         SurfaceBox const& b);

} // namespace Tavolin
