/*
 * Holds a quad as four rays and derives its corners, vanishing points and validity from them.
 * InitBox is where rays enter: it replaces edges that are parallel in the image with ones that
 * meet far away, then caches the corners. Later queries look rays up by id or by vanishing point
 * and throw when one is missing. Rays, cached corners and the rotated location describe the same
 * quad, so Scale changes them together.
 */
#include "core/model/SurfaceBox.h"

#include "core/model/LineGeometry.h"
#include "core/model/PerspectiveGeometry.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace Tavolin {

namespace {

char const kBadlyFormed[] = "Ray is badly formed.";

// How far a spoofed pair's secondary edge is pushed outward, in image units,
// so that the two edges meet at a distant but finite point.
constexpr double kSpoofOffset = 0.25;
// A ray may point away from its vanishing point by less than this.
constexpr double kBackwardTolerance = 5;

// Not normalised. For a spoofed ray the location is the end corner, so this is the edge itself.
Point<double> Direction(VanishRay const& r)
{
    return r.location - r.origin;
}

// Moves ray's origin kSpoofOffset beyond end, along the edge from base to end.
void PushOriginBeyond(VanishRay& ray, Point<double> const& base, Point<double> const& end)
{
    // With base (0, 0) and end (10, 0), d is 10 and the factor 1.025, which puts the origin at
    // (10.25, 0). The ray's location stays, so the edge tilts slightly.
    double const d = PointDistance(end, base);
    ray.origin = base - (base - end) * ((d + kSpoofOffset) / d);
}

// Gives a spoofed pair a common far vanishing point; false when even the pushed
// edges stay parallel.
bool ResolveSpoofedPair(VanishRay& primary, VanishRay& secondary)
{
    Point<double> crossing;
    if (!CrossLines(primary.origin, Direction(primary), secondary.origin, Direction(secondary), crossing)) {
        return false;
    }
    primary.location = crossing;
    secondary.location = crossing;
    primary.spoofed = false;
    secondary.spoofed = false;
    return true;
}

} // namespace

SurfaceBox::SurfaceBox() = default;

// The rotated location stays as the caller gave it, even when InitBox moves the vanishing point of
// a spoofed pair.
SurfaceBox::SurfaceBox(double angle, EVanishPoint rotatedVP, Point<double> const& rotatedLocation, VanishRay const& r1,
                       VanishRay const& r2, VanishRay const& r3, VanishRay const& r4)
    : angle_(angle), rotatedLocation_(rotatedLocation), rotatedVP_(rotatedVP)
{
    InitBox(r1, r2, r3, r4);
}

SurfaceBox::SurfaceBox(VanishRay const& r1, VanishRay const& r2, VanishRay const& r3, VanishRay const& r4)
    : angle_(-1), rotatedLocation_(r1.location), rotatedVP_(r1.vp)
{
    InitBox(r1, r2, r3, r4);
    // r1's location is only its end corner when its pair was spoofed; the rotated
    // location follows the far vanishing point that replaced it, so that a caller
    // asking with the rotated grid on gets the same point as without.
    rotatedLocation_ = RayById(r1.id).location;
}

// Replaces rays and corners but leaves the angle and the rotated vanishing point alone. If the ray
// set proves broken, the previous rays return and the old corners were never touched, because they
// are assigned last.
void SurfaceBox::InitBox(VanishRay const& r1, VanishRay const& r2, VanishRay const& r3, VanishRay const& r4)
{
    std::vector<VanishRay> previous;
    previous.swap(rays_);
    rays_ = {r1, r2, r3, r4};
    try {
        EVanishPoint const a = r1.vp;
        auto [p1, p2] = GetPrimarySecondaryVanishRays(a);
        auto [o1, o2] = GetOppositePrimarySecondaryVanishRays(a);
        bool resolved = false;
        if (p1.spoofed) {
            PushOriginBeyond(p2, o1.origin, GetVanishRayEndPoint(o1.id));
            resolved = ResolveSpoofedPair(p1, p2) || resolved;
        }
        // p1 and p2 are copies and rays_ still holds the rays as passed in, so the end point of p1
        // read here is the real corner, not the far vanishing point just found.
        if (o1.spoofed) {
            PushOriginBeyond(o2, p1.origin, GetVanishRayEndPoint(p1.id));
            // The call stands to the left of the ||; the other way round, success with the first
            // pair would skip this one.
            resolved = ResolveSpoofedPair(o1, o2) || resolved;
        }
        if (resolved) {
            rays_ = {p1, p2, o1, o2};
        }
        // Computed from the final rays, so a pushed origin shows up as a corner moved by
        // kSpoofOffset.
        corners_ = Box<double>(RayById(VanishRay::kRay1).origin, GetVanishRayEndPoint(VanishRay::kRay1),
                               GetVanishRayEndPoint(VanishRay::kRay7), GetVanishRayEndPoint(VanishRay::kRay3));
    } catch (...) {
        rays_.swap(previous);
        throw;
    }
}

VanishRay const* SurfaceBox::FindRay(VanishRay::EBoxVanishRay id) const
{
    auto it = std::find_if(rays_.begin(), rays_.end(), [id](VanishRay const& r) { return r.id == id; });
    return it == rays_.end() ? nullptr : &*it;
}

VanishRay const& SurfaceBox::RayById(VanishRay::EBoxVanishRay id) const
{
    VanishRay const* r = FindRay(id);
    if (!r) {
        throw std::logic_error(kBadlyFormed);
    }
    return *r;
}

// Hands out copies, which lets InitBox edit a pair while the box still answers from the unedited
// rays.
std::pair<VanishRay, VanishRay> SurfaceBox::PairFrom(VanishRay const& r) const
{
    VanishRay const& q = RayById(r.GetOtherOfSame());
    if (q.IsPrimary()) {
        return {q, r};
    }
    return {r, q};
}

// Corners run in rows, not around the quad: c0 to c1 lies opposite c2 to c3, and c0 to c3 is a
// diagonal.
Box<double> SurfaceBox::GetBox() const
{
    return Box<double>(RayById(VanishRay::kRay1).origin, GetVanishRayEndPoint(VanishRay::kRay1),
                       GetVanishRayEndPoint(VanishRay::kRay7), GetVanishRayEndPoint(VanishRay::kRay3));
}

// Ray 1 ends where ray 3 starts and ray 7 where ray 5 starts; rays 3 and 5 both end at the corner
// where they cross. A spoofed ray carries its end corner as its location, so that is returned
// directly.
Point<double> SurfaceBox::GetVanishRayEndPoint(VanishRay::EBoxVanishRay id) const
{
    VanishRay const& r = RayById(id);
    if (r.spoofed) {
        return r.location;
    }
    switch (id) {
    case VanishRay::kRay1:
        return RayById(VanishRay::kRay3).origin;
    case VanishRay::kRay7:
        return RayById(VanishRay::kRay5).origin;
    default:
        break;
    }
    VanishRay const& r3 = RayById(VanishRay::kRay3);
    VanishRay const& r5 = RayById(VanishRay::kRay5);
    Point<double> crossing(0, 0);
    if (id == VanishRay::kRay3) {
        CrossLines(r3.origin, Direction(r3), r5.origin, Direction(r5), crossing);
    } else {
        CrossLines(r5.origin, Direction(r5), r3.origin, Direction(r3), crossing);
    }
    return crossing;
}

VanishRay SurfaceBox::GetVanishRay(VanishRay::EBoxVanishRay id) const
{
    return RayById(id);
}

VanishRay SurfaceBox::GetVanishRay(VanishRay::EBoxVanishCorner corner, EVanishPoint vp) const
{
    auto const pair = GetPrimarySecondaryVanishRays(vp);
    return corner == VanishRay::kCorner0 ? pair.first : pair.second;
}

std::pair<VanishRay, VanishRay> SurfaceBox::GetPrimarySecondaryVanishRays(EVanishPoint vp) const
{
    auto it = std::find_if(rays_.begin(), rays_.end(), [vp](VanishRay const& r) { return r.vp == vp; });
    if (it == rays_.end()) {
        throw std::logic_error(
            "This surface has no vanish rays the requested vanish point. (GetPrimarySecondaryVanishRays)");
    }
    return PairFrom(*it);
}

std::pair<VanishRay, VanishRay> SurfaceBox::GetOppositePrimarySecondaryVanishRays(EVanishPoint vp) const
{
    auto it = std::find_if(rays_.begin(), rays_.end(), [vp](VanishRay const& r) { return r.vp != vp; });
    if (it == rays_.end()) {
        throw std::logic_error("This surface has no vanish rays to the requested vanish point. "
                               "(GetOppositePrimarySecondaryVanishRays)");
    }
    return PairFrom(*it);
}

// Picks the edge of the other pair that touches the given ray's origin. Ray 3, for example, starts
// where ray 1 ends, and ray 5 where ray 7 ends.
VanishRay::EBoxVanishRay SurfaceBox::GetVanishRaysStartPerpendicular(VanishRay::EBoxVanishRay id) const
{
    switch (id) {
    case VanishRay::kRay1:
        return VanishRay::kRay7;
    case VanishRay::kRay3:
        return VanishRay::kRay1;
    case VanishRay::kRay5:
        return VanishRay::kRay7;
    case VanishRay::kRay7:
        return VanishRay::kRay1;
    }
    return id;
}

std::pair<EVanishPoint, EVanishPoint> SurfaceBox::GetVanishPoints() const
{
    return {RayById(VanishRay::kRay1).vp, RayById(VanishRay::kRay7).vp};
}

std::set<EVanishPoint> SurfaceBox::GetVanishPointsSet() const
{
    auto const vps = GetVanishPoints();
    return {vps.first, vps.second};
}

E_VanishOrMeasureLine SurfaceBox::GetVanishLine() const
{
    auto const vps = GetVanishPoints();
    return PointsToLine(vps.first, vps.second);
}

bool SurfaceBox::VanishPointIsSpoofed(EVanishPoint vp) const
{
    for (auto const& r : rays_) {
        if (r.vp == vp) {
            return r.spoofed;
        }
    }
    throw std::logic_error("This surface has no vanish rays to the requested vanish point. (VanishPointIsSpoofed)");
}

// Both rays of the pair must exist, even when the rotated location is what gets returned; an
// unknown vanishing point throws in either mode.
Point<double> SurfaceBox::GetVPLocationCache(EVanishPoint vp, bool rotatedGrid) const
{
    auto goesTo = [vp](VanishRay const& r) { return r.vp == vp; };
    auto first = std::find_if(rays_.begin(), rays_.end(), goesTo);
    if (first == rays_.end()) {
        throw std::logic_error("Invalid location request. (GetVPLocationCache)");
    }
    auto second = std::find_if(std::next(first), rays_.end(), goesTo);
    if (second == rays_.end()) {
        throw std::logic_error("Invalid location request.");
    }
    if (rotatedGrid && rotatedVP_ == vp) {
        return rotatedLocation_;
    }
    return second->location;
}

// Reads the flags as InitBox left them, so a spoofed pair that received a far vanishing point
// counts as real.
int SurfaceBox::GetProjectionType() const
{
    return (RayById(VanishRay::kRay1).spoofed ? 0 : 1) + (RayById(VanishRay::kRay7).spoofed ? 0 : 1);
}

// Each edge must end before its vanishing point and run toward it, with a small allowance. For an
// edge of length 10 whose vanishing point lies 100 units straight behind its origin, the distances
// are 100 and 110; the difference of 10 fails, while an edge of length 4 would pass. A ray still
// marked spoofed fails at once, since its end and its location coincide.
bool SurfaceBox::IsValid() const
{
    for (auto const& r : rays_) {
        Point<double> const end = GetVanishRayEndPoint(r.id);
        double const toVP = PointDistance(r.location, r.origin);
        double const toEnd = PointDistance(end, r.origin);
        double const endToVP = PointDistance(r.location, end);
        if (toEnd >= toVP) {
            return false;
        }
        if (toVP >= endToVP) {
            continue;
        }
        // !(x < y) also rejects a NaN distance.
        if (!(endToVP - toVP < kBackwardTolerance)) {
            return false;
        }
    }
    return true;
}

void SurfaceBox::Scale(Point<double> f)
{
    for (auto& r : rays_) {
        r.ScaleRay(f);
    }
    // Scaling each axis keeps lines straight and their crossings matched, so the corners can be
    // scaled instead of rebuilt from the rays.
    for (int i = 0; i < 4; ++i) {
        corners_[i] *= f;
    }
    rotatedLocation_ *= f;
}

// Sets {0, 1} and {1, 2} give 1. Boxes with the same two points, or with none in common, return
// false and leave vp as it was.
bool GetCommonVP(SurfaceBox const& a, SurfaceBox const& b, EVanishPoint& vp)
{
    std::set<EVanishPoint> const sa = a.GetVanishPointsSet();
    std::set<EVanishPoint> const sb = b.GetVanishPointsSet();
    std::vector<EVanishPoint> common;
    std::set_intersection(sa.begin(), sa.end(), sb.begin(), sb.end(), std::back_inserter(common));
    if (common.size() != 1) {
        return false;
    }
    vp = common.front();
    return true;
}

bool operator==(SurfaceBox const& a, SurfaceBox const& b)
{
    if (!(a.GetAngle() == b.GetAngle())) {
        return false;
    }
    // Compares by id because InitBox may have put the rays in another list order.
    for (auto id : {VanishRay::kRay1, VanishRay::kRay7, VanishRay::kRay5, VanishRay::kRay3}) {
        if (a.GetVanishRay(id) != b.GetVanishRay(id)) {
            return false;
        }
    }
    return true;
}

bool operator!=(SurfaceBox const& a, SurfaceBox const& b)
{
    return !(a == b);
}

} // namespace Tavolin
