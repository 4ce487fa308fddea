/*
 * Builds plane boxes and edits vanishing rays by crossing lines in the image. Boxes come from
 * corners, a rectangle or an existing box's rays, while the two corner moves update the caller's
 * ray pair and leave building a box from it to the caller. Turning a child plane is the longest
 * path: CreateRotatedBox gets a right-angle box from GetPerpendicularBoxForMeasure, measures on
 * it, then lays out the turned rays. The node functions at the end work on points alone.
 */
#include "core/tools/EditSurfaceUtils.h"

#include "core/model/LineGeometry.h"
#include "core/model/MeasurePointProjection.h"
#include "core/model/PerspectiveGeometry.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace Tavolin::EditSurfaceUtils {

namespace {

constexpr double kSteadyVanishPoint = 0.25;
constexpr double kDegreesPerRadian = 57.29577951308232;

double Distance(Point<double> const& a, Point<double> const& b)
{
    return PointDistance(a, b);
}

// Both vanishing points of a quad a-b-c-d: V0 where the lines a-b and d-c
// meet, V1 where b-c and a-d meet.
bool FindV0(Point<double> const& a, Point<double> const& b, Point<double> const& c, Point<double> const& d,
            Point<double>& v)
{
    return CrossLines(b, a - b, d, c - d, v);
}

bool FindV1(Point<double> const& a, Point<double> const& b, Point<double> const& c, Point<double> const& d,
            Point<double>& v)
{
    return CrossLines(b, c - b, a, d - a, v);
}

// The new vanishing point stays put while it moves less than the steadiness
// margin on both axes, so that tiny drags do not make it jitter.
Point<double> Steady(Point<double> const& q, Point<double> const& current)
{
    if (std::fabs(q.y - current.y) < kSteadyVanishPoint && std::fabs(q.x - current.x) < kSteadyVanishPoint)
        return current;
    return q;
}

} // namespace

SurfaceBox WoundPointsToSurfaceBox(Point<double> const& a0, Point<double> const& b0, Point<double> const& c0,
                                   Point<double> const& d0)
{
    Point<double> a = a0;
    Point<double> b = b0;
    Point<double> c = c0;
    Point<double> d = d0;
    Point<double> v0;
    Point<double> v1;
    // Both flags are taken before any relabelling and decide below which rays are spoofed,
    // whatever the second pair of searches returns.
    bool const found0 = FindV0(a, b, c, d, v0);
    bool const found1 = FindV1(a, b, c, d, v1);
    // The swaps bring the nearer corners into a and d for V0, then into a and b for V1. With V0 at
    // (100, 0), a at (0, 0) and b at (40, 0), the distances 100 and 60 make a become (40, 0).
    if (found0) {
        if (Distance(v0, a) > Distance(v0, b))
            std::swap(a, b);
        if (Distance(v0, d) > Distance(v0, c))
            std::swap(d, c);
    }
    if (found1) {
        if (Distance(v1, b) > Distance(v1, c))
            std::swap(b, c);
        if (Distance(v1, a) > Distance(v1, d))
            std::swap(a, d);
    }
    // With the new labels; a pair that now reads as parallel keeps its first value.
    FindV0(a, b, c, d, v0);
    FindV1(a, b, c, d, v1);

    // Rays 1 and 7 both start at c, which becomes corner 0. A pair without a crossing takes the
    // neighbouring corner as location, so its rays still point along their edges.
    VanishRay const r1(c, found0 ? v0 : d, !found0, kVP0, VanishRay::kRay1);
    VanishRay const r5(b, found0 ? v0 : a, !found0, kVP0, VanishRay::kRay5);
    VanishRay const r7(c, found1 ? v1 : b, !found1, kVP1, VanishRay::kRay7);
    VanishRay const r3(d, found1 ? v1 : a, !found1, kVP1, VanishRay::kRay3);
    return SurfaceBox(r1, r5, r7, r3);
}

namespace {

// Meets a's line (from its origin through end) with its partner b's line. When
// they cross, both rays take the (steady) crossing and the pair is reversed
// when a's origin came nearer to it than end; false when they are parallel,
// both rays then being marked spoofed.
bool MeetPartner(VanishRay& a, VanishRay& b, SurfaceBox const& box, Point<double> const& end, bool& reversed)
{
    Point<double> q;
    bool const found = CrossLines(a.origin, end - a.origin, b.origin, b.location - b.origin, q);
    a.spoofed = !found;
    b.spoofed = !found;
    reversed = false;
    if (!found)
        return false;
    q = Steady(q, a.location);
    a.location = q;
    b.location = q;
    // Both rays have to start at the corner farther from the crossing. With q at (100, 0),
    // a.origin at (95, 0) and end at (110, 0), 10 exceeds 5, so a starts at end and b is turned
    // round with it.
    if (Distance(q, end) > Distance(q, a.origin)) {
        a.origin = end;
        b.origin = box.GetVanishRayEndPoint(b.id);
        reversed = true;
    }
    return true;
}

} // namespace

bool MoveOrigin(VanishRay& a, VanishRay& b, VanishRay const& c, VanishRay const&, SurfaceBox const& box,
                Point<double> offset)
{
    a.origin += offset;
    Point<double> const e = box.GetVanishRayEndPoint(a.id);
    bool reversed = false;
    if (MeetPartner(a, b, box, e, reversed))
        return reversed;
    // Parallel rays have no crossing to share, so each location is set where its own line meets
    // the line of c, or keeps its old value if there is no such point.
    Point<double> const cDir = c.location - c.origin;
    a.location = CrossingOr(a.origin, e - a.origin, c.origin, cDir, a.location);
    b.location = CrossingOr(b.origin, b.location - b.origin, c.origin, cDir, b.location);
    return false;
}

bool MoveEndPoint(VanishRay& a, VanishRay& b, VanishRay const& c, VanishRay const&, SurfaceBox const& box,
                  Point<double> offset)
{
    Point<double> const e = box.GetVanishRayEndPoint(a.id) + offset;
    bool reversed = false;
    if (MeetPartner(a, b, box, e, reversed))
        return reversed;
    // The dragged corner itself serves as a's location, and b's is cut off by the line from that
    // corner to c's location, so the far edge follows the drag.
    a.location = e;
    b.location = CrossingOr(b.origin, b.location - b.origin, e, c.location - e, b.location);
    return false;
}

// The offset is added between the two transforms, so it counts in plane units. toPlane and toData
// have to be inverses, or even a zero offset would shift the ray.
void OffsetVanishRay(VanishRay& ray, Point<double> const& offset, TransformMatrix const& toPlane,
                     TransformMatrix const& toData)
{
    auto const move = [&](Point<double>& p) {
        Point<double> onPlane;
        Transform(p, onPlane, toPlane);
        onPlane += offset;
        Transform(onPlane, p, toData);
    };
    move(ray.origin);
    // A real vanishing point is shared with the partner ray and must stay put; a spoofed location
    // only gives a direction and has to travel with the origin, or the ray would tilt.
    if (ray.spoofed)
        move(ray.location);
}

SurfaceBox OffsetSides(SurfaceBox const& box, std::initializer_list<VanishRay::EBoxVanishRay> rays,
                       Point<double> const& offset, TransformMatrix const& toPlane, TransformMatrix const& toData)
{
    VanishRay r1 = box.GetVanishRay(VanishRay::kRay1);
    VanishRay r7 = box.GetVanishRay(VanishRay::kRay7);
    VanishRay r5 = box.GetVanishRay(VanishRay::kRay5);
    VanishRay r3 = box.GetVanishRay(VanishRay::kRay3);
    for (VanishRay::EBoxVanishRay const id : rays) {
        VanishRay& ray = id == VanishRay::kRay1 ? r1 : id == VanishRay::kRay7 ? r7 : id == VanishRay::kRay5 ? r5 : r3;
        OffsetVanishRay(ray, offset, toPlane, toData);
    }
    return SurfaceBox(box.GetAngle(), box.GetRotatedVP(), box.GetVPLocationCache(box.GetRotatedVP(), true), r1, r7, r5,
                      r3);
}

SurfaceBox CreateMatchedBox(SurfaceBox const& box, Rect<double> rect)
{
    Point<double> const k[4] = {Point<double>(rect.x, rect.y), Point<double>(rect.x + rect.width, rect.y),
                                Point<double>(rect.x + rect.width, rect.y + rect.height),
                                Point<double>(rect.x, rect.y + rect.height)};
    Box<double> const corners = box.GetBox();
    bool const cw = Clockwise(corners.c0, corners.c1, corners.c3);
    int const q = box.GetGlobalOriginQuadrent() & 3;
    // A step of 3 modulo 4 walks the corners backwards: with q = 1 and cw false, pa to pd are
    // k[1], k[0], k[3] and k[2].
    int const step = cw ? 1 : 3;
    Point<double> const pa = k[q];
    Point<double> const pb = k[(q + step) % 4];
    Point<double> const pc = k[(q + 2 * step) % 4];
    Point<double> const pd = k[(q + 3 * step) % 4];
    EVanishPoint const vp1 = box.GetVanishRay(VanishRay::kRay1).vp;
    EVanishPoint const vp7 = box.GetVanishRay(VanishRay::kRay7).vp;
    return SurfaceBox(VanishRay(pa, pb, true, vp1, VanishRay::kRay1), VanishRay(pd, pc, true, vp1, VanishRay::kRay5),
                      VanishRay(pa, pd, true, vp7, VanishRay::kRay7), VanishRay(pb, pc, true, vp7, VanishRay::kRay3));
}

SurfaceBox GetPerpendicularBoxForMeasure(Surface const& plane, Point<double>& pivot)
{
    Surface const* const parent = plane.GetCalibrationSurface();
    if (parent == nullptr) {
        throw std::logic_error("Cannot be done for root surface. (GetPerpendicularBoxForMeasure)");
    }
    SurfaceBox const& pbox = parent->GetSurfaceBox();
    SurfaceBox const& sbox = plane.GetSurfaceBox();
    auto const [parentRayId, planeRayId] = FindCommonRayForMeasureBar(parent, &plane);
    EVanishPoint const vpP = GetOtherVP(sbox.GetVanishPointsSet(), sbox.GetVanishRay(planeRayId).vp);
    EVanishPoint const vpQ = GetOtherVP(pbox.GetVanishPointsSet(), pbox.GetVanishRay(parentRayId).vp);
    Point<double> const Wq = pbox.GetVPLocationCache(vpQ, false);
    Point<double> const Wp = sbox.GetVPLocationCache(vpP, true);

    VanishRay::EBoxVanishRay s = pbox.GetVanishRaysStartPerpendicular(parentRayId);
    VanishRay const T = pbox.GetVanishRay(s);
    if (!T.IsPrimary()) {
        s = T.GetOtherOfSame();
    }
    VanishRay const S = pbox.GetVanishRay(s);
    Point<double> const O = S.origin;
    pivot = O;

    Point<double> const E = pbox.GetVanishRayEndPoint(S.id);
    // H lies nine tenths of the way from E to Wp: at (90, 0) for E (0, 0) and Wp (100, 0). The
    // line from H to Wq then cuts the sides running to Wp at J and K, the corners away from S.
    Point<double> const H = Wp == E ? Point<double>() : E + (Wp - E) * 0.9;
    Point<double> const J = CrossingOr(O, Wp - O, H, Wq - H, Wp);
    Point<double> const K = CrossingOr(E, Wp - E, H, Wq - H, Wp);

    // H keeps a tenth of the distance, so this is true while Wp and E differ (100 against 10
    // above). When they coincide the first distance is 0 and the other labelling is taken.
    bool const far = Distance(Wp, E) > Distance(Wp, H);
    VanishRay R = S;
    if (far) {
        R.id = S.IsPrimary() ? S.GetOppositeOfSame() : S.GetOppositeOfOther();
    } else {
        R.id = S.IsPrimary() ? S.GetOppositeOfOther() : S.GetOppositeOfSame();
    }
    double angle = 0;
    if (T.id == VanishRay::kRay1 || T.id == VanishRay::kRay5) {
        angle = far ? 270 : 90;
    } else {
        angle = far ? 180 : 0;
    }

    VanishRay const A(J, S.location, false, S.vp, R.GetOtherOfSame());
    VanishRay const C = far ? VanishRay(O, Wp, false, vpP, R.GetOppositeOfSame())
                            : VanishRay(J, Wp, false, vpP, R.GetOppositeOfOther());
    VanishRay const D = far ? VanishRay(E, Wp, false, vpP, R.GetOppositeOfOther())
                            : VanishRay(K, Wp, false, vpP, R.GetOppositeOfSame());
    return SurfaceBox(angle, vpP, sbox.GetVPLocationCache(vpP, true), A, R, C, D);
}

SurfaceBox CreateRotatedBox(Surface* plane, double angle, Point<double> centre)
{
    Surface const* const parent = plane->GetCalibrationSurface();
    if (parent == nullptr)
        throw std::logic_error("Cannot be done for root surface. (GetPerpendicularBoxForMeasure)");
    SurfaceBox const box = plane->GetSurfaceBox();
    EVanishPoint const rv = GetOtherVP(box);
    EVanishPoint c = box.GetVanishRay(VanishRay::kRay1).vp;
    GetCommonVP(box, parent->GetSurfaceBox(), c);
    EVanishPoint const o = GetOtherVP(box.GetVanishPointsSet(), c);
    Point<double> const pv = FindParentsCachedVP(*plane, rv);
    Point<double> const vc = box.GetVPLocationCache(c, false);
    Point<double> const vo = box.GetVPLocationCache(o, true);

    Point<double> pivot;
    SurfaceBox const perpendicular = GetPerpendicularBoxForMeasure(*plane, pivot);

    VanishRay const p = box.GetVanishRay(FindCommonRayForMeasureBar(parent, plane).second);
    bool const primary = p.IsPrimary();
    VanishRay const pr = box.GetPrimarySecondaryVanishRays(o).first;
    // a has to be the end on the shared edge, the hinge of the turn: the primary ray's origin if p
    // is primary, otherwise its far corner.
    Point<double> a = pr.origin;
    Point<double> b = box.GetVanishRayEndPoint(pr.id);
    if (!primary)
        std::swap(a, b);

    // Lengths and directions are read on the box that stands at a right angle
    // to the parent, its measure bar at the pivot.
    VanishPointMap vanishPoints;
    MeasurePointMap measurePoints;
    MeasureBarMap measureBars;
    // The maps must be filled before the bars move to the pivot, and both steps must precede the
    // lookups that read them.
    GetMapsForBox(centre, perpendicular, vanishPoints, measurePoints, measureBars);
    PositionMBMapForSurfaceBox(perpendicular, measureBars, pivot);
    DistanceMap const along = FindDistance(perpendicular, vanishPoints, measureBars, measurePoints, a, b, 1.0, true);
    // Distances along the two vanishing points are the legs of a right angle, so 3 and 4 give a
    // length of 5. Laid off from a at angle, that length gives l, the turned place of b.
    double sum = 0;
    for (auto const& [vp, d] : along)
        sum += d * d;
    Point<double> const l =
        FindLocation(perpendicular, vanishPoints, measureBars, measurePoints, a, angle, std::sqrt(sum), 1.0);

    // The edge from a through l meets the line joining vo and pv at n, the vanishing point of the
    // turned edges.
    Point<double> const n = CrossingOr(vo, pv - vo, a, l - a, Point<double>(0, 0));

    VanishRay const s = box.GetVanishRay(box.GetVanishRaysStartPerpendicular(p.id));
    Point<double> const voUnrotated = box.GetVPLocationCache(o, false);
    // f1 compares s.origin with p.origin by distance from the unturned vanishing point, f2
    // compares l with p.origin by distance from the new one. When the answers differ, the shared
    // edge changes role and r takes the id of p's partner.
    bool const f1 = Distance(voUnrotated, s.origin) > Distance(voUnrotated, p.origin);
    bool const f2 = Distance(n, l) > Distance(n, p.origin);
    VanishRay r = p;
    if (f1 != f2)
        r.id = p.GetOtherOfSame();

    VanishRay const a2(l, vc, false, c, r.GetOtherOfSame());
    Point<double> const e = box.GetVanishRayEndPoint(p.id);
    bool const flip = f1 != f2;
    // r.origin and e are the ends of the shared edge, l and the crossing those of the turned one.
    // With primary true and flip false the rays to n start at r.origin and e; with both true they
    // start on the turned edge.
    VanishRay c2 = primary != flip
        ? VanishRay(r.origin, n, false, o, r.GetOppositeOfSame())
        : VanishRay(CrossingOr(l, vc - l, e, n - e, Point<double>(0, 0)), n, false, o, r.GetOppositeOfSame());
    VanishRay d2 = primary != flip ? VanishRay(e, n, false, o, r.GetOppositeOfOther())
                                   : VanishRay(l, n, false, o, r.GetOppositeOfOther());
    return SurfaceBox(angle, o, vo, r, a2, c2, d2);
}

double GetNodeAngle(Point<double> centre, Point<double> node)
{
    double const dy = centre.y - node.y;
    double const dx = node.x - centre.x;
    // A zero dx with a nonzero dy divides to infinity and gives 90 or -90. Around (0, 0), node (1,
    // -1) gives 45, (-1, -1) gives -45 + 180 = 135 and (0, 1) gives -90 + 360 = 270.
    double const a = std::atan(dy / dx) * kDegreesPerRadian;
    if (dy > 0 && dx >= 0)
        return a;
    if (dx < 0)
        return a + 180;
    return a + 360;
}

double FindNextNode(Point<double> centre, std::list<Point<double>> nodes, double startAngle, Point<double>& found)
{
    // The margin keeps the start node from following itself: with a start of 90, a node at 90
    // scores 450, which is not below the initial best. If it is alone, 90 is returned.
    double const threshold = startAngle + 0.001;
    double best = startAngle + 360;
    for (Point<double> const& node : nodes) {
        double const g = GetNodeAngle(centre, node);
        double candidate;
        // Angles behind the start wrap round: from 350, a node at 10 scores 370 and is returned as
        // 10. A node on the centre itself has no angle, compares false both ways and is skipped.
        if (g > threshold)
            candidate = g;
        else if (g < threshold)
            candidate = g + 360;
        else
            continue;
        if (candidate < best) {
            best = candidate;
            found = node;
        }
    }
    return best > 360 ? best - 360 : best;
}

} // namespace Tavolin::EditSurfaceUtils
