#include "core/model/SurfaceProjectionData.h"

#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/tools/EditSurfaceUtils.h"
#include "support/GeometryPrinters.h"
#include "support/PlaneBoxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <stdexcept>

namespace {

using namespace Tavolin;
using support::MakeBox;

double const kThird = 10000.0 / 3.0;

VanishPointData Known(double x, double y)
{
    return VanishPointData{true, {x, y}};
}

VanishPointData Unknown()
{
    return VanishPointData{false, {0, 0}};
}

TEST(SurfaceRelationsProjectionData, CentreAndTypeFollowTheKnownVanishingPoints)
{
    struct Case {
        VanishPointData vp0;
        VanishPointData vp1;
        VanishPointData vp2;
        Point<double> given;
        bool calc;
        Point<double> centre;
        int type;
    };
    Case const cases[] = {
        // Three known: the orthocentre of their triangle, inside it.
        {Known(-1000, 0), Known(1000, 0), Known(0, kThird), {5, 5}, true, {0, 300}, 0},
        // Not calculated, and the given centre lies outside the triangle.
        {Known(-1000, 0), Known(1000, 0), Known(0, kThird), {5000, 5000}, false, {5000, 5000}, 2},
        {Known(-1000, 0), Known(1000, 0), Unknown(), {7, 8}, true, {7, 8}, 1},
        {Unknown(), Unknown(), Known(40, 50), {7, 8}, true, {40, 50}, 2},
        {Unknown(), Unknown(), Unknown(), {7, 8}, true, {7, 8}, 2},
    };
    for (Case const& c : cases) {
        SurfaceRelationsProjectionData const d(c.vp0, c.vp1, c.vp2, c.given, 30, 30, c.calc);
        EXPECT_NEAR(d.centre.x, c.centre.x, 1e-9);
        EXPECT_NEAR(d.centre.y, c.centre.y, 1e-9);
        EXPECT_EQ(d.projectionType, c.type);
    }
}

// A group without a document whose root plane uses vanishing points 0 and 1 and
// lets the group derive 2 from the centre.
struct Scene {
    Point<double> centre;
    std::shared_ptr<SurfaceRelations> group;
    std::unique_ptr<Surface> root;

    Scene(Point<double> c, Point<double> corner, Point<double> v0, Point<double> v1)
        : centre(c), group(std::make_shared<SurfaceRelations>(nullptr, nullptr, 30, 30, true, &centre)),
          root(std::make_unique<Surface>(MakeBox(corner, v0, v1, 0.2), group, nullptr, true))
    {}

    SurfaceProjectionData const& Root() const { return *group->GetProjectionData().GetProjectionData(root.get()); }
    CameraData const& Camera(double w, double h) const { return *group->GetProjectionData().GetCamera(*group, w, h); }
};

TEST(CameraData, RollFollowsTheThirdVanishingPointAroundTheCentre)
{
    struct Case {
        Point<double> centre;
        Point<double> corner;
        Point<double> v0;
        Point<double> v1;
        double roll;
    };
    Case const cases[] = {
        {{0, 300}, {0, 600}, {1000, 0}, {-1000, 0}, 360}, // straight below
        {{0, 300}, {0, 0}, {-1000, 600}, {1000, 600}, 180}, // straight above
        {{300, 0}, {600, 0}, {0, -1000}, {0, 1000}, 90}, // to the right
        {{0, 300}, {0, 600}, {-1000, 0}, {1000, 0}, 360 + 180}, // below, clockwise group
    };
    for (Case const& c : cases) {
        Scene const s(c.centre, c.corner, c.v0, c.v1);
        ASSERT_EQ(s.group->GetProjectionType(), 3);
        ASSERT_TRUE(s.Root().valid);
        EXPECT_NEAR(s.Camera(100, 100).roll, c.roll, 1e-6) << c.roll;
    }
}

TEST(CameraData, AngleOfViewOverTwiceTheFocalLengthIsNinetyDegrees)
{
    Scene const s({0, 300}, {0, 600}, {1000, 0}, {-1000, 0});
    CameraData const first = s.Camera(100, 100);
    // The focal length: the depth of corner 0 (the origin) along the view axis.
    XYZPoint const view = first.pointOfInterest - first.location;
    XYZPoint const& l = first.location;
    double const L =
        -(l.x * view.x + l.y * view.y + l.z * view.z) / std::sqrt(view.x * view.x + view.y * view.y + view.z * view.z);
    ASSERT_GT(L, 0);
    // The vanishing points 0 and 1 give it too: f^2 = -(v0 - c).(v1 - c).
    EXPECT_NEAR(L, std::sqrt(1000.0 * 1000.0 - 300.0 * 300.0), 1e-6);
    // The camera looks at the centre from the root plane's side.
    EXPECT_EQ(first.pointOfInterest.z, 0);

    // The camera is kept: another size does not change it.
    EXPECT_EQ(s.Camera(2 * L, L).widthAngle, first.widthAngle);

    s.group->InvalidateProjectionData();
    CameraData const& second = s.Camera(2 * L, L);
    EXPECT_NEAR(second.widthAngle, 90, 1e-9);
    EXPECT_NEAR(second.heightAngle, 2 * std::atan(0.5) * 180 / std::numbers::pi, 1e-9);
    EXPECT_NEAR(second.location.z, first.location.z, 1e-9);
}

TEST(CameraData, AnInvalidRootGivesTheDefaultCamera)
{
    // The centre's foot on the horizon lies outside the vanishing points.
    Scene const s({3000, 300}, {0, 600}, {-1000, 0}, {1000, 0});
    ASSERT_FALSE(s.Root().valid);
    CameraData const& c = s.Camera(100, 100);
    EXPECT_EQ(c.widthAngle, 45);
    EXPECT_EQ(c.location.x, 0);
    EXPECT_EQ(c.location.y, 0);
    EXPECT_EQ(c.location.z, 0);
    EXPECT_EQ(c.pointOfInterest.x, 0);
}

TEST(SurfaceProjectionData, GridLinesStepBackFromTheFarEndOfEachEdge)
{
    Scene const s({0, 300}, {0, 600}, {-1000, 0}, {1000, 0});
    double const L = s.Root().edgeLengths.at(kVP0);
    ASSERT_GT(L, 0);
    Box<double> const b = s.root->GetSurfaceBox().GetBox();
    struct Case {
        double ticksOnEdge;
        std::size_t lines;
    };
    Case const cases[] = {{3, 3}, {2.5, 3}, {1, 1}, {4999.5, 5000}, {5000, 0}, {6000, 0}};
    for (Case const& c : cases) {
        s.group->SetTickDistance(L / c.ticksOnEdge);
        SurfaceProjectionData const& d = s.Root();
        std::list<Line<double>> const& lines = d.gridLines.at(kVP0);
        ASSERT_EQ(lines.size(), c.lines) << c.ticksOnEdge;
        if (lines.empty()) {
            continue;
        }
        EXPECT_NEAR(lines.front().start.x, b.c1.x, 1e-6);
        EXPECT_NEAR(lines.front().start.y, b.c1.y, 1e-6);
        if (c.lines <= 3) {
            double expected = c.ticksOnEdge;
            for (Line<double> const& line : lines) {
                EXPECT_NEAR(d.FindDistance(b.c0, line.start, kGridTicks, false).at(kVP0), expected, 1e-9);
                expected -= 1;
            }
        }
    }
}

TEST(SurfaceProjectionData, APlanesExtentsAreItsEdgesInGridTicks)
{
    Scene const s({0, 300}, {0, 600}, {-1000, 0}, {1000, 0});
    SurfaceProjectionData const& d = s.Root();
    double const ex = d.edgeLengths.at(kVP0) / d.gridTicks;
    double const ey = d.edgeLengths.at(kVP1) / d.gridTicks;
    TransformMatrix const m = s.root->SurfaceToDataXForm(nullptr);
    Box<double> const b = s.root->GetSurfaceBox().GetBox();
    struct Case {
        Point<double> plane;
        Point<double> image;
    };
    Case const cases[] = {{{0, 0}, b.c0}, {{ex, 0}, b.c1}, {{0, ey}, b.c2}, {{ex, ey}, b.c3}};
    for (Case const& c : cases) {
        Point<double> p;
        Transform(c.plane, p, m);
        EXPECT_NEAR(p.x, c.image.x, 1e-6);
        EXPECT_NEAR(p.y, c.image.y, 1e-6);
    }
    // Without valid data a plane spans 1 x 1.
    Scene const invalid({3000, 300}, {0, 600}, {-1000, 0}, {1000, 0});
    Point<double> p;
    Transform(Point<double>(1, 1), p, invalid.root->SurfaceToDataXForm(invalid.root.get()));
    Box<double> const ib = invalid.root->GetSurfaceBox().GetBox();
    EXPECT_NEAR(p.x, ib.c3.x, 1e-6);
    EXPECT_NEAR(p.y, ib.c3.y, 1e-6);
}

// The ground of a scene and a wall torn off it along the ground's edge from
// corner 0 toward vanishing point 1; the wall's vertical edges run to the third
// vanishing point.
struct TornOff : Scene {
    std::unique_ptr<Surface> wall;

    TornOff() : Scene({0, 300}, {0, 600}, {-1000, 0}, {1000, 0})
    {
        wall = std::make_unique<Surface>(MakeBox({0, 600}, {1000, 0}, {0, kThird}, 0.2, kVP1, kVP2), group, root.get(),
                                         true);
    }

    SurfaceProjectionData const& Wall() const { return *group->GetProjectionData().GetProjectionData(wall.get()); }
};

TEST(SurfaceProjectionData, ATornOffPlanesSharedEdgeMeasuresTheSameOnBothPlanes)
{
    TornOff const t;
    ASSERT_TRUE(t.Wall().valid);
    Box<double> const b = t.root->GetSurfaceBox().GetBox();
    for (ETicksForResolution unit : {kGridTicks, kMeasureTicks}) {
        double const onGround = t.Root().FindDistance(b.c0, b.c2, unit, false).at(kVP1);
        double const onWall = t.Wall().FindDistance(b.c0, b.c2, unit, false).at(kVP1);
        EXPECT_NEAR(onWall, onGround, 1e-9) << unit;
    }
    // In 3-D the shared edge is one segment.
    XYZPoint const groundEnd = t.Root().corners.GetByEndRayConst(VanishRay::kRay7);
    XYZPoint const wallEnd = t.Wall().corners.GetByEndRayConst(VanishRay::kRay1);
    EXPECT_NEAR(Distance(groundEnd, wallEnd), 0, 1e-6);
    EXPECT_NEAR(Distance(t.Wall().corners.c0, XYZPoint()), 0, 1e-6);
}

TEST(SurfaceProjectionData, ATornOffPlaneFoldsAboutTheSharedEdgeByItsGridAngle)
{
    // The ground of a three-point scene whose vanishing points meet at right
    // angles in 3-D, and a wall standing on the ground's edge toward vanishing
    // point 1: above the ground (away from 2) or hanging below it (toward 2),
    // with the grid angle that a tear-off gives each. A wall built from its
    // four rays alone has grid angle -1, which folds it one degree further.
    struct Case {
        double towardV2; // fraction of the way from the shared corner to vanishing point 2
        double gridAngle;
        double foldDegrees; // angle between the wall's and the ground's edges away from the shared edge
    };
    Case const cases[] = {{-0.05, 0, 90}, {0.2, 180, 90}, {-0.05, -1, 89}};
    double side[3] = {};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Case const& c = cases[i];
        Point<double> const v1(1000, 0), v2(0, kThird);
        Point<double> const c0(0, 600);
        Scene const s({0, 300}, c0, {-1000, 0}, v1);
        Point<double> const c1 = support::Along(c0, v1, 0.2);
        Point<double> const c2 = support::Along(c0, v2, c.towardV2);
        SurfaceBox const box(c.gridAngle, kVP2, v2, VanishRay(c0, v1, false, kVP1, VanishRay::kRay1),
                             VanishRay(c2, v1, false, kVP1, VanishRay::kRay5),
                             VanishRay(c0, v2, false, kVP2, VanishRay::kRay7),
                             VanishRay(c1, v2, false, kVP2, VanishRay::kRay3));
        auto const wall = std::make_unique<Surface>(box, s.group, s.root.get(), true);
        SurfaceProjectionData const& w = *s.group->GetProjectionData().GetProjectionData(wall.get());
        ASSERT_TRUE(w.valid) << i;
        XYZPlane const& g = s.Root().corners;
        // The fold edge is one segment in 3-D.
        EXPECT_NEAR(Distance(w.corners.c0, g.c0), 0, 1e-6) << i;
        EXPECT_NEAR(Distance(w.corners.c1, g.c2), 0, 1e-6) << i;
        XYZPoint const up = w.corners.c2 - w.corners.c0;
        XYZPoint const in = g.c1 - g.c0;
        double const cosine =
            (up.x * in.x + up.y * in.y + up.z * in.z) / (Distance(w.corners.c2, w.corners.c0) * Distance(g.c1, g.c0));
        EXPECT_NEAR(std::acos(cosine) * 180 / std::numbers::pi, c.foldDegrees, 1e-6) << i;
        // The far edge stays parallel to the fold edge.
        EXPECT_NEAR(Distance(w.corners.c3 - w.corners.c1, up), 0, 1e-6) << i;
        side[i] = up.z;
    }
    EXPECT_LT(side[0] * side[1], 0) << "above and below the ground lie on opposite sides of it";
}

TEST(SurfaceProjectionData, ARootPlaneLiesInThePlaneOfItsAxesTowardNegativeCoordinates)
{
    Scene const s({0, 300}, {0, 600}, {-1000, 0}, {1000, 0});
    SurfaceProjectionData const& d = s.Root();
    double const f0 = d.edgeLengths.at(kVP0) * s.group->GetProjectionData().measureTick / d.measureTicks;
    double const f1 = d.edgeLengths.at(kVP1) * s.group->GetProjectionData().measureTick / d.measureTicks;
    EXPECT_EQ(d.corners.c0.x, 0);
    EXPECT_DOUBLE_EQ(d.corners.c3.x, -f0);
    EXPECT_DOUBLE_EQ(d.corners.c3.y, -f1);
    EXPECT_EQ(d.corners.c3.z, 0);
    EXPECT_EQ(d.GetTicks(kBarPixels), 1.0);
    EXPECT_TRUE(d.GetFixedEdges().empty());
}

TEST(SurfaceProjectionData, ATornOffPlaneKeepsTheEdgeItSharesWithItsParentFixed)
{
    TornOff const t;
    std::list<VanishRay::EBoxVanishRay> const fixed = t.Wall().GetFixedEdges();
    EXPECT_EQ(fixed, std::list<VanishRay::EBoxVanishRay>{VanishRay::kRay1});
    EXPECT_EQ(t.Root().GetCalibrationEdges(), std::list<VanishRay::EBoxVanishRay>{VanishRay::kRay7});
}

} // namespace

namespace {

TEST(SurfaceCoordinates, AxesRunOnAcrossTheSharedEdge)
{
    // Seen in the ground's orientation, the wall's coordinate along the shared
    // edge equals the ground's, and the ground's first axis, which leaves the
    // shared edge into the ground, runs on out of the wall on the other side.
    TornOff const t;
    Box<double> const b = t.root->GetSurfaceBox().GetBox();
    TransformMatrix const onGround = t.root->DataToSurfaceXForm(nullptr);
    TransformMatrix const onWall = t.wall->DataToSurfaceXForm(t.root.get());
    auto map = [](Point<double> const& p, TransformMatrix const& m) {
        Point<double> q;
        Transform(p, q, m);
        return q;
    };
    double const edgeX = map(b.c0, onWall).x;
    for (Point<double> const& p : {b.c0, b.c2, (b.c0 + b.c2) * 0.5}) {
        EXPECT_NEAR(map(p, onGround).x, 0, 1e-9);
        EXPECT_NEAR(map(p, onWall).x, edgeX, 1e-6);
        EXPECT_NEAR(map(p, onWall).y, map(p, onGround).y, 1e-6);
    }
    Box<double> const w = t.wall->GetSurfaceBox().GetBox();
    Point<double> const insideWall = (w.c0 + w.c1 + w.c2 + w.c3) * 0.25;
    Point<double> const insideGround = (b.c0 + b.c1 + b.c2 + b.c3) * 0.25;
    EXPECT_LT(map(insideWall, onWall).x, edgeX);
    EXPECT_GT(map(insideGround, onGround).x, 0);
}

TEST(SurfaceProjectionData, AFoldIsMeasuredOnABoxAtRightAnglesToTheParent)
{
    TornOff const t;
    Point<double> pivot;
    SurfaceBox const perpendicular = EditSurfaceUtils::GetPerpendicularBoxForMeasure(*t.wall, pivot);
    // It stands on the ground's ray across from the shared edge (ray 1, from
    // corner 0) and uses the wall's own vanishing point 2.
    EXPECT_EQ(pivot, t.root->GetSurfaceBox().GetBox().c0);
    EXPECT_EQ(perpendicular.GetVanishPointsSet(), (std::set<EVanishPoint>{kVP0, kVP2}));
    try {
        EditSurfaceUtils::GetPerpendicularBoxForMeasure(*t.root, pivot);
        FAIL() << "a root plane has no parent to stand on";
    } catch (std::logic_error const& e) {
        EXPECT_STREQ(e.what(), "Cannot be done for root surface. (GetPerpendicularBoxForMeasure)");
    }
}

} // namespace
