/*
 * Checks how a SurfaceBox is built from four vanishing rays and what it answers afterwards. Rays 1
 * and 5 share one vanishing point and rays 7 and 3 the other; corner 0 starts rays 1 and 7, corner
 * 1 starts ray 3 and corner 2 starts ray 5. Boxes come either from four corners through
 * SpoofedBox, where the vanishing points have to be derived, or from explicit rays whose locations
 * are given. The tests then follow the derived data (corner cache, end points, projection type,
 * validity), the lookups by id or vanishing point, the exceptions for broken ray sets, and finally
 * equality and scaling. No state is shared between tests.
 */
#include "core/model/SurfaceBox.h"
#include "support/BoxBuilders.h"
#include "support/GeometryPrinters.h"
#include "support/LogicErrorText.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

using namespace Tavolin;
using Tavolin::test::LogicErrorText;
using Tavolin::test::PerspectiveBox;
using Tavolin::test::SpoofedBox;

namespace {

// Compares each coordinate by itself, not the distance. A failure is reported at the lines in
// here, so the label is what tells the calling check apart.
void ExpectNear(Point<double> const& a, Point<double> const& b, double tol, std::string const& what)
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
}

// Opposite edges are exactly parallel, so they have no vanishing points of their own until the
// secondary edges are pushed apart.
SurfaceBox UprightSquare()
{
    return SpoofedBox({0, 0}, {100, 0}, {0, 100}, {100, 100});
}

// Vanishing points (1000, 0) and (0, 1000) over corners (0, 0), (100, 0), (0, 100).
SurfaceBox RealBox(Point<double> ray1Location = {1000, 0})
{
    // The argument goes to ray 1 alone; ray 5 keeps (1000, 0). A test can therefore bend one ray
    // and leave the other three as they are.
    return SurfaceBox(VanishRay({0, 0}, ray1Location, false, kVP0, VanishRay::kRay1),
                      VanishRay({0, 100}, {1000, 0}, false, kVP0, VanishRay::kRay5),
                      VanishRay({0, 0}, {0, 1000}, false, kVP1, VanishRay::kRay7),
                      VanishRay({100, 0}, {0, 1000}, false, kVP1, VanishRay::kRay3));
}

TEST(SurfaceBox, SpoofedSquareHasFarVanishingPoints)
{
    // Built from bare corners, so every location checked below is derived rather than given.
    SurfaceBox const box = UprightSquare();

    // Each secondary edge is pushed 0.25 outward at its origin.
    EXPECT_EQ(box.GetVanishRay(VanishRay::kRay5).origin, Point<double>(0, 100.25));
    EXPECT_EQ(box.GetVanishRay(VanishRay::kRay3).origin, Point<double>(100.25, 0));
    // The edge from (0, 100.25) to (100, 100) falls 0.25 per 100: it meets y = 0 at 40100.
    for (auto id : {VanishRay::kRay1, VanishRay::kRay5}) {
        ExpectNear(box.GetVanishRay(id).location, {40100, 0}, 1e-6, "vp 0");
    }
    for (auto id : {VanishRay::kRay7, VanishRay::kRay3}) {
        ExpectNear(box.GetVanishRay(id).location, {0, 40100}, 1e-6, "vp 1");
    }
    // Once a pair has been resolved to a real crossing, its rays no longer count as spoofed.
    for (auto const& r : box.GetVanishRays()) {
        EXPECT_FALSE(r.spoofed) << r.id;
    }
    // The cache has to hold the derived points as well, since it is read separately from the rays.
    ExpectNear(box.GetVPLocationCache(kVP0, false), {40100, 0}, 1e-6, "cache vp 0");
    ExpectNear(box.GetVPLocationCache(kVP1, false), {0, 40100}, 1e-6, "cache vp 1");
    // The rotated vanishing point (ray 1's) reports the far point too, not ray 1's end corner.
    ExpectNear(box.GetVPLocationCache(kVP0, true), {40100, 0}, 1e-6, "rotated vp 0");

    // The type counts the vanishing points that are not spoofed, here both.
    EXPECT_EQ(box.GetProjectionType(), 2);
    EXPECT_TRUE(box.IsValid());
    // No angle was given, which is reported as -1.
    EXPECT_EQ(box.GetAngle(), -1);
    EXPECT_EQ(box.GetRotatedVP(), kVP0);

    // Corners 1 and 2 are the origins of rays 3 and 5 and so carry the 0.25 push. Corner 3 is
    // where those two rays cross, and both still pass through (100, 100), so it stays put apart
    // from rounding.
    Box<double> const& cache = box.GetCornerCache();
    EXPECT_EQ(cache.c0, Point<double>(0, 0));
    EXPECT_EQ(cache.c1, Point<double>(100.25, 0));
    EXPECT_EQ(cache.c2, Point<double>(0, 100.25));
    ExpectNear(cache.c3, {100, 100}, 1e-9, "corner 3");
    // The box and the cached corners must describe the same shape, whichever of them a caller
    // reads.
    Box<double> const fresh = box.GetBox();
    for (int i = 0; i < 4; ++i) {
        ExpectNear(fresh[i], cache[i], 1e-9, "GetBox corner " + std::to_string(i));
    }

    // Resolved pairs are stored primary first.
    int const order[] = {1, 5, 7, 3};
    // This must stop the test on a wrong count, because the loop below indexes four rays.
    ASSERT_EQ(box.GetVanishRays().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(box.GetVanishRays()[i].id, order[i]);
    }
}

// Each unresolved pair lowers the type by one, and in these cases a type below 2 goes with an
// invalid box.
TEST(SurfaceBox, ProjectionTypeAndValidityFollowTheSpoofedRays)
{
    struct Case {
        const char* name;
        SurfaceBox box;
        int type;
        bool valid;
    } const cases[] = {
        {"spoofed square", UprightSquare(), 2, true},
        {"real vanishing points", RealBox(), 2, true},
        // Edges 1e-4 long: even pushed 0.25 apart the edges stay parallel within tolerance.
        {"sliver", SpoofedBox({0, 0}, {1e-4, 0}, {0, 1}, {1e-4, 1}), 1, false},
        {"speck", SpoofedBox({0, 0}, {1e-4, 0}, {0, 1e-4}, {1e-4, 1e-4}), 0, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.box.GetProjectionType(), c.type) << c.name;
        EXPECT_EQ(c.box.IsValid(), c.valid) << c.name;
    }
    SurfaceBox const sliver = SpoofedBox({0, 0}, {1e-4, 0}, {0, 1}, {1e-4, 1});
    // The sliver's edges toward vp 0 are 1e-4 long and stay spoofed, while those toward vp 1 have
    // length 1, enough for the 0.25 push to make them cross.
    EXPECT_TRUE(sliver.VanishPointIsSpoofed(kVP0));
    EXPECT_FALSE(sliver.VanishPointIsSpoofed(kVP1));
    // A default box has no rays to fail the check and counts as valid, so IsValid does not show
    // that rays can be looked up: GetVanishRay throws on such a box.
    EXPECT_TRUE(SurfaceBox().IsValid());
}

TEST(SurfaceBox, ValidityNeedsEachRayToPointAtItsVanishingPoint)
{
    // Ray 1 runs from (0, 0) to its end corner (100, 0). The difference of distances does not
    // decide alone: at (50, 0) it is 50 - 50 = 0 and at (100, 0) it is 0 - 100 = -100, both under
    // 5, yet a location on the edge itself is refused.
    struct Case {
        const char* name;
        Point<double> ray1Location;
        bool valid;
    } const cases[] = {
        {"beyond the end corner", {1000, 0}, true},
        {"between origin and end corner", {50, 0}, false},
        {"at the end corner", {100, 0}, false},
        {"behind the origin", {-1000, 0}, false},
        // |loc - end| - |loc - origin| = 1001.51 - 1001.01 < 5: tolerated.
        {"slightly away, under 5", {45, 1000}, true},
        // 1044.03 - 1019.80 >= 5.
        {"away by more than 5", {-200, 1000}, false},
        {"NaN", {std::numeric_limits<double>::quiet_NaN(), 0}, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(RealBox(c.ray1Location).IsValid(), c.valid) << c.name;
    }
}

// An end point is the corner at which a ray leaves the box, found from the other rays and not
// stored as such.
TEST(SurfaceBox, RayEndPoints)
{
    SurfaceBox const box = RealBox();
    // Ray 1 ends at corner 1, where ray 3 starts, and ray 7 ends at corner 2, where ray 5 starts,
    // so these two need no intersection and can be compared exactly.
    EXPECT_EQ(box.GetVanishRayEndPoint(VanishRay::kRay1), box.GetVanishRay(VanishRay::kRay3).origin);
    EXPECT_EQ(box.GetVanishRayEndPoint(VanishRay::kRay7), box.GetVanishRay(VanishRay::kRay5).origin);
    // Rays 3 and 5 end at corner 3: the line (100, 0)-(0, 1000) meets (0, 100)-(1000, 0) at x = y = 1000/11.
    ExpectNear(box.GetVanishRayEndPoint(VanishRay::kRay3), {1000.0 / 11, 1000.0 / 11}, 1e-9, "ray 3");
    ExpectNear(box.GetVanishRayEndPoint(VanishRay::kRay5), {1000.0 / 11, 1000.0 / 11}, 1e-9, "ray 5");

    SurfaceBox const sliver = SpoofedBox({0, 0}, {1e-4, 0}, {0, 1}, {1e-4, 1});
    // For a spoofed vanishing point the ray's own location serves as its end.
    EXPECT_EQ(sliver.GetVanishRayEndPoint(VanishRay::kRay1), sliver.GetVanishRay(VanishRay::kRay1).location);

    // Parallel secondary rays have no end: (0, 0).
    SurfaceBox const parallel(VanishRay({0, 0}, {1000, 0}, false, kVP0, VanishRay::kRay1),
                              VanishRay({0, 100}, {0, 1100}, false, kVP0, VanishRay::kRay5),
                              VanishRay({0, 0}, {0, 1000}, false, kVP1, VanishRay::kRay7),
                              VanishRay({100, 0}, {100, 1000}, false, kVP1, VanishRay::kRay3));
    // The fallback is an ordinary point, and here also corner 0, so a caller cannot tell from the
    // value alone that no crossing exists.
    EXPECT_EQ(parallel.GetVanishRayEndPoint(VanishRay::kRay3), Point<double>(0, 0));
    EXPECT_EQ(parallel.GetVanishRayEndPoint(VanishRay::kRay5), Point<double>(0, 0));
}

TEST(SurfaceBox, RayLookups)
{
    // Rays given secondary first: lookups still return the primary ray first.
    SurfaceBox const box(VanishRay({0, 100}, {1000, 0}, false, kVP2, VanishRay::kRay5),
                         VanishRay({0, 0}, {1000, 0}, false, kVP2, VanishRay::kRay1),
                         VanishRay({100, 0}, {0, 1000}, false, kVP1, VanishRay::kRay3),
                         VanishRay({0, 0}, {0, 1000}, false, kVP1, VanishRay::kRay7));
    // The order inside a pair follows the ray ids, 1 before 5 and 7 before 3, so callers may rely
    // on first being the ray from corner 0.
    auto const pair = box.GetPrimarySecondaryVanishRays(kVP2);
    EXPECT_EQ(pair.first.id, VanishRay::kRay1);
    EXPECT_EQ(pair.second.id, VanishRay::kRay5);
    auto const opposite = box.GetOppositePrimarySecondaryVanishRays(kVP2);
    EXPECT_EQ(opposite.first.id, VanishRay::kRay7);
    EXPECT_EQ(opposite.second.id, VanishRay::kRay3);
    // Corner 0 starts two rays, so the vanishing point is needed to pick one: toward vp 1 it is
    // ray 7, and from corner 1 it is ray 3.
    EXPECT_EQ(box.GetVanishRay(VanishRay::kCorner0, kVP1).id, VanishRay::kRay7);
    EXPECT_EQ(box.GetVanishRay(VanishRay::kCorner1, kVP1).id, VanishRay::kRay3);

    // The pair puts the vanishing point of rays 1 and 5 first, which is kVP2 here. The set sorts
    // its members and loses that order.
    EXPECT_EQ(box.GetVanishPoints(), std::make_pair(kVP2, kVP1));
    EXPECT_EQ(box.GetVanishPointsSet(), (std::set<EVanishPoint>{kVP1, kVP2}));
    EXPECT_EQ(box.GetVanishLine(), kLine12);
    EXPECT_EQ(box.GetRotatedVP(), kVP2);

    // Rays 1 and 5 give 7, and rays 3 and 7 give 1: the primary ray of the other pair, whose edge
    // joins both of their origins. For example, rays 1 and 5 start at corners 0 and 2, the ends of
    // ray 7's edge. An id that names none of the four rays, such as 4, comes back unchanged
    // instead of throwing.
    struct Case {
        int in;
        int out;
    } const perpendicular[] = {{1, 7}, {3, 1}, {5, 7}, {7, 1}, {4, 4}};
    for (auto const& c : perpendicular) {
        EXPECT_EQ(box.GetVanishRaysStartPerpendicular(static_cast<VanishRay::EBoxVanishRay>(c.in)), c.out) << c.in;
    }
}

TEST(SurfaceBox, VanishingLineNamesTheBoxsTwoVanishingPoints)
{
    // Exchanging the two vanishing points must not change the line, so two of the pairs appear in
    // both orders.
    struct Case {
        EVanishPoint a, b;
        E_VanishOrMeasureLine line;
    } const cases[] = {{kVP0, kVP1, kLine01},
                       {kVP1, kVP0, kLine01},
                       {kVP1, kVP2, kLine12},
                       {kVP2, kVP0, kLine02},
                       {kVP0, kVP2, kLine02}};
    for (auto const& c : cases) {
        SurfaceBox const box = SpoofedBox({0, 0}, {100, 0}, {0, 100}, {100, 100}, c.a, c.b);
        EXPECT_EQ(box.GetVanishLine(), c.line) << c.a << c.b;
    }
}

TEST(SurfaceBox, LocationCacheReadsTheLaterRayOrTheRotatedLocation)
{
    // vp 0's rays hold different locations: the later in list order (ray 5) answers.
    auto rays = [] {
        return std::array<VanishRay, 4>{VanishRay({0, 0}, {1000, 0}, false, kVP0, VanishRay::kRay1),
                                        VanishRay({0, 100}, {1000, 1}, false, kVP0, VanishRay::kRay5),
                                        VanishRay({0, 0}, {0, 1000}, false, kVP1, VanishRay::kRay7),
                                        VanishRay({100, 0}, {1, 1000}, false, kVP1, VanishRay::kRay3)};
    };
    auto const r = rays();
    // The rotated vanishing point is vp 1 with the separate location (5, 5), to which none of the
    // rays go, so each answer below shows its source.
    SurfaceBox const box(30, kVP1, {5, 5}, r[0], r[1], r[2], r[3]);
    EXPECT_EQ(box.GetAngle(), 30);
    EXPECT_EQ(box.GetVPLocationCache(kVP0, false), Point<double>(1000, 1));
    // Asking for the rotated location matters just for the rotated vanishing point; for vp 0 the
    // answer still comes from ray 5.
    EXPECT_EQ(box.GetVPLocationCache(kVP0, true), Point<double>(1000, 1));
    EXPECT_EQ(box.GetVPLocationCache(kVP1, false), Point<double>(1, 1000));
    EXPECT_EQ(box.GetVPLocationCache(kVP1, true), Point<double>(5, 5));
    EXPECT_EQ(box.GetRotatedVPLocation(), Point<double>(5, 5));
}

// Each call is wrapped in a function so that it throws inside LogicErrorText, not while the table
// is built. Texts are compared whole, including whether a method name follows in parentheses.
TEST(SurfaceBox, BrokenRaySetsThrowFixedTexts)
{
    SurfaceBox const box = RealBox();
    SurfaceBox const empty;
    // Rays 1 and 5 go to vp 0, 7 and 3 to vp 1, but ray 5 claims vp 2: one ray only goes to vp 0.
    SurfaceBox const lonely(VanishRay({0, 0}, {1000, 0}, false, kVP0, VanishRay::kRay1),
                            VanishRay({0, 100}, {1000, 0}, false, kVP2, VanishRay::kRay5),
                            VanishRay({0, 0}, {0, 1000}, false, kVP1, VanishRay::kRay7),
                            VanishRay({100, 0}, {0, 1000}, false, kVP1, VanishRay::kRay3));
    // Passing r7 twice leaves ray 3 out, which already throws in the constructor. The box named
    // lonely has all four ids and can be built, so its fault shows up later, when a location is
    // requested.
    VanishRay const r1({0, 0}, {1000, 0}, false, kVP0, VanishRay::kRay1);
    VanishRay const r5({0, 100}, {1000, 0}, false, kVP0, VanishRay::kRay5);
    VanishRay const r7({0, 0}, {0, 1000}, false, kVP1, VanishRay::kRay7);
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string text;
    } const cases[] = {
        {"missing id", [&] { empty.GetVanishRay(VanishRay::kRay1); }, "Ray is badly formed."},
        {"missing partner", [&] { SurfaceBox(r1, r5, r7, r7); }, "Ray is badly formed."},
        {"pair of unused vp", [&] { box.GetPrimarySecondaryVanishRays(kVP2); },
         "This surface has no vanish rays the requested vanish point. (GetPrimarySecondaryVanishRays)"},
        {"opposite pair of empty box", [&] { empty.GetOppositePrimarySecondaryVanishRays(kVP0); },
         "This surface has no vanish rays to the requested vanish point. (GetOppositePrimarySecondaryVanishRays)"},
        {"spoofed flag of unused vp", [&] { box.VanishPointIsSpoofed(kVP2); },
         "This surface has no vanish rays to the requested vanish point. (VanishPointIsSpoofed)"},
        {"location of unused vp", [&] { box.GetVPLocationCache(kVP2, false); },
         "Invalid location request. (GetVPLocationCache)"},
        {"location from one ray", [&] { lonely.GetVPLocationCache(kVP0, false); }, "Invalid location request."},
        {"comparing boxes without rays", [&] { (void)(empty == SurfaceBox()); }, "Ray is badly formed."},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(LogicErrorText(c.call), c.text) << c.name;
    }
}

// Two boxes with two of the three vanishing points each must share at least one, so the case to
// refuse is sharing both.
TEST(SurfaceBox, CommonVanishingPointNeedsExactlyOneShared)
{
    struct Case {
        EVanishPoint a1, a2, b1, b2;
        bool found;
        EVanishPoint vp;
    } const cases[] = {
        {kVP0, kVP1, kVP1, kVP0, false, kVP2},
        {kVP0, kVP1, kVP2, kVP1, true, kVP1},
        {kVP0, kVP2, kVP0, kVP1, true, kVP0},
    };
    for (auto const& c : cases) {
        SurfaceBox const a = SpoofedBox({0, 0}, {100, 0}, {0, 100}, {100, 100}, c.a1, c.a2);
        SurfaceBox const b = SpoofedBox({0, 0}, {100, 0}, {0, 100}, {100, 100}, c.b1, c.b2);
        // Set anew for each case. Neither box in the first case uses kVP2, so finding it
        // afterwards shows that a refused call leaves the output alone.
        EVanishPoint vp = kVP2;
        EXPECT_EQ(GetCommonVP(a, b, vp), c.found);
        EXPECT_EQ(vp, c.vp);
    }
}

// Rays are matched by id with a small tolerance. Since the rotated vanishing point and its
// location are ignored, equality cannot be used to notice a change in either.
TEST(SurfaceBox, EqualityComparesAngleAndRaysOnly)
{
    VanishRay const r1({0, 0}, {1000, 0}, false, kVP0, VanishRay::kRay1);
    VanishRay const r5({0, 100}, {1000, 0}, false, kVP0, VanishRay::kRay5);
    VanishRay const r7({0, 0}, {0, 1000}, false, kVP1, VanishRay::kRay7);
    VanishRay const r3({100, 0}, {0, 1000}, false, kVP1, VanishRay::kRay3);
    // Both variants differ from ray 3 in the x of its origin alone, by amounts on either side of
    // the tolerance.
    VanishRay nudged = r3;
    nudged.origin.x += 1e-8;
    VanishRay moved = r3;
    moved.origin.x += 1e-3;
    double const nan = std::numeric_limits<double>::quiet_NaN();
    SurfaceBox const base(10, kVP0, {1, 1}, r1, r5, r7, r3);
    struct Case {
        const char* name;
        SurfaceBox other;
        bool equal;
    } const cases[] = {
        {"other rotated vp and location", SurfaceBox(10, kVP1, {7, 7}, r1, r5, r7, r3), true},
        {"rays in another order", SurfaceBox(10, kVP0, {1, 1}, r7, r3, r1, r5), true},
        {"ray nudged by 1e-8", SurfaceBox(10, kVP0, {1, 1}, r1, r5, r7, nudged), true},
        {"ray moved by 1e-3", SurfaceBox(10, kVP0, {1, 1}, r1, r5, r7, moved), false},
        {"other angle", SurfaceBox(11, kVP0, {1, 1}, r1, r5, r7, r3), false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(base == c.other, c.equal) << c.name;
        EXPECT_EQ(base != c.other, !c.equal) << c.name;
    }
    // A NaN angle makes a box unequal even to itself, so comparing an object with itself must not
    // be cut short as equal.
    SurfaceBox const unset(nan, kVP0, {1, 1}, r1, r5, r7, r3);
    EXPECT_FALSE(unset == unset);
}

TEST(SurfaceBox, ScalingACopyLeavesTheOriginal)
{
    // The angle, rotated location and rays are all given, so each kind of stored value can be
    // followed through the copy and the scaling.
    SurfaceBox const original(12, kVP1, {3, 4}, VanishRay({0, 0}, {1000, 0}, false, kVP0, VanishRay::kRay1),
                              VanishRay({0, 100}, {1000, 0}, false, kVP0, VanishRay::kRay5),
                              VanishRay({0, 0}, {0, 1000}, false, kVP1, VanishRay::kRay7),
                              VanishRay({100, 0}, {0, 1000}, false, kVP1, VanishRay::kRay3));
    SurfaceBox copy = original;
    copy.Scale({2, 2});
    // Rays, cached corners and the rotated location must all belong to the copy; any one of them
    // shared would show the doubled value here.
    EXPECT_EQ(original.GetVanishRay(VanishRay::kRay3).origin, Point<double>(100, 0));
    EXPECT_EQ(original.GetCornerCache().c1, Point<double>(100, 0));
    EXPECT_EQ(original.GetRotatedVPLocation(), Point<double>(3, 4));

    // Scaling has to reach origins, locations, the corner cache and the rotated location together,
    // or they would describe different boxes. Ray 3 goes from (100, 0) toward (0, 1000) to (200,
    // 0) toward (0, 2000).
    EXPECT_EQ(copy.GetVanishRay(VanishRay::kRay3).origin, Point<double>(200, 0));
    EXPECT_EQ(copy.GetVanishRay(VanishRay::kRay3).location, Point<double>(0, 2000));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(copy.GetCornerCache()[i], original.GetCornerCache()[i] * 2.0) << i;
    }
    EXPECT_EQ(copy.GetRotatedVPLocation(), Point<double>(6, 8));
    // The angle is not a length and keeps its value.
    EXPECT_EQ(copy.GetAngle(), 12);
}

} // namespace
