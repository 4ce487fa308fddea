/*
 * Checks the state a selection keeps about its source and destination: area, position, scales,
 * clipboard and validity. Setting a plane as source or destination can change the scales, and the
 * tests tell apart moves within one group of joined planes from moves to another group. Floor,
 * wall and side share a group, while the card has its own, so moves between them cover both. The
 * last tests build planes from given quads and check which selections count as valid.
 */
#include "core/editing/SurfaceSelection.h"

#include "core/editing/PseudoClipboard.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/LineGeometry.h"
#include "core/model/SurfaceRelations.h"
#include "support/BoxBuilders.h"
#include "support/SelectionScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace Tavolin;
using support::SelectionScene;

void ExpectNear(Point<double> const& actual, Point<double> const& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class SurfaceSelectionTest : public ::testing::Test {
protected:
    SurfaceSelection On(Surface* plane, Rect<double> const& area, bool multi = false, bool clip = true)
    {
        return SurfaceSelection(scene.Image(), scene.Image(), plane, area, noClip, multi, clip);
    }
    // An area in the middle of the plane, a fraction of its extent wide and high.
    Rect<double> Middle(Surface const& plane, double fw, double fh) const
    {
        // Centres the area: fw = 0.5 gives x from 0.25 to 0.75 of the extent, and fh = 0.25 gives
        // y from 0.375 to 0.625.
        Point<double> const e = SelectionScene::Extent(plane);
        return Rect<double>(e.x * (0.5 - fw / 2), e.y * (0.5 - fh / 2), e.x * fw, e.y * fh);
    }

    SelectionScene scene;
    std::shared_ptr<PseudoClipboard> noClip;
};

TEST_F(SurfaceSelectionTest, ConstructionNormalisesTheAreaAndCentresTheSource)
{
    // A negative width means the area extends left from x: 3 with width -2 covers 1 to 3 and is
    // stored as x = 1, width 2. The source position is the centre, (1 + 2 / 2, 2 + 1 / 2) = (2,
    // 2.5).
    SurfaceSelection const s = On(scene.floor, {3, 2, -2, 1});
    EXPECT_EQ(s.GetOriginSurfaceArea(), Rect<double>(1, 2, 2, 1));
    ExpectNear(s.GetSourceSurfaceAreaPos(), {2, 2.5});
    EXPECT_EQ(s.GetSourceSurface(), scene.floor);
    EXPECT_EQ(s.GetDestSurface(), nullptr);
    EXPECT_EQ(s.GetFeatherWidth(), 1);
    EXPECT_EQ(s.GetOpacity(), 100);
    EXPECT_EQ(s.GetAdjustLighting(), 0);

    SurfaceSelection t = s;
    // Unlike the constructor, the setter stores negative sizes as given. The centre still comes
    // out right: 4 + (-2) / 2 = 3.
    t.SetOriginSurfaceArea({4, 4, -2, -2});
    EXPECT_EQ(t.GetOriginSurfaceArea(), Rect<double>(4, 4, -2, -2));
    ExpectNear(t.GetSourceSurfaceAreaPos(), {3, 3});
}

TEST_F(SurfaceSelectionTest, SourceSizeTradesAxesAcrossAnEvenNumberOfFolds)
{
    struct Case {
        Surface* SelectionScene::*source;
        Point<double> size;
    };
    // Floor to wall: perpendicular neighbours, no plane between. Floor to
    // side: the wall lies between. The card's group is another one.
    Case const cases[] = {
        {&SelectionScene::floor, {2, 1}},
        {&SelectionScene::wall, {1, 2}},
        {&SelectionScene::side, {2, 1}},
    };
    for (Case const& c : cases) {
        SurfaceSelection s = On(scene.floor, {1, 1, 2, 1});
        s.SetSourceSurface(scene.*c.source);
        ExpectNear(s.GetSourceSurfaceAreaSize(), c.size);
        // The centre (2, 1.5) stays put and the area is laid out around it. On the wall the size
        // is (1, 2), so the corner is (2 - 0.5, 1.5 - 1) = (1.5, 0.5).
        Rect<double> const r = s.GetSourceSurfaceArea();
        EXPECT_NEAR(r.x, 2 - c.size.x / 2, 1e-9);
        EXPECT_NEAR(r.y, 1.5 - c.size.y / 2, 1e-9);
    }
}

TEST_F(SurfaceSelectionTest, MovingTheSourceToAnotherGroupScalesByTheRootRatio)
{
    double const ratio = scene.floor->CalcScaleFactor() / scene.card->CalcScaleFactor();
    // With a ratio near 1 the checks below would pass even if no scale were applied.
    ASSERT_GT(std::fabs(ratio - 1), 0.01);

    SurfaceSelection s = On(scene.floor, {1, 1, 2, 1});
    s.SetSourceSurface(scene.card);
    ExpectNear(s.GetSourceScale(), {ratio, ratio}, 1e-9);
    ExpectNear(s.GetSourceSurfaceAreaSize(), {2 * ratio, ratio}, 1e-9);

    // Back into the origin's group: no scale.
    s.SetSourceSurface(scene.wall);
    ExpectNear(s.GetSourceScale(), {1, 1});

    // Within one group the scale is kept.
    SurfaceSelection t = On(scene.card, {0.1, 0.1, 0.2, 0.1});
    // The selection now starts on the card, so the ratio is inverted. The following move to the
    // side stays in the floor's group and must not apply it again.
    t.SetSourceSurface(scene.floor);
    ExpectNear(t.GetSourceScale(), {1 / ratio, 1 / ratio}, 1e-9);
    t.SetSourceSurface(scene.side);
    ExpectNear(t.GetSourceScale(), {1 / ratio, 1 / ratio}, 1e-9);
}

TEST_F(SurfaceSelectionTest, MovingTheSourceOfAFloatingSelectionSetsTheInterPlaneScale)
{
    SurfaceSelection s = On(scene.floor, {1, 1, 2, 1});
    s.SetDestSurface(scene.floor);
    ExpectNear(s.GetInterSurfaceScaleFactor(), {1, 1});
    s.SetSourceSurface(scene.card);
    // The factor is the source plane's over the destination plane's, so moving the source to the
    // card puts the card on top. It applies here because a destination is already set.
    double const ratio = scene.card->CalcScaleFactor() / scene.floor->CalcScaleFactor();
    ExpectNear(s.GetInterSurfaceScaleFactor(), {ratio, ratio}, 1e-9);
}

TEST_F(SurfaceSelectionTest, ANullPlaneLeavesTheSourceAlone)
{
    SurfaceSelection s = On(nullptr, {1, 1, 2, 1});
    // A selection built without a plane keeps its null source even when offered a valid one;
    // below, a null argument is ignored in the same way.
    s.SetSourceSurface(scene.floor);
    EXPECT_EQ(s.GetSourceSurface(), nullptr);

    SurfaceSelection t = On(scene.floor, {1, 1, 2, 1});
    t.SetSourceSurface(nullptr);
    EXPECT_EQ(t.GetSourceSurface(), scene.floor);
}

TEST_F(SurfaceSelectionTest, TheDestinationSetsTheInterPlaneScaleByGroup)
{
    double const ratio = scene.floor->CalcScaleFactor() / scene.card->CalcScaleFactor();
    SurfaceSelection s = On(scene.floor, {1, 1, 2, 1});
    s.SetDestSurface(scene.card);
    ExpectNear(s.GetInterSurfaceScaleFactor(), {ratio, ratio}, 1e-9);
    Point<double> scale(2, 3);
    s.SetDestScale(scale);
    // The origin size (2, 1) is multiplied by the destination scale (2, 3) and by the factor
    // between the planes, axis by axis.
    ExpectNear(s.GetDestSurfaceAreaSize(), {2 * 2 * ratio, 1 * 3 * ratio}, 1e-9);

    // Within the fold nothing changes until the group changes.
    s.SetInterSurfaceScaleFactor({5, 5});
    s.SetDestSurface(scene.card);
    ExpectNear(s.GetInterSurfaceScaleFactor(), {5, 5});
    s.SetDestSurface(scene.wall);
    ExpectNear(s.GetInterSurfaceScaleFactor(), {1, 1});
    s.SetInterSurfaceScaleFactor({5, 5});
    s.SetDestSurface(nullptr);
    EXPECT_EQ(s.GetDestSurface(), nullptr);
    ExpectNear(s.GetInterSurfaceScaleFactor(), {1, 1});
}

TEST_F(SurfaceSelectionTest, QuadsMapTheAreaThroughThePlaneAndIntoTheProxy)
{
    Rect<double> const area = Middle(*scene.floor, 0.5, 0.25);
    SurfaceSelection const s = On(scene.floor, area);
    TransformMatrix const m = scene.floor->SurfaceToDataXForm(nullptr);
    Point<double> corners[4] = {{area.x, area.y},
                                {area.x + area.width, area.y},
                                {area.x, area.y + area.height},
                                {area.x + area.width, area.y + area.height}};
    Box<double> const data = s.GetSourceDataArea(1);
    for (int i = 0; i < 4; ++i) {
        Point<double> expected;
        Transform(corners[i], expected, m);
        ExpectNear(data[i], expected, 1e-9);
    }
    scene.Image()->CreateProxy(0.5);
    // The selection was built before the proxy existed, so the proxy's size has to be looked up at
    // the time of the call.
    Box<double> const proxy = s.GetSourceDataArea(0);
    for (int i = 0; i < 4; ++i) {
        ExpectNear(proxy[i], data[i] * 0.5, 1e-9);
    }
    // An argument other than the 0 and 1 used above also yields the data quad.
    ExpectNear(s.GetSourceDataArea(7).c3, data.c3, 1e-9);
}

TEST_F(SurfaceSelectionTest, TheDestinationTransformRotatesThenFlipsAboutTheLocation)
{
    SurfaceSelection s = On(scene.card, {0.1, 0.1, 0.2, 0.2});
    s.SetDestSurface(scene.card);
    Point<double> const l(0.5, 0.5);
    s.SetDestLocation(l);
    s.SetDestRotation(90);
    s.SetDestHFlip(true);
    TransformMatrix const toData = scene.card->SurfaceToDataXForm(nullptr);
    // p - l = (0.2, 0): rotated by 90 degrees gives (0, 0.2); x negated stays 0.
    struct Case {
        Point<double> p;
        Point<double> onPlane;
    };
    // The second row has p - l = (0, 0.1), which rotates to (-0.1, 0) and flips to (0.1, 0),
    // giving (0.6, 0.5). The first row fixes the order: flipping before rotating would end at
    // (0.5, 0.3) instead of (0.5, 0.7). The last row shows that the location itself stays fixed.
    Case const cases[] = {{{0.7, 0.5}, {0.5, 0.7}}, {{0.5, 0.6}, {0.6, 0.5}}, {{0.5, 0.5}, {0.5, 0.5}}};
    for (Case const& c : cases) {
        Point<double> got;
        Point<double> expected;
        Transform(c.p, got, s.GetDestSurfaceToDataXForm());
        Transform(c.onPlane, expected, toData);
        ExpectNear(got, expected, 1e-9);
    }
    // Both start as true so that an output left unwritten would fail the checks.
    bool h = true;
    bool v = true;
    s.GetReflectionsForDestination(h, v);
    EXPECT_FALSE(h);
    EXPECT_FALSE(v);
}

TEST_F(SurfaceSelectionTest, TheHostClipIsReformedOnceForEachGroupItIsDroppedOn)
{
    auto hostGroup = std::make_shared<SurfaceRelations>(nullptr, nullptr, 30, 30, true, nullptr);
    Surface hostPlane(test::SpoofedBox({0, 0}, {64, 0}, {0, 48}, {64, 48}), hostGroup, nullptr, true);
    Rect<int> hostRect(0, 0, 64, 48);
    Point<double> const e = SelectionScene::Extent(hostPlane);
    auto image =
        std::make_shared<SourceImage>(std::make_unique<ImageReference<TiledImage>>(
                                          std::make_unique<TiledImage<ImagePixel>>(Point<int>(64, 48), true), nullptr),
                                      L"clip");
    auto host = std::make_shared<PseudoClipboard>(image, &hostPlane, Rect<double>(0, 0, e.x, e.y), true, &hostRect);

    // The selection is handed a raw image pointer; the local image keeps the object alive for the
    // whole test.
    SurfaceSelection s(image.get(), scene.Image(), host->GetSourceSurface(), host->GetSourceSurfaceArea(), host, false,
                       false);
    EXPECT_TRUE(s.SourceIsQXClip());
    s.SetDestSurface(scene.floor);
    // Holding this pointer keeps the reformed clipboard alive, so a later one cannot reuse its
    // address and the comparisons below stay meaningful.
    std::shared_ptr<PseudoClipboard> const reformed = s.GetPseudoClipboard();
    ASSERT_NE(reformed, host);
    EXPECT_TRUE(reformed->IsQXSource());
    // After the replacement, origin plane, source plane, area and position must all follow the new
    // clipboard; a leftover from the host's would mix two planes.
    EXPECT_EQ(s.GetOriginSurface(), reformed->GetSourceSurface());
    EXPECT_EQ(s.GetSourceSurface(), reformed->GetSourceSurface());
    EXPECT_EQ(s.GetOriginSurfaceArea(), reformed->GetSourceSurfaceArea());
    Rect<double> const a = reformed->GetSourceSurfaceArea();
    ExpectNear(s.GetSourceSurfaceAreaPos(), {a.x + a.width / 2, a.y + a.height / 2});

    // The wall belongs to the floor's group, so the same clipboard is kept; the card's group needs
    // another.
    s.SetDestSurface(scene.wall);
    EXPECT_EQ(s.GetPseudoClipboard(), reformed);
    s.SetDestSurface(scene.card);
    EXPECT_NE(s.GetPseudoClipboard(), reformed);
}

// A plane whose quad is exactly the given corners, and a selection of all of it.
struct QuadPlane {
    explicit QuadPlane(Box<double> const& q)
        : group(std::make_shared<SurfaceRelations>(nullptr, nullptr, 30, 30, true, &centre)),
          plane(test::SpoofedBox(q.c0, q.c1, q.c2, q.c3), group, nullptr, true)
    {}
    bool Valid()
    {
        Point<double> const e = SelectionScene::Extent(plane);
        std::shared_ptr<PseudoClipboard> none;
        return SurfaceSelection(nullptr, nullptr, &plane, {0, 0, e.x, e.y}, none, false, false).IsValid();
    }
    // Declaration order matters: the plane is built from the group, and the group from the address
    // of the centre. Destruction runs in reverse, so the plane goes first.
    Point<double> centre{0, 0};
    std::shared_ptr<SurfaceRelations> group;
    Surface plane;
};

// The shift dy moves the meeting point with the quad: -152 puts it at y = -2 and -200 at y = -50.
// Validity must not depend on the sign of those coordinates.
Box<double> Trapezoid(double dy)
{
    // Edges 0-1 and 2-3 meet at (50, 150 + dy); edges 0-2 and 1-3 are drawn
    // parallel, which the plane turns into a far vanishing point.
    return Box<double>({300, 100 + dy}, {200, 120 + dy}, {300, 200 + dy}, {200, 180 + dy});
}

TEST(SurfaceSelectionValidity, TableOfQuads)
{
    struct Case {
        char const* what;
        Box<double> quad;
        bool valid;
    };
    // In the bow ties corner 2 lies on the right and corner 3 on the left, so edges 0-2 and 1-3
    // cross. In the first, (100, 100) to (220, 220) crosses (200, 100) to (100, 200).
    Case const cases[] = {
        {"rectangle away from the origin", Box<double>({100, 100}, {110, 100}, {100, 110}, {110, 110}), true},
        {"trapezoid", Trapezoid(0), true},
        {"trapezoid above the origin", Trapezoid(-152), true},
        {"trapezoid across the origin", Trapezoid(-200), true},
        {"bow tie", Box<double>({100, 100}, {200, 100}, {220, 220}, {100, 200}), false},
        {"bow tie across", Box<double>({100, 100}, {200, 120}, {210, 210}, {90, 190}), false},
    };
    for (Case const& c : cases) {
        QuadPlane q(c.quad);
        EXPECT_EQ(q.Valid(), c.valid) << c.what;
    }
}

TEST_F(SurfaceSelectionTest, AnAreaReachingPastTheHorizonIsInvalid)
{
    Point<double> const e = SelectionScene::Extent(*scene.floor);
    EXPECT_TRUE(On(scene.floor, Middle(*scene.floor, 0.5, 0.5)).IsValid());
    // Plane coordinates grow toward the vanishing points; far enough out the
    // area folds over the horizon.
    EXPECT_FALSE(On(scene.floor, {0, 0, e.x * 20, e.y * 20}).IsValid());
}

} // namespace
