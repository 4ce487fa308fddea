#pragma once
// The quad of one perspective plane, held as four vanish rays (two pairs that
// each share a vanishing point) with a cache of the corners, the grid angle and
// the vanishing point about which that angle turns. Where a pair of edges is
// parallel in the image the box puts a far but finite vanishing point in its
// place. Broken ray sets throw std::logic_error; parallel lines fall back to
// (0, 0) instead.
#include "core/model/Box.h"
#include "core/model/EVanishPoint.h"
#include "core/model/Point.h"
#include "core/model/VanishRay.h"

#include <set>
#include <utility>
#include <vector>

namespace Tavolin {

class SurfaceBox {
public:
    // A placeholder without rays, to be assigned over.
    SurfaceBox();
    SurfaceBox(double angle, EVanishPoint rotatedVP, Point<double> const& rotatedLocation, VanishRay const& r1,
               VanishRay const& r2, VanishRay const& r3, VanishRay const& r4);
    // Grid angle -1; the rotated vanishing point is r1's.
    SurfaceBox(VanishRay const& r1, VanishRay const& r2, VanishRay const& r3, VanishRay const& r4);
    SurfaceBox(SurfaceBox const&) = default;
    SurfaceBox& operator=(SurfaceBox const&) = default;
    virtual ~SurfaceBox() = default;

    // The corners recomputed from the rays.
    Box<double> GetBox() const;
    Point<double> GetVanishRayEndPoint(VanishRay::EBoxVanishRay id) const;
    VanishRay GetVanishRay(VanishRay::EBoxVanishRay id) const;
    // The primary ray of vp at corner 0, its secondary ray otherwise.
    VanishRay GetVanishRay(VanishRay::EBoxVanishCorner corner, EVanishPoint vp) const;
    // (primary, secondary) ray of vp, and of the box's other vanishing point.
    std::pair<VanishRay, VanishRay> GetPrimarySecondaryVanishRays(EVanishPoint vp) const;
    std::pair<VanishRay, VanishRay> GetOppositePrimarySecondaryVanishRays(EVanishPoint vp) const;
    VanishRay::EBoxVanishRay GetVanishRaysStartPerpendicular(VanishRay::EBoxVanishRay id) const;
    // Vanishing points of rays 1 and 7.
    std::pair<EVanishPoint, EVanishPoint> GetVanishPoints() const;
    std::set<EVanishPoint> GetVanishPointsSet() const;
    E_VanishOrMeasureLine GetVanishLine() const;
    bool VanishPointIsSpoofed(EVanishPoint vp) const;
    Point<double> GetVPLocationCache(EVanishPoint vp, bool rotatedGrid) const;
    // Number of real vanishing points: 2, 1, or 0 for a parallelogram.
    int GetProjectionType() const;
    bool IsValid() const;
    double GetAngle() const { return angle_; }
    EVanishPoint GetRotatedVP() const { return rotatedVP_; }
    Point<double> GetRotatedVPLocation() const { return rotatedLocation_; }
    // The corners as cached when the box was built (and scaled since).
    Box<double> const& GetCornerCache() const { return corners_; }
    // The rays in list order.
    std::vector<VanishRay> const& GetVanishRays() const { return rays_; }

    // Orientation against an adjacent plane and on screen.
    bool IsWindingToRight(SurfaceBox const& other) const;
    void ModifyBox(Box<double>& box, SurfaceBox const& other) const;
    int GetGlobalOriginQuadrent() const;
    int GetHackeyRevGlobalOriginQuadrent() const;

    // Component-wise scaling of rays, corners and the rotated location.
    void Scale(Point<double> f);

    void InitBox(VanishRay const& r1, VanishRay const& r2, VanishRay const& r3, VanishRay const& r4);

private:
    VanishRay const* FindRay(VanishRay::EBoxVanishRay id) const;
    VanishRay const& RayById(VanishRay::EBoxVanishRay id) const;
    std::pair<VanishRay, VanishRay> PairFrom(VanishRay const& r) const;
    int OriginQuadrant(bool hackey) const;

    Box<double> corners_;
    std::vector<VanishRay> rays_;
    double angle_ = 0;
    Point<double> rotatedLocation_;
    EVanishPoint rotatedVP_ = kVP0;
};

// True, with vp set, when the two boxes share exactly one vanishing point.
bool GetCommonVP(SurfaceBox const& a, SurfaceBox const& b, EVanishPoint& vp);

// Equal grid angles and rays 1, 7, 5 and 3 pairwise equal; the caches are not compared.
bool operator==(SurfaceBox const& a, SurfaceBox const& b);
bool operator!=(SurfaceBox const& a, SurfaceBox const& b);

} // namespace Tavolin
