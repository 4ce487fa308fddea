/*
 * Measures and places points on a perspective plane by casting them from a measure point onto a
 * measure bar, a line parallel to the vanishing line on which plane distances become plain
 * lengths. GetMapsForBox fills the three maps, then a PositionMBMap function moves the bar to the
 * place that sets its scale, and after that the find functions read the maps. FindDistance turns
 * two points into one distance per vanishing point, and FindLocation turns such distances back
 * into a point.
 */
#include "core/model/MeasurePointProjection.h"

#include "core/model/LineGeometry.h"
#include "core/model/PerspectiveGeometry.h"
#include "core/model/Surface.h"

#include <cmath>
#include <numbers>

namespace Tavolin {

namespace {

double Length(Point<double> const& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Point<double> Scaled(Point<double> const& v, double k)
{
    return Point<double>(v.x * k, v.y * k);
}

Point<double> UnitDirection(Line<double> const& l)
{
    Point<double> const d = l.end - l.start;
    return Scaled(d, 1.0 / Length(d));
}

XYZPoint Scaled(XYZPoint const& v, double k)
{
    return XYZPoint(v.x * k, v.y * k, v.z * k);
}

Point<double> Cross(Point<double> const& a, Point<double> const& b, Line<double> const& l)
{
    return CrossingOrOrigin(Line<double>(a, b), l);
}

// The vanishing line of a pair of vanishing points runs 0 -> 1, 1 -> 2, 2 -> 0.
void LineEnds(EVanishPoint a, EVanishPoint b, EVanishPoint& s, EVanishPoint& e)
{
    if (a > b) {
        std::swap(a, b);
    }
    if (a == kVP0 && b == kVP2) {
        s = kVP2;
        e = kVP0;
    } else {
        s = a;
        e = b;
    }
}

// Whether vp's measure point is the start of the line's measure-point line: the
// end belongs to the vanishing point numbered like the line.
bool MeasurePointIsStart(E_VanishOrMeasureLine line, EVanishPoint vp)
{
    return static_cast<int>(vp) != static_cast<int>(line);
}

Line<double> ReflectedAboutStartIf(Line<double> bar, bool reflect)
{
    if (reflect) {
        bar.end = Scaled(bar.start, 2.0) - bar.end;
    }
    return bar;
}

struct Axes {
    EVanishPoint vA;
    EVanishPoint vB;
    Point<double> VA;
    Point<double> VB;
    E_VanishOrMeasureLine line;
    Line<double> bar;
    Point<double> MA;
    Point<double> MB;
};

// The maps must hold this box's vanishing points and their line, since at() throws for a missing
// key.
Axes AxesOf(SurfaceBox const& box, VanishPointMap const& vanishPoints, MeasureBarMap const& measureBars,
            MeasurePointMap const& measurePoints)
{
    Axes a;
    std::tie(a.vA, a.vB) = box.GetVanishPoints();
    a.VA = vanishPoints.at(a.vA).location;
    a.VB = vanishPoints.at(a.vB).location;
    a.line = PointsToLine(a.vA, a.vB);
    a.bar = measureBars.at(a.line);
    Line<double> const& mp = measurePoints.at(a.line).first;
    a.MA = GetMeasurePointForVP(a.line, mp, a.vA);
    a.MB = GetMeasurePointForVP(a.line, mp, a.vB);
    return a;
}

} // namespace

// From the station point the two ends of the vanishing line are seen at a right angle, so it lies
// on the circle that has the line as its diameter. When the foot falls outside that segment the
// result is false and station is NaN.
bool FindStationPoint(Line<double> const& vanishLine, Point<double> const& centre, Point<double>& station,
                      Point<double>& foot)
{
    Point<double> const S = vanishLine.start;
    Point<double> const E = vanishLine.end;
    Point<double> const M = S == E ? S : Scaled(S + E, 0.5);
    Line<double> const perp = ConstructPerpendicular(vanishLine);
    Point<double> const normal = perp.end - perp.start;
    foot = CrossingOrOrigin(vanishLine, Line<double>(centre, centre + normal));
    double const r = Length(E - S) / 2.0;
    double const dist = Length(foot - M);
    bool const valid = dist <= r;
    // Half the chord through the foot: with ends 10 apart r is 5, and a foot 3 from the middle
    // gives h = 4. The squared distances to the ends are then 80 and 20, adding up to 100 as a
    // right angle requires.
    double const h = r * std::sin(std::acos(dist / r));
    double const L = Length(foot - centre);
    // The station point lies on the normal through the centre, h beyond the
    // foot. Taking the normal itself keeps it defined when the centre lies on
    // the vanishing line (L = 0), where the foot gives no direction.
    Point<double> const offset = foot - centre;
    double const side = offset.x * normal.x + offset.y * normal.y < 0 ? -1.0 : 1.0;
    station = centre + Scaled(normal, side * (h + L) / Length(normal));
    return valid;
}

// The maps are emptied first, so no entry of another box lingers, and are filled even when the
// result is false; the measure-point entry carries the same flag.
bool GetMapsForBox(Point<double> const& centre, SurfaceBox const& box, VanishPointMap& vanishPoints,
                   MeasurePointMap& measurePoints, MeasureBarMap& measureBars)
{
    vanishPoints.clear();
    measurePoints.clear();
    measureBars.clear();
    std::set<EVanishPoint> const set = box.GetVanishPointsSet();
    EVanishPoint const a = *set.begin();
    EVanishPoint const b = *set.rbegin();
    vanishPoints[a] = VanishPointData{true, box.GetVPLocationCache(a, false)};
    vanishPoints[b] = VanishPointData{true, box.GetVPLocationCache(b, false)};
    EVanishPoint s = a;
    EVanishPoint e = b;
    LineEnds(a, b, s, e);
    Point<double> const S = vanishPoints[s].location;
    Point<double> const E = vanishPoints[e].location;
    E_VanishOrMeasureLine const line = PointsToLine(a, b);

    Point<double> F;
    Point<double> H;
    bool const valid = FindStationPoint(Line<double>(S, E), centre, F, H);
    // A measure point lies on the vanishing line as far from its vanishing point as the station
    // point is. With S at (0, 0), E at (10, 0) and a station point 6 from E, e_ is (4, 0).
    Point<double> const e_ = E + Scaled(S - E, Length(F - E) / Length(S - E));
    Point<double> const s_ = S + Scaled(E - S, Length(F - S) / Length(E - S));
    measurePoints[line] = {Line<double>(e_, s_), valid};
    measureBars[line] = Line<double>(centre, E + (centre - S));
    return valid;
}

void PositionMBMapForSurfaceBox(SurfaceBox const& box, MeasureBarMap& measureBars, Point<double> const& origin)
{
    Line<double>& bar = measureBars.at(box.GetVanishLine());
    // Taken before either end changes, so both shift alike and the bar keeps its direction.
    Point<double> const offset = origin - bar.start;
    bar.start += offset;
    bar.end += offset;
}

Point<double> GetMeasureBarOrigin(Surface const& plane)
{
    Surface const* const parent = plane.GetCalibrationSurface();
    if (parent == nullptr) {
        return plane.GetSurfaceBox().GetVanishRay(VanishRay::kRay1).origin;
    }
    // A plane with a calibration surface is measured on a bar at that surface's matching ray, not
    // at its own, which ties its lengths to that surface's scale.
    auto const pair = FindCommonRayForMeasureBar(parent->GetSurfaceBox(), plane.GetSurfaceBox());
    return parent->GetSurfaceBox().GetVanishRay(pair.first).origin;
}

void PositionMBMapForSurface(Surface const& plane, MeasureBarMap& measureBars)
{
    PositionMBMapForSurfaceBox(plane.GetSurfaceBox(), measureBars, GetMeasureBarOrigin(plane));
}

namespace {

enum class Signs { kNone, kNearSide, kBothSides };

// Whether the move from one point to another, along their line through the
// vanishing point v, approaches v on the plane. Beyond the vanishing line the
// picture shows the plane behind the eye, where the line runs the other way (the
// point nearer v is the farther one), and a move across the line comes from
// behind the eye or goes there.
bool Approaches(Point<double> const& from, Point<double> const& to, Point<double> const& v, Signs signs,
                Line<double> const& vanishLine, Point<double> const& nearSide)
{
    bool const nearer = Length(v - to) < Length(v - from);
    if (signs != Signs::kBothSides) {
        return nearer;
    }
    bool const fromBeyond = OppositeSides(from, nearSide, vanishLine);
    bool const toBeyond = OppositeSides(to, nearSide, vanishLine);
    if (fromBeyond != toBeyond) {
        return fromBeyond;
    }
    return fromBeyond ? Length(v - to) > Length(v - from) : nearer;
}

// Splits the move from p1 to p2 into two legs that meet at C, the first along the line to one
// vanishing point, the second along the line to the other. Each leg is cast from its own measure
// point onto the bar, where the gap between the crossings is its length. With signs, a leg that
// approaches its vanishing point is negative.
DistanceMap Distances(SurfaceBox const& box, VanishPointMap const& vanishPoints, MeasureBarMap const& measureBars,
                      MeasurePointMap const& measurePoints, Point<double> const& p1, Point<double> const& p2,
                      double ticks, Signs signs)
{
    Axes const x = AxesOf(box, vanishPoints, measureBars, measurePoints);
    Point<double> const C = CrossingOrOrigin(Line<double>(p1, x.VA), Line<double>(p2, x.VB));
    Line<double> const vanishLine(x.VA, x.VB);
    Point<double> const c0 = box.GetBox().c0;

    double dA = Length(Cross(x.MA, C, x.bar) - Cross(x.MA, p1, x.bar));
    if (signs != Signs::kNone && Approaches(p1, C, x.VA, signs, vanishLine, c0)) {
        dA = -dA;
    }
    double dB = Length(Cross(x.MB, C, x.bar) - Cross(x.MB, p2, x.bar));
    if (signs != Signs::kNone && Approaches(C, p2, x.VB, signs, vanishLine, c0)) {
        dB = -dB;
    }
    DistanceMap out;
    // ticks is the bar length of one unit and must not be 0: crossings 50 apart with ticks 10 give
    // 5.
    out[x.vA] = dA / ticks;
    out[x.vB] = dB / ticks;
    return out;
}

} // namespace

DistanceMap FindDistance(SurfaceBox const& box, VanishPointMap const& vanishPoints, MeasureBarMap const& measureBars,
                         MeasurePointMap const& measurePoints, Point<double> const& p1, Point<double> const& p2,
                         double ticks, bool isSigned)
{
    // The signed form compares nearness alone, which suits points on the near side of the
    // vanishing line.
    return Distances(box, vanishPoints, measureBars, measurePoints, p1, p2, ticks,
                     isSigned ? Signs::kNearSide : Signs::kNone);
}

DistanceMap FindDistanceAcrossHorizon(SurfaceBox const& box, VanishPointMap const& vanishPoints,
                                      MeasureBarMap const& measureBars, MeasurePointMap const& measurePoints,
                                      Point<double> const& p1, Point<double> const& p2, double ticks)
{
    return Distances(box, vanishPoints, measureBars, measurePoints, p1, p2, ticks, Signs::kBothSides);
}

Point<double> FindLocation(SurfaceBox const& box, VanishPointMap const& vanishPoints, MeasureBarMap const& measureBars,
                           MeasurePointMap const& measurePoints, Point<double> const& p, DistanceMap const& distances,
                           double ticks)
{
    Axes const x = AxesOf(box, vanishPoints, measureBars, measurePoints);
    Point<double> const c0 = box.GetBox().c0;
    Line<double> const axisA(c0, x.VA);
    Line<double> const axisB(c0, x.VB);
    // p is split into its shadows on the two box axes through c0; each moves along its own axis,
    // and the last step joins them again.
    Point<double> const Q1 = CrossingOrOrigin(axisA, Line<double>(p, x.VB));
    Point<double> const Q2 = CrossingOrOrigin(axisB, Line<double>(p, x.VA));

    // The bar must run away from the vanishing point, so that a positive distance recedes from it
    // as in the signed FindDistance.
    Line<double> const barA = ReflectedAboutStartIf(x.bar, MeasurePointIsStart(x.line, x.vA));
    Point<double> const X1 = Cross(x.MA, Q1, barA);
    // With the vanishing point at (10, 0), its measure point at (4, 0), c0 at (5, 5) and the bar
    // on y = 5, the axis point (7.5, 2.5) is cast to x = 11. A distance of 6 at ticks 1 steps back
    // to x = 5, which is cast to c0.
    Point<double> const X2 = X1 + Scaled(UnitDirection(barA), distances.at(x.vA) * ticks);
    Point<double> const R1 = Cross(x.MA, X2, axisA);

    Line<double> const barB = ReflectedAboutStartIf(x.bar, MeasurePointIsStart(x.line, x.vB));
    // Preset because CrossLines leaves it alone when the cast runs parallel to the bar.
    Point<double> Y1 = X1;
    CrossLines(x.MB, Q2 - x.MB, barB.start, barB.end - barB.start, Y1);
    Point<double> const Y2 = Y1 + Scaled(UnitDirection(barB), distances.at(x.vB) * ticks);
    Point<double> const R2 = Cross(x.MB, Y2, axisB);

    return CrossingOrOrigin(Line<double>(R1, x.VB), Line<double>(R2, x.VA));
}

Point<double> FindLocation(SurfaceBox const& box, VanishPointMap const& vanishPoints, MeasureBarMap const& measureBars,
                           MeasurePointMap const& measurePoints, Point<double> const& p, double angle, double length,
                           double ticks)
{
    // The angle must lie in 0 .. 360 degrees, as the ranges are not wrapped. The parts are length
    // times cosine and sine: 120 degrees and length 10 are steep, so first gets the smaller part,
    // 5, and becomes -5, while second is about 8.66.
    bool const steep = (45 <= angle && angle <= 135) || (225 <= angle && angle <= 315);
    double const radians = angle * std::numbers::pi / 180.0;
    double const a = std::fabs(std::cos(radians) * length);
    double const b = std::fabs(std::sin(radians) * length);
    double const small = a < b ? a : b;
    double const large = a < b ? b : a;
    double first = steep ? small : large;
    double second = steep ? large : small;
    if (90 <= angle && angle <= 270) {
        first = -first;
    }
    if (!(0 <= angle && angle <= 180)) {
        second = -second;
    }
    DistanceMap d;
    d[box.GetVanishRay(VanishRay::kRay1).vp] = first;
    d[box.GetVanishRay(VanishRay::kRay7).vp] = second;
    return FindLocation(box, vanishPoints, measureBars, measurePoints, p, d, ticks);
}

double FindAngle(SurfaceBox const& box, VanishPointMap const& vanishPoints, MeasureBarMap const& measureBars,
                 MeasurePointMap const& measurePoints, Point<double> const& p1, Point<double> const& p2)
{
    auto const [vA, vB] = box.GetVanishPoints();
    DistanceMap const d = FindDistance(box, vanishPoints, measureBars, measurePoints, p1, p2, 1.0, true);
    double const dx = d.at(vA);
    double const dy = d.at(vB);
    if (dx == 0) {
        return dy > 0 ? 90.0 : dy < 0 ? 270.0 : 0.0;
    }
    // theta lies in 0 .. 90 and the signs choose the quadrant: dx -1 and dy 1 give 45 and then
    // 135.
    double const theta = std::atan(std::fabs(dy / dx)) * 180.0 / std::numbers::pi;
    if (dx > 0 && dy >= 0) {
        return theta;
    }
    if (dx < 0 && dy > 0) {
        return 180.0 - theta;
    }
    if (dx < 0 && dy <= 0) {
        return 180.0 + theta;
    }
    if (dx > 0 && dy < 0) {
        return 360.0 - theta;
    }
    // Only a NaN distance gets here, for instance from an invalid station point.
    return 0.0;
}

double FindAngleWithBarAt(Point<double> const& centre, SurfaceBox const& box, Point<double> const& origin,
                          Point<double> const& p1, Point<double> const& p2)
{
    VanishPointMap vanishPoints;
    MeasurePointMap measurePoints;
    MeasureBarMap measureBars;
    GetMapsForBox(centre, box, vanishPoints, measurePoints, measureBars);
    // The bar is moved after the maps are filled, because filling puts it at the centre.
    PositionMBMapForSurfaceBox(box, measureBars, origin);
    return FindAngle(box, vanishPoints, measureBars, measurePoints, p1, p2);
}

XYZPoint FindXYZLocation(SurfaceBox const& box, XYZPlane const& corners, VanishPointMap const& vanishPoints,
                         MeasureBarMap const& measureBars, MeasurePointMap const& measurePoints, Point<double> const& p,
                         double ticks, double scale)
{
    auto const [vA, vB] = box.GetVanishPoints();
    DistanceMap const d = FindDistance(box, vanishPoints, measureBars, measurePoints, box.GetBox().c0, p, ticks, true);
    auto along = [&](EVanishPoint v) {
        VanishRay::EBoxVanishRay const id = box.GetPrimarySecondaryVanishRays(v).first.id;
        XYZPoint const o = corners.GetByOriginRayConst(id);
        XYZPoint const e = corners.GetByEndRayConst(id);
        // Runs from the ray's end to its origin, so a negative distance, an approach to the
        // vanishing point, moves towards the end. On an edge of length 4 with scale 1, a distance
        // of -2 covers half of it. The edge must not have zero length.
        XYZPoint const dir = o - e;
        double const len = Distance(o, e);
        return Scaled(dir, scale * d.at(v) / len);
    };
    VanishRay::EBoxVanishRay const idA = box.GetPrimarySecondaryVanishRays(vA).first.id;
    return corners.GetByOriginRayConst(idA) + along(vA) + along(vB);
}

} // namespace Tavolin
