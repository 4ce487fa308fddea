/*
 * Works on the three vanishing points of a plane group, partly by number and partly by geometry.
 * The numeric part relies on one convention: line n ends at vanishing point n and starts at the
 * next one in the cycle 0, 1, 2. PointsToLine yields that number, and both the measure-point
 * lookup and the turning sense of two rays build on it.
 */
#include "core/model/PerspectiveGeometry.h"

#include "core/model/LineGeometry.h"
#include "core/model/PolygonGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <stdexcept>

namespace Tavolin {

namespace {

bool IsVP(int v)
{
    return v >= kVP0 && v <= kVP2;
}

// Distance of a far point from a ray's origin, away from its vanishing point.
constexpr double kFarPoint = 100;

// Scales the step from the vanishing point to the origin to length kFarPoint: origin (10, 0) and
// location (0, 0) give (110, 0). The two must differ, or the division has no usable result.
Point<double> FarPoint(VanishRay const& r)
{
    Point<double> const away = r.origin - r.location;
    return r.origin + away * (kFarPoint / PointDistance(r.origin, r.location));
}

// Keeps direction and length, so a perpendicular can be drawn through another point.
Line<double> MovedTo(Line<double> const& l, Point<double> const& start)
{
    return Line<double>(start, start + (l.end - l.start));
}

} // namespace

std::set<EVanishPoint> GetSetOfAllVanishPoints()
{
    return {kVP0, kVP1, kVP2};
}

std::pair<EVanishPoint, EVanishPoint> GetOtherVps(EVanishPoint vp)
{
    switch (vp) {
    case kVP0:
        return {kVP1, kVP2};
    case kVP1:
        return {kVP0, kVP2};
    case kVP2:
        return {kVP0, kVP1};
    }
    throw std::logic_error("Invalid VP. (GetOtherVps)");
}

E_VanishOrMeasureLine PointsToLine(EVanishPoint a, EVanishPoint b)
{
    if (a == b || !IsVP(a) || !IsVP(b)) {
        throw std::logic_error("Invalid line end points. (PointsToLine)");
    }
    // The ends are distinct and valid here, so a pair without kVP2 can only be 0 and 1; the next
    // test works the same way.
    if (a != kVP2 && b != kVP2) {
        return kLine01;
    }
    if (a != kVP0 && b != kVP0) {
        return kLine12;
    }
    return kLine02;
}

Point<double> GetMeasurePointForVP(E_VanishOrMeasureLine line, Line<double> const& measurePoints, EVanishPoint vp)
{
    if (!IsVP(line)) {
        throw std::logic_error("Invalid line ID. (GetMeasurePointForVP)");
    }
    // Line n's end belongs to vanishing point n.
    return static_cast<int>(vp) == static_cast<int>(line) ? measurePoints.end : measurePoints.start;
}

EVanishPoint GetOtherVP(std::set<EVanishPoint> const& used)
{
    for (EVanishPoint vp : GetSetOfAllVanishPoints()) {
        if (!used.count(vp)) {
            return vp;
        }
    }
    throw std::logic_error("No vanish point left. (GetOtherVP)");
}

// Throws when the set is empty or holds nothing but vp.
EVanishPoint GetOtherVP(std::set<EVanishPoint> const& set, EVanishPoint vp)
{
    for (EVanishPoint v : set) {
        if (v != vp) {
            return v;
        }
    }
    throw std::logic_error("No vanish point left. (GetOtherVP)");
}

EVanishPoint GetOtherVP(SurfaceBox const& box)
{
    return GetOtherVP(box.GetVanishPointsSet());
}

void GetOtherVPAndDir(VanishRay const& r0, VanishRay const& r1, EVanishPoint& other, bool& dir)
{
    E_VanishOrMeasureLine const line = PointsToLine(r0.vp, r1.vp);
    switch (line) {
    case kLine01:
        other = kVP2;
        break;
    case kLine12:
        other = kVP0;
        break;
    case kLine02:
        other = kVP1;
        break;
    default:
        throw std::logic_error("Invalid vanish or measure line. (GetOtherVPAndDir)");
    }
    // Puts the rays in cyclic order (0 then 1, 1 then 2, 2 then 0), so dir does not depend on the
    // order of the arguments. For rays toward kVP0 and kVP2 the line is 2, so they swap and the
    // kVP2 ray comes first.
    bool const swap = static_cast<int>(r0.vp) != static_cast<int>(line);
    VanishRay const& first = swap ? r1 : r0;
    VanishRay const& second = swap ? r0 : r1;
    dir = !Clockwise(first.origin, FarPoint(first), FarPoint(second));
}

// The vanishing points index the array, so the turn is taken in the order 0, 1, 2 whichever plane
// supplied them. Plane a gives two and b the third, so b must use the one that a lacks.
bool CoordinateSystemIsLH(SurfaceBox const& a, SurfaceBox const& b)
{
    std::array<Point<double>, 3> loc;
    auto const vps = a.GetVanishPoints();
    loc[vps.first] = a.GetVPLocationCache(vps.first, false);
    loc[vps.second] = a.GetVPLocationCache(vps.second, false);
    EVanishPoint const other = GetOtherVP(a.GetVanishPointsSet());
    loc[other] = b.GetVPLocationCache(other, false);
    return Clockwise(loc[0], loc[1], loc[2]);
}

// The centre is the orthocentre, so c lies on the perpendicular to ab through the centre and on
// the perpendicular to the line from b to the centre through a. With a (0, 0), b (4, 0) and centre
// (1, 1) these are x = 1 and y = 3x, which gives c = (1, 3).
Point<double> ComputeOtherVPFromVPsAndZP(Point<double> const& a, Point<double> const& b, Point<double> const& centre,
                                         bool& ok)
{
    Line<double> const ab(a, b);
    Line<double> const altitude = MovedTo(ConstructPerpendicular(ab), centre);
    Point<double> const foot = CrossingOrOrigin(altitude, ab);
    double const base = PointDistance(a, b);
    // Both distances stay below the base only if the foot lies strictly between a and b; a foot at
    // (5, 0) on a base from (0, 0) to (4, 0) fails.
    ok = PointDistance(a, foot) < base && PointDistance(b, foot) < base;

    Line<double> const second = MovedTo(ConstructPerpendicular(Line<double>(b, centre)), a);
    Point<double> const c = CrossingOrOrigin(second, altitude);
    if (ok) {
        // An orthocentre lies inside its triangle only when all angles are acute, which the foot
        // test alone does not ensure.
        ok = Contains(centre, std::list<Point<double>>{a, b, c});
    }
    return c;
}

double CheesyLineDistForRays(Line<double> const& a, Line<double> const& b)
{
    Line<double> p = ConstructPerpendicular(a);
    ClipLine(p, a, b);
    return PointDistance(p.start, p.end);
}

std::pair<VanishRay::EBoxVanishRay, VanishRay::EBoxVanishRay> FindCommonRayForMeasureBar(SurfaceBox const& a,
                                                                                         SurfaceBox const& b)
{
    EVanishPoint vp;
    if (!GetCommonVP(a, b, vp)) {
        throw std::logic_error("Incompatible boxes passed to FindCommonRayForMeasureBar");
    }
    auto const ra = a.GetPrimarySecondaryVanishRays(vp);
    auto const rb = b.GetPrimarySecondaryVanishRays(vp);
    auto lineOf = [](SurfaceBox const& box, VanishRay const& r) {
        return Line<double>(r.origin, box.GetVanishRayEndPoint(r.id));
    };
    struct Candidate {
        double distance;
        VanishRay::EBoxVanishRay ia;
        VanishRay::EBoxVanishRay ib;
    };
    // Holds the pairings of a's two rays with b's two, primary before secondary.
    std::array<Candidate, 4> candidates;
    std::size_t n = 0;
    for (VanishRay const* x : {&ra.first, &ra.second}) {
        for (VanishRay const* y : {&rb.first, &rb.second}) {
            candidates[n++] = {CheesyLineDistForRays(lineOf(a, *x), lineOf(b, *y)), x->id, y->id};
        }
    }
    // A NaN distance sorts last, keeping the order strict.
    std::stable_sort(candidates.begin(), candidates.end(), [](Candidate const& l, Candidate const& r) {
        return !std::isnan(l.distance) && (std::isnan(r.distance) || l.distance < r.distance);
    });
    // The sort is stable, so the earlier pairing wins a tie: distances 7, NaN, 3, 3 select the
    // third, a's secondary ray with b's primary.
    return {candidates[0].ia, candidates[0].ib};
}

} // namespace Tavolin
