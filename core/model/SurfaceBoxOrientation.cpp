// SurfaceBox operations that relate a box to an adjacent plane's box or to the
// screen (y grows downward).
#include "core/model/SurfaceBox.h"

#include "core/model/LineGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Tavolin {

namespace {

// Half the side of the small square probed around the plane's middle.
constexpr double kProbe = 5;

// The tag keeps a corner's identity through sorting. Tags 0 to 3 go around the quad, which is why
// s2 carries 3 and s3 carries 2; 4 marks the centre.
struct Tagged {
    Point<double> p;
    int tag;
};

// Tests c0, c1 and c3, three neighbouring corners around the quad, so two boxes that differ here
// are mirror images in their corner order.
bool CornersClockwise(SurfaceBox const& b)
{
    return Clockwise(b.GetVanishRay(VanishRay::kRay1).origin, b.GetVanishRayEndPoint(VanishRay::kRay1),
                     b.GetVanishRayEndPoint(VanishRay::kRay3));
}

// A negative distance steps away from the target: from (0, 0) toward (10, 0) by -5 gives (-5, 0).
Point<double> Toward(Point<double> const& from, Point<double> const& to, double distance)
{
    double const len = PointDistance(from, to);
    return from + (to - from) * (distance / len);
}

// Crossing of the line from p toward pt with the line from q toward qt; the
// fallback when they count as parallel.
Point<double> Cross(Point<double> const& p, Point<double> const& pt, Point<double> const& q, Point<double> const& qt,
                    Point<double> const& fallback)
{
    Point<double> out = fallback;
    CrossLines(p, pt - p, q, qt - q, out);
    return out;
}

template <std::size_t N>
void SortByY(std::array<Tagged, N>& entries)
{
    // A NaN coordinate sorts last, keeping the order strict.
    std::stable_sort(entries.begin(), entries.end(), [](Tagged const& a, Tagged const& b) {
        return !std::isnan(a.p.y) && (std::isnan(b.p.y) || a.p.y < b.p.y);
    });
}

} // namespace

bool SurfaceBox::IsWindingToRight(SurfaceBox const& other) const
{
    EVanishPoint common;
    if (!GetCommonVP(*this, other, common)) {
        return false;
    }
    // Boxes sharing exactly one vanishing point have different lines, so each test below chooses
    // between the two remaining ones. Right follows the cycle 02, 12, 01 and back to 02; the
    // reverse direction gives false.
    int const l1 = GetVanishLine();
    int const l2 = other.GetVanishLine();
    switch (l1) {
    case kLine02:
        return l2 != kLine01;
    case kLine12:
        return l2 != kLine02;
    case kLine01:
        return l2 != kLine12;
    }
    return false;
}

void SurfaceBox::ModifyBox(Box<double>& box, SurfaceBox const& other) const
{
    if (GetVanishPointsSet() == other.GetVanishPointsSet()) {
        return;
    }
    // The two reorderings undo each other, so crossing an edge and coming back restores the
    // original corner order.
    Box<double> const old = box;
    if (!IsWindingToRight(other)) {
        box = Box<double>(old.c1, old.c3, old.c0, old.c2);
    } else {
        box = Box<double>(old.c2, old.c0, old.c3, old.c1);
    }
    if (CornersClockwise(*this) == CornersClockwise(other)) {
        return;
    }
    EVanishPoint vp;
    // Boxes that share no vanishing point have no edge to mirror about.
    if (!GetCommonVP(*this, other, vp)) {
        return;
    }
    // The box has already been turned, so c0 to c1 now follows the edges of the vanishing point
    // that is not shared when ray 1 leads to the shared one. Either swap exchanges the two edges
    // running to the shared point and keeps the direction of each.
    if (GetPrimarySecondaryVanishRays(vp).first.id == VanishRay::kRay1) {
        std::swap(box.c0, box.c1);
        std::swap(box.c2, box.c3);
    } else {
        std::swap(box.c0, box.c2);
        std::swap(box.c1, box.c3);
    }
}

// Builds a small quad around the plane's middle and sees where its corner s0 falls on screen. s0
// lies away from both vanishing points and s3 toward both; the winding of the real corners tells
// s1 from s2. Working near the middle keeps strong perspective at the corners from deciding the
// answer.
int SurfaceBox::OriginQuadrant(bool hackey) const
{
    Box<double> const& k = corners_;
    Point<double> const c = Cross(k.c0, k.c3, k.c1, k.c2, Point<double>(0, 0));

    EVanishPoint a;
    EVanishPoint b;
    if (hackey) {
        a = RayById(VanishRay::kRay1).vp;
        b = RayById(VanishRay::kRay7).vp;
    } else {
        auto const set = GetVanishPointsSet();
        a = *set.begin();
        b = *set.rbegin();
    }
    Point<double> const la = GetVPLocationCache(a, false);
    Point<double> const lb = GetVPLocationCache(b, false);

    Point<double> const bNear = Toward(c, lb, kProbe);
    Point<double> const bFar = Toward(c, lb, -kProbe);
    Point<double> const aNear = Toward(c, la, kProbe);
    Point<double> const aFar = Toward(c, la, -kProbe);

    // L1: bFar -> la, L2: aFar -> lb, L3: bNear -> la, L4: aNear -> lb.
    Point<double> const s0 = Cross(bFar, la, aFar, lb, k.c0);
    Point<double> const s3 = Cross(bNear, la, aNear, lb, k.c3);
    Point<double> s1;
    Point<double> s2;
    if (Clockwise(k.c0, k.c1, k.c3)) {
        s1 = Cross(bFar, la, aNear, lb, k.c1);
        s2 = Cross(bNear, la, aFar, lb, k.c2);
    } else {
        s2 = Cross(bFar, la, aNear, lb, k.c2);
        s1 = Cross(bNear, la, aFar, lb, k.c1);
    }

    if (hackey) {
        std::array<Tagged, 4> e{{{s0, 0}, {s1, 1}, {s2, 3}, {s3, 2}}};
        SortByY(e);
        // Returns the tag of the left one of the two topmost corners. A plane turned so that s0 is
        // upper right and s2 upper left gives 3 here, but 1 in the other mode.
        return e[0].p.x <= e[1].p.x ? e[0].tag : e[1].tag;
    }

    Point<double> const centre = Cross(s0, s3, s1, s2, Point<double>(0, 0));
    std::array<Tagged, 5> e{{{s0, 0}, {s1, 1}, {s2, 3}, {s3, 2}, {centre, 4}}};
    SortByY(e);
    int i0 = 0;
    int ic = 0;
    for (int i = 0; i < 5; ++i) {
        if (e[i].tag == 0) {
            i0 = i;
        } else if (e[i].tag == 4) {
            ic = i;
        }
    }
    // Compares s0 with the other corner on its side of the centre. The results are 0 upper left, 1
    // upper right, 2 lower right and 3 lower left; an upright square with s0 at (-5, -5) and s1 at
    // (5, -5) gives 0.
    if (i0 > ic) {
        double const x = e[ic == i0 - 1 ? 4 : 3].p.x;
        return s0.x <= x ? 3 : 2;
    }
    double const x = e[ic == i0 + 1 ? 0 : 1].p.x;
    return x < s0.x ? 1 : 0;
}

int SurfaceBox::GetGlobalOriginQuadrent() const
{
    return OriginQuadrant(false);
}

int SurfaceBox::GetHackeyRevGlobalOriginQuadrent() const
{
    return OriginQuadrant(true);
}

} // namespace Tavolin
